#pragma once
// Polled input state (keys held, mouse buttons, pointer position) and the queue of events
// waiting for the next frame. The backend queues what SDL reports; tests queue synthetic
// events (or hand them straight to InputRouter::dispatch).
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class Input {
public:
    static bool is_key_pressed(Key k);
    // A press (not a repeat) of the key came in since the last frame ended. It stays true
    // for the frame that follows, even when the key was let go in the same input stage, so a
    // tap shorter than one frame still counts once for a reader that polls.
    static bool is_key_just_pressed(Key k);
    // The keys held now, in no particular order.
    static std::vector<Key> keys_held();
    static bool is_mouse_button_pressed(MouseButton b);
    static uint32_t mouse_button_mask();
    // Last pointer position on the logical screen.
    static Vec2 mouse_position();
    // Touch fingers held now.
    static bool is_touch_down(int index);

    // Updates the state from an event (the router calls it for every event it routes).
    static void update_state(const InputEvent& e);
    // Lets go of every key and button (window lost focus; tests).
    static void release_all();
    // The tree calls it once its frame is over: the presses of that frame stop being fresh.
    static void end_frame();

    // Queues an event for the next frame's input stage.
    static void push_event(const InputEvent& e);
    // Takes the queued events, oldest first.
    static std::vector<InputEvent> take_events();
    static size_t pending_events();
};

}  // namespace engine
