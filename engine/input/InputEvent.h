#pragma once
// One input event. A plain value: copied freely, built by the backend or by tests.
// A pointer action comes as a pair: the real event and its twin of the other kind
// (mouse <-> touch index 0), marked `emulated`. Controls see the mouse form; hooks and
// unhandled-input handlers see both, so a handler that accepts "mouse or touch" should test
// is_pointer_press() / is_pointer_release(), which answer for the real one only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/Key.h"
#include "engine/render/Transform2D.h"
#include "engine/render/Vec2.h"

namespace engine {

// TEXT: characters typed (SDL text input, UTF-8); routed like keys, to the focus owner.
enum class InputEventType : uint8_t { NONE, KEY, MOUSE_BUTTON, MOUSE_MOTION, MOUSE_WHEEL, SCREEN_TOUCH, SCREEN_DRAG, TEXT };

enum class MouseButton : uint8_t { NONE = 0, LEFT = 1, RIGHT = 2, MIDDLE = 3 };

// Bits of button_mask.
constexpr uint32_t MOUSE_MASK_LEFT = 1u << 0;
constexpr uint32_t MOUSE_MASK_RIGHT = 1u << 1;
constexpr uint32_t MOUSE_MASK_MIDDLE = 1u << 2;
constexpr uint32_t mouse_mask_of(MouseButton b) { return b == MouseButton::NONE ? 0u : 1u << (int(b) - 1); }

class InputEvent {
public:
    InputEventType type = InputEventType::NONE;

    // KEY
    Key key = Key::NONE;
    bool echo = false;
    bool shift = false, ctrl = false, alt = false;

    // KEY, MOUSE_BUTTON, SCREEN_TOUCH
    bool pressed = false;

    // Pointer events: position in the receiver's coordinates (the logical screen at first;
    // controls get it in their own local coordinates), and the screen position unchanged.
    Vec2 position;
    Vec2 global_position;
    Vec2 relative;            // MOUSE_MOTION, SCREEN_DRAG
    MouseButton button = MouseButton::NONE;  // MOUSE_BUTTON
    uint32_t button_mask = 0; // buttons held (after this event)
    Vec2 wheel;               // MOUSE_WHEEL: +y is a step up (away from the user)
    int index = 0;            // SCREEN_TOUCH, SCREEN_DRAG: finger index
    std::string text;         // TEXT: what was typed, UTF-8 as the platform gave it
    bool double_click = false;

    bool emulated = false;    // the twin of a pointer event of the other kind

    static InputEvent key_event(Key k, bool pressed, bool echo = false);
    static InputEvent mouse_button(Vec2 pos, MouseButton b, bool pressed, uint32_t mask_after = 0xFFFFFFFFu);
    static InputEvent mouse_motion(Vec2 pos, Vec2 rel, uint32_t mask);
    static InputEvent mouse_wheel(Vec2 pos, Vec2 delta);
    static InputEvent touch(int index, Vec2 pos, bool pressed);
    static InputEvent drag(int index, Vec2 pos, Vec2 rel);
    static InputEvent text_input(std::string_view utf8);

    bool is_key() const { return type == InputEventType::KEY; }
    bool is_mouse_button() const { return type == InputEventType::MOUSE_BUTTON; }
    bool is_mouse_motion() const { return type == InputEventType::MOUSE_MOTION; }
    bool is_wheel() const { return type == InputEventType::MOUSE_WHEEL; }
    bool is_touch() const { return type == InputEventType::SCREEN_TOUCH; }
    bool is_drag() const { return type == InputEventType::SCREEN_DRAG; }
    bool is_mouse() const { return is_mouse_button() || is_mouse_motion() || is_wheel(); }
    bool is_text() const { return type == InputEventType::TEXT; }
    bool is_pointer() const {
        return type != InputEventType::NONE && type != InputEventType::KEY && type != InputEventType::TEXT;
    }

    // Press of the key (no echo unless asked).
    bool is_key_press(Key k, bool allow_echo = false) const {
        return is_key() && key == k && pressed && (allow_echo || !echo);
    }
    bool is_left_press() const { return is_mouse_button() && button == MouseButton::LEFT && pressed; }
    bool is_left_release() const { return is_mouse_button() && button == MouseButton::LEFT && !pressed; }
    // A real (not emulated) left-button press or touch press: one per physical tap.
    bool is_pointer_press() const { return !emulated && (is_left_press() || (is_touch() && pressed)); }
    bool is_pointer_release() const { return !emulated && (is_left_release() || (is_touch() && !pressed)); }
    // A real motion with the left button held, or a real drag.
    bool is_pointer_drag() const {
        return !emulated && ((is_mouse_motion() && (button_mask & MOUSE_MASK_LEFT)) || is_drag());
    }
    bool is_wheel_up() const { return is_wheel() && wheel.y > 0; }
    bool is_wheel_down() const { return is_wheel() && wheel.y < 0; }

    // A copy with position (and relative) mapped through t.
    InputEvent transformed(const Transform2D& t) const;
    // The twin of the other kind, or NONE when there is none (keys, wheel, touch index > 0).
    InputEvent twin() const;
    // "KEY W pressed", "MOUSE_BUTTON LEFT pressed at (10, 20)" ... for logs and test messages.
    std::string describe() const;
};

}  // namespace engine
