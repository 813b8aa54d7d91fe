/*
 * Builds the full-screen loading overlay in code and runs its cycle of showing and hiding. The
 * constructor makes the controls and keeps weak handles to them, so later steps look a control up
 * and skip it when it is gone. 显示 resets the state and starts the per-frame step. 隐藏 finishes at
 * once or goes through a timer and, while registered work remains, through _process; each route
 * ends in _完成隐藏, which emits 已隐藏 last.
 */
#include "game/自动加载/加载界面.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/StyleBoxFlat.h"

using engine::Color;
using engine::ColorRect;
using engine::Control;
using engine::Label;
using engine::Log;
using engine::Panel;
using engine::ProgressBar;
using engine::Rect2;
using engine::StyleBoxFlat;
using engine::Vec2;
using C = engine::UiColors;

LoadingScreen* LoadingScreen::instance_ = nullptr;

namespace {

// The panel, in pixels; the block of title and panel sits around the screen's centre.
constexpr double 面板宽 = 600;
constexpr double 面板高 = 236;
constexpr double 面板上 = -30;  // from the screen's centre
constexpr int 标题字号 = 34;
constexpr int 提示字号 = 24;
constexpr int 游戏名字号 = 92;
constexpr double 标题边距 = 20;

const Color 背景上色 = Color::rgba8(0x17, 0x1B, 0x2A);
const Color 背景下色 = Color::rgba8(0x05, 0x06, 0x0A);
const Color 远山色 = Color::rgba8(0x12, 0x16, 0x23);
const Color 近山色 = Color::rgba8(0x0A, 0x0C, 0x13);

// A control anchored at the screen's centre, placed by its offsets from there.
void 居中放置(Control* c, double 左, double 上, double 右, double 下) {
    // All four anchors share one point, so the offsets alone set the size: -340 to 340 makes a
    // control 680 wide.
    for (engine::Side s : {engine::SIDE_LEFT, engine::SIDE_TOP, engine::SIDE_RIGHT, engine::SIDE_BOTTOM})
        c->set_anchor(s, 0.5);
    c->set_offset(engine::SIDE_LEFT, 左);
    c->set_offset(engine::SIDE_TOP, 上);
    c->set_offset(engine::SIDE_RIGHT, 右);
    c->set_offset(engine::SIDE_BOTTOM, 下);
}

// Placed inside the panel by offsets from its top-left corner.
void 面板内放置(Control* c, double x, double y, double w, double h) {
    c->set_position({x, y});
    c->set_size({w, h});
}

// A ridge of peaks across the width, closed along the bottom edge.
std::vector<Vec2> 山脊(double w, double h, double 基线, const std::vector<Vec2>& 峰) {
    std::vector<Vec2> pts;
    pts.push_back({0, h});
    pts.push_back({0, 基线});
    // A peak's x is a fraction of the width, its y a height in pixels, subtracted because y grows
    // downwards. With w = 1000 and a base line at 860, {0.2, 170} becomes (200, 690). Peaks must
    // be listed from left to right, or the outline crosses itself.
    for (const Vec2& p : 峰) pts.push_back({p.x * w, 基线 - p.y});
    pts.push_back({w, 基线});
    pts.push_back({w, h});
    return pts;
}

// The backdrop: a night gradient, a soft glow behind the game's title, an ornament under it
// and two ranges of mountains along the bottom.
void 画背景(engine::CanvasItem& item, Vec2 size) {
    const double w = size.x, h = size.y;
    if (w <= 0 || h <= 0) return;
    // Colours pair with corners in order, starting at the top left: two light ones above, two dark
    // ones below.
    item.draw_polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, {背景上色, 背景上色, 背景下色, 背景下色});

    // A radial glow: a bright core fading into a wide halo, as per-vertex colours.
    const Vec2 光心{w * 0.5, h * 0.5 - 268};
    const Color 核心 = C::GOLD.with_alpha(0.2), 中环 = C::GOLD.with_alpha(0.075), 外缘 = C::GOLD.with_alpha(0.0);
    constexpr int 段数 = 64;
    constexpr double 内径 = 120, 外径 = 330;
    for (int i = 0; i < 段数; ++i) {
        // Both angles come from the index, not from a running sum, so neighbouring slices share
        // the same edge.
        const double a0 = 2 * M_PI * i / 段数, a1 = 2 * M_PI * (i + 1) / 段数;
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        const Vec2 i0 = 光心 + d0 * 内径, i1 = 光心 + d1 * 内径;
        item.draw_polygon({光心, i0, i1}, {核心, 中环, 中环});
        // Both shapes use the middle colour at radius 120, which leaves no seam, and the outer
        // edge has alpha 0, so the halo ends without a visible rim.
        item.draw_polygon({i0, 光心 + d0 * 外径, 光心 + d1 * 外径, i1}, {中环, 外缘, 外缘, 中环});
    }

    // 178 above the centre falls between the title's lower edge (200 above) and the panel's top
    // (30 above).
    const double 饰线y = h * 0.5 - 178;
    const Color 饰色 = C::GOLD_MUTED.with_alpha(0.75);
    item.draw_line({w * 0.5 - 230, 饰线y}, {w * 0.5 - 22, 饰线y}, 饰色, 2);
    item.draw_line({w * 0.5 + 22, 饰线y}, {w * 0.5 + 230, 饰线y}, 饰色, 2);
    item.draw_polygon({{w * 0.5, 饰线y - 9}, {w * 0.5 + 9, 饰线y}, {w * 0.5, 饰线y + 9}, {w * 0.5 - 9, 饰线y}}, C::GOLD);

    // The far range is drawn first so that the nearer, darker one, with its lower base line,
    // covers its foot.
    item.draw_polygon(山脊(w, h, h * 0.86,
                           {{0.08, 60}, {0.2, 170}, {0.3, 95}, {0.42, 210}, {0.55, 120}, {0.68, 250}, {0.8, 130},
                            {0.92, 190}}),
                      远山色);
    item.draw_polygon(山脊(w, h, h * 0.93,
                           {{0.06, 40}, {0.16, 120}, {0.27, 60}, {0.38, 150}, {0.5, 70}, {0.62, 130}, {0.74, 50},
                            {0.86, 140}, {0.95, 80}}),
                      近山色);
}

}  // namespace

LoadingScreen::LoadingScreen() : CanvasLayer(绘制层) {
    set_name(节点名);
    // Only the first instance registers; a second one is built but does not take its place.
    if (instance_ == nullptr) instance_ = this;
    _构建();
}

LoadingScreen::~LoadingScreen() {
    // The comparison keeps the first instance registered when another one is destroyed.
    if (instance_ == this) instance_ = nullptr;
}

LoadingScreen* LoadingScreen::instance() { return instance_; }

ColorRect* LoadingScreen::背景() const { return _背景.get(); }
Panel* LoadingScreen::面板() const { return _面板.get(); }
ProgressBar* LoadingScreen::进度条() const { return _进度条.get(); }
Label* LoadingScreen::加载文字() const { return _加载文字.get(); }
Label* LoadingScreen::加载提示() const { return _加载提示.get(); }
Label* LoadingScreen::游戏标题() const { return _游戏标题.get(); }

void LoadingScreen::_构建() {
    // Added first, so it is drawn beneath the title and the panel.
    auto* bg = add_child(new ColorRect("背景", 背景下色));
    bg->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    // Takes every press: nothing under the overlay reacts while it shows.
    bg->set_mouse_filter(engine::MouseFilter::STOP);
    // The size is read when drawing rather than captured here, since the rect may still be laid
    // out after construction.
    bg->set_draw_callback([](engine::CanvasItem& item) { 画背景(item, static_cast<Control&>(item).size()); });
    _背景 = bg;

    auto* name = add_child(new Label("游戏标题", 游戏名));
    居中放置(name, -340, -390, 340, -200);
    name->set_horizontal_alignment(engine::HAlign::CENTER);
    name->set_vertical_alignment(engine::VAlign::CENTER);
    name->set_font_size(游戏名字号);
    name->set_font_color(C::GOLD);
    name->set_outline(5, Color::rgba8(0x3A, 0x24, 0x08));
    // The title, the panel and the panel's children ignore the mouse, so presses reach the
    // backdrop, which stops them.
    name->set_mouse_filter(engine::MouseFilter::IGNORE);
    _游戏标题 = name;

    auto* panel = add_child(new Panel("面板"));
    // Spans -300 to 300 across and -30 to 206 down from the centre.
    居中放置(panel, -面板宽 / 2, 面板上, 面板宽 / 2, 面板上 + 面板高);
    auto style = StyleBoxFlat::make_rounded(C::PANEL, 18, 2, C::GOLD_MUTED.with_alpha(0.8));
    style->set_shadow_color(Color(0, 0, 0, 0.55));
    style->set_shadow_size(18);
    style->set_shadow_offset({0, 6});
    panel->set_style(style);
    panel->set_mouse_filter(engine::MouseFilter::IGNORE);
    _面板 = panel;

    auto* title = panel->add_child(new Label("加载文字", _标题));
    title->set_font_size(标题字号);
    title->set_font_color(C::TEXT);
    title->set_vertical_alignment(engine::VAlign::CENTER);
    title->set_text_overrun(engine::TextOverrun::SHRINK);
    title->set_mouse_filter(engine::MouseFilter::IGNORE);
    _加载文字 = title;

    auto* bar = panel->add_child(new ProgressBar("进度条"));
    面板内放置(bar, 44, 108, 面板宽 - 88, 30);
    bar->set_range(0, 100);
    bar->set_value(0);
    // A radius of 15 is half the bar's height of 30, which rounds its ends fully.
    auto bar_bg = StyleBoxFlat::make_rounded(C::FIELD, 15, 1, C::LINE);
    auto bar_fill = StyleBoxFlat::make_rounded(C::GOLD_MUTED, 15, 1, C::GOLD);
    bar->add_theme_stylebox_override("background", bar_bg);
    bar->add_theme_stylebox_override("fill", bar_fill);
    bar->set_show_percentage(true);
    bar->add_theme_font_size_override("font_size", 19);
    bar->add_theme_color_override("font_color", C::TEXT);
    bar->set_mouse_filter(engine::MouseFilter::IGNORE);
    _进度条 = bar;

    auto* hint = panel->add_child(new Label("加载提示", 默认提示));
    面板内放置(hint, 标题边距, 156, 面板宽 - 2 * 标题边距, 60);
    hint->set_font_size(提示字号);
    hint->set_font_color(C::TEXT_DIM);
    hint->set_horizontal_alignment(engine::HAlign::CENTER);
    hint->set_vertical_alignment(engine::VAlign::CENTER);
    hint->set_autowrap(true);
    hint->set_mouse_filter(engine::MouseFilter::IGNORE);
    _加载提示 = hint;

    // Comes after _加载文字 is set, because without that handle the call returns and the title has no
    // place.
    _摆放标题();
}

void LoadingScreen::_ready() {
    Log::print("[启动流程] 5-LoadingScreen 开始：创建加载界面");
    set_layer(绘制层);
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_ignore_time_scale(true);
    // This undoes an earlier show(), so 显示 belongs after the node has entered the tree.
    hide();
    set_process(false);
    Log::print("[启动流程] 5-LoadingScreen 初始化完成：已隐藏");
}

// A second call while the overlay is up restarts the clock, dots and bar but keeps the registered
// work.
void LoadingScreen::显示(std::string_view 提示, std::string_view 标题) {
    _标题 = std::string(标题);
    _点数 = 0;
    _点计时器 = 0.0;
    if (Label* l = _加载提示.get()) l->set_text(提示);
    // Measures _标题, so it has to follow the assignment above.
    _摆放标题();
    _刷新标题();
    _进度起始值 = 0.0;
    _进度已满 = false;
    // Withdraws a hide held up by work; otherwise _process would take the new display down as soon
    // as that work ended.
    _隐藏待工作 = false;
    if (ProgressBar* b = _进度条.get()) b->set_value(0.0);
    set_layer(绘制层);
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_ignore_time_scale(true);
    if (ColorRect* bg = _背景.get()) bg->set_modulate(bg->modulate().with_alpha(1.0));
    if (Panel* p = _面板.get()) p->set_modulate(p->modulate().with_alpha(1.0));
    show();
    _显示中 = true;
    _显示时刻 = engine::Clock::ticks_msec();
    set_process(true);
}

// Shown at 10000 ms and hidden at 10300, it waits another 0.5 s; from 10800 on it finishes at
// once. Outside the tree it does not wait either. A call while nothing is shown still clears
// popups and emits 已隐藏.
void LoadingScreen::隐藏() {
    if (_显示中) {
        const int64_t 已过 = engine::Clock::ticks_msec() - _显示时刻;
        if (已过 < 最短显示毫秒 && is_inside_tree()) {
            // Too early: a full bar waits out the rest of the shortest display time.
            _进度已满 = true;
            if (ProgressBar* b = _进度条.get()) b->set_value(100.0);
            ++_等待隐藏;
            wait_seconds(
                double(最短显示毫秒 - 已过) / 1000.0,
                [this] {
                    // Counted down first, so listeners of 已隐藏 no longer see this hide as waiting.
                    --_等待隐藏;
                    _完成隐藏();
                },
                true);
            return;
        }
    }
    _完成隐藏();
}

void LoadingScreen::_完成隐藏() {
    if (_显示中 && 有未完成工作()) {
        // Only notes the wish to hide; _process asks again each frame and calls back here when the
        // work is done.
        _隐藏待工作 = true;
        _进度已满 = true;
        if (ProgressBar* b = _进度条.get()) b->set_value(100.0);
        return;
    }
    _隐藏待工作 = false;
    _工作.clear();
    _显示中 = false;
    _进度已满 = false;
    hide();
    set_process(false);
    清理残留弹框();
    // Last, so that a listener calling 显示 starts from a reset state and its display is not undone
    // by the lines above.
    已隐藏.emit();
}

void LoadingScreen::清理残留弹框() {
    engine::SceneTree* t = tree();
    if (!t) return;
    const engine::Node* scene = t->current_scene();
    // A copy: freeing changes the root's children.
    const std::vector<engine::Node*> kids = t->root()->children();
    for (engine::Node* n : kids) {
        // The current scene may be a control itself, hence the separate test for it.
        if (n == scene || !n->offers<Control>()) continue;
        n->queue_free();
    }
}

void LoadingScreen::等待完成(engine::Node* 工作, std::function<bool()> 已完成) {
    // Work counts only while the overlay is up, so register it after 显示. An empty function is
    // turned away because calling it would throw.
    if (工作 == nullptr || !已完成 || !_显示中) return;
    _工作.push_back({engine::Weak<engine::Node>(工作), std::move(已完成)});
}

bool LoadingScreen::有未完成工作() {
    // The node is tested first, so a callback that uses its node is not asked once that node is
    // gone. Work that has answered true is dropped and not asked again.
    std::erase_if(_工作, [](const 工作项& w) { return !w.节点.valid() || w.已完成(); });
    return !_工作.empty();
}

void LoadingScreen::_process(double delta) {
    if (!_显示中) return;
    if (_隐藏待工作 && !有未完成工作()) {
        _完成隐藏();
        return;
    }
    // A full bar marks a waiting hide; following the clock would pull it back to 95 or less.
    if (!_进度已满) _刷新进度();
    _点计时器 += delta;
    // Sums of frame steps fall a hair short of the interval; that hair counts as reached.
    if (_点计时器 + 1e-9 >= 点间隔秒) {
        _点计时器 = 0.0;
        // Runs 0, 1, 2, 3 and back to 0, a cycle of two seconds.
        _点数 = (_点数 + 1) % (最多点数 + 1);
        _刷新标题();
    }
}

void LoadingScreen::_刷新进度() {
    ProgressBar* b = _进度条.get();
    if (!b) return;
    double 比例 = double(engine::Clock::ticks_msec() - _显示时刻) / double(最短显示毫秒);
    // After 400 ms the ratio is 0.5 and the bar stands at 47.5; past 800 ms the clamp holds it at
    // 95.
    比例 = std::clamp(比例, 0.0, 1.0);
    b->set_value(_进度起始值 + (进度目标 - _进度起始值) * 比例);
}

void LoadingScreen::_刷新标题() {
    Label* l = _加载文字.get();
    if (!l) return;
    // The dots go onto a copy, which keeps _标题 plain for measuring.
    std::string t = _标题;
    t.append(size_t(_点数), '.');
    l->set_text(t);
}

void LoadingScreen::_摆放标题() {
    Label* l = _加载文字.get();
    if (!l) return;
    const double 宽 = engine::Font::shared().text_width(_标题, 标题字号);
    // A title 200 wide starts at 200 and has 380 to the panel's right margin, room for the dots.
    // One 612 wide would start at -6, so the margin of 20 applies and the label shrinks the text
    // to fit.
    const double 左 = std::max(标题边距, std::floor((面板宽 - 宽) / 2));
    面板内放置(l, 左, 34, 面板宽 - 标题边距 - 左, 56);
}
