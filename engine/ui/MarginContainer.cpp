/*
 * Reserves a border around its children: the minimum size adds the margins that the layout later
 * takes away, both read from the same theme constants.
 */
#include "engine/ui/MarginContainer.h"

#include <algorithm>

namespace engine {

void MarginContainer::set_margins(double left, double top, double right, double bottom) {
    add_theme_constant_override("margin_left", left);
    add_theme_constant_override("margin_top", top);
    add_theme_constant_override("margin_right", right);
    add_theme_constant_override("margin_bottom", bottom);
}

Vec2 MarginContainer::_get_minimum_size() const {
    Vec2 m;
    for_each_layout_child([&](Control* c) {
        Vec2 k = c->minimum_size();
        // Children share one rectangle, so the largest width and height count, not the sum: 40x10
        // and 30x20 need 40x20.
        m = {std::max(m.x, k.x), std::max(m.y, k.y)};
    });
    return {m.x + get_theme_constant("margin_left") + get_theme_constant("margin_right"),
            m.y + get_theme_constant("margin_top") + get_theme_constant("margin_bottom")};
}

void MarginContainer::_layout_children() {
    double l = get_theme_constant("margin_left"), t = get_theme_constant("margin_top");
    // Margins wider than the container give a size of 0, not a negative one.
    Rect2 r(l, t, std::max(0.0, size().x - l - get_theme_constant("margin_right")),
            std::max(0.0, size().y - t - get_theme_constant("margin_bottom")));
    for_each_layout_child([&](Control* c) { fit_child_in_rect(c, r); });
}

}  // namespace engine
