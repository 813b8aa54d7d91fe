/*
 * Draws the fight's grid with its units as dots, reading the fight manager afresh at each redraw
 * and storing no unit positions. _process looks for the manager until it is found, then asks for a
 * redraw on a timer whose interval depends on 倍速模式. In _draw the layout from _计算布局 fixes the cell
 * size and origin that all later drawing uses. What is painted later lies on top: cells, monsters,
 * hero, pet, portal, and last the grid's size as text.
 */
#include "game/战斗/UI/小地图.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/render/Font.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using engine::Vec2i;

namespace {
constexpr Color kPanel(0.05, 0.07, 0.1, 0.78);
constexpr Color kFrame(0.85, 0.72, 0.4, 0.55);
constexpr Color kTitle(0.95, 0.88, 0.65, 0.9);
constexpr int kTitleSize = 11;
}  // namespace

小地图::小地图() : Control("小地图") {
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(true);
}

Color 小地图::_获取品质颜色(std::string_view 品质) {
    if (品质 == "白色") return {0.85, 0.85, 0.85};
    if (品质 == "蓝色") return {0.2, 0.6, 1.0};
    if (品质 == "黄色") return {1.0, 0.85, 0.1};
    // Every other quality ends here as red, including the empty string that _draw passes for a
    // monster without a quality entry.
    return {0.9, 0.25, 0.15};
}

void 小地图::_ready() {
    call_deferred([this] { 查找引用(); });
}

// The renderer is looked up only together with the manager. It is optional, as _draw has its own
// colours to fall back on.
void 小地图::查找引用() {
    mgr_ = get_node_as<战斗管理器>(战斗管理器路径);
    renderer_ = get_node_as<网格渲染器>(网格渲染器路径);
}

void 小地图::_process(double delta) {
    // While there is no manager the lookup is repeated every frame, and the redraw timer stands
    // still.
    if (!mgr_.get()) {
        查找引用();
        return;
    }
    _重绘计时 += delta;
    if (_重绘计时 >= (倍速模式 ? 倍速重绘间隔 : 重绘间隔)) {
        _重绘计时 = 0.0;
        ++redraws_;
        queue_redraw();
    }
}

// Returns false without touching 出, so the caller must not use the layout then. With 200 by 150
// left for the map and a 50 by 30 grid, the cell is min(4, 5) = 4, the map is 200 by 120, and the
// spare 30 of height puts 15 above it.
bool 小地图::_计算布局(Vec2 面板, int 列数, int 行数, 布局& 出) {
    const double W = 面板.x - 2 * _边距;
    const double H = 面板.y - 2 * _边距 - _顶栏高;
    // A narrow panel draws nothing, as a low one does (no negative cells, no mirrored map).
    if (W <= 0 || H <= 0 || 列数 <= 0 || 行数 <= 0) return false;
    const double s = std::min(W / 列数, H / 行数);
    出.格边 = s;
    出.X0 = _边距 + (W - s * 列数) / 2;
    出.Y0 = _边距 + _顶栏高 + (H - s * 行数) / 2;
    return true;
}

void 小地图::_draw() {
    const Vec2 sz = size();
    // Our panel: a dark rounded backing with a thin gold frame and the title in the top band.
    draw_rounded_rect(Rect2({0, 0}, sz), 6.0, kPanel, 1.0, kFrame);
    draw_string({_边距 + 2, _边距 + kTitleSize}, "地图", kTitleSize, kTitle);

    战斗管理器* mgr = mgr_.get();
    // Tested after the frame and title are drawn, so the panel keeps its look when there is no
    // fight to show.
    if (!mgr || !mgr->网格数据) return;
    const GridData& grid = *mgr->网格数据;
    布局 L;
    if (!_计算布局(sz, grid.网格宽度, grid.网格高度, L)) return;
    const double s = L.格边;
    const double mw = s * grid.网格宽度, mh = s * grid.网格高度;
    draw_rect(Rect2(L.X0 - 1, L.Y0 - 1, mw + 2, mh + 2), Color(0.06, 0.08, 0.12, 0.6));
    Color floor(0.2, 0.18, 0.14, 0.85), wall(0.1, 0.12, 0.16, 0.9);
    if (网格渲染器* r = renderer_.get()) {
        // The renderer's colours are read at each redraw, so the map follows a change of them; the
        // opacity is set here.
        floor = r->地板中.with_alpha(0.85);
        wall = r->墙壁中.with_alpha(0.9);
    }
    // Each cell is s raised to a whole pixel, so neighbours leave no seams. A column's run of
    // cells of one kind is one rectangle covering the same pixels: a disc map draws about
    // three per column instead of one per cell.
    const double side = std::ceil(s);
    for (int x = 0; x < grid.网格宽度; ++x) {
        int y = 0;
        while (y < grid.网格高度) {
            const bool blocked = grid.类型({x, y}) == 格子类型::障碍;
            // The run starts with the cell just read, so end is at least y + 1 and the outer loop
            // moves on.
            int end = y + 1;
            while (end < grid.网格高度 && (grid.类型({x, end}) == 格子类型::障碍) == blocked) ++end;
            // With s = 3.3, a run from y = 2 to end = 5 is 2 * 3.3 + 4 = 10.6 high, which is where
            // the third cell drawn alone would end.
            draw_rect(Rect2(L.X0 + x * s, L.Y0 + y * s, side, (end - 1 - y) * s + side), blocked ? wall : floor);
            y = end;
        }
    }
    auto centre = [&](Vec2i c) { return Vec2(L.X0 + (c.x + 0.5) * s, L.Y0 + (c.y + 0.5) * s); };

    for (单位核心* m : *mgr->怪物列表) {
        // Null entries, the dead, the hidden and those outside the grid are skipped before any
        // drawing.
        if (!m || m->当前生命 <= 0 || !m->is_visible() || !grid.是否在范围内(m->当前格子)) continue;
        const double r = std::max(1.0, 0.22 * s);
        if (m->标记值().is_boss) {
            // A boss is 2.2 times the usual dot and red whatever its quality: at s = 10 the radius
            // is 4.84 against 2.2.
            const double R = 2.2 * r;
            draw_circle(centre(m->当前格子), R + 1.5, Color(1.0, 0.05, 0.05, 0.4));
            draw_circle(centre(m->当前格子), R, Color(1.0, 0.1, 0.1));
        } else {
            draw_circle(centre(m->当前格子), r, _获取品质颜色(m->get_meta("quality", "").as_string()));
        }
    }
    if (单位核心* hero = mgr->主角.get();
        hero && hero->当前生命 > 0 && grid.是否在范围内(hero->当前格子)) {
        const double r = std::max(1.8, 0.4 * s);
        const Vec2 c = centre(hero->当前格子);
        draw_circle(c, r + 1.5, Color(0.2, 0.9, 0.2, 0.3));
        draw_circle(c, r, Color(0.2, 0.95, 0.2));
        draw_circle(c, std::max(0.8, 0.35 * r), Color(1, 1, 1));
    }
    // The pet is shown by visibility and cell alone; its life is not tested, unlike the hero's.
    if (单位核心* pet = mgr->灵宠实例.get(); pet && pet->is_visible() && grid.是否在范围内(pet->当前格子)) {
        const double r = std::max(1.2, 0.3 * s);
        const Vec2 c = centre(pet->当前格子);
        draw_circle(c, r + 1.0, Color(1.0, 0.6, 0.1, 0.3));
        draw_circle(c, r, Color(1.0, 0.65, 0.15));
    }
    if (engine::Node2D* portal = mgr->传送门.get(); portal && portal->is_visible()) {
        // The portal is a plain node without a cell of its own, so its position is converted
        // first, and the result is checked because it may lie outside the grid.
        const Vec2i cell = GridData::世界转格子(portal->position());
        if (grid.是否在范围内(cell)) {
            const double r = std::max(2.5, 0.65 * s);
            const Vec2 c = centre(cell);
            draw_circle(c, r + 1.5, Color(0.5, 0.2, 0.9, 0.35));
            draw_circle(c, r, Color(0.55, 0.15, 0.85));
            draw_circle(c, std::max(0.8, 0.25 * r), Color(1, 1, 1));
        }
    }
    const std::string text = engine::format("%d×%d", grid.网格宽度, grid.网格高度);
    // Measured first, so the text can end at the right margin however many digits the size has.
    const Vec2 ts = engine::Font::shared().measure(text, 9);
    draw_string({sz.x - ts.x - _边距 - 2, sz.y - ts.y - 2}, text, 9, Color(1, 1, 1, 0.35));
}
