#include "game/战斗/战斗场景.h"

#include <cmath>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Line.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/HBoxContainer.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/UI/关卡示意图.h"
#include "game/战斗/UI/战斗失败弹框.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/系统/FPS模拟测试.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/主界面/主场景.h"
#include "game/主界面/战斗面板.h"
#include "platform/RemoteConfig.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {

constexpr double kWidth = 720.0;

engine::Control* area(engine::Node* parent, std::string_view name, Vec2 pos, Vec2 size) {
    auto* c = parent->add_child(new engine::Control(name));
    c->set_position(pos);
    c->set_size(size);
    c->set_mouse_filter(engine::MouseFilter::IGNORE);
    return c;
}

}  // namespace

战斗场景::战斗场景() : Node2D("战斗场景") {
    add_child(new 网格渲染器("网格渲染器"));
    add_child(new engine::Node2D("角色层"));
    add_child(new 战斗相机("相机"));
    manager_ = add_child(new 战斗管理器());
    auto* skills = add_child(new 战斗技能());
    skills->战斗场景 = this;
    skills_ = skills;

    auto* ui = add_child(new engine::CanvasLayer(10));
    ui->set_name("UI层");
    auto* info = ui->add_child(new engine::Label("战斗信息"));
    info->set_position({0, 150});
    info->set_size({kWidth, 40});
    info->set_horizontal_alignment(engine::HAlign::CENTER);
    info->set_font_size(26);
    info->set_font_color(Color(1.0, 0.92, 0.6));
    info->set_outline(3, Color(0, 0, 0, 0.85));
    info->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* top = area(ui, "上区", {0, 0}, {kWidth, 140});
    auto* minimap = top->add_child(new 小地图());
    minimap->set_position({kWidth - 190, 6});
    minimap->set_size({180, 130});
    minimap_ = minimap;
    auto* strip = top->add_child(new 关卡示意图());
    strip->set_position({130, 10});  // right of the return button
    auto* bottom = area(ui, "下区", {0, 1080}, {kWidth, 200});
    auto* panel = area(bottom, "底部面板", {0, 0}, {kWidth, 200});
    auto* bars = area(panel, "技能栏和BUFF栏", {0, 0}, {kWidth, 200});
    auto* buff_bar = bars->add_child(new engine::HBoxContainer("BUFF栏"));
    buff_bar->set_position({10, 0});
    buff_bar->set_size({kWidth - 20, 48});
    buff_bar->add_theme_constant_override("separation", 6);
    buff_bar->set_mouse_filter(engine::MouseFilter::IGNORE);
    // Made right after the battle manager, before the fight starts; it finds the bar above.
    buffs_ = ui->add_child(new buff管理器());

    auto* back = ui->add_child(new engine::Button("返回按钮", "返回"));
    back->set_position({10, 60});
    back->set_size({110, 56});
    back->set_font_size(24);
    back->pressed.connect(engine::Callable(this, "返回主界面", [this] { 返回主界面(); }));
    back_ = back;

    add_child(new FPS模拟测试());

    // The scene's own step is capped; the battle manager child takes the step as it comes.
    set_max_step(最大帧时间);
    set_process(true);
}

战斗管理器* 战斗场景::管理器() const { return manager_.get(); }
engine::Button* 战斗场景::返回按钮() const { return back_.get(); }
主角* 战斗场景::当前主角() const { return hero_.get(); }
战斗技能* 战斗场景::技能模块() const { return skills_.get(); }

int64_t 战斗场景::_获取特殊词条缓存(std::string_view 词条名) { return _特殊词条缓存.获取(词条名); }

void 战斗场景::_ready() {
    if (const GlobalData* gd = GlobalData::instance(); gd && (gd->木桩测试模式 || gd->世界Boss模式)) {
        if (小地图* map = minimap_.get()) map->hide();
    }
    if (EventBus* bus = EventBus::instance()) {
        bus->on("物品拾取", engine::Callable(this, "_on_物品拾取", [this](const Variant& d) { _on_物品拾取(d); }));
        bus->on("等级提升", engine::Callable(this, "_on_等级提升", [this](const Variant& d) { _on_等级提升(d); }));
        bus->on("战斗加载完毕",
                engine::Callable(this, "_on_战斗加载完毕", [this](const Variant& d) { _on_战斗加载完毕(d); }));
        bus->on("战斗结束", engine::Callable(this, "_on_战斗结束", [this](const Variant& d) { _on_战斗结束(d); }));
    }
    if (关卡示意图* strip = 示意图(); strip != nullptr) {
        const GlobalData* gd = GlobalData::instance();
        const Dictionary map = gd != nullptr ? gd->当前战斗关卡 : Dictionary();
        strip->刷新(int64_t(map.get_array("阶段").size()), gd != nullptr ? gd->当前关卡序号 : 1,
                    map.get_string("名称", ""));
    }
    call_deferred([this] {
        if (战斗管理器* m = 管理器()) {
            m->_开始战斗();
            hero_ = m->主角.get();
        }
        // The index and the skill effects follow at the end of the frame, after the skill bar.
        if (战斗技能* skills = 技能模块()) {
            skills->确保普攻功法已装备();
            call_deferred([this] {
                if (战斗技能* s = 技能模块()) s->构建功法索引();
            });
            call_deferred([this] {
                if (战斗技能* s = 技能模块()) s->应用功法效果();
            });
        }
    });
}

void 战斗场景::_process(double delta) {
    if (!timer_paused_) clear_time_ += delta;
    主角* hero = hero_.get();
    _更新buff(delta);
    if (hero == nullptr || hero->当前生命 <= 0) return;
    using engine::Input;
    using engine::Key;
    Vec2 dir;
    if (Input::is_key_pressed(Key::A)) dir.x -= 1;
    if (Input::is_key_pressed(Key::D)) dir.x += 1;
    if (Input::is_key_pressed(Key::W)) dir.y -= 1;
    if (Input::is_key_pressed(Key::S)) dir.y += 1;
    const bool steering = dir.x != 0 || dir.y != 0;
    hero->手动控制中 = steering;
    if (!steering) return;
    if (hero->是否正在移动) hero->_停止移动();
    hero->自由移动(dir.normalized(), delta);
}

void 战斗场景::_on_物品拾取(const Variant& 数据) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || !数据.is_dict()) return;
    const Dictionary& d = 数据.dict_ref();
    const std::string category = d.get_string("category", "材料");
    const std::string type = d.get_string("type", category);
    gd->添加物品(d.get_string("id"), d.get_string("name"), d.get_int("count", 1), type.empty() ? category : type,
                 d.get_dict("equip_data"), d.get_array("词条"), d.get_string("效果类型"), 0, d.get_string("icon"),
                 d.get_string("quality", "白色"), d.get_string("基础效果类型", "百分比"), d.get_int("基础效果值", 0),
                 d.get_string("基础效果名称"));
    // One save for a burst of pick-ups, a second after its first.
    if (bag_save_pending_) return;
    bag_save_pending_ = true;
    wait_seconds(背包保存延迟, [this] {
        bag_save_pending_ = false;
        if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    });
}

void 战斗场景::_on_等级提升(const Variant&) {
    if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
}

void 战斗场景::_on_战斗加载完毕(const Variant&) {
    wait_frames(2, [] {
        if (LoadingScreen* loading = LoadingScreen::instance()) loading->隐藏();
    });
}

void 战斗场景::_生成闪电连线(Vec2 起点, Vec2 终点, bool 火焰模式) {
    engine::Node* layer = get_node("角色层");
    if (layer == nullptr) return;
    auto* line = layer->add_child(new engine::Line("闪电连线"));
    std::vector<Vec2> points{起点};
    const Vec2 span = 终点 - 起点;
    const Vec2 normal = Vec2(-span.y, span.x).normalized();
    constexpr int kSegments = 6;
    for (int i = 1; i < kSegments; ++i) {
        const double jitter = engine::Random::range_real(-12.0, 12.0);
        points.push_back(起点 + span * (double(i) / kSegments) + normal * jitter);
    }
    points.push_back(终点);
    line->set_points(std::move(points));
    line->set_width(3.0);
    line->set_color(火焰模式 ? Color(1.0, 0.55, 0.15) : Color(0.6, 0.85, 1.0));
    line->set_z_index(10);
    line->wait_seconds(闪电显示时长, [line] { line->queue_free(); });
}

关卡示意图* 战斗场景::示意图() const { return get_node_as<关卡示意图>("UI层/上区/关卡示意图"); }

void 战斗场景::_on_战斗结束(const Variant& 数据) {
    if (!数据.is_dict() || 数据.dict_ref().get_string("结果") != "失败") return;
    // The death penalty is the full fight scene's; this one shows the popup with none.
    显示战斗失败弹框(数据.dict_ref().get_string("击杀者", "未知敌人"), 0, 0, 0);
}

void 战斗场景::显示战斗失败弹框(std::string_view 击杀者名称, int64_t 复活石, int64_t 灵石, int64_t 经验) {
    timer_paused_ = true;
    auto* popup = new 战斗失败弹框();
    engine::Node* host = get_node("UI层");
    (host != nullptr ? host : this)->add_child(popup);
    popup->复活.connect(engine::Callable(this, "_on_复活", [this] { _on_复活(); }));
    popup->返回主界面.connect(engine::Callable(this, "_on_失败弹框返回", [this] { 返回主界面(); }));
    popup->显示(击杀者名称, 复活石, 灵石, 经验);
}

void 战斗场景::_on_复活() {
    timer_paused_ = false;
    if (GlobalData* gd = GlobalData::instance()) {
        gd->设置当前生命(gd->最大生命());
        gd->设置当前灵力(gd->最大灵力());
    }
    if (主角* hero = hero_.get()) {
        hero->当前生命 = hero->最大生命;
        hero->show();
        hero->set_process(true);
    }
    if (战斗管理器* m = 管理器()) m->当前状态 = 战斗管理器::进行中;
}

void 战斗场景::返回主界面() {
    if (SaveManager* sm = SaveManager::instance()) sm->保存全部(SaveManager::当前槽位);
    if (GlobalData* gd = GlobalData::instance()) {
        gd->世界Boss模式 = false;
        gd->当前世界Boss配置 = Dictionary();
        gd->木桩测试模式 = false;
        gd->木桩强度等级 = 0;
    }
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("返回主界面...");
    if (engine::SceneTree* t = tree()) t->change_scene(主界面场景);
}

bool 战斗场景::打开命令行战斗(engine::SceneTree& 树, int64_t 编号) {
    Variant table;
    if (RemoteConfig* rc = RemoteConfig::instance()) table = rc->读取JSON(战斗面板::关卡JSON路径);
    Dictionary map;
    int64_t index = -1;
    if (table.is_array()) {
        const engine::Array& list = table.array_ref();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].is_dict() && list[i].dict_ref().get_int("编号", 0) == 编号) {
                map = list[i].dict_ref();
                index = static_cast<int64_t>(i);
                break;
            }
        }
    }
    GlobalData* gd = GlobalData::instance();
    if (index < 0 || gd == nullptr) {
        engine::Log::warning(engine::format("[战斗场景] 没有编号为 %d 的地图，改走启动流程", 编号));
        return false;
    }
    // The fight saves the bag and the player: the slot must be loaded before anything is written.
    主场景::_首次加载存档();
    gd->当前战斗关卡 = 战斗面板::构建地图记录(map);
    gd->当前关卡序号 = 1;
    gd->当前地图索引 = index;
    gd->当前地图修饰器 = engine::Array();
    gd->使用自定义等级 = false;
    gd->木桩测试模式 = false;
    gd->世界Boss模式 = false;
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示();
    树.change_scene(场景路径);
    return true;
}

void 战斗场景::_更新buff(double delta) {
    buff管理器* buffs = buffs_.get();
    if (buffs == nullptr) return;
    buffs->更新buff(delta);
    主角* hero = hero_.get();
    if (hero == nullptr) return;
    // The stones' combat bonuses last the whole fight: they multiply every frame's total.
    Dictionary total = buffs->计算总加成();
    if (const 战斗管理器* m = 管理器()) {
        total.set("atk", total.get_float("atk", 1.0) * (1.0 + m->_换界石攻击加成));
        total.set("def", total.get_float("def", 1.0) * (1.0 + m->_换界石防御加成));
        total.set("speed", total.get_float("speed", 1.0) * (1.0 + m->_换界石移速加成));
    }
    hero->更新buff加成(total);
    hero->功法恢复更新(delta);
}

buff管理器* 战斗场景::buff管理() const { return buffs_.get(); }
小地图* 战斗场景::小地图控件() const { return minimap_.get(); }
