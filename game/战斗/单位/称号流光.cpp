/*
 * Draws the moving band of light: _process advances time_ and asks for a redraw while visible, and
 * _draw paints vertical strips whose tint and opacity both follow 强度.
 */
#include "game/战斗/单位/称号流光.h"

#include <algorithm>
#include <cmath>

称号流光::称号流光(std::string_view name) : Control(name) {
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_blend_mode(engine::BlendMode::ADD);
    set_process(true);
}

double 称号流光::强度(double x, double t) {
    // The centre runs from before the left edge to past the right one, then starts over.
    const double phase = std::fmod(std::max(t, 0.0), 周期) / 周期;
    // Phase 0 puts the centre at -0.18, 0.5 at the middle and 1 at 1.18, so the band is outside
    // the label when it starts over.
    const double centre = -带宽 + phase * (1.0 + 2 * 带宽);
    const double d = std::abs(x - centre) / 带宽;
    return d >= 1.0 ? 0.0 : 0.5 * (1.0 + std::cos(d * M_PI));
}

engine::Color 称号流光::颜色(engine::Color base_color, double x, double t) {
    return base_color.lerp(engine::Color::white(), 0.7 * 强度(x, t)).with_alpha(base_color.a);
}

void 称号流光::设置颜色(engine::Color base_color) {
    base_ = base_color;
    queue_redraw();
}

void 称号流光::_process(double delta) {
    time_ += delta;
    if (is_visible_in_tree()) queue_redraw();
}

void 称号流光::_draw() {
    const engine::Vec2 s = size();
    if (s.x <= 0 || s.y <= 0) return;
    constexpr int kStrips = 24;
    const double w = s.x / kStrips;
    for (int i = 0; i < kStrips; ++i) {
        const double x = (i + 0.5) / kStrips;
        const double k = 强度(x, time_);
        if (k <= 0.01) continue;
        const engine::Color c = 颜色(base_, x, time_);
        // The extra half pixel overlaps the next strip and hides seams.
        draw_rect(engine::Rect2(i * w, 0, w + 0.5, s.y), c.with_alpha(0.35 * k));
    }
}
