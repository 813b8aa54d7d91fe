/*
 * Reserves the theme's separation across the line, asks for no length along it, and draws a
 * centred bar at least one pixel thick.
 */
#include "engine/ui/Separator.h"

#include <cmath>

namespace engine {

Separator::Separator(bool vertical, std::string_view name) : Control(name), vertical_(vertical) {
    set_mouse_filter(MouseFilter::IGNORE);
}

Vec2 Separator::_get_minimum_size() const {
    double s = get_theme_constant("separation");
    return vertical_ ? Vec2{s, 0} : Vec2{0, s};
}

void Separator::_draw() {
    double t = std::max(1.0, get_theme_constant("thickness"));
    Color c = get_theme_color("color");
    Vec2 sz = size();
    // Flooring starts the bar on a whole pixel: 7 wide with thickness 2 gives 2.
    if (vertical_) draw_rect({std::floor((sz.x - t) * 0.5), 0, t, sz.y}, c);
    else draw_rect({0, std::floor((sz.y - t) * 0.5), sz.x, t}, c);
}

}  // namespace engine
