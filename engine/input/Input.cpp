/*
 * Keeps one process-wide record of input, with two paths that do not feed each other here.
 * push_event only queues an event and take_events hands the batch over; polled answers change when
 * update_state is given an event. A frame therefore takes the batch, applies each event, lets
 * readers poll, then calls end_frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
struct State {
    std::unordered_set<int32_t> keys;
    std::unordered_set<int32_t> fresh;  // pressed since the last frame ended
    std::unordered_set<int> touches;
    uint32_t mask = 0;
    Vec2 mouse;
    std::vector<InputEvent> queue;
};
// Built on the first call, so it is ready even for code running during static initialization.
State& st() {
    static State s;
    return s;
}
}  // namespace

bool Input::is_key_pressed(Key k) { return st().keys.count(int32_t(k)) > 0; }
bool Input::is_key_just_pressed(Key k) { return st().fresh.count(int32_t(k)) > 0; }

std::vector<Key> Input::keys_held() {
    std::vector<Key> out;
    out.reserve(st().keys.size());
    for (int32_t k : st().keys) out.push_back(Key(k));
    return out;
}
bool Input::is_mouse_button_pressed(MouseButton b) { return (st().mask & mouse_mask_of(b)) != 0; }
uint32_t Input::mouse_button_mask() { return st().mask; }
Vec2 Input::mouse_position() { return st().mouse; }
bool Input::is_touch_down(int index) { return st().touches.count(index) > 0; }

void Input::update_state(const InputEvent& e) {
    State& s = st();
    switch (e.type) {
        case InputEventType::KEY:
            if (e.pressed) {
                s.keys.insert(int32_t(e.key));
                // An echo keeps the key held but is not a new press.
                if (!e.echo) s.fresh.insert(int32_t(e.key));
            } else {
                // fresh keeps the key until end_frame, so press and release in one batch leave
                // is_key_pressed false and is_key_just_pressed true.
                s.keys.erase(int32_t(e.key));
            }
            break;
        case InputEventType::MOUSE_BUTTON:
            if (e.pressed) {
                s.mask |= mouse_mask_of(e.button);
            } else {
                s.mask &= ~mouse_mask_of(e.button);
            }
            s.mouse = e.global_position;
            break;
        case InputEventType::MOUSE_MOTION:
        case InputEventType::MOUSE_WHEEL:
            s.mouse = e.global_position;
            break;
        case InputEventType::SCREEN_TOUCH:
            if (e.pressed) {
                s.touches.insert(e.index);
            } else {
                s.touches.erase(e.index);
            }
            // Finger 0 also moves the pointer, but mask stays as it was; other fingers change only
            // touches.
            if (e.index == 0) s.mouse = e.global_position;
            break;
        case InputEventType::SCREEN_DRAG:
            if (e.index == 0) s.mouse = e.global_position;
            break;
        case InputEventType::TEXT:
        case InputEventType::NONE: break;
    }
}

// The pointer position and queued events survive; a queued press applied later marks its key held
// again.
void Input::release_all() {
    State& s = st();
    s.keys.clear();
    s.fresh.clear();
    s.touches.clear();
    s.mask = 0;
}

void Input::end_frame() {
    if (!st().fresh.empty()) st().fresh.clear();
}

void Input::push_event(const InputEvent& e) { st().queue.push_back(e); }

std::vector<InputEvent> Input::take_events() {
    std::vector<InputEvent> out;
    // Swapping empties the queue first, so events pushed while the caller walks this batch wait
    // for the next call.
    out.swap(st().queue);
    return out;
}

size_t Input::pending_events() { return st().queue.size(); }

}  // namespace engine
