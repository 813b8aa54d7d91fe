/*
 * Turns pointer events, keys and direct calls into one sequence of button state changes and
 * signals. _gui_event tracks the hold and activate stands in for a tap; both end in do_press,
 * which flips the toggle state, runs the _pressed hook and then emits. Handlers may destroy the
 * button, so these paths take a Weak handle first and test it before touching members again.
 */
#include "engine/ui/BaseButton.h"

namespace engine {

BaseButton::BaseButton(std::string_view name) : Control(name) {
    set_focus_mode(FocusMode::ALL);
    set_default_cursor_shape(CursorShape::POINTING_HAND);
}

BaseButton::~BaseButton() {
    if (group_) group_->remove(this);
}

void BaseButton::set_disabled(bool d) {
    if (d == disabled_) return;
    disabled_ = d;
    // Drops the hold without button_up. If the button is enabled again before the pointer lets go,
    // that release finds held_ false and presses nothing.
    if (d) set_held(false, false);
    queue_redraw();
}

void BaseButton::set_toggle_mode(bool on) {
    toggle_mode_ = on;
    if (!on) pressed_ = false;
    queue_redraw();
}

void BaseButton::set_pressed(bool on) {
    if (!toggle_mode_ || on == pressed_) return;
    // Stored before the rest of the group is released, so their toggled handlers already see this
    // button as pressed. The others emit toggled(false) first, then this one emits toggled(true).
    pressed_ = on;
    queue_redraw();
    Weak<BaseButton> self(this);
    if (on && group_) {
        for (BaseButton* b : group_->buttons())
            if (b != this) b->set_pressed(false);
    }
    if (!self.get()) return;
    _toggled(on);
    if (self.get()) toggled.emit(on);
}

// Unlike set_pressed, this does not return early on an unchanged value. set_button_group relies on
// that: an already pressed button that joins must still release the others.
void BaseButton::set_pressed_no_signal(bool on) {
    if (!toggle_mode_) return;
    pressed_ = on;
    if (on && group_) {
        for (BaseButton* b : group_->buttons())
            if (b != this) b->set_pressed_no_signal(false);
    }
    queue_redraw();
}

void BaseButton::set_button_group(ButtonGroupRef group) {
    if (group_) group_->remove(this);
    group_ = std::move(group);
    if (group_) {
        group_->add(this);
        toggle_mode_ = true;
        if (pressed_) set_pressed_no_signal(true);
    }
}

ButtonDrawMode BaseButton::draw_mode() const {
    if (disabled_) return ButtonDrawMode::DISABLED;
    // A hold dragged outside the button no longer counts as down, but comes back when the pointer
    // returns.
    bool down = (held_ && held_inside_) || (toggle_mode_ && pressed_);
    if (down) return is_hovered() && !held_ ? ButtonDrawMode::HOVER_PRESSED : ButtonDrawMode::PRESSED;
    return is_hovered() ? ButtonDrawMode::HOVER : ButtonDrawMode::NORMAL;
}

void BaseButton::set_held(bool held, bool inside) {
    if (held == held_ && inside == held_inside_) return;
    held_ = held;
    held_inside_ = inside;
    queue_redraw();
}

void BaseButton::do_press() {
    if (disabled_) return;
    Weak<BaseButton> self(this);
    if (toggle_mode_) {
        // Leaves before _pressed and the pressed signal too, so pressing the chosen button again
        // is silent.
        if (group_ && pressed_ && !group_->allow_unpress()) return;
        set_pressed(!pressed_);
        if (!self.get()) return;
    }
    _pressed();
    if (!self.get()) return;
    pressed.emit();
    if (self.get() && group_ && is_pressed()) group_->pressed.emit(this);
}

void BaseButton::activate() {
    if (disabled_) return;
    Weak<BaseButton> self(this);
    button_down.emit();
    if (!self.get()) return;
    do_press();
    if (self.get()) button_up.emit();
}

void BaseButton::cancel_press() {
    if (!held_) return;
    set_held(false, false);
    button_up.emit();
}

void BaseButton::notify_exit_tree() {
    held_ = false;
    held_inside_ = false;
    Control::notify_exit_tree();
}

void BaseButton::_gui_event(const InputEvent& e) {
    Weak<BaseButton> self(this);
    if (e.is_mouse_button() && e.button == MouseButton::LEFT) {
        accept_event();
        if (disabled_) return;
        if (e.pressed) {
            set_held(true, true);
            button_down.emit();
            if (self.get() && action_mode_ == ButtonActionMode::PRESS) do_press();
        } else if (held_) {
            bool inside = has_point(e.position);
            // The hold ends before button_up, so handlers see the button released. With PRESS mode
            // the press was already made on the way down.
            set_held(false, false);
            button_up.emit();
            if (self.get() && inside && action_mode_ == ButtonActionMode::RELEASE) do_press();
        }
        return;
    }
    if (e.is_mouse_motion() && held_) {
        set_held(true, has_point(e.position));
        accept_event();
        return;
    }
    // Key repeats are skipped, so holding Enter presses once.
    if (e.is_key() && !e.echo && (e.key == Key::ENTER || e.key == Key::SPACE) && has_focus()) {
        accept_event();
        if (disabled_) return;
        if (e.pressed) activate();
    }
}

}  // namespace engine
