#include "game/战斗/特效/飞剑.h"

#include <vector>

using engine::Color;
using engine::Vec2;

飞剑::飞剑() : Node2D("飞剑") {}

void 飞剑::_draw() {
    // Point at y = -28, guard at y = 6, pommel at y = 18: the sword turns about a point a
    // little below the middle of its blade, where a thrown sword balances.
    constexpr double kTip = -28.0, kGuard = 6.0, kPommel = 18.0, kHalf = 3.6;
    const std::vector<Vec2> halo{Vec2(0, kTip - 5), Vec2(kHalf + 4, kTip + 8), Vec2(kHalf + 4, kGuard + 2),
                                 Vec2(-kHalf - 4, kGuard + 2), Vec2(-kHalf - 4, kTip + 8)};
    draw_polygon(halo, Color(0.55, 0.8, 1.0, 0.28));
    const std::vector<Vec2> blade{Vec2(0, kTip), Vec2(kHalf, kTip + 7), Vec2(kHalf, kGuard), Vec2(-kHalf, kGuard),
                                  Vec2(-kHalf, kTip + 7)};
    draw_polygon(blade, Color(0.86, 0.93, 1.0));
    // The ridge down the middle catches the light.
    draw_line(Vec2(0, kTip + 3), Vec2(0, kGuard - 1), Color(1, 1, 1, 0.95), 1.4, true);
    draw_line(Vec2(kHalf - 0.6, kTip + 8), Vec2(kHalf - 0.6, kGuard), Color(0.45, 0.62, 0.85), 1.0, true);
    // Guard, grip and pommel.
    draw_rounded_rect(engine::Rect2(-9, kGuard, 18, 3.5), 1.5, Color(0.95, 0.78, 0.3));
    draw_rect(engine::Rect2(-1.8, kGuard + 3.5, 3.6, kPommel - kGuard - 6), Color(0.35, 0.22, 0.45));
    draw_circle(Vec2(0, kPommel - 1.5), 2.6, Color(0.95, 0.78, 0.3));
}
