/*
 * Advances a clock each frame, turns it into a sine offset and shifts both the drawn arrow and its
 * caption by it. The caption is a child label made in _ready, while the arrow is drawn afresh in
 * _draw. 主角模式 picks the layout in _draw and place_label alike, so the two must change together.
 */
#include "game/战斗/UI/指引箭头.h"

#include <cmath>
#include <numbers>

#include "engine/input/MouseFilter.h"
#include "engine/ui/Label.h"

using engine::Color;
using engine::Label;
using engine::Vec2;

指引箭头::指引箭头() : 指引箭头("指引箭头") {}

指引箭头::指引箭头(std::string_view name) : Node2D(name) {}

double 指引箭头::跳动偏移() const {
    // A period of 0 or less holds the arrow still and avoids the division by zero.
    if (跳动周期 <= 0) return 0.0;
    return 跳动幅度 * std::sin(2 * std::numbers::pi * _时间 / 跳动周期);
}

void 指引箭头::_ready() {
    // In front of the map and of the units whatever their own order.
    set_z_as_relative(false);
    set_z_index(绘制层级);
    auto* label = add_child(new Label("指引文字", 指引文字));
    label->set_mouse_filter(engine::MouseFilter::IGNORE);
    label->set_z_as_relative(false);
    label->set_z_index(文字层级);
    label->set_font_size(文字字号);
    // The caption keeps the colour the arrow had on entering.
    label->set_font_color(箭头颜色);
    label->set_outline(4, Color(0, 0, 0, 0.9));
    label_ = label;
    place_label();
    set_process(true);
}

void 指引箭头::_process(double delta) {
    _时间 += delta;
    queue_redraw();
    place_label();
}

void 指引箭头::place_label() {
    Label* label = label_.get();
    if (label == nullptr) return;
    if (label->text() != 指引文字) label->set_text(指引文字);
    const double b = 跳动偏移();
    if (主角模式) {
        label->set_position({半径 + 16, b - 24});
        label->set_rotation(-rotation());
    } else {
        label->set_position({0, b - 46});
        label->set_rotation(0);
    }
}

void 指引箭头::_draw() {
    const double b = 跳动偏移();
    if (主角模式) {
        // With 半径 34 the tip lies at x 50 and the head's base at 20, where the shaft starting at
        // 10 ends.
        draw_polygon({Vec2(半径 + 16, b), Vec2(半径 - 14, b - 10), Vec2(半径 - 14, b + 10)}, 箭头颜色);
        draw_line({起点偏移, b}, {半径 - 14, b}, 箭头颜色, 3.0);
    } else {
        draw_polygon({Vec2(0, 18 + b), Vec2(-12, b - 4), Vec2(12, b - 4)}, 箭头颜色);
    }
}
