/*
 * Fits the zoom and the movement bounds to a grid map, then moves the camera towards its target
 * and clamps it on every update. The bounds depend on the view size and zoom at the time of
 * fitting, so a change of either needs a new fitting.
 */
#include "game/战斗/战斗相机.h"

#include <algorithm>

#include "engine/render/CanvasItem.h"

using engine::Vec2;

战斗相机::战斗相机() : 战斗相机("战斗相机") {}

战斗相机::战斗相机(std::string_view name) : Camera2D(name) { set_process(true); }

void 战斗相机::_ready() {
    // Until the first fitting the view shows a hundred times its width.
    set_zoom({0.01, 0.01});
}

double 战斗相机::适配缩放(Vec2 view, int 格子, int 目标格子范围) {
    // A range (or cell) of 0 or less would divide by zero; one is the least that makes sense.
    const double extent = double(std::max(目标格子范围, 1)) * std::max(格子, 1);
    // A 1920 x 1080 view with 68-pixel cells and a range of 11 gives 1080 / 748 x 0.85, about
    // 1.23.
    return std::clamp(std::min(view.x / extent, view.y / extent) * 0.85, 最小缩放, 最大缩放);
}

void 战斗相机::适配网格(int 网格宽度, int 网格高度, int 格子, int 目标格子范围) {
    格子大小 = 格子;
    const Vec2 world{double(网格宽度) * 格子, double(网格高度) * 格子};
    const Vec2 view = view_size();
    const double z = 适配缩放(view, 格子, 目标格子范围);
    set_zoom({z, z});
    // Half of the visible width and height in world units, the distance from the camera's centre
    // to the view's edges.
    const double hw = view.x / (2 * z), hh = view.y / (2 * z);
    const double m = double(边距格数) * 格子;
    边界最小 = {hw - m, hh - m};
    边界最大 = {world.x - hw + m, world.y - hh + m};
}

Vec2 战斗相机::target_point(const engine::Node2D& t) const {
    Vec2 p = t.global_position();
    if (const auto* item = dynamic_cast<const engine::CanvasItem*>(parent()))
        p -= item->global_transform().origin;
    return p;
}

void 战斗相机::设置跟随目标(engine::Node2D* 目标) {
    target_ = 目标;
    if (!目标) return;
    set_position(target_point(*目标) + 跟随偏移);
    _首次定位 = true;
}

void 战斗相机::clamp_to_bounds() {
    Vec2 p = position();
    // When the view is too large the lower bound exceeds the upper, which std::clamp does not
    // allow; their midpoint is the map's centre.
    auto axis = [](double v, double lo, double hi) { return lo > hi ? (lo + hi) * 0.5 : std::clamp(v, lo, hi); };
    p.x = axis(p.x, 边界最小.x, 边界最大.x);
    p.y = axis(p.y, 边界最小.y, 边界最大.y);
    set_position(p);
}

void 战斗相机::_process(double delta) {
    if (engine::Node2D* t = target_.get()) {
        const Vec2 goal = target_point(*t) + 跟随偏移;
        if (_首次定位) {
            set_position(goal);
            _首次定位 = false;
        } else {
            // Covers a share of the remaining way: at speed 3 a step of 0.02 s moves 6 percent of
            // it.
            set_position(position() + (goal - position()) * (跟随速度 * delta));
        }
    }
    clamp_to_bounds();
}
