/*
 * Draws the spark through a callback that reads colour and radius at draw time, so a reused node
 * shows its current values.
 */
#include "game/战斗/特效/火花节点.h"

#include <numbers>

火花节点::火花节点() : Node2D("火花") {
    set_draw_callback([this](engine::CanvasItem& c) {
        const double r = spark_r;
        const engine::Vec2 o = 中心();
        c.draw_arc(o, 0.45 * r, 0.0, 2.0 * std::numbers::pi, 32, spark_color, 5.0, true);
        c.draw_circle(o, 0.25 * r, spark_color.darkened(0.3).with_alpha(0.55));
        c.draw_circle(o, 0.1 * r, 核心颜色);
    });
}
