/*
 * Draws a "panel" style box behind its children, which all share the box's content rectangle and
 * so overlap if there are several.
 */
#include "engine/ui/PanelContainer.h"

#include <algorithm>

namespace engine {

PanelContainer::PanelContainer(std::string_view name) : Container(name) { set_mouse_filter(MouseFilter::STOP); }

Vec2 PanelContainer::_get_minimum_size() const {
    Vec2 m;
    for_each_layout_child([&](Control* c) {
        Vec2 k = c->minimum_size();
        m = {std::max(m.x, k.x), std::max(m.y, k.y)};
    });
    // Adds the style's own minimum to the largest child, matching the room that content_rect takes
    // off during layout.
    return m + get_theme_stylebox("panel")->minimum_size();
}

void PanelContainer::_layout_children() {
    Rect2 r = get_theme_stylebox("panel")->content_rect({{0, 0}, size()});
    for_each_layout_child([&](Control* c) { fit_child_in_rect(c, r); });
}

void PanelContainer::_draw() { get_theme_stylebox("panel")->draw(*this, {{0, 0}, size()}); }

}  // namespace engine
