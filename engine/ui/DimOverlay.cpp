/*
 * Covers its parent with a tinted sheet that consumes pointer events and turns a left press and
 * release on it into the pressed signal and, in CLOSE mode, a close step.
 */
#include "engine/ui/DimOverlay.h"

namespace engine {

DimOverlay::DimOverlay(std::string_view name, Mode mode) : Control(name), mode_(mode) {
    set_mouse_filter(MouseFilter::STOP);
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
}

void DimOverlay::_gui_event(const InputEvent& e) {
    if (e.is_pointer()) accept_event();
    if (!e.is_mouse_button() || e.button != MouseButton::LEFT) return;
    if (e.pressed) {
        down_ = true;
        return;
    }
    if (!down_ || !has_point(e.position)) return;
    down_ = false;
    // A listener may free this overlay or change its mode, so both are checked after the signal.
    Weak<DimOverlay> self(this);
    pressed.emit();
    if (!self.get() || mode_ != Mode::CLOSE) return;
    if (close_) {
        // Runs a copy, since the handler may destroy this overlay and close_ with it.
        auto f = close_;
        f();
        return;
    }
    Node* t = target_.get() ? target_.get() : parent();
    if (t) t->queue_free();
}

void DimOverlay::_draw() {
    Color c = get_theme_color("color");
    if (c.a > 0) draw_rect({{0, 0}, size()}, c);
}

}  // namespace engine
