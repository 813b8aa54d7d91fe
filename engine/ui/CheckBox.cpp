/*
 * Sets up a toggling, left-aligned button and draws its box, with theme colours adjusted for the
 * disabled, held and hovered states.
 */
#include "engine/ui/CheckBox.h"

namespace engine {

CheckBox::CheckBox(std::string_view name, std::string_view text) : Button(name, text) {
    set_toggle_mode(true);
    set_alignment(HAlign::LEFT);
}

Vec2 CheckBox::indicator_size() const {
    double s = get_theme_constant("check_size");
    return {s, s};
}

void CheckBox::draw_indicator(const Rect2& a) {
    Color border = get_theme_color("box_border_color");
    Color box = get_theme_color("box_color");
    // Disabled is tested first, so a disabled box does not light up under the pointer.
    if (is_disabled()) border = border.with_alpha(0.4);
    else if (is_held() || draw_mode() == ButtonDrawMode::HOVER) box = box.lightened(0.12);
    float r[4] = {5, 5, 5, 5};
    draw_rounded_rect(a, r, box, 2, border);
    if (is_pressed()) {
        Color c = get_theme_color("check_color");
        if (is_disabled()) c = c.with_alpha(0.4);
        double s = a.size.x;
        Vec2 o = a.position;
        // Points are fractions of the box width: a 20 wide box gets its corner at 8.4, 14.4.
        draw_polyline({o + Vec2{s * 0.22, s * 0.52}, o + Vec2{s * 0.42, s * 0.72}, o + Vec2{s * 0.78, s * 0.3}}, c,
                      std::max(2.0, s * 0.12), true);
    }
}

}  // namespace engine
