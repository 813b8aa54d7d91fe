// The start of a normal fight: from the Fight set-up to a running fight on a fresh map.
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Takes a normal fight from its settings to a populated map: _开始战斗 marks the state as running,
// hands dummy and world-boss fights to their own starters, and otherwise works through numbered
// steps. Each step feeds the next: talent bonuses go into the factors and the monster count, the
// count sets the least map size, and the grid must exist before the hero is placed on it. Common
// monsters are not made here; they are only queued, and the frame update places them in batches.
constexpr double kWalkableShare = 0.45;
constexpr int kMapAttempts = 10;

// Stands in when the stage number lies outside the map's stage list, which includes a map with no
// stages. Minimum and maximum side are equal, so the map is a square unless size modifiers or the
// monster count change it.
Dictionary builtin_stage() {
    const int64_t side = GlobalData::地图默认尺寸;
    return Dictionary{{"怪物数量最小值", 5},  {"怪物数量最大值", 10}, {"宽度最小值", side},
                      {"宽度最大值", side}, {"高度最小值", side},  {"高度最大值", side}};
}

int64_t clamp_size(int64_t v) { return std::clamp(v, GlobalData::地图最小尺寸, GlobalData::地图最大尺寸); }

}  // namespace

// Example: minimum 8, maximum 12, 增量 10, 额外 3 and 基础增加 10 give lo 18 and hi 32, so the result is
// 21 to 35. 基础增加 widens only the upper end, while 增量 shifts both. The result stays between 5 and
// 怪物数量上限.
int64_t 战斗管理器::_抽取怪物数量(const Dictionary& 阶段, int64_t 增量, int64_t 额外, int64_t 基础增加) {
    int64_t count = 0;
    if (阶段.has("怪物数量最小值")) {
        int64_t lo = std::max<int64_t>(阶段.get_int("怪物数量最小值", 0), 5);
        int64_t hi = std::max(阶段.get_int("怪物数量最大值", 10), lo) + 基础增加;
        lo += 增量;
        hi += 增量;
        // A negative 基础增加 can push hi below lo, and the draw needs an ordered range.
        hi = std::max(hi, lo);
        count = engine::Random::range_int(lo, hi) + 额外;
    } else {
        count = static_cast<int64_t>(std::llround(engine::Random::range_real(10.0, 150.0))) + 增量;
    }
    return std::clamp<int64_t>(count, 5, 怪物数量上限);
}

// Needs 怪物数量 to be set already. Returns true when the stage's size was too small and has been
// replaced. Example: 200 monsters need 260 cells, 260 / 0.45 is about 578, and its root rounds up
// to 25; with a maximum side of 24 the range becomes 25 to 28, within the global size limits.
bool 战斗管理器::_计算地图尺寸(const Dictionary& 阶段, int64_t 增量) {
    const int64_t side_default = GlobalData::地图默认尺寸;
    洞穴最小宽度 = clamp_size(阶段.get_int("宽度最小值", side_default) + 增量);
    洞穴最大宽度 = clamp_size(阶段.get_int("宽度最大值", side_default) + 增量);
    洞穴最小高度 = clamp_size(阶段.get_int("高度最小值", side_default) + 增量);
    洞穴最大高度 = clamp_size(阶段.get_int("高度最大值", side_default) + 增量);
    const int64_t need = static_cast<int64_t>(static_cast<double>(怪物数量) * 1.3);
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(need) / kWalkableShare)));
    if (side <= 洞穴最大宽度 && side <= 洞穴最大高度) return false;
    洞穴最小宽度 = 洞穴最小高度 = clamp_size(side);
    洞穴最大宽度 = 洞穴最大高度 = clamp_size(side + 3);
    engine::Log::print(engine::format("[战斗管理器] 怪物数 %d 超出原始地图容量，自动扩大至 ~%d×%d", 怪物数量, side, side));
    return true;
}

// The 0.6 cap covers only the base chance and the map index; the flat 0.15 and the talent bonus
// come after it. Example: 0.1 at index 2 with talent 0.1 gives 0.2 + 0.15 + 0.1 = 0.45.
double 战斗管理器::_野生Boss概率(double 出现概率, int64_t 地图索引, double 天赋加成) {
    return std::min(std::min(出现概率 + 0.05 * double(地图索引), 0.6) + 0.15 + 天赋加成, 1.0);
}


// Behind the loading overlay the map's picture is made in steps over the next frames, and
// the overlay stays until it is done; without the overlay it is made at once.
void 战斗管理器::_交给渲染器(网格渲染器& renderer) { renderer.加载界面后设置网格数据(网格数据); }

void 战斗管理器::_开始战斗() {
    GlobalData* gd = GlobalData::instance();
    // 1. Running from here on.
    当前状态 = 进行中;
    const bool world_boss = gd != nullptr && gd->世界Boss模式;
    engine::Log::print(engine::format("[战斗管理器] 战斗开始，状态=%d，世界Boss模式=%s", 当前状态,
                                      world_boss ? "true" : "false"));
    const int64_t map_index = gd != nullptr ? gd->当前地图索引 : 0;
    const int64_t stage_no = gd != nullptr ? gd->当前关卡序号 : 1;
    if (gd != nullptr)
        gd->记录运行日志(engine::format("进入战斗，地图索引=%d，关卡=%d，等级=%d", map_index, stage_no, gd->等级()));

    // 2. The two other grounds; the dummy wins when both are set.
    if (gd != nullptr && gd->木桩测试模式) {
        _开始木桩测试();
        return;
    }
    if (world_boss) {
        _开始世界Boss();
        return;
    }

    // 3. Map, stage number, stages.
    const Dictionary map = gd != nullptr ? gd->当前战斗关卡 : Dictionary();
    const Array stages = map.get_array("阶段");
    const auto stage_count = static_cast<int64_t>(stages.size());
    const Dictionary tier = gd != nullptr ? gd->获取难度Buff() : Dictionary();

    // 4. Level range.
    if (gd != nullptr && gd->使用自定义等级) {
        地图等级下限 = 地图等级上限 = std::clamp<int64_t>(gd->自定义怪物等级, 1, 99999);
    } else {
        const int64_t offset = tier.get_int("等级偏移", 0);
        // The tier's offset moves both ends: 20 to 30 with offset 5 becomes 25 to 35. The lower
        // end never drops below 1, nor the upper below the lower.
        地图等级下限 = std::max<int64_t>(1, map.get_int("等级下限", 1) + offset);
        地图等级上限 = std::max(地图等级下限, map.get_int("等级上限", 10) + offset);
    }

    // 5. The stage's record.
    Dictionary stage;
    // A map with a single stage uses it whatever the stage number says.
    if (stage_count == 1) {
        stage = stages[0].is_dict() ? stages[0].dict_ref() : Dictionary();
    } else if (stage_no >= 1 && stage_no <= stage_count) {
        const Variant& r = stages[static_cast<size_t>(stage_no - 1)];
        stage = r.is_dict() ? r.dict_ref() : Dictionary();
    } else {
        stage = builtin_stage();
    }

    // 6-7. Modifiers, tier, talents.
    const Dictionary effects = _合并修饰器效果(gd != nullptr ? gd->当前地图修饰器 : Array());
    // Has to run before the factors and the increment below, which read the fields it fills.
    _计算地图天赋加成();

    // 8. The fight's values.
    const int64_t size_step = effects.get_int("地图尺寸增加", 0) + tier.get_int("地图尺寸增量", 0);
    const double stone_factor =
        effects.get_float("金币倍率", 1.0) * tier.get_float("金币倍率", 1.0) * (1.0 + _地图天赋_灵石加成);
    // The modifiers' experience value is a surplus over 1, unlike the stone value above, which is
    // a whole factor. Example: 0.2 from modifiers, 1.5 from the tier and 0.1 from talents give 1.2
    // * 1.5 * 1.1 = 1.98.
    const double exp_factor =
        (1.0 + effects.get_float("经验倍率", 0.0)) * tier.get_float("经验倍率", 1.0) * (1.0 + _地图天赋_经验加成);
    const Variant* terrain = effects.find("覆盖地形");
    const std::string terrain_override = terrain != nullptr && terrain->is_string() ? terrain->as_string() : "";
    const int64_t luck = effects.get_int("幸运加成", 0);
    const int64_t white = effects.get_int("额外怪物数_白色", 0);
    const int64_t blue = effects.get_int("额外怪物数_蓝色", 0);
    const int64_t yellow = effects.get_int("额外怪物数_黄色", 0);
    // _应用怪物配置 takes qualities from the front, so the white ones go first, then blue, then yellow.
    // Clearing drops what an earlier fight left unused.
    _强制品质队列.clear();
    for (int64_t i = 0; i < white; ++i) _强制品质队列.push_back("白色");
    for (int64_t i = 0; i < blue; ++i) _强制品质队列.push_back("蓝色");
    for (int64_t i = 0; i < yellow; ++i) _强制品质队列.push_back("黄色");
    const int64_t extra_bosses =
        std::clamp<int64_t>(effects.get_int("额外Boss数量", 0) + tier.get_int("额外Boss数量", 0), 0, 10);
    const int64_t tier_no = gd != nullptr ? gd->难度档位 : 1;
    // Each tier above the first adds 5 monsters, so tier 3 adds 10; the talent part can turn the
    // sum negative.
    const int64_t increment = std::max<int64_t>(tier_no - 1, 0) * 5 + _地图天赋_怪物数量加成;

    // 9. Monster count.
    const int64_t base_extra = gd != nullptr ? gd->怪物数量额外增加 : 10;
    怪物数量 = _抽取怪物数量(stage, increment, white + blue + yellow, base_extra);

    // 10-12. Map size, capacity, candidate templates (an empty stage record keeps them all).
    if (!stage.empty()) {
        _计算地图尺寸(stage, size_step);
        _可选怪物IDs缓存 = Array();
        for (const Variant& e : map.get_array("敌人")) {
            if (!e.is_dict()) continue;
            // Entries without a template id are skipped. If none remain, _应用怪物配置 falls back to
            // template "1".
            if (const Variant* id = e.dict_ref().find("模板编号")) _可选怪物IDs缓存.push_back(*id);
        }
    }

    // 13-14. The multipliers; the monster tables.
    _当前金币倍率 = stone_factor;
    _当前经验倍率 = exp_factor;
    _当前幸运加成 = luck;
    _当前覆盖地形 = terrain_override;
    _加载怪物配置();

    // 15. The grid: one size, up to ten attempts until 45 % of the cells are walkable.
    网格数据 = std::make_shared<GridData>();
    const int64_t width = engine::Random::range_int(洞穴最小宽度, 洞穴最大宽度);
    const int64_t height = engine::Random::range_int(洞穴最小高度, 洞穴最大高度);
    // Without global data the map is a disc. The disc switch wins over the rectangle, and with
    // neither set a cave is made.
    const bool disc = gd == nullptr || gd->圆形地图开关;
    const bool rect = gd != nullptr && gd->矩形地图开关;
    for (int attempt = 0; attempt < kMapAttempts; ++attempt) {
        if (disc) 网格数据->生成圆形网格(width, height);
        else if (rect) 网格数据->生成简单网格(width, height);
        else 网格数据->生成洞穴网格(width, height, engine::Random::range_real(0.32, 0.42));
        const double cells = double(网格数据->网格宽度) * double(网格数据->网格高度);
        // If no attempt reaches the share, the last grid is kept, so the fight starts anyway;
        // batch spawning gives up its remaining monsters when it finds no free cells.
        if (double(网格数据->可通行格子数()) >= cells * kWalkableShare) break;
    }

    // 16-17. Renderer and camera.
    if (auto* renderer = get_node_as<网格渲染器>(网格渲染器路径)) {
        // The terrain is set before the grid is handed over, because the picture may be made at
        // once during that call.
        renderer->设置地形(!_当前覆盖地形.empty() ? _当前覆盖地形 : map.get_string("地形", "地穴"));
        _交给渲染器(*renderer);
    } else {
        engine::Log::error("[战斗管理器] 网格渲染器未找到！");
    }
    auto* camera = get_node_as<战斗相机>(相机路径);
    if (camera != nullptr) camera->适配网格(网格数据->网格宽度, 网格数据->网格高度, GridData::格子大小);

    // 18. The hero on the free cell nearest the centre.
    auto* hero = new 主角单位();
    hero->网格数据 = 网格数据;
    if (engine::Node* layer = _角色层()) layer->add_child(hero);
    else _无层单位.emplace_back(hero);
    hero->设置到格子(_找左侧空格子());
    _连接死亡信号(hero);
    主角 = hero;

    // 19-20. Free cells; the pet.
    _填充可用格子缓存();
    if (gd != nullptr && !gd->当前灵宠.empty()) {
        _生成灵宠_带数据(角色层路径, gd->当前灵宠);
        engine::Log::print(engine::format("[战斗管理器] 灵宠已出战: %s", gd->当前灵宠.get_string("name", "未知")));
    }

    // 21. The stones' combat bonuses: written into the hero once, and kept for the fight.
    _换界石攻击加成 = effects.get_float("攻击加成", 0.0);
    _换界石防御加成 = effects.get_float("防御加成", 0.0);
    _换界石移速加成 = effects.get_float("移速加成", 0.0);
    if (_换界石攻击加成 > 0 || _换界石防御加成 > 0 || _换界石移速加成 > 0) {
        // The hero's present factors are read and multiplied, not replaced: atk 1.2 with a bonus
        // of 0.1 becomes 1.32, and other keys stay as they were.
        Dictionary buff = hero->获取buff加成();
        if (_换界石攻击加成 > 0) buff.set("atk", buff.get_float("atk", 1.0) * (1.0 + _换界石攻击加成));
        if (_换界石防御加成 > 0) buff.set("def", buff.get_float("def", 1.0) * (1.0 + _换界石防御加成));
        if (_换界石移速加成 > 0) buff.set("speed", buff.get_float("speed", 1.0) * (1.0 + _换界石移速加成));
        hero->更新buff加成(buff);
        engine::Log::print(engine::format("[战斗管理器] 换界石加成生效: atk=%.0f%%, def=%.0f%%, speed=%.0f%%",
                                          _换界石攻击加成 * 100, _换界石防御加成 * 100, _换界石移速加成 * 100));
    }

    // 22-23. The camera follows the hero; the paced spawning starts on the next frame.
    if (camera != nullptr) camera->设置跟随目标(hero);
    怪物列表->clear();
    // This only sets the counters; the timer starts at zero, so the first batch comes with the
    // next frame update.
    _开始分批生成(怪物数量);
    _显示信息("怪物正在涌入...");

    // 24. Bosses, on the map's last stage only.
    if (map.get_bool("允许首领", true) && stage_no >= stage_count) {
        for (int64_t i = 0; i < extra_bosses; ++i) _生成Boss(stage);
        if (engine::Random::real() < _野生Boss概率(Boss出现概率, map_index, _地图天赋_Boss概率加成)) {
            const int64_t level = gd != nullptr ? gd->等级() : 1;
            const bool more = engine::Random::real() < 0.3;
            // Up to level 50 this gives one boss, or two in 30 % of cases; above that two, or
            // three. They come on top of extra_bosses.
            const int64_t n = level <= 50 ? (more ? 2 : 1) : (more ? 3 : 2);
            for (int64_t i = 0; i < n; ++i) _生成Boss(stage);
        }
    }

    // 25-26. Special monsters: all three draws first, then the makers in order.
    const double q = _地图天赋_特殊事件加成;
    // Drawing all three before any maker runs keeps random numbers used by a maker from changing
    // which events happen.
    const double draws[3] = {engine::Random::real(), engine::Random::real(), engine::Random::real()};
    Array names;
    const Variant stage_v(stage);
    if (draws[0] < 宝箱怪出现概率 + q) {
        names.push_back("宝箱怪");
        _生成宝箱怪(stage_v);
    }
    if (draws[1] < 宝石怪物出现概率 + q) {
        names.push_back("宝石怪物");
        _生成宝石怪物(stage_v);
    }
    if (draws[2] < 传送门怪物概率 + q) {
        names.push_back("传送门怪物");
        _生成传送门怪物_开始时(stage_v);
    }
    EventBus* bus = EventBus::instance();
    if (!names.empty() && bus != nullptr) bus->emit("特殊事件触发", Dictionary{{"事件列表", names}});

    // 27. At the end of the frame.
    call_deferred([this] {
        // The bus is looked up again when the deferred call runs, since the pointer from above may
        // no longer hold by then.
        if (EventBus* b = EventBus::instance()) b->emit("战斗加载完毕", Dictionary());
    });
}
