/*
 * Gives each child its own minimum size and centres them all on one point: the middle of this
 * container, or its top-left corner in top-left mode.
 */
#include "engine/ui/CenterContainer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CenterContainer::set_use_top_left(bool on) {
    top_left_ = on;
    queue_layout();
}

Vec2 CenterContainer::_get_minimum_size() const {
    if (top_left_) return {};
    Vec2 m;
    for_each_layout_child([&](Control* c) {
        Vec2 k = c->minimum_size();
        m = {std::max(m.x, k.x), std::max(m.y, k.y)};
    });
    return m;
}

void CenterContainer::_layout_children() {
    for_each_layout_child([&](Control* c) {
        Vec2 m = c->minimum_size();
        // In top-left mode a 101 by 40 child sits at -50, -20.
        Vec2 p = top_left_ ? Vec2{-std::floor(m.x * 0.5), -std::floor(m.y * 0.5)}
                           : Vec2{std::floor((size().x - m.x) * 0.5), std::floor((size().y - m.y) * 0.5)};
        place_child(c, {p, m});
    });
}

}  // namespace engine
