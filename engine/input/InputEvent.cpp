/*
 * Builds input events as plain values, derives the mouse or touch counterpart of a pointer event,
 * and turns events and keys into readable text. The factories start from a default event and fill
 * in just the fields of their kind, so the others keep the defaults from the header. twin() reuses
 * those factories to make the other form, and transformed() makes a copy in a receiver's
 * coordinates. No existing event is changed along the way.
 */
#include "engine/input/InputEvent.h"

#include "engine/core/Format.h"

namespace engine {

InputEvent InputEvent::key_event(Key k, bool pressed, bool echo) {
    InputEvent e;
    e.type = InputEventType::KEY;
    e.key = k;
    e.pressed = pressed;
    // A release is never an echo, whatever the caller passes.
    e.echo = echo && pressed;
    return e;
}

InputEvent InputEvent::mouse_button(Vec2 pos, MouseButton b, bool pressed, uint32_t mask_after) {
    InputEvent e;
    e.type = InputEventType::MOUSE_BUTTON;
    e.position = e.global_position = pos;
    e.button = b;
    e.pressed = pressed;
    // All bits set is the default argument and means that no mask was given. The mask then comes
    // from this button alone: a RIGHT press gives 1 << (2 - 1) = 2, a release gives 0. A caller
    // with other buttons still held has to pass the mask itself.
    e.button_mask = mask_after != 0xFFFFFFFFu ? mask_after : (pressed ? mouse_mask_of(b) : 0u);
    return e;
}

InputEvent InputEvent::mouse_motion(Vec2 pos, Vec2 rel, uint32_t mask) {
    InputEvent e;
    e.type = InputEventType::MOUSE_MOTION;
    e.position = e.global_position = pos;
    e.relative = rel;
    e.button_mask = mask;
    return e;
}

InputEvent InputEvent::mouse_wheel(Vec2 pos, Vec2 delta) {
    InputEvent e;
    e.type = InputEventType::MOUSE_WHEEL;
    e.position = e.global_position = pos;
    e.wheel = delta;
    return e;
}

InputEvent InputEvent::touch(int index, Vec2 pos, bool pressed) {
    InputEvent e;
    e.type = InputEventType::SCREEN_TOUCH;
    e.index = index;
    e.position = e.global_position = pos;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::drag(int index, Vec2 pos, Vec2 rel) {
    InputEvent e;
    e.type = InputEventType::SCREEN_DRAG;
    e.index = index;
    e.position = e.global_position = pos;
    e.relative = rel;
    return e;
}

InputEvent InputEvent::text_input(std::string_view utf8) {
    InputEvent e;
    e.type = InputEventType::TEXT;
    e.text = utf8;
    return e;
}

InputEvent InputEvent::transformed(const Transform2D& t) const {
    InputEvent e = *this;
    if (is_pointer()) {
        // The position takes the whole transform, while relative is a distance and must not pick
        // up the translation. Under a pure shift by (100, 50) the position moves and relative
        // stays as it was. global_position keeps the screen point.
        e.position = t.xform(position);
        e.relative = t.basis_xform(relative);
    }
    return e;
}

InputEvent InputEvent::twin() const {
    InputEvent e;
    switch (type) {
        case InputEventType::MOUSE_BUTTON:
            // The early returns hand back the default event, whose type NONE tells the caller that
            // there is no twin.
            if (button != MouseButton::LEFT) return e;
            e = touch(0, position, pressed);
            break;
        case InputEventType::MOUSE_MOTION:
            // Motion without the left button is mere hovering, which a finger cannot do.
            if (!(button_mask & MOUSE_MASK_LEFT)) return e;
            e = drag(0, position, relative);
            break;
        case InputEventType::SCREEN_TOUCH:
            if (index != 0) return e;
            e = mouse_button(position, MouseButton::LEFT, pressed);
            break;
        case InputEventType::SCREEN_DRAG:
            if (index != 0) return e;
            e = mouse_motion(position, relative, MOUSE_MASK_LEFT);
            break;
        default:
            return e;
    }
    // The factories copied the local position into global_position, so the screen position has to
    // be restored after them.
    e.global_position = global_position;
    // The twin of a real event is emulated, and the twin of an emulated one counts as real again.
    e.emulated = !emulated;
    return e;
}

std::string InputEvent::describe() const {
    const char* kind = "NONE";
    switch (type) {
        case InputEventType::NONE: break;
        case InputEventType::KEY:
            return format("KEY %s %s%s", key_name(key), pressed ? "pressed" : "released", echo ? " echo" : "");
        case InputEventType::MOUSE_BUTTON: kind = "MOUSE_BUTTON"; break;
        case InputEventType::MOUSE_MOTION: kind = "MOUSE_MOTION"; break;
        case InputEventType::MOUSE_WHEEL: kind = "MOUSE_WHEEL"; break;
        case InputEventType::SCREEN_TOUCH: kind = "SCREEN_TOUCH"; break;
        case InputEventType::SCREEN_DRAG: kind = "SCREEN_DRAG"; break;
        case InputEventType::TEXT: return format("TEXT \"%s\"", text);
    }
    // A LEFT press at (10, 20) gives "MOUSE_BUTTON 1 pressed at (10.0, 20.0)": the button shows as
    // its number, and other kinds show the finger index there.
    return format("%s %d %s at (%.1f, %.1f)%s", kind, type == InputEventType::MOUSE_BUTTON ? int(button) : index,
                  pressed ? "pressed" : "-", position.x, position.y, emulated ? " emulated" : "");
}

const char* key_name(Key k) {
    // Each letter has its own two-byte slot, so a returned pointer outlives the call and a later
    // call for another letter leaves it alone. 'W' is 87 and uses slot 87 - 65 = 22.
    static char letters[26][2];
    int v = int(k);
    if (v >= 'A' && v <= 'Z') {
        letters[v - 'A'][0] = char(v);
        letters[v - 'A'][1] = 0;
        return letters[v - 'A'];
    }
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (v >= '0' && v <= '9') return digits[v - '0'];
    switch (k) {
        case Key::NONE: return "NONE";
        case Key::BACKSPACE: return "BACKSPACE";
        case Key::TAB: return "TAB";
        case Key::ENTER: return "ENTER";
        case Key::ESCAPE: return "ESCAPE";
        case Key::SPACE: return "SPACE";
        case Key::DELETE: return "DELETE";
        case Key::UP: return "UP";
        case Key::DOWN: return "DOWN";
        case Key::LEFT: return "LEFT";
        case Key::RIGHT: return "RIGHT";
        case Key::HOME: return "HOME";
        case Key::END: return "END";
        case Key::PAGE_UP: return "PAGE_UP";
        case Key::PAGE_DOWN: return "PAGE_DOWN";
        case Key::INSERT: return "INSERT";
        case Key::SHIFT: return "SHIFT";
        case Key::CTRL: return "CTRL";
        case Key::ALT: return "ALT";
        case Key::META: return "META";
        case Key::MINUS: return "MINUS";
        case Key::EQUAL: return "EQUAL";
        case Key::COMMA: return "COMMA";
        case Key::PERIOD: return "PERIOD";
        case Key::SLASH: return "SLASH";
        default: break;
    }
    // This relies on F1 to F12 being consecutive in the enum: F5 gives index 4.
    if (v >= int(Key::F1) && v <= int(Key::F12)) {
        static const char* f[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        return f[v - int(Key::F1)];
    }
    return "UNKNOWN";
}

}  // namespace engine
