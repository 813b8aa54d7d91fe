/*
 * Gives derived layouts their shared steps: finding the child controls that take space, and
 * fitting one into a cell by its minimum size and size flags.
 */
#include "engine/ui/Container.h"

#include "engine/ui/BoxLayout.h"

namespace engine {

// PASS replaces the STOP that Control starts with.
Container::Container() { set_mouse_filter(MouseFilter::PASS); }

Container::Container(std::string_view name) : Control(name) { set_mouse_filter(MouseFilter::PASS); }

void Container::fit_child_in_rect(Control* child, const Rect2& r) {
    if (!child) return;
    Vec2 m = child->minimum_size();
    LayoutSpan x = BoxLayout::place(m.x, child->h_size_flags(), r.size.x);
    LayoutSpan y = BoxLayout::place(m.y, child->v_size_flags(), r.size.y);
    child->set_rect_from_layout({r.position.x + x.pos, r.position.y + y.pos, x.size, y.size});
}

void Container::for_each_layout_child(const std::function<void(Control*)>& f) const {
    for (Node* n : children()) {
        auto* c = dynamic_cast<Control*>(n);
        // Nodes that are not controls cast to null and are skipped.
        if (c && c->takes_space()) f(c);
    }
}

void Container::layout_children(std::vector<Control*>& out) const {
    out.clear();
    for (Node* n : children()) {
        auto* c = dynamic_cast<Control*>(n);
        if (c && c->takes_space()) out.push_back(c);
    }
}

}  // namespace engine
