// Keys held across a change of focus, key taps shorter than a frame, and the wheel over
// controls that keep the pointer drag or the wheel for themselves.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "UiTestScreen.h"

using engine::InputEvent;
using engine::Key;
using ui_test::UiTestScreen;

namespace {

class HeldKeysTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Input::release_all(); }
    // One frame of a held key as SDL reports it: the repeat, then the character it makes.
    void repeat(Key k, const char* ch) {
        s.send(InputEvent::key_event(k, true, true));
        s.send(InputEvent::text_input(ch));
        s.frame();
    }
    UiTestScreen s;
};

TEST_F(HeldKeysTest, AFieldTypesOnlyWhatIsPressedAfterItTookTheFocus) {
    auto* edit = s.add(new engine::LineEdit("Edit"));
    edit->set_rect({50, 50, 400, 60});
    s.frame();
    s.send(InputEvent::key_event(Key::A, true));
    s.send(InputEvent::text_input("a"));
    s.frame();
    edit->grab_focus();  // a popup focusing its field while A is held
    for (int i = 0; i < 5; ++i) repeat(Key::A, "a");
    EXPECT_EQ(edit->text(), "");
    // A fresh Backspace deletes once.
    edit->set_text("xy");
    s.send(InputEvent::key_event(Key::BACKSPACE, true));  // a fresh press: one deletion
    s.frame();
    EXPECT_EQ(edit->text(), "x");
    // A new key while A still repeats types, and its own repeats do; A's never.
    s.send(InputEvent::key_event(Key::B, true));
    s.send(InputEvent::text_input("b"));
    repeat(Key::B, "b");
    EXPECT_EQ(edit->text(), "xbb");
    repeat(Key::A, "a");
    EXPECT_EQ(edit->text(), "xbb");
    s.send(InputEvent::key_event(Key::B, false));
    s.send(InputEvent::key_event(Key::A, false));
    s.send(InputEvent::key_event(Key::BACKSPACE, false));
    // Let go and pressed again, A types.
    s.send(InputEvent::key_event(Key::A, true));
    s.send(InputEvent::text_input("a"));
    repeat(Key::A, "a");
    EXPECT_EQ(edit->text(), "xbbaa");
}

TEST_F(HeldKeysTest, ARepeatOfAKeyHeldFromBeforeEditsNothing) {
    auto* edit = s.add(new engine::LineEdit("Edit"));
    edit->set_rect({50, 50, 400, 60});
    edit->set_text("abc");
    s.frame();
    s.send(InputEvent::key_event(Key::BACKSPACE, true));
    edit->grab_focus();
    for (int i = 0; i < 4; ++i) {
        s.send(InputEvent::key_event(Key::BACKSPACE, true, true));
        s.frame();
    }
    EXPECT_EQ(edit->text(), "abc");
}

TEST_F(HeldKeysTest, ATapShorterThanAFrameIsFreshForTheNextFrameOnly) {
    s.send(InputEvent::key_event(Key::T, true));
    s.send(InputEvent::key_event(Key::T, false));
    EXPECT_FALSE(engine::Input::is_key_pressed(Key::T));
    EXPECT_TRUE(engine::Input::is_key_just_pressed(Key::T));
    s.frame();
    EXPECT_FALSE(engine::Input::is_key_just_pressed(Key::T));
    // A repeat is no fresh press.
    s.send(InputEvent::key_event(Key::Y, true, true));
    EXPECT_FALSE(engine::Input::is_key_just_pressed(Key::Y));
}

// A tile that keeps the drag for its tap, as the skills list's tiles do.
class Tile : public engine::Control {
public:
    explicit Tile(std::string_view n) : Control(n) { set_custom_minimum_size({600, 150}); }
    bool keeps_pointer_drag() const override { return true; }
};

TEST(WheelOverTiles, TheWheelScrollsOverATileThatKeepsDragsButNotOverOneThatKeepsTheWheel) {
    UiTestScreen s;
    auto* scroll = s.add(new engine::ScrollContainer("List"));
    scroll->set_rect({0, 0, 600, 500});
    scroll->set_horizontal_mode(engine::ScrollMode::DISABLED);
    auto* list = scroll->add_child(new engine::VBoxContainer("Items"));
    std::vector<Tile*> tiles;
    for (int i = 0; i < 10; ++i) tiles.push_back(list->add_child(new Tile("Tile" + std::to_string(i))));
    s.frame();
    s.wheel(tiles[1]->screen_rect().center(), -1);
    const double step = scroll->scroll_vertical();
    EXPECT_GT(step, 40.0) << "a tile that keeps drags took the wheel too";
    // A drag on the tile still does not scroll the list.
    s.drag({300, 300}, {300, 100});
    EXPECT_EQ(scroll->scroll_vertical(), step);
    // A zoom inside the list keeps the wheel.
    tiles[2]->set_keeps_wheel(true);
    s.wheel(tiles[2]->screen_rect().center(), -1);
    EXPECT_EQ(scroll->scroll_vertical(), step);
}

}  // namespace
