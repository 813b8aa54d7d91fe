#pragma once
// What every button shares: pressing by pointer (a press then a release inside), by the
// focused button's Enter or Space, or by activate(); disabled; toggle mode and groups.
// Signals: button_down, button_up, pressed, toggled(bool).
// A press that a scroll container turns into a drag is cancelled: no pressed signal.
#include "engine/ui/ButtonGroup.h"
#include "engine/ui/Control.h"

namespace engine {

enum class ButtonActionMode : uint8_t { PRESS, RELEASE };
enum class ButtonDrawMode : uint8_t { NORMAL, PRESSED, HOVER, DISABLED, HOVER_PRESSED };

class BaseButton : public Control {
public:
    explicit BaseButton(std::string_view name = {});
    ~BaseButton() override;
    std::string_view class_name() const override { return "BaseButton"; }

    Signal pressed{this, "pressed"};
    Signal button_down{this, "button_down"};
    Signal button_up{this, "button_up"};
    Signal toggled{this, "toggled"};

    bool is_disabled() const { return disabled_; }
    void set_disabled(bool d);
    bool is_toggle_mode() const { return toggle_mode_; }
    void set_toggle_mode(bool on);
    // The toggle state (toggle mode), or whether it is held down now.
    bool is_pressed() const { return toggle_mode_ ? pressed_ : held_; }
    // Toggle mode only: sets the state and emits toggled when it changes.
    void set_pressed(bool on);
    // Sets the state without any signal (the group is still kept to one pressed).
    void set_pressed_no_signal(bool on);
    ButtonActionMode action_mode() const { return action_mode_; }
    void set_action_mode(ButtonActionMode m) { action_mode_ = m; }
    const ButtonGroupRef& button_group() const { return group_; }
    void set_button_group(ButtonGroupRef group);

    // Held down by the pointer right now.
    bool is_held() const { return held_; }
    ButtonDrawMode draw_mode() const;
    // A whole press as a tap makes it (nothing when disabled).
    void activate();
    // Lets go of a press without pressing (the pointer started a drag elsewhere).
    void cancel_press();
    void cancel_pointer() override { cancel_press(); }

protected:
    void _gui_event(const InputEvent& e) override;
    void _hover_changed() override { queue_redraw(); }
    void _focus_changed() override { queue_redraw(); }
    void notify_exit_tree() override;
    // Subclass hooks, before the signals.
    virtual void _pressed() {}
    virtual void _toggled(bool /*on*/) {}

private:
    void do_press();
    void set_held(bool held, bool inside);

    ButtonGroupRef group_;
    ButtonActionMode action_mode_ = ButtonActionMode::RELEASE;
    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool pressed_ = false;
    bool held_ = false;
    bool held_inside_ = false;
};

}  // namespace engine
