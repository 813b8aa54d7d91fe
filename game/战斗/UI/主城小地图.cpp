/*
 * Draws a town map from the data the hub hands over and runs a column of menu buttons that live in
 * a sibling container. _ready defers the hub lookup and the folded start; after that _process
 * fades the panel and asks for a redraw on a timer, looking the hub up again while it or its grid
 * is missing. Button visibility combines two things, the button's own rule and the shared flag
 * _功能区展开, so the flag has to be changed before the refresh methods run. The press handlers open
 * screens under the tree's root or pass the request on to the hub or the leaderboard manager.
 */
#include "game/战斗/UI/主城小地图.h"

#include <algorithm>
#include <cmath>

#include "engine/app/BuildInfo.h"
#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Rect2.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/地图/网格数据.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/CloudSave.h"
#include "platform/LeaderboardManager.h"

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {
const Color kBackdrop(0.05, 0.07, 0.11, 0.6);
const Color kWall(0.1, 0.12, 0.16, 0.95);
const Color kFloor(0.22, 0.19, 0.14, 0.9);
const Color kNpcHalo(1.0, 1.0, 1.0, 0.25);
const Color kNpcDot(1.0, 0.85, 0.25);
const Color kNpcName(1.0, 1.0, 0.92, 0.95);
const Color kHeroHalo(0.2, 0.9, 0.2, 0.3);
const Color kHeroDot(0.2, 0.95, 0.2);
// One button takes 44 + 6 = 50 of height, so the nine rows start at 0, 50 and so on to 400, and
// the column ends at 444.
constexpr double kButtonW = 112, kButtonH = 44, kGap = 6;
}  // namespace

// The buttons that folding hides. The names must match those given in 建立按钮, since they are the
// lookup keys. The fold, sign-in and guide buttons are left out: the first must stay reachable,
// and sign-in has its own refresh method.
const std::vector<std::string>& 主城小地图::_功能按钮路径列表() {
    static const std::vector<std::string> names{"按钮_每日任务", "按钮_辅助功能", "按钮_邮件",
                                                "按钮_排行榜",   "按钮_设置",     "按钮_系统测试"};
    return names;
}

主城小地图::主城小地图(std::string_view name) : Control(name) {
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(true);
}

void 主城小地图::建立按钮(engine::Control& 容器, 主城小地图& 面板) {
    struct Row {
        const char* name;
        const char* caption;
        void (主城小地图::*handler)();
    };
    // Our captions; only the fold button's two are fixed.
    static const Row rows[] = {
        {"按钮_折叠", "▶ 展开", &主城小地图::_on_折叠按钮按下},
        {"按钮_每日任务", "📜 任务", &主城小地图::_on_每日任务按下},
        {"按钮_辅助功能", "⚙ 辅助", &主城小地图::_on_辅助功能按下},
        {"按钮_邮件", "✉ 邮件", &主城小地图::_on_邮件按下},
        {"按钮_排行榜", "🏆 排行", &主城小地图::_on_排行榜按下},
        {"按钮_设置", "👤 账号", &主城小地图::_on_设置按下},
        {"按钮_系统测试", "🛠 测试", &主城小地图::_on_系统测试按下},
        {"按钮_签到", "📅 签到", &主城小地图::_on_签到按下},
        {"按钮_引导", "🧭 指引", &主城小地图::_on_开启引导按下},
    };
    double y = 0;
    for (const Row& r : rows) {
        auto* b = 容器.add_child(new engine::Button(r.name, r.caption));
        b->add_theme_font_size_override("font_size", 17);
        b->set_position({0, y});
        b->set_size({kButtonW, kButtonH});
        b->set_custom_minimum_size({kButtonW, kButtonH});
        y += kButtonH + kGap;
        // The lambda runs long after this loop, so it captures the panel's address and a copy of
        // the handler by value and holds nothing local by reference.
        主城小地图* panel = &面板;
        auto handler = r.handler;
        b->pressed.connect(engine::Callable(panel, r.name, [panel, handler] { (panel->*handler)(); }));
    }
}

// The hub is kept as an id and resolved on every call, so no raw pointer to it is held between
// frames. Callers must test the result, which is null before the first successful lookup.
主城小地图数据* 主城小地图::主城() const {
    if (!has_hub_) return nullptr;
    return dynamic_cast<主城小地图数据*>(engine::Object::from_id(hub_));
}

// Gives null when the panel has no parent, the container is absent or the button is not in it, so
// a scene with fewer buttons still works as long as callers check.
engine::Button* 主城小地图::按钮(std::string_view 名称) const {
    engine::Node* box = parent() != nullptr ? parent()->get_node("按钮容器") : nullptr;
    return box != nullptr ? box->get_node_as<engine::Button>(名称) : nullptr;
}

bool 主城小地图::addon_present() const { return cloud::find_node(*this) != nullptr; }

// A rule that passes does not show a button while the menu is folded. This lets the level-up event
// and the hub lookup refresh visibility at any moment without opening the menu.
void 主城小地图::set_button(std::string_view 名称, bool 可见) const {
    if (engine::Button* b = 按钮(名称)) b->set_visible(可见 && _功能区展开);
}

void 主城小地图::_ready() {
    // Deferred because the hub and the button container lie outside this panel and are looked up
    // through the tree.
    call_deferred([this] { _初始化引用(); });
    call_deferred([this] { _应用初始折叠状态(); });
    if (EventBus* bus = EventBus::instance())
        bus->on("等级提升", engine::Callable(this, "_on_等级提升", [this] { _刷新排行榜按钮可见性(); }));
}

// Can be called repeatedly: a failed lookup keeps the former id, and the button rules are applied
// again whether or not the hub was found.
void 主城小地图::_初始化引用() {
    engine::Node* hub = 主城路径.empty() ? nullptr : get_node(主城路径);
    if (hub != nullptr && dynamic_cast<主城小地图数据*>(hub) != nullptr) {
        hub_ = hub->id();
        has_hub_ = true;
        queue_redraw();
    }
    _刷新排行榜按钮可见性();
    _刷新邮件按钮可见性();
    _刷新账号设置按钮可见性();
    _刷新系统测试按钮可见性();
    _刷新签到按钮可见性();
}

void 主城小地图::_应用初始折叠状态() {
    for (const std::string& n : _功能按钮路径列表())
        if (engine::Button* b = 按钮(n)) b->set_visible(false);
    if (engine::Button* fold = 折叠按钮()) fold->set_text("▶ 展开");
}

void 主城小地图::_刷新排行榜按钮可见性() {
    if (按钮("按钮_排行榜") == nullptr) return;
    const bool addon = addon_present();
    // Without the global data the level counts as 1, below the threshold of 500, so the button
    // stays hidden. With the add-on present, level 499 hides it and 500 lets it show once the menu
    // is unfolded.
    const GlobalData* gd = GlobalData::instance();
    const int64_t level = gd != nullptr ? gd->等级() : 1;
    const bool shown = addon && level >= 排行榜等级门槛;
    set_button("按钮_排行榜", shown);
    if (!addon) engine::Log::print("[主城小地图] 云存档插件未启用，隐藏排行榜按钮");
    else if (!shown) engine::Log::print(engine::format("[主城小地图] 主角等级 %d 低于 %d 级，隐藏排行榜按钮", level, 排行榜等级门槛));
}

void 主城小地图::_刷新邮件按钮可见性() {
    if (按钮("按钮_邮件") == nullptr) return;
    const bool addon = addon_present();
    set_button("按钮_邮件", addon);
    if (!addon) engine::Log::print("[主城小地图] 云存档插件未启用，隐藏邮件按钮");
}

void 主城小地图::_刷新账号设置按钮可见性() {
    if (按钮("按钮_设置") == nullptr) return;
    const bool addon = addon_present();
    set_button("按钮_设置", addon);
    if (!addon) engine::Log::print("[主城小地图] 云存档插件未启用，隐藏账号设置按钮");
}

void 主城小地图::_刷新系统测试按钮可见性() {
    if (按钮("按钮_系统测试") == nullptr) return;
    const bool debug = engine::build::is_debug();
    set_button("按钮_系统测试", debug);
    if (!debug) engine::Log::print("[主城小地图] 正式包：隐藏系统测试按钮");
}

// Hidden whatever the fold state, so neither unfolding nor a refresh brings this button up.
void 主城小地图::_刷新签到按钮可见性() {
    if (engine::Button* b = 按钮("按钮_签到")) b->set_visible(false);
}

// Shows all six first, because the quest and assist buttons have no rule of their own and get
// their visibility from this loop. The rules that follow then hide what does not apply. _功能区展开
// must already be true, or set_button would hide the other four again.
void 主城小地图::_刷新功能区按钮模式显隐() {
    for (const std::string& n : _功能按钮路径列表())
        if (engine::Button* b = 按钮(n)) b->set_visible(true);
    _刷新排行榜按钮可见性();
    _刷新邮件按钮可见性();
    _刷新账号设置按钮可见性();
    _刷新系统测试按钮可见性();
    _刷新签到按钮可见性();
}

void 主城小地图::_on_折叠按钮按下() {
    // Flipped before anything else, since the refresh methods and the caption below read the new
    // value.
    _功能区展开 = !_功能区展开;
    if (_功能区展开) {
        _刷新功能区按钮模式显隐();
    } else {
        for (const std::string& n : _功能按钮路径列表())
            if (engine::Button* b = 按钮(n)) b->set_visible(false);
    }
    if (engine::Button* fold = 折叠按钮()) fold->set_text(_功能区展开 ? "▼ 收起" : "▶ 展开");
}

void 主城小地图::_on_开启引导按下() {
    // One more lookup at the press, in case the hub appeared after the last attempt; if that fails
    // too, the press ends in a warning.
    if (主城() == nullptr) _初始化引用();
    主城小地图数据* hub = 主城();
    if (hub == nullptr) {
        engine::Log::warning("[主城小地图] 战斗主城引用无效，无法开启引导");
        return;
    }
    hub->开启引导();
}

void 主城小地图::open_at_root(std::string_view 场景) const {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    // The screen becomes a child of the root and not of this panel; a scene that cannot be
    // instantiated adds nothing.
    if (engine::Node* screen = t->scenes().instantiate(场景)) t->root()->add_child(screen);
}

void 主城小地图::_on_每日任务按下() { open_at_root(任务列表场景); }
void 主城小地图::_on_辅助功能按下() { open_at_root(辅助功能场景); }
void 主城小地图::_on_系统测试按下() { open_at_root(系统测试场景); }
void 主城小地图::_on_签到按下() { open_at_root(签到场景); }

void 主城小地图::_on_邮件按下() {
    // Tested again at the press, because the button's visibility dates from the last refresh.
    if (!addon_present()) {
        engine::Log::warning("[主城小地图] 云存档插件未启用，邮件功能不可用");
        return;
    }
    open_at_root(邮件场景);
}

void 主城小地图::_on_设置按下() {
    if (!addon_present()) {
        engine::Log::warning("[主城小地图] 云存档插件未启用，请在项目设置中开启后重试");
        return;
    }
    open_at_root(云功能场景);
}

void 主城小地图::_on_排行榜按下() {
    LeaderboardManager* board = LeaderboardManager::查找(*this);
    if (board == nullptr) {
        engine::Log::warning("[主城小地图] 排行榜管理器未加载");
        return;
    }
    board->打开排行榜();
}

void 主城小地图::_process(double delta) {
    // Give way to an NPC walking under the panel: fade towards see-through, and back.
    if (主城小地图数据* hub = 主城()) {
        const double want = hub->屏幕区域有NPC(screen_rect()) ? 让位透明度 : 1.0;
        Color m = modulate();
        if (m.a != want) {
            // The step follows the frame time, and min or max stops it at the target. Going from
            // 1.0 to 0.22 at 6 per second takes 0.78 / 6 = 0.13 seconds, whatever the frame rate.
            const double step = 让位速度 * delta;
            m.a = float(m.a < want ? std::min(want, m.a + step) : std::max(want, m.a - step));
            set_modulate(m);
        }
    }
    _重绘计时 += delta;
    if (_重绘计时 < 重绘间隔) return;
    _重绘计时 = 0.0;
    主城小地图数据* hub = 主城();
    // The lookup is repeated at the redraw interval, not per frame, until a hub with a grid is
    // there.
    if (hub == nullptr || hub->小地图网格() == nullptr) _初始化引用();
    queue_redraw();
}

// Picks the side of the dot by where it lies in the map: the top and bottom bands come first and
// centre the name, then the right quarter puts it to the left, and the rest put it to the right. A
// map without width or height counts as its middle.
Vec2 主城小地图::_计算名称位置(Vec2 c, double r, double w, double X0, double Y0, double mw, double mh) {
    const double h = 名称字号 + 2;
    const double u = mw > 0 ? (c.x - X0) / mw : 0.5;
    const double v = mh > 0 ? (c.y - Y0) / mh : 0.5;
    // Keeps a centred name between the map's side edges: with X0 8, map width 100, text width 40
    // and a dot at x 12, the start of -8 becomes 8. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires, when the name is wider than the map.
    auto centred = [&] { return std::clamp(c.x - w / 2, X0, std::max(X0, X0 + mw - w)); };
    if (v < 0.3) return {centred(), c.y + r + 2};
    if (v > 0.7) return {centred(), c.y - r - h - 2};
    if (u > 0.75) return {c.x - r - w - 2, c.y - h / 2};
    return {c.x + r + 2, c.y - h / 2};
}

void 主城小地图::_draw() {
    // The frame and its title band.
    const Vec2 sz = size();
    if (sz.x > 0 && sz.y > 0) {
        draw_rounded_rect(Rect2(Vec2(0, 0), sz), 10, engine::UiColors::PANEL.with_alpha(0.82), 1.5,
                          engine::UiColors::GOLD_MUTED);
        draw_string(Vec2(_内边距 + 4, _内边距 + 16), "主城地图", 15, engine::UiColors::GOLD, 2, Color(0, 0, 0, 0.7));
    }
    主城小地图数据* hub = 主城();
    const GridData* grid = hub != nullptr ? hub->小地图网格() : nullptr;
    // The frame and title are already drawn here, so the panel shows as an empty box until the
    // grid has been generated.
    if (grid == nullptr || !grid->已生成()) return;
    const double W = sz.x - 2 * _内边距;
    const double H = sz.y - 2 * _内边距 - _标题高;
    if (W <= 0 || H <= 0) return;
    const int cols = grid->网格宽度, rows = grid->网格高度;
    if (cols <= 0 || rows <= 0) return;
    // The smaller ratio keeps cells square and the whole grid inside. A 216 by 240 panel leaves
    // 200 by 200; a 50 by 40 grid gives s = min(4, 5) = 4, a map of 200 by 160, and an origin of
    // (8, 52) with the spare height split evenly.
    const double s = std::min(W / cols, H / rows);
    const double mw = s * cols, mh = s * rows;
    const double X0 = _内边距 + (W - mw) / 2;
    const double Y0 = _内边距 + _标题高 + (H - mh) / 2;
    draw_rect(Rect2(X0 - 1, Y0 - 1, mw + 2, mh + 2), kBackdrop);
    // Cells are placed at fractional steps but drawn a whole number wide, so at s = 3.3 they are 4
    // wide and overlap slightly instead of leaving gaps.
    const double side = std::ceil(s);
    for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y)
            draw_rect(Rect2(X0 + x * s, Y0 + y * s, side, side),
                      grid->类型({x, y}) == 格子类型::障碍 ? kWall : kFloor);

    std::vector<主城小地图数据::NPC点> npcs;
    hub->小地图NPC(npcs);
    engine::Font& font = engine::Font::shared();
    // Every dot first and the names after, outlined, so no dot covers a name.
    auto shown = [&](const 主城小地图数据::NPC点& n) { return n.可见 && grid->是否在范围内(n.格子); };
    auto centre = [&](engine::Vec2i cell) { return Vec2(X0 + (cell.x + 0.5) * s, Y0 + (cell.y + 0.5) * s); };
    // The floor of 1.5 applies once cells are smaller than 5, so dots stay visible on a large
    // grid.
    const double r = std::max(1.5, 0.3 * s);
    for (const auto& n : npcs) {
        if (!shown(n)) continue;
        draw_circle(centre(n.格子), r + 1.2, kNpcHalo);
        draw_circle(centre(n.格子), r, kNpcDot);
    }
    // Drawn after the NPC dots, so the hero stays on top when they share a cell.
    const 单位核心* hero = hub->小地图主角();
    if (hero != nullptr && grid->是否在范围内(hero->当前格子)) {
        const Vec2 c = centre(hero->当前格子);
        const double hr = std::max(1.8, 0.4 * s);
        draw_circle(c, hr + 1.5, kHeroHalo);
        draw_circle(c, hr, kHeroDot);
        draw_circle(c, std::max(0.8, 0.35 * hr), Color::white());
    }
    for (const auto& n : npcs) {
        if (!shown(n)) continue;
        // Takes the first name that is not empty, in the order 显示名称, 简称, NPC名称; an NPC with none
        // keeps its dot and gets no text.
        const std::string& name = !n.显示名称.empty() ? n.显示名称 : !n.简称.empty() ? n.简称 : n.NPC名称;
        if (name.empty()) continue;
        const double w = font.measure(name, 名称字号).x;
        draw_string(_计算名称位置(centre(n.格子), r, w, X0, Y0, mw, mh), name, 名称字号, kNpcName, 2.0,
                    Color(0, 0, 0, 0.85));
    }
}
