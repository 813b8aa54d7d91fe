/*
 * Shows a blast as two growing, fading squares and a dimming glow. Each call of 前进 adds time and
 * derives size, alpha and energy from the total progress, until it answers true and leaves the
 * last picture standing.
 */
#include "game/战斗/特效/Vorel爆炸.h"

#include <algorithm>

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

Vorel爆炸::Vorel爆炸(double 半径像素) : Node2D("Vorel爆炸"), 半径(半径像素) {
    set_z_index(层级);
    外层 = square(this, "外层", 外层边长, Color(1.0, 0.4, 0.0, 0.6));
    内层 = square(this, "内层", 内层边长, Color(1.0, 0.8, 0.2, 0.9));
    光 = add_child(new engine::GlowSprite("光"));
    光->set_color(Color(1.0, 0.7, 0.3));
    光->set_texture_scale(40);
    光->set_energy(初始亮度);
}

double Vorel爆炸::进度() const { return std::clamp(已播放 / 时长, 0.0, 1.0); }

// The polygon keeps its first side length, so the current width is that side times the scale.
double Vorel爆炸::外层宽() const { return 外层边长 * 外层->scale().x; }
double Vorel爆炸::内层宽() const { return 内层边长 * 内层->scale().x; }

bool Vorel爆炸::前进(double 步长) {
    已播放 += 步长;
    const double t = 进度();
    if (t >= 1.0) return true;
    // The squares are built centred at their first sizes; scaling keeps them centred.
    const double r = 半径 * (0.3 + 0.7 * t);
    // With a radius of 100, r grows from 30 towards 100. At t = 0.5 it is 65, which makes the
    // outer square 130 wide and the inner one 78.
    const double outer = 2.0 * r / 外层边长, inner = 1.2 * r / 内层边长;
    外层->set_scale(Vec2(outer, outer));
    内层->set_scale(Vec2(inner, inner));
    // The alpha is taken from the starting value each time, not from the current one, so the fade
    // stays linear however many steps are made.
    外层->set_color(外层->color().with_alpha(0.6 * (1.0 - t)));
    内层->set_color(内层->color().with_alpha(0.9 * (1.0 - t)));
    光->set_energy(初始亮度 * (1.0 - t));
    return false;
}
