/*
 * Checks how single events are converted and how they feed the shared input state. The first two
 * tests build events with the static factories and check the values that come back, so they need
 * no setup. The last one works on state that belongs to Input itself: it calls release_all before
 * looking at keys and buttons, and its count of two queued events holds only if the queue was
 * empty beforehand.
 */
#include "engine/input/InputEvent.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(InputEvent, PointerEventsHaveTwinsOfTheOtherKind) {
    struct Case {
        InputEvent real;
        InputEventType twin_type;
    } cases[] = {
        {InputEvent::mouse_button({5, 6}, MouseButton::LEFT, true), InputEventType::SCREEN_TOUCH},
        {InputEvent::mouse_button({5, 6}, MouseButton::RIGHT, true), InputEventType::NONE},
        {InputEvent::mouse_motion({5, 6}, {1, 0}, MOUSE_MASK_LEFT), InputEventType::SCREEN_DRAG},
        {InputEvent::mouse_motion({5, 6}, {1, 0}, 0), InputEventType::NONE},
        {InputEvent::touch(0, {5, 6}, true), InputEventType::MOUSE_BUTTON},
        {InputEvent::touch(1, {5, 6}, true), InputEventType::NONE},
        {InputEvent::drag(0, {5, 6}, {0, 2}), InputEventType::MOUSE_MOTION},
        {InputEvent::mouse_wheel({5, 6}, {0, 1}), InputEventType::NONE},
        {InputEvent::key_event(Key::W, true), InputEventType::NONE},
    };
    for (const Case& c : cases) {
        InputEvent t = c.real.twin();
        EXPECT_EQ(t.type, c.twin_type) << c.real.describe();
        // Type NONE is the answer for "no twin", so there are no fields to compare. The right
        // button, motion with no button held, the second finger, the wheel and keys all leave the
        // loop here.
        if (t.type == InputEventType::NONE) continue;
        EXPECT_TRUE(t.emulated);
        EXPECT_EQ(t.position, c.real.position);
        EXPECT_EQ(t.pressed, c.real.pressed);
        // One physical tap counts once, whichever form a handler looks at.
        EXPECT_EQ(c.real.is_pointer_press() + t.is_pointer_press(), c.real.pressed ? 1 : 0) << c.real.describe();
    }
    InputEvent tap = InputEvent::touch(0, {1, 2}, true);
    EXPECT_TRUE(tap.twin().is_left_press());
    // A touch has no button of its own, so its twin must fill in the left mask for handlers that
    // test held buttons.
    EXPECT_EQ(tap.twin().button_mask, MOUSE_MASK_LEFT);
    EXPECT_TRUE(InputEvent::drag(0, {0, 0}, {1, 1}).twin().is_mouse_motion());
}

TEST(InputEvent, KeysAndTransforms) {
    InputEvent k = InputEvent::key_event(Key::ESCAPE, true, true);
    EXPECT_TRUE(k.echo);
    // Repeats are filtered out unless the second argument asks for them. A release is not marked
    // as an echo even when the factory is told so.
    EXPECT_FALSE(k.is_key_press(Key::ESCAPE));
    EXPECT_TRUE(k.is_key_press(Key::ESCAPE, true));
    EXPECT_FALSE(InputEvent::key_event(Key::ESCAPE, false, true).echo);
    EXPECT_STREQ(key_name(Key::W), "W");
    EXPECT_STREQ(key_name(Key::UP), "UP");

    InputEvent m = InputEvent::mouse_motion({10, 20}, {2, 4}, 0);
    // Position takes scale and offset: 10 * 0.5 - 10 = -5. Relative is a distance, so it is scaled
    // without the offset.
    InputEvent l = m.transformed(Transform2D::make({-10, 0}, 0, {0.5, 0.5}));
    EXPECT_EQ(l.position, Vec2(-5, 10));
    EXPECT_EQ(l.relative, Vec2(1, 2));
    EXPECT_EQ(l.global_position, Vec2(10, 20));
}

TEST(Input, StateFollowsEventsAndQueueDrains) {
    Input::release_all();
    Input::update_state(InputEvent::key_event(Key::W, true));
    Input::update_state(InputEvent::key_event(Key::A, true));
    Input::update_state(InputEvent::key_event(Key::A, false));
    EXPECT_TRUE(Input::is_key_pressed(Key::W));
    EXPECT_FALSE(Input::is_key_pressed(Key::A));
    Input::update_state(InputEvent::mouse_button({3, 4}, MouseButton::LEFT, true));
    EXPECT_TRUE(Input::is_mouse_button_pressed(MouseButton::LEFT));
    EXPECT_EQ(Input::mouse_position(), Vec2(3, 4));
    Input::release_all();
    EXPECT_FALSE(Input::is_key_pressed(Key::W));
    EXPECT_FALSE(Input::is_mouse_button_pressed(MouseButton::LEFT));

    Input::push_event(InputEvent::key_event(Key::T, true));
    Input::push_event(InputEvent::key_event(Key::T, false));
    auto evs = Input::take_events();
    ASSERT_EQ(evs.size(), 2u);
    EXPECT_TRUE(evs[0].pressed);
    EXPECT_EQ(Input::pending_events(), 0u);
}
