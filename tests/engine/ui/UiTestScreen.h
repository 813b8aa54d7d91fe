/*
 * Wraps a scene tree and the process-wide input router so that a test can act like a player. The
 * low-level calls only send an event, while the composed gestures also run a frame at the end, so
 * their effects and layout are settled when they return. A test that sends single events has to
 * call frame itself.
 */
#pragma once
// A headless screen for UI tests: a scene tree with one full-screen control, frames,
// taps, drags, wheel steps, keys and typed text sent through the input router.
#include <string_view>

#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"
#include "engine/ui/UiLayout.h"

namespace ui_test {

class UiTestScreen {
public:
    UiTestScreen() {
        // The router outlives each test. Resetting it here and in the destructor keeps a held
        // button or a focus from reaching the next one.
        engine::InputRouter::shared().reset();
        engine::Canvas::set_screen_size({720, 1280});
        screen = new engine::Control("Screen");
        // The full-screen parent must not catch presses itself, or a miss would count as a hit on
        // it.
        screen->set_mouse_filter(engine::MouseFilter::IGNORE);
        tree.root()->add_child(screen);
        screen->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
        frame();
    }
    ~UiTestScreen() { engine::InputRouter::shared().reset(); }

    template <class T>
    T* add(T* c) {
        return screen->add_child(c);
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) tree.advance_frame(1.0 / 60.0);
        // Layout still queued after the last frame is done now, so positions read next are
        // current.
        engine::UiLayout::flush();
    }
    bool send(const engine::InputEvent& e) { return engine::InputRouter::shared().dispatch(tree, e); }
    void press(engine::Vec2 p) { send(engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, true)); }
    void release(engine::Vec2 p) { send(engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, false)); }
    void move(engine::Vec2 p, engine::Vec2 rel, bool held) {
        send(engine::InputEvent::mouse_motion(p, rel, held ? engine::MOUSE_MASK_LEFT : 0u));
    }
    void tap(engine::Vec2 p) {
        // The pointer arrives before the press, as with a real mouse, so hover state is up to
        // date.
        move(p, {0, 0}, false);
        press(p);
        release(p);
        frame();
    }
    void tap(const engine::Control* c) { tap(c->screen_rect().center()); }
    // Press at from, move in steps to to, release there.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
        move(from, {0, 0}, false);
        press(from);
        engine::Vec2 last = from;
        for (int i = 1; i <= steps; ++i) {
            // Step i lies at i / steps of the way: 300 px in 10 steps moves 30 px at a time, and
            // the last step lands on the end point.
            engine::Vec2 p = from + (to - from) * (double(i) / steps);
            move(p, p - last, true);
            last = p;
        }
        release(to);
        frame();
    }
    void wheel(engine::Vec2 p, double steps) {
        move(p, {0, 0}, false);
        send(engine::InputEvent::mouse_wheel(p, {0, steps}));
        frame();
    }
    // Press and release go out within one frame, so the key is not left held.
    void key(engine::Key k) {
        send(engine::InputEvent::key_event(k, true));
        send(engine::InputEvent::key_event(k, false));
        frame();
    }

    engine::SceneTree tree;
    engine::Control* screen = nullptr;
};

}  // namespace ui_test
