/*
 * Draws a fireball and moves it along an arc between two fixed points. The constructor builds the
 * squares and the glow, _ready puts the node at its start, and repeated calls of 前进 then add time
 * until one answers true. Position and growth are computed from the total time flown, so uneven
 * steps do not add up to an error.
 */
#include "game/战斗/特效/Vorel火球.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Color.h"
#include "engine/render/GlowSprite.h"
#include "engine/render/Polygon.h"

using engine::Color;
using engine::Vec2;

namespace {

engine::Polygon* square(engine::Node* parent, std::string_view name, double side, Color colour) {
    auto* p = parent->add_child(new engine::Polygon(name));
    const double h = side / 2;
    p->set_points({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
    p->set_color(colour);
    return p;
}

}  // namespace

Vorel火球::Vorel火球(Vec2 from, Vec2 to) : Node2D("Vorel火球"), 起点(from), 终点(to) {
    set_z_index(层级);
    外层 = square(this, "外层", 30, Color(1.0, 0.3, 0.0, 0.5));
    中层 = square(this, "中层", 20, Color(1.0, 0.5, 0.0, 0.8));
    内核 = square(this, "内核", 10, Color(1.0, 1.0, 0.5, 1.0));
    光 = add_child(new engine::GlowSprite("光"));
    光->set_color(Color(1.0, 0.6, 0.0));
    光->set_texture_scale(24);
    光->set_energy(3);
}

void Vorel火球::_ready() { set_global_position(起点); }

double Vorel火球::进度() const { return std::clamp(已飞行 / 飞行时长, 0.0, 1.0); }

bool Vorel火球::前进(double 步长) {
    已飞行 += 步长;
    const double t = 进度();
    // Arrival returns before any placing, so the ball stays where the previous step left it.
    if (t >= 1.0) return true;
    const Vec2 on_line = 起点 + (终点 - 起点) * t;
    // Subtracting from y lifts the ball: by 100 at t = 0.5, by about 71 at t = 0.25 and by nothing
    // at the ends.
    set_global_position(on_line - Vec2(0, std::sin(t * std::numbers::pi) * 弧高));
    const double grow = 1.0 + 外层放大 * t;
    外层->set_scale(Vec2(grow, grow));
    中层->set_scale(Vec2(grow, grow));
    return false;
}
