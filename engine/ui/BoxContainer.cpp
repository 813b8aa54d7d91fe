/*
 * Lays out children in a row or column, with vertical_ choosing the main axis. _get_minimum_size
 * sums the children along that axis and takes the largest across it. _layout_children lets
 * BoxLayout::distribute divide the main axis and BoxLayout::place settle the cross axis, child by
 * child. kids_, items_ and spans_ are parallel arrays kept between layouts, where index i is the
 * same child.
 */
#include "engine/ui/BoxContainer.h"

#include <algorithm>

namespace engine {

BoxContainer::BoxContainer(bool vertical, std::string_view name) : Container(name), vertical_(vertical) {}

void BoxContainer::set_vertical(bool v) {
    if (v == vertical_) return;
    vertical_ = v;
    update_minimum_size();
}

void BoxContainer::set_alignment(BoxAlign a) {
    align_ = a;
    queue_layout();
}

Vec2 BoxContainer::_get_minimum_size() const {
    double sep = separation();
    double main = 0, cross = 0;
    int n = 0;
    for (Node* node : children()) {
        auto* c = dynamic_cast<Control*>(node);
        if (!c || !c->takes_space()) continue;
        Vec2 m = c->minimum_size();
        main += vertical_ ? m.y : m.x;
        cross = std::max(cross, vertical_ ? m.x : m.y);
        ++n;
    }
    // Separations lie only between children: heights 10, 20 and 30 with separation 4 need 60 + 8 =
    // 68.
    if (n > 1) main += sep * (n - 1);
    return vertical_ ? Vec2{cross, main} : Vec2{main, cross};
}

void BoxContainer::_layout_children() {
    layout_children(kids_);
    items_.resize(kids_.size());
    // distribute fills no more spans than it is given, so this must match the child count before
    // the call.
    spans_.resize(kids_.size());
    for (size_t i = 0; i < kids_.size(); ++i) {
        Vec2 m = kids_[i]->minimum_size();
        items_[i] = {vertical_ ? m.y : m.x, vertical_ ? kids_[i]->v_size_flags() : kids_[i]->h_size_flags(),
                     kids_[i]->stretch_ratio()};
    }
    Vec2 sz = size();
    BoxLayout::distribute(items_, vertical_ ? sz.y : sz.x, separation(), align_, spans_);
    for (size_t i = 0; i < kids_.size(); ++i) {
        Control* c = kids_[i];
        Vec2 m = c->minimum_size();
        if (vertical_) {
            LayoutSpan x = BoxLayout::place(m.x, c->h_size_flags(), sz.x);
            place_child(c, {x.pos, spans_[i].pos, x.size, spans_[i].size});
        } else {
            LayoutSpan y = BoxLayout::place(m.y, c->v_size_flags(), sz.y);
            place_child(c, {spans_[i].pos, y.pos, spans_[i].size, y.size});
        }
    }
}

}  // namespace engine
