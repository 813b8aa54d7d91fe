#pragma once
// A control that places its child controls itself (their anchors are not used). It asks
// each child for its minimum size and size flags, and places it again whenever a child
// comes, goes, changes its minimum size, flags or visibility, or the container is resized.
#include <functional>

#include "engine/ui/Control.h"

namespace engine {

class Container : public Control {
public:
    Container();
    explicit Container(std::string_view name);
    std::string_view class_name() const override { return "Container"; }
    std::string_view theme_type() const override { return "Container"; }
    bool is_container() const override { return true; }

    // Places a child inside r by its size flags (fill, or its minimum size aligned).
    void fit_child_in_rect(Control* child, const Rect2& r);
    void queue_sort() { queue_layout(); }

protected:
    // Sets a child's rectangle exactly (no size flags).
    static void place_child(Control* child, const Rect2& r) { child->set_rect_from_layout(r); }
    // Calls f for every child control the layout counts (visible, or hidden keeping room).
    void for_each_layout_child(const std::function<void(Control*)>& f) const;
    // The same children, into a reused list.
    void layout_children(std::vector<Control*>& out) const;
};

}  // namespace engine
