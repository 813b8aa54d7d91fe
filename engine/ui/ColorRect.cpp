/*
 * Fills the control's rectangle with one colour, redrawing when that colour changes and drawing
 * nothing at zero alpha.
 */
#include "engine/ui/ColorRect.h"

namespace engine {

ColorRect::ColorRect(std::string_view name, Color color) : Control(name), color_(color) {}

void ColorRect::set_color(Color c) {
    if (c == color_) return;
    color_ = c;
    queue_redraw();
}

void ColorRect::_draw() {
    if (color_.a > 0) draw_rect({{0, 0}, size()}, color_);
}

}  // namespace engine
