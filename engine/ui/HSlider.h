#pragma once
// A horizontal slider: press anywhere on it to jump there, drag to move the knob;
// Left and Right step it while it has the focus. It keeps its drags from scroll areas.
#include "engine/ui/Range.h"

namespace engine {

class HSlider : public Range {
public:
    explicit HSlider(std::string_view name = {});
    std::string_view class_name() const override { return "HSlider"; }
    std::string_view theme_type() const override { return "HSlider"; }

    bool editable() const { return editable_; }
    void set_editable(bool on);
    bool is_dragging() const { return dragging_; }
    bool keeps_pointer_drag() const override { return true; }

protected:
    Vec2 _get_minimum_size() const override;
    void _gui_event(const InputEvent& e) override;
    void _draw() override;
    void _hover_changed() override { queue_redraw(); }

private:
    double value_at(double x) const;
    bool editable_ = true;
    bool dragging_ = false;
};

}  // namespace engine
