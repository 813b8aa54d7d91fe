// The two fights of their own: the dummy room (a wooden dummy beside the hero that takes every
// hit without losing life, for the damage panel) and the world-boss room (one boss that
// cannot be killed; the fight ends on the hero's death or on the fight scene's timer).
#include <memory>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Vec2i;

namespace {

std::string text_of(const Dictionary& d, std::string_view key) {
    const engine::Variant* v = d.find(key);
    if (v == nullptr || v->is_nil()) return "";
    return v->is_string() ? v->as_string() : v->to_text();
}

void loaded_on_next_frame(engine::Node* owner) {
    owner->call_deferred([] {
        if (EventBus* bus = EventBus::instance()) bus->emit("战斗加载完毕", Dictionary());
    });
}

}  // namespace

int64_t 战斗管理器::_计算木桩防御(int64_t n) {
    if (n <= 0) return 0;
    const double m = 1.0 + double(n - 1) * 0.15;
    const double k = 1.0 + double(n - 1) * 0.1;
    return static_cast<int64_t>((10.0 + double(n) / 3.0) * m * k * 0.8);
}

Vec2i 战斗管理器::_木桩格子(const GridData& 网格, Vec2i 主角格子) {
    // Right of him first: the pet takes his left.
    static constexpr Vec2i kOrder[] = {{1, 0}, {1, -1}, {1, 1}, {0, 1}, {0, -1}, {-1, 1}, {-1, -1}};
    const Vec2i pet = _灵宠格子(网格, 主角格子);
    for (const Vec2i& d : kOrder) {
        const Vec2i c{主角格子.x + d.x, 主角格子.y + d.y};
        if (c != pet && 网格.是否可通行(c)) return c;
    }
    return {主角格子.x + 1, 主角格子.y};
}

主角单位* 战斗管理器::_放置房间主角() {
    auto* hero = new 主角单位();
    hero->网格数据 = 网格数据;
    if (engine::Node* layer = _角色层()) layer->add_child(hero);
    else _无层单位.emplace_back(hero);
    hero->设置到格子(_找左侧空格子());
    _连接死亡信号(hero);
    主角 = hero;
    if (auto* camera = get_node_as<战斗相机>(相机路径)) camera->设置跟随目标(hero);
    return hero;
}

void 战斗管理器::_开始木桩测试() {
    engine::Log::print("[战斗管理器] 进入木桩测试模式");
    GlobalData* gd = GlobalData::instance();
    网格数据 = std::make_shared<GridData>();
    网格数据->生成简单网格(10, 10);
    if (auto* renderer = get_node_as<网格渲染器>(网格渲染器路径)) {
        renderer->设置地形("地穴");
        _交给渲染器(*renderer);
    } else {
        engine::Log::error("[战斗管理器] 木桩测试：网格渲染器未找到！");
    }
    if (auto* camera = get_node_as<战斗相机>(相机路径))
        camera->适配网格(网格数据->网格宽度, 网格数据->网格高度, GridData::格子大小);
    _放置房间主角();
    if (gd != nullptr && !gd->当前灵宠.empty()) {
        _生成灵宠_带数据(角色层路径, gd->当前灵宠);
        engine::Log::print(engine::format("[战斗管理器] 木桩测试：灵宠已出战: %s", gd->当前灵宠.get_string("name", "未知")));
    }
    怪物列表->clear();
    _生成中 = false;
    _待生成总数 = 0;
    // The HUD's monster counter reads this as its total: the room holds the one dummy.
    怪物数量 = 1;

    auto* dummy = new 怪物通用脚本();
    dummy->网格数据 = 网格数据;
    if (engine::Node* layer = _角色层()) layer->add_child(dummy);
    else _无层单位.emplace_back(dummy);
    dummy->单位名称 = "测试木桩";
    if (engine::Label* name = dummy->名字标签()) name->set_text(dummy->单位名称);
    dummy->最大生命 = dummy->当前生命 = 木桩生命;
    dummy->防御力 = _计算木桩防御(gd != nullptr ? gd->木桩强度等级 : 0);
    dummy->阵营 = 1;
    dummy->设置纹理(木桩贴图);
    dummy->设置标记("is_wooden_dummy", true);
    dummy->设置标记("quality", "白色");
    dummy->_设置卡片背景();
    dummy->_更新血条();
    // Beside the hero, so basic attacks reach it from where he stands; the camera follows him,
    // so it shows at the middle of the screen, clear of the meter panel.
    const 主角单位* hero = 主角.get();
    const Vec2i cell = _木桩格子(*网格数据, hero != nullptr ? hero->当前格子 : Vec2i{网格数据->网格宽度 / 2, 网格数据->网格高度 / 2});
    dummy->设置到格子(cell);
    怪物列表->添加(dummy);
    engine::Log::print(engine::format("[战斗管理器] 木桩已生成: 格子=(%d, %d), 防御=%d", cell.x, cell.y, dummy->防御力));
    loaded_on_next_frame(this);
}

void 战斗管理器::_开始世界Boss() {
    engine::Log::print("[战斗管理器] 进入世界Boss模式");
    GlobalData* gd = GlobalData::instance();
    Dictionary record = gd != nullptr ? gd->当前世界Boss配置 : Dictionary();
    if (record.empty())
        record = Dictionary{{"名称", "世界Boss"}, {"生命倍率", 10.0}, {"攻击倍率", 2.0}, {"贴图", ""}};
    const int64_t L = record.has("等级") ? record.get_int("等级", 1) : (gd != nullptr ? gd->等级() : 1);
    地图等级下限 = L;
    地图等级上限 = L;
    _加载怪物配置();
    网格数据 = std::make_shared<GridData>();
    网格数据->生成简单网格(16, 16);
    if (auto* renderer = get_node_as<网格渲染器>(网格渲染器路径)) {
        renderer->设置地形("地穴");
        _交给渲染器(*renderer);
    } else {
        engine::Log::error("[战斗管理器] 世界Boss：网格渲染器未找到！");
    }
    if (auto* camera = get_node_as<战斗相机>(相机路径))
        camera->适配网格(网格数据->网格宽度, 网格数据->网格高度, GridData::格子大小, 8);
    _放置房间主角();
    if (gd != nullptr && !gd->当前灵宠.empty()) _生成灵宠_带数据(角色层路径, gd->当前灵宠);
    怪物列表->clear();
    怪物数量 = 1;  // the one boss, for the HUD's monster counter
    _生成世界Boss实体(record);
    loaded_on_next_frame(this);
}

void 战斗管理器::_生成世界Boss实体(const Dictionary& C) {
    if (Boss列表.empty()) _生成Boss回退(Dictionary());
    else _生成Boss(Dictionary());
    auto* boss = dynamic_cast<怪物_boss*>(Boss实例.get());
    if (boss == nullptr) {
        engine::Log::error("[战斗管理器] 世界Boss生成失败");
        return;
    }
    const double f = C.get_float("攻击倍率", 2.0);
    boss->最大生命 = boss->当前生命 = 世界Boss生命;
    boss->攻击力最小值 = static_cast<int64_t>(double(boss->攻击力最小值) * f);
    boss->攻击力最大值 = static_cast<int64_t>(double(boss->攻击力最大值) * f);
    if (const std::string name = text_of(C, "名称"); !name.empty()) boss->单位名称 = name;
    if (const std::string tex = text_of(C, "贴图"); !tex.empty()) boss->设置纹理(tex);
    boss->设置标记("is_world_boss", true);
    engine::Log::print(engine::format("[战斗管理器] 世界Boss已生成: %s, 生命=∞, 攻击=%d-%d", boss->单位名称,
                                      boss->攻击力最小值, boss->攻击力最大值));
}

void 战斗管理器::_检查世界Boss胜负() {
    if (当前状态 != 进行中) return;
    主角单位* hero = 主角.get();
    if (hero == nullptr || hero->当前生命 > 0) return;
    engine::Log::print(engine::format("[世界Boss] 主角死亡，当前生命=%d，挑战结束", hero->当前生命));
    当前状态 = 失败;
    _显示信息("挑战结束...");
    if (EventBus* bus = EventBus::instance())
        bus->emit("战斗结束", Dictionary{{"结果", "结束"}, {"世界Boss", true}});
}
