/*
 * Builds the fight screen in code and ties the battle to its HUD. The constructor creates the
 * world nodes, the component objects and the controls; _ready then finds the HUD members by path,
 * restores the saved switches and speed, and defers _启动战斗延时, which starts the battle manager and
 * takes the hero from it. After that, bus events drive the log, the prompts, the hero's lines and
 * the orbs. GlobalData holds what must outlive one stage, such as life, MP, the switches and the
 * clear timer, and the scene works on copies of it. _exit_tree hands back what reaches beyond the
 * scene: time scale, listeners, unsaved bag and timer. A command-line entry prepares GlobalData
 * for a chosen map and changes to this scene.
 */
#include "game/战斗/战斗场景.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Line.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "engine/ui/VBoxContainer.h"
#include "game/战斗/UI/关卡示意图.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/UI/液体球.h"
#include "game/战斗/系统/FPS模拟测试.h"
#include "game/战斗/系统/buff管理器.h"
#include "engine/ui/HBoxContainer.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/战斗消耗品.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/战斗自动.h"
#include "game/战斗/战斗辅助.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/主界面/主场景.h"
#include "game/主界面/战斗面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/数字格式.h"
#include "platform/RemoteConfig.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {

constexpr double kWidth = 720.0;

// The parent owns the control from here on; the returned pointer is borrowed for further setup.
template <class T>
T* place(engine::Node* parent, T* c, Vec2 pos, Vec2 size) {
    parent->add_child(c);
    c->set_position(pos);
    c->set_size(size);
    return c;
}

// Holders let the mouse through. Some of them, such as 中区 and 消耗品栏, span the full 720 x 1280 and
// would otherwise swallow the input meant for what lies beneath.
engine::Control* area(engine::Node* parent, std::string_view name, Vec2 pos, Vec2 size) {
    auto* c = place(parent, new engine::Control(name), pos, size);
    c->set_mouse_filter(engine::MouseFilter::IGNORE);
    return c;
}

// A border is drawn only when its colour has some alpha, so the default colour means a panel
// without one.
engine::Panel* panel(engine::Node* parent, std::string_view name, Vec2 pos, Vec2 size, Color bg,
                     Color border = Color(0, 0, 0, 0), double radius = 8) {
    auto* p = place(parent, new engine::Panel(name), pos, size);
    auto style = std::make_shared<engine::StyleBoxFlat>(bg);
    style->set_corner_radius_all(radius);
    if (border.a > 0) {
        style->set_border_width_all(2);
        style->set_border_color(border);
    }
    p->set_style(style);
    p->set_mouse_filter(engine::MouseFilter::IGNORE);
    return p;
}

engine::Label* label(engine::Node* parent, std::string_view name, std::string_view text, Vec2 pos, Vec2 size,
                     int font, Color color = Color(1, 1, 1), engine::HAlign align = engine::HAlign::LEFT) {
    auto* l = place(parent, new engine::Label(name), pos, size);
    l->set_text(text);
    l->set_font_size(font);
    l->set_font_color(color);
    l->set_outline(2, Color(0, 0, 0, 0.85));
    l->set_horizontal_alignment(align);
    l->set_vertical_alignment(engine::VAlign::CENTER);
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}

// The line each special event makes the hero say.
std::string special_event_line(std::string_view name) {
    // Names not listed fall through to the general line with the name filled in, so a new event
    // needs no entry here to be announced.
    if (name == "宝箱怪") return "遇到了一只宝箱怪！";
    if (name == "宝石怪物") return "有宝石怪物出现了！";
    if (name == "传送门怪物") return "传送门里跑出怪物了！";
    if (name == "裂隙传送门") return "进入裂隙传送门了！";
    return engine::format("遇到了%s事件！", name);
}

}  // namespace

// The HUD is finished before _ready runs, and it has to be: _ready looks its members up by path,
// and the buff manager is hung under UI层.
战斗场景::战斗场景() : Node2D("战斗场景") {
    add_child(new 网格渲染器("网格渲染器"));
    add_child(new engine::Node2D("角色层"));
    add_child(new 战斗相机("相机"));
    manager_ = add_child(new 战斗管理器());
    // The components exist from construction, so their logic can be driven without a tree.
    _初始化子模块();
    搭建界面();
    // The scene's own step is capped; the battle manager child takes the step as it comes.
    set_max_step(最大帧时间);
    set_process(true);
    // Sees every event before the controls and takes none: a tap on a button may begin a drag.
    set_process_input(true);
    set_process_unhandled_input(true);
}

// Nothing to free by hand: the nodes made here are handed to the tree through add_child.
战斗场景::~战斗场景() = default;

// Everything the fight shows sits under UI层: the loading screen frees stray controls at the
// root when it hides.
void 战斗场景::搭建界面() {
    auto* ui = add_child(new engine::CanvasLayer(10));
    ui->set_name("UI层");

    // Top strip: frame rate, monster counter, stage strip, minimap; the battle log below it.
    // Nearly opaque: a unit walking under the strip must not read as standing on its counters.
    auto* top = panel(ui, "上区", {0, 0}, {kWidth, 140}, Color(0.03, 0.04, 0.07, 0.82), Color(0, 0, 0, 0), 0);
    label(top, "FPS标签", "FPS: --", {12, 6}, {160, 24}, 16, Color(0.55, 0.9, 0.55));
    label(top, "怪物标题", "怪物", {12, 32}, {48, 28}, 20, Color(0.85, 0.8, 0.75));
    label(top, "怪物数量", "0/0", {60, 32}, {252, 28}, 20, Color(1.0, 0.85, 0.7));
    top->add_child(new 关卡示意图())->set_position({10, 62});
    place(top, new 小地图(), {540, 4}, {176, 132});
    auto* log = panel(top, "日志区域", {8, 148}, {400, 186}, Color(0.02, 0.03, 0.05, 0.45), Color(0, 0, 0, 0), 8);
    auto* text = place(log, new engine::RichTextLabel("日志内容"), {8, 6}, {384, 174});
    text->set_font_size(17);
    text->add_theme_constant_override("outline_size", 2);
    text->add_theme_color_override("font_outline_color", Color(0, 0, 0, 0.85));
    // Keeps the newest log line in view as lines are added.
    text->set_scroll_following(true);
    text->set_mouse_filter(engine::MouseFilter::IGNORE);

    auto* back = place(ui, new engine::Button("返回按钮", "返回"), {606, 146}, {108, 48});
    back->set_font_size(22);
    back->pressed.connect(engine::Callable(this, "_on_返回按钮按下", [this] { _on_返回按钮按下(); }));
    back_ = back;

    label(ui, "地图信息", "", {0, 342}, {kWidth, 32}, 22, Color(0.85, 0.9, 1.0), engine::HAlign::CENTER);
    auto* info = label(ui, "战斗信息", "", {0, 380}, {kWidth, 64}, 34, Color(1.0, 0.92, 0.6), engine::HAlign::CENTER);
    info->set_outline(4, Color(0, 0, 0, 0.9));

    // Function area at the right edge, the speed button under it.
    auto* middle = area(ui, "中区", {0, 0}, {kWidth, 1280});
    // Right edge at 606 + 108 = 714, which leaves the same 6 px margin as the back button and the
    // speed button.
    auto* fn = area(middle, "功能区", {606, 204}, {108, 232});
    auto* expand = place(fn, new engine::Button("展开按钮", "▶ 功能"), {0, 0}, {108, 48});
    expand->set_font_size(20);
    // Wider than the button above it, so it is shifted left: 606 - 44 + 152 = 714 keeps both right
    // edges in line.
    auto* box = place(fn, new engine::VBoxContainer("功能面板"), {-44, 54}, {152, 176});
    for (auto [name, caption] : {std::pair{"自动战斗按钮", "自动战斗"}, std::pair{"自动技能按钮", "自动技能"},
                                 std::pair{"自动复活按钮", "自动复活"}, std::pair{"自动喝药按钮", "自动喝药"}}) {
        auto* c = box->add_child(new engine::CheckBox(name, caption));
        c->set_font_size(20);
        c->set_custom_minimum_size({152, 40});
        c->set_all_styles(engine::StyleBoxFlat::make_rounded(Color(0.05, 0.06, 0.09, 0.82), 8, 1,
                                                            Color(0.5, 0.45, 0.32, 0.7)));
    }
    // Starts folded; _ready connects the expand button to 战斗辅助, which handles the opening.
    box->set_visible(false);
    // The caption matches level 2, the one _ready falls back to without GlobalData.
    auto* speed = place(ui, new engine::Button("倍速按钮", "倍速x2"), {606, 452}, {108, 46});
    speed->set_font_size(20);

    // Bottom: orbs at the sides, the skill bar with the buff bar above it between them, the
    // potion slots beside the orbs, the experience bar along the edge.
    auto* bottom = area(ui, "下区", {0, 1036}, {kWidth, 244});
    // A backing that darkens from clear to nearly opaque behind the orbs and skills, so the
    // world passes under the HUD instead of among its buttons.
    auto* backing = area(bottom, "底部背景", {0, -36}, {kWidth, 280});
    // The polygon takes one colour per corner, clear for the upper two and dark for the lower two,
    // which blends over 56 px. The rectangle carries on below it for 224 px, and together they
    // fill the 280 px of the area.
    backing->set_draw_callback([](engine::CanvasItem& c) {
        const Color clear(0.02, 0.025, 0.04, 0.0), dark(0.02, 0.025, 0.04, 0.9);
        c.draw_polygon({{0, 0}, {kWidth, 0}, {kWidth, 56}, {0, 56}}, {clear, clear, dark, dark});
        c.draw_rect(engine::Rect2(0, 56, kWidth, 224), dark);
    });
    auto* base = area(bottom, "底部面板", {0, 0}, {kWidth, 244});
    // The orbs are 150 px wide with a 6 px margin: the left one covers x 6 to 156, the right one
    // 564 to 714. The skill and buff bars fit between them at 160 to 560.
    auto* hp_panel = area(base, "底血量面板", {6, 52}, {150, 150});
    auto* hp_box = area(hp_panel, "血球容器", {0, 0}, {150, 150});
    place(hp_box, new 液体球("血球", 血球颜色), {0, 0}, {150, 150});
    label(hp_box, "血量文字", "", {0, 58}, {150, 34}, 20, Color(1, 1, 1), engine::HAlign::CENTER);
    auto* mp_panel = area(base, "灵力面板", {564, 52}, {150, 150});
    auto* mp_box = area(mp_panel, "蓝球容器", {0, 0}, {150, 150});
    place(mp_box, new 液体球("蓝球", 蓝球颜色), {0, 0}, {150, 150});
    label(mp_box, "灵力文字", "", {0, 58}, {150, 34}, 20, Color(1, 1, 1), engine::HAlign::CENTER);
    label(mp_box, "封印", "", {0, 92}, {150, 24}, 15, Color(0.72, 0.6, 0.86), engine::HAlign::CENTER);

    auto* bars = area(base, "技能栏和BUFF栏", {160, 0}, {400, 200});
    auto* buff_bar = place(bars, new engine::HBoxContainer("BUFF栏"), {0, 4}, {400, 44});
    buff_bar->add_theme_constant_override("separation", 6);
    buff_bar->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* skills = area(bars, "技能栏", {0, 56}, {400, 92});
    // Slots are 88 px wide at a pitch of 104. The fourth starts at 312 and ends at 400, exactly
    // the width of the bar. The names count from 1, and _ready builds its paths from the same
    // numbers.
    for (int n = 1; n <= 4; ++n) {
        auto* slot = area(skills, engine::format("技能%d", n), {(n - 1) * 104.0, 0}, {88, 88});
        auto* box_n = panel(slot, engine::format("技能容器%d", n), {0, 0}, {88, 88}, Color(0.08, 0.08, 0.12, 0.8),
                            Color(0.5, 0.42, 0.25, 0.9), 12);
        auto* icon = place(box_n, new engine::TextureRect(engine::format("技能图标%d", n)), {8, 6}, {72, 56});
        icon->set_mouse_filter(engine::MouseFilter::IGNORE);
        label(box_n, engine::format("技能文字%d", n), "空", {0, 58}, {88, 28}, 16, Color(0.75, 0.75, 0.8),
              engine::HAlign::CENTER);
        // A flat button over the whole slot, added after the picture and the text, takes the press
        // for all of it.
        auto* button = place(slot, new engine::Button(engine::format("技能按钮%d", n)), {0, 0}, {88, 88});
        button->set_flat(true);
    }

    auto* potions = area(ui, "消耗品栏", {0, 0}, {kWidth, 1280});
    for (int i = 0; i < 2; ++i) {
        // These hang under a full-screen holder, so the positions are screen coordinates. The
        // slots lie the same distance from the middle: 166 is 194 px left of 360, and 490 + 64 =
        // 554 is 194 px right of it. They end at y 1254, where the experience bar begins.
        auto* slot = panel(potions, engine::format("消耗品槽_%d", i), {i == 0 ? 166.0 : 490.0, 1190}, {64, 64},
                           Color(0.08, 0.1, 0.08, 0.8), Color(0.35, 0.55, 0.35, 0.9), 10);
        auto* box_i = place(slot, new engine::VBoxContainer("容器"), {0, 0}, {64, 64});
        box_i->set_mouse_filter(engine::MouseFilter::IGNORE);
        auto* icon = box_i->add_child(new engine::TextureRect("图标"));
        icon->set_custom_minimum_size({64, 42});
        icon->set_mouse_filter(engine::MouseFilter::IGNORE);
        auto* count = box_i->add_child(new engine::Label("数量"));
        count->set_text("药");
        count->set_font_size(15);
        count->set_font_color(Color(0.7, 0.8, 0.7));
        count->set_horizontal_alignment(engine::HAlign::CENTER);
        count->set_mouse_filter(engine::MouseFilter::IGNORE);
        auto* button = place(slot, new engine::Button("按钮"), {0, 0}, {64, 64});
        button->set_flat(true);
    }

    auto* exp = area(bottom, "经验栏", {0, 214}, {kWidth, 30});
    // Starts at 1036 + 214 + 4 = 1254 and is 26 px high, so it ends at the bottom edge, 1280.
    auto* bar = place(exp, new engine::ProgressBar("经验进度条"), {0, 4}, {kWidth, 26});
    bar->set_show_percentage(false);
    bar->set_mouse_filter(engine::MouseFilter::IGNORE);
    label(exp, "经验文本", "", {0, 4}, {kWidth, 26}, 16, Color(1, 1, 1), engine::HAlign::CENTER);
    label(exp, "等级", "", {10, 4}, {140, 26}, 18, Color(1.0, 0.85, 0.35));
}

战斗管理器* 战斗场景::管理器() const { return manager_.get(); }
engine::Button* 战斗场景::返回按钮() const { return back_.get(); }
// Null until _启动战斗延时 has started the battle, so callers have to test it.
主角* 战斗场景::当前主角() const { return hero_.get(); }

// Makes the listener for one index, both to add it and later to remove it. The object and the
// handler name are the same each time, which lets _exit_tree take off a callback it never stored.
// The index must be below 11.
engine::Callable 战斗场景::监听回调(size_t 序号) {
    using H = void (战斗场景::*)(const Variant&);
    // The order has to follow 监听事件: the event at an index is paired with the handler at the same
    // index, and a swap would send events to the wrong method without any error.
    static constexpr std::array<std::pair<const char*, H>, 11> kHandlers{{
        {"_on_经验获得", &战斗场景::_on_经验获得},
        {"_on_角色受伤", &战斗场景::_on_角色受伤},
        {"_on_战斗结束", &战斗场景::_on_战斗结束},
        {"_on_战斗加载完毕", &战斗场景::_on_战斗加载完毕},
        {"_on_传送门已生成", &战斗场景::_on_传送门已生成},
        {"_on_物品拾取日志", &战斗场景::_on_物品拾取日志},
        {"_on_战斗加载完毕日志", &战斗场景::_on_战斗加载完毕日志},
        {"_on_修为获得日志", &战斗场景::_on_修为获得日志},
        {"_on_等级提升日志", &战斗场景::_on_等级提升日志},
        {"_on_特殊事件触发", &战斗场景::_on_特殊事件触发},
        {"_on_提示信息", &战斗场景::_on_提示信息},
    }};
    const H h = kHandlers[序号].second;
    return engine::Callable(this, kHandlers[序号].first, [this, h](const Variant& d) { (this->*h)(d); });
}

// The flag keeps a second call from adding the same listener again and tells _exit_tree what to
// remove. Without a bus it stays unset, so a later call can still register.
void 战斗场景::注册监听(size_t 序号) {
    EventBus* bus = EventBus::instance();
    if (bus == nullptr || registered_[序号]) return;
    bus->on(监听事件[序号], 监听回调(序号));
    registered_[序号] = true;
}

void 战斗场景::_ready() {
    GlobalData* gd = GlobalData::instance();
    // Stages count from 1. Without GlobalData the entry is treated as the start of a map run.
    const bool first_stage = gd == nullptr || gd->当前关卡序号 <= 1;
    // 1. A map run begins with full HP and MP.
    if (gd != nullptr && first_stage) {
        // Later stages skip this and go on with the life and MP the player had left.
        gd->设置当前生命(gd->最大生命());
        gd->设置当前灵力(gd->最大灵力());
    }
    // 2-4. The components (built with the scene), the battle manager and the buff manager.
    manager_ = get_node_as<战斗管理器>("战斗管理器");
    // Looks for UI层, so it relies on the HUD the constructor built.
    _buff管理器 = _创建buff管理器();
    // 5. HUD members by their paths; a missing node leaves its member empty.
    血量文字 = get_node_as<engine::Label>("UI层/下区/底部面板/底血量面板/血球容器/血量文字");
    血球 = get_node_as<液体球>("UI层/下区/底部面板/底血量面板/血球容器/血球");
    灵力文字 = get_node_as<engine::Label>("UI层/下区/底部面板/灵力面板/蓝球容器/灵力文字");
    蓝球 = get_node_as<液体球>("UI层/下区/底部面板/灵力面板/蓝球容器/蓝球");
    封印文字 = get_node_as<engine::Label>("UI层/下区/底部面板/灵力面板/蓝球容器/封印");
    for (int n = 1; n <= 4; ++n)
        技能按钮[n - 1] = get_node_as<engine::Button>(
            engine::format("UI层/下区/底部面板/技能栏和BUFF栏/技能栏/技能%d/技能按钮%d", n, n));
    经验进度条 = get_node_as<engine::ProgressBar>("UI层/下区/经验栏/经验进度条");
    经验文本 = get_node_as<engine::Label>("UI层/下区/经验栏/经验文本");
    等级文本 = get_node_as<engine::Label>("UI层/下区/经验栏/等级");
    FPS标签 = get_node_as<engine::Label>("UI层/上区/FPS标签");
    _怪物数量标签 = get_node_as<engine::Label>("UI层/上区/怪物数量");
    _提示标签 = get_node_as<engine::Label>("UI层/战斗信息");
    _自动战斗按钮 = get_node_as<engine::CheckBox>("UI层/中区/功能区/功能面板/自动战斗按钮");
    _自动技能按钮 = get_node_as<engine::CheckBox>("UI层/中区/功能区/功能面板/自动技能按钮");
    _自动复活按钮 = get_node_as<engine::CheckBox>("UI层/中区/功能区/功能面板/自动复活按钮");
    _自动喝药按钮 = get_node_as<engine::CheckBox>("UI层/中区/功能区/功能面板/自动喝药按钮");
    _倍速按钮 = get_node_as<engine::Button>("UI层/倍速按钮");
    // 6.
    战斗辅助->缓存战斗日志引用();
    // The components look up HUD nodes too, so their caches are filled only once those exist.
    战斗消耗品->缓存消耗品引用();
    // 7.
    注册监听(0);
    // 8. The clear timer and the run statistics start with the map run and carry over its stages.
    if (first_stage) {
        // Both copies start at zero: the scene works with its own, and _exit_tree writes it back
        // for the next stage.
        _通关计时器 = 0.0;
        if (gd != nullptr) {
            gd->通关计时器 = 0.0;
            gd->重置本局掉落统计();
        }
    } else if (gd != nullptr) {
        // A stage left at 42.5 seconds lets the next one start from 42.5.
        _通关计时器 = gd->通关计时器;
    }
    // The fight waits under the loading overlay and starts on the first frame it is seen.
    if (LoadingScreen* loading = LoadingScreen::instance(); loading != nullptr && loading->是否显示中()) {
        _等待加载界面 = true;
        // Only the fight is held. The deferred start below still runs under the overlay, and it
        // must: the event 战斗加载完毕 is what hides the overlay.
        _冻结战斗(true);
        // The loading screen is shared through instance() and may be hidden again for other
        // screens, so this scene listens for one hiding only.
        loading->已隐藏.connect(
            engine::Callable(this, "_on_加载界面已隐藏", [this] { _on_加载界面已隐藏(); }), engine::CONNECT_ONE_SHOT);
    }
    // 9.
    call_deferred([this] { _启动战斗延时(); });
    // 10-14. Buttons and switches.
    for (int n = 1; n <= 4; ++n)
        if (engine::Button* b = 技能按钮[n - 1])
            b->pressed.connect(engine::Callable(this, "_on_技能释放", [this, n] { _on_技能释放(n); }));
    // Runs before the battle starts so that the slots are filled at once; _同步技能栏_deferred repeats
    // it after the start.
    战斗技能->同步技能栏();
    战斗技能->绑定技能栏点击();
    if (auto* expand = get_node_as<engine::Button>("UI层/中区/功能区/展开按钮"))
        expand->pressed.connect(engine::Callable(战斗辅助, "_on_功能面板展开", [this] { 战斗辅助->_on_功能面板展开(); }));
    _功能面板 = get_node_as<engine::VBoxContainer>("UI层/中区/功能区/功能面板");
    // A switch missing from the HUD is passed over, in line with the lookups above that may leave
    // a member empty.
    auto bind = [](engine::CheckBox* box, engine::Object* target, std::string_view name, auto fn) {
        if (box != nullptr) box->toggled.connect(engine::Callable(target, name, fn));
    };
    bind(_自动战斗按钮, 战斗自动, "_on_自动战斗切换", [this](bool on) { 战斗自动->_on_自动战斗切换(on); });
    bind(_自动技能按钮, 战斗自动, "_on_自动技能切换", [this](bool on) { 战斗自动->_on_自动技能切换(on); });
    bind(_自动复活按钮, 战斗自动, "_on_自动复活切换", [this](bool on) { 战斗自动->_on_自动复活切换(on); });
    // This switch is handled by the scene itself; the other three belong to 战斗自动.
    bind(_自动喝药按钮, this, "_on_自动喝药切换", [this](bool on) { _on_自动喝药切换(on); });
    if (_倍速按钮 != nullptr)
        _倍速按钮->pressed.connect(engine::Callable(战斗辅助, "_on_倍速按下", [this] { 战斗辅助->_on_倍速按下(); }));
    // 15-16.
    _加载关卡示意图();
    if (gd != nullptr) gd->确保主动技能默认装备();
    // 17. The saved switches, shown without running their handlers.
    if (gd != nullptr) {
        // The scene keeps its own copies. Without GlobalData the members keep the values they
        // already have, and the boxes below show those.
        _自动战斗开关 = gd->自动战斗开关;
        _自动技能开关 = gd->自动技能开关;
        _自动复活开关 = gd->自动复活开关;
        _自动喝药开关 = gd->自动喝药开关;
    }
    // If toggled fired here, _on_自动喝药切换 would write its line to the battle log on entering a
    // stage, although the player touched nothing.
    for (auto [box, on] : {std::pair{_自动战斗按钮, _自动战斗开关}, std::pair{_自动技能按钮, _自动技能开关},
                           std::pair{_自动复活按钮, _自动复活开关}, std::pair{_自动喝药按钮, _自动喝药开关}})
        if (box != nullptr) box->set_pressed_no_signal(on);
    // 18. The saved speed level, held to what the player may use.
    const int64_t top = gd != nullptr ? std::max<int64_t>(1, gd->获取最大倍速档位()) : 3;
    // A saved level 3 with only 2 allowed becomes 2, and a saved 0 becomes 1. The lower bound of 1
    // on top keeps the range valid even if the allowed level comes back as 0. Without GlobalData
    // this is level 2 of 3.
    _倍速档位 = std::clamp<int64_t>(gd != nullptr ? gd->倍速档位 : 2, 1, top);
    战斗辅助->_设置倍速(double(_倍速档位));
    战斗辅助->_更新倍速按钮样式();
    // 19.
    for (size_t i = 1; i < 监听事件.size(); ++i) 注册监听(i);
    // 20.
    call_deferred([this] { _缩放技能图标(); });
    // 21. The orbs are painted by a function of their fill and liquid colour.
    if (血球 != nullptr) 血球->set_liquid_color(血球颜色);
    if (蓝球 != nullptr) 蓝球->set_liquid_color(蓝球颜色);
    // 22. MP: never above the sealed cap; the orb shows the cap before the seal.
    if (gd != nullptr) {
        const int64_t sealed = gd->最大灵力();
        // With a sealed cap of 400, MP of 450 carried in from the last stage drops to 400 while
        // 300 stays as it is. The first stage fills up to the cap.
        if (gd->当前灵力() > sealed || first_stage) gd->设置当前灵力(sealed);
        // Kept so that the MP orb is measured against the full cap: 400 of 500 leaves a visible
        // gap for the sealed part.
        _缓存最大灵力 = gd->玩家.获取封印前灵力上限();
    }
    // The hero arrives with the deferred start, so on a normal entry the stored life fills the orb
    // for now.
    if (主角* hero = hero_.get()) 更新血量(hero->当前生命, hero->最大生命);
    else if (gd != nullptr) 更新血量(gd->当前生命(), gd->最大生命());
    if (gd != nullptr) 更新灵力(gd->当前灵力(), _缓存最大灵力);
    // 23.
    _更新等级文本();
    _更新经验条();
    // 24-25. The side modes: their panels, no minimap, log or speed button, and speed 1.
    if (gd != nullptr && gd->木桩测试模式) {
        // The parts hidden here were built by the constructor in every mode, so they are taken
        // away afterwards and not left out.
        _创建木桩DPS面板();
        _隐藏小地图();
        _隐藏战斗日志();
        _隐藏倍速按钮();
    }
    if (gd != nullptr && gd->世界Boss模式) _世界Boss入场();
    // 26. Last: the damage numbers.
    _初始化飘字池();
}

void 战斗场景::_初始化子模块() {
    // The members bear the names of their classes, and inside the scene the plain name means the
    // member; the leading :: reaches the type.
    战斗技能 = new ::战斗技能();
    战斗自动 = new ::战斗自动();
    战斗消耗品 = new ::战斗消耗品();
    战斗辅助 = new ::战斗辅助();
    // The back pointers are set before add_child, so a component already knows its scene when it
    // is attached.
    战斗技能->战斗场景 = this;
    战斗自动->战斗场景 = this;
    战斗消耗品->战斗场景 = this;
    战斗辅助->战斗场景 = this;
    add_child(战斗技能);
    add_child(战斗自动);
    add_child(战斗消耗品);
    add_child(战斗辅助);
    add_child(new FPS模拟测试());
}

engine::Node* 战斗场景::_创建buff管理器() {
    // The buff manager is linked in, so the missing-logic road ("[战斗场景] buff管理器脚本加载失败")
    // has no cause here. Without UI层 it stays outside the scene, owned by nobody: keep it under
    // the root then, so it is freed with the scene.
    auto* buffs = new buff管理器();
    engine::Node* ui = get_node("UI层");
    (ui != nullptr ? ui : this)->add_child(buffs);
    return buffs;
}

// Deferred from _ready, so the whole HUD is bound by the time the battle starts. The order inside
// matters: the manager starts the fight first, then the hero can be fetched, and only then can
// anything that needs him be set up.
void 战斗场景::_启动战斗延时() {
    // Each entry step adds its name here, which leaves a record of the order in which they really
    // ran.
    _入场调用顺序.push_back("_启动战斗延时");
    _本次复活次数 = 0;
    战斗辅助->更新地图信息();
    战斗管理器* m = 管理器();
    if (m == nullptr) {
        // Nothing would announce the end of the load: leave rather than keep the loading screen up.
        engine::Log::error("[战斗场景] 未找到战斗管理器，返回主界面");
        if (LoadingScreen* loading = LoadingScreen::instance()) loading->隐藏();
        if (engine::SceneTree* t = tree()) t->change_scene(主界面场景);
        return;
    }
    // The hero is read from the manager right after this call; fetched earlier, hero_ would have
    // nothing to hold.
    m->_开始战斗();
    hero_ = m->主角.get();
    主角* hero = hero_.get();
    if (hero != nullptr) 战斗技能->_初始化残影池(this, hero);
    // The speed itself was set in _ready; this part is applied again now that there is a hero.
    战斗辅助->_设置倍速优化(_是倍速模式);  // the hero exists only now
    if (_首次进入) {
        _首次进入 = false;
        // Comes before the queued steps so that the bar, the index and the effects are built with
        // the basic attack already equipped.
        战斗技能->确保普攻功法已装备();
        // Queued in working order: the bar, then the index, then the effects. 恢复持续技能 is queued
        // after them and runs on later calls too, when this block is skipped.
        call_deferred([this] { _同步技能栏_deferred(); });
        call_deferred([this] { _构建功法索引_deferred(); });
        call_deferred([this] { _应用功法效果_deferred(); });
    }
    call_deferred([this] { _恢复持续技能_deferred(); });
    战斗消耗品->从背包加载药剂();
    // The hero may be missing even after the start, so each use of him here is guarded.
    if (hero != nullptr) hero->说话("开打开打！", 2.5);
}

// This and the next wrappers only note their name in _入场调用顺序 and pass the work on to 战斗技能.
void 战斗场景::_同步技能栏_deferred() {
    _入场调用顺序.push_back("_同步技能栏_deferred");
    战斗技能->同步技能栏();
}
void 战斗场景::_构建功法索引_deferred() {
    _入场调用顺序.push_back("_构建功法索引_deferred");
    战斗技能->构建功法索引();
}
void 战斗场景::_应用功法效果_deferred() {
    _入场调用顺序.push_back("_应用功法效果_deferred");
    战斗技能->应用功法效果();
}
void 战斗场景::_恢复持续技能_deferred() {
    _入场调用顺序.push_back("_恢复持续技能_deferred");
    战斗技能->恢复持续技能();
}
void 战斗场景::_缩放技能图标() {
    _入场调用顺序.push_back("_缩放技能图标");
    战斗技能->缩放技能图标();
}

void 战斗场景::_加载关卡示意图() {
    _关卡示意图 = get_node_as<engine::Control>("UI层/上区/关卡示意图");
    // Without the strip node the fight goes on without a stage display.
    if (_关卡示意图 == nullptr) return;
    const GlobalData* gd = GlobalData::instance();
    if (auto* strip = dynamic_cast<关卡示意图*>(_关卡示意图)) {
        // An empty record gives zero stages and an empty name, so the strip is still refreshed
        // when no map is known.
        const Dictionary map = gd != nullptr ? gd->当前战斗关卡 : Dictionary();
        strip->刷新(int64_t(map.get_array("阶段").size()), gd != nullptr ? gd->当前关卡序号 : 1,
                    map.get_string("名称", ""));
    }
}

int64_t 战斗场景::_获取特殊词条缓存(std::string_view 词条名) { return _特殊词条缓存.获取(词条名); }

// The member serves this scene, and the copy in GlobalData is what _ready reads in the next stage;
// both have to change together.
void 战斗场景::_on_自动喝药切换(bool 开启) {
    _自动喝药开关 = 开启;
    if (GlobalData* gd = GlobalData::instance()) gd->自动喝药开关 = 开启;
    写入战斗日志(开启 ? "[color=#5cbe74]自动喝药已开启[/color]" : "[color=#8a8a8a]自动喝药已关闭[/color]");
}

// The member is held as a plain node, so the cast gives the real type back, or null before _ready
// has set it.
buff管理器* 战斗场景::buff管理() const { return dynamic_cast<buff管理器*>(_buff管理器); }
小地图* 战斗场景::小地图控件() const { return get_node_as<小地图>("UI层/上区/小地图"); }
关卡示意图* 战斗场景::示意图() const { return get_node_as<关卡示意图>("UI层/上区/关卡示意图"); }

void 战斗场景::_on_战斗加载完毕(const Variant&) {
    _入场调用顺序.push_back("战斗加载完毕");
    // The callback captures nothing and looks the loading screen up again when the two frames are
    // over, so it does not depend on this scene's state.
    wait_frames(2, [] {
        if (LoadingScreen* loading = LoadingScreen::instance()) loading->隐藏();
    });
}

void 战斗场景::_on_战斗加载完毕日志(const Variant&) {
    const GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    const std::string name = gd->当前战斗关卡.get_string("名称", "???");
    // The log reads markup, so a bracket in the map's name has to be escaped or it would be taken
    // for a tag. The prompt below gets the bare name.
    写入战斗日志(engine::format("[color=#4a8fbf]进入 %s 第%d关[/color]", engine::RichTextMarkup::escape(name),
                                gd->当前关卡序号));
    _显示重要提示(engine::format("进入 %s 第%d关", name, gd->当前关卡序号), Color(0.4, 0.8, 1.0));
}

// Data that is no dictionary, or has no exp, is logged as +0 and not dropped.
void 战斗场景::_on_修为获得日志(const Variant& 数据) {
    const int64_t exp = 数据.is_dict() ? 数据.dict_ref().get_int("exp", 0) : 0;
    写入战斗日志(engine::format("[color=#d4841a]+%d 修为[/color]", exp));
}

void 战斗场景::_on_等级提升日志(const Variant& 数据) {
    const Dictionary d = 数据.is_dict() ? 数据.dict_ref() : Dictionary();
    // A missing times counts as a single level-up: times 3 with new_level 12 reports three levels
    // gained and level 12, times 1 only the new level.
    const int64_t level = d.get_int("new_level", 0), times = d.get_int("times", 1);
    if (times > 1)
        写入战斗日志(engine::format("[color=#ffd700]修为突破！连升%d级，当前境界 %d 级[/color]", times, level));
    else
        写入战斗日志(engine::format("[color=#ffd700]修为突破！晋升至 %d 级[/color]", level));
    if (主角* hero = hero_.get()) hero->说话("升级了升级了！", 2.5);
    _更新等级文本();
    _更新经验条();
    // A level-up raises the MP cap and the life cap: the orbs show the new ones, as the stat
    // sheet will. The life gained is added as the aura's is; a fallen hero stays fallen.
    if (GlobalData* gd = GlobalData::instance()) {
        _缓存最大灵力 = gd->玩家.获取封印前灵力上限();
        更新灵力(gd->当前灵力(), _缓存最大灵力);
        if (主角* hero = hero_.get()) {
            const int64_t cap = gd->玩家.获取最大生命();
            // Only the growth of the cap is added: 60 of 100 with a new cap of 120 becomes 80 of
            // 120. A cap that shrank adds nothing. This has to come before 最大生命 is overwritten,
            // since the old value is needed for the difference.
            if (hero->当前生命 > 0) hero->当前生命 += std::max<int64_t>(0, cap - hero->最大生命);
            // Takes effect when the cap went down: 95 life under a new cap of 90 becomes 90.
            hero->当前生命 = std::min(hero->当前生命, cap);
            hero->最大生命 = cap;
            // Written back so that GlobalData and the hero agree, because the next stage starts
            // from the stored life.
            gd->玩家.当前生命值 = hero->当前生命;
            更新血量(hero->当前生命, hero->最大生命);
        }
    }
    // The character part of the save is written at once, after the life above has been brought up
    // to date.
    if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
}

// Entries that are not text are left out. The names are collected first because they are spoken
// one after another, long after this event's data has been handled.
void 战斗场景::_on_特殊事件触发(const Variant& 数据) {
    if (hero_.get() == nullptr || !数据.is_dict()) return;
    std::vector<std::string> names;
    for (const Variant& v : 数据.dict_ref().get_array("事件列表"))
        if (v.is_string()) names.push_back(v.as_string());
    说出特殊事件(std::move(names), 0);
}

// Speaks one line and books itself for the next. With two names it speaks index 0, after the pause
// index 1, and the third call finds 2 >= 2 and ends the chain.
void 战斗场景::说出特殊事件(std::vector<std::string> 名称, size_t 下一个) {
    主角* hero = hero_.get();
    if (hero == nullptr || 下一个 >= 名称.size()) return;
    hero->说话(special_event_line(名称[下一个]), 3.0);
    // Remembers the current run. _exit_tree raises the counter, so a chain still waiting when the
    // scene leaves the tree finds a different number and stops.
    const uint64_t run = events_run_;
    // The list is moved from call to call and not copied, so it must not be read here after this
    // point; the line above has already been spoken from it.
    wait_seconds(特殊事件间隔, [this, run, names = std::move(名称), 下一个]() mutable {
        if (run == events_run_) 说出特殊事件(std::move(names), 下一个 + 1);
    });
}

// A missing or empty text shows nothing, so a prompt on screen is not replaced by a blank one.
void 战斗场景::_on_提示信息(const Variant& 数据) {
    const std::string text = 数据.is_dict() ? 数据.dict_ref().get_string("text") : std::string();
    if (!text.empty()) _显示重要提示(text);
}

void 战斗场景::_exit_tree() {
    // Ends any chain of special event lines that is still waiting.
    ++events_run_;
    // The time scale belongs to the tree and not to this scene, so a raised fight speed would
    // carry over into the next screen.
    if (engine::SceneTree* t = tree()) t->set_time_scale(1.0);
    // Bag changes are only marked during the fight; this writes them if any are still pending and
    // clears the mark so they are not saved twice.
    if (_背包脏) {
        _背包脏 = false;
        if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    }
    if (EventBus* bus = EventBus::instance()) {
        for (size_t i = 0; i < 监听事件.size(); ++i) {
            // Removes only what was really added, and clearing the flag allows a fresh
            // registration later.
            if (!registered_[i]) continue;
            bus->off(监听事件[i], 监听回调(i));
            registered_[i] = false;
        }
    }
    // The first stage of the next map run sets it back to zero; a following stage of the same run
    // reads it.
    if (GlobalData* gd = GlobalData::instance()) gd->通关计时器 = _通关计时器;
}

// Fills GlobalData as the battle panel would for the map with this number. It returns false before
// changing any of it when the map or GlobalData is missing, so the caller can take the normal
// start instead.
bool 战斗场景::准备命令行战斗(int64_t 编号) {
    Variant table;
    if (RemoteConfig* rc = RemoteConfig::instance()) table = rc->读取JSON(战斗面板::关卡JSON路径);
    Dictionary map;
    int64_t index = -1;
    if (table.is_array()) {
        const engine::Array& list = table.array_ref();
        for (size_t i = 0; i < list.size(); ++i) {
            // The first entry with the number wins. The stored index is the position in the list,
            // not the number: map 7 in the third row gives index 2.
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
    // A first start gives a new hero his starter gear, as the main screen's first opening does.
    if (!gd->_已初始化 && 主场景::_首次加载存档()) 主场景::_检查新手装备();
    gd->当前战斗关卡 = 战斗面板::构建地图记录(map);
    // Stage 1 makes _ready treat this as a new run, with full life and MP and the timer at zero.
    gd->当前关卡序号 = 1;
    gd->当前地图索引 = index;
    // Modifiers, custom level and the side modes are reset as well, since _ready reads the two
    // modes and would otherwise open the dummy or the boss screen.
    gd->当前地图修饰器 = engine::Array();
    gd->使用自定义等级 = false;
    gd->木桩测试模式 = false;
    gd->世界Boss模式 = false;
    return true;
}

// The preparation comes first so that a wrong number leaves the current screen alone. The loading
// screen is shown before the change of scene because _ready checks whether it is up and only then
// holds the fight.
bool 战斗场景::打开命令行战斗(engine::SceneTree& 树, int64_t 编号) {
    if (!准备命令行战斗(编号)) return false;
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示();
    树.change_scene(场景路径);
    return true;
}
