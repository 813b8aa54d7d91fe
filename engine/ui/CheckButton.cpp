/*
 * Sets up a toggling, left-aligned button and draws its switch, sliding the knob to the right end
 * and changing the track colour when on.
 */
#include "engine/ui/CheckButton.h"

namespace engine {

CheckButton::CheckButton(std::string_view name, std::string_view text) : Button(name, text) {
    set_toggle_mode(true);
    set_alignment(HAlign::LEFT);
}

Vec2 CheckButton::indicator_size() const {
    return {get_theme_constant("switch_width"), get_theme_constant("switch_height")};
}

void CheckButton::draw_indicator(const Rect2& a) {
    bool on = is_pressed();
    Color track = get_theme_color(on ? "switch_on_color" : "switch_off_color");
    Color knob = get_theme_color("knob_color");
    if (is_disabled()) {
        track = track.with_alpha(0.4);
        knob = knob.with_alpha(0.5);
    } else if (is_held()) {
        knob = knob.darkened(0.15);
    }
    double h = a.size.y;
    float r[4] = {float(h / 2), float(h / 2), float(h / 2), float(h / 2)};
    draw_rounded_rect(a, r, track);
    // The knob keeps 3 pixels from the track's edge: a 52 by 28 switch has radius 11 and centres
    // at x 14 or 38.
    double kr = h / 2 - 3;
    double cx = on ? a.end().x - h / 2 : a.position.x + h / 2;
    draw_circle({cx, a.position.y + h / 2}, kr, knob);
}

}  // namespace engine
