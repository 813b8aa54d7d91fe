/*
 * Drives scroll areas, text fields and number fields with the input a player would give, sent
 * through the input router. The scroll tests share a list whose rows are exactly 100 px high, so a
 * screen position converts to a row index by plain arithmetic. Signals are recorded in vectors and
 * counters, which lets a test assert that nothing was pressed as well as what was. The field tests
 * follow the focus: typed text reaches a field only while it holds the focus, and losing it closes
 * the keyboard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/SpinBox.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/VBoxContainer.h"

using namespace engine;
using ui_test::UiTestScreen;

namespace {
// Gives the test callbacks an Object to be bound to.
struct Owner : Object {};

// A 400 x 600 scroll area at (100, 100) holding 20 buttons of 100 px.
struct ScrollScreen {
    ScrollScreen() {
        scroll = s.add(new ScrollContainer("Scroll"));
        scroll->set_rect({100, 100, 400, 600});
        scroll->set_horizontal_mode(ScrollMode::DISABLED);
        list = scroll->add_child(new VBoxContainer("List"));
        // Without gaps row i starts at i * 100 and the content is 2000 px high; the positions
        // expected below depend on it.
        list->set_separation(0);
        for (int i = 0; i < 20; ++i) {
            auto* b = list->add_child(new Button("Item", "条目"));
            b->set_custom_minimum_size({0, 100});
            b->pressed.connect(Callable(&owner, "p", [this, i] { pressed.push_back(i); }));
            items.push_back(b);
        }
        // Rows have no place until a layout has run, so this must come before any test reads a
        // position or sends a press.
        s.frame();
    }
    UiTestScreen s;
    Owner owner;
    ScrollContainer* scroll;
    VBoxContainer* list;
    std::vector<Button*> items;
    std::vector<int> pressed;
};
}  // namespace

TEST(ScrollContainer, DragPastTheDeadZoneScrollsAndPressesNothing) {
    ScrollScreen t;
    EXPECT_EQ(t.scroll->max_scroll().y, 2000 - 600);
    EXPECT_EQ(t.list->size().x, 400);
    // Within the dead zone: a tap on the button.
    t.s.drag({300, 450}, {300, 450 - t.scroll->dead_zone() + 1}, 3);
    EXPECT_EQ(t.scroll->scroll_vertical(), 0);
    // Screen y 450 is 350 px into the unscrolled list, which is row 3.
    EXPECT_EQ(t.pressed, std::vector<int>{3});
    // Past it: scrolls by the distance moved after the dead zone, presses nothing.
    t.pressed.clear();
    t.s.drag({300, 600}, {300, 300}, 10);
    EXPECT_NEAR(t.scroll->scroll_vertical(), 300 - 30, 1.0);  // the first step of 30 px crossed the zone
    EXPECT_TRUE(t.pressed.empty());
    // The press at y 600 began on row 5. Once the drag becomes a scroll that button must let go,
    // or it would stay drawn as held.
    EXPECT_FALSE(t.items[5]->is_held());
    // A tap after the drag lands on the item now under the pointer.
    double sv = t.scroll->scroll_vertical();
    t.s.tap({300, 150});
    ASSERT_EQ(t.pressed.size(), 1u);
    // With about 270 px scrolled, y 150 is 50 + 270 = 320 px into the content, so row 3 is hit.
    EXPECT_EQ(t.pressed[0], int((150 - 100 + sv) / 100));
}

TEST(ScrollContainer, WheelOffsetsAndEnsureVisible) {
    ScrollScreen t;
    // Negative wheel steps move towards the end of the list, positive ones back to the start.
    t.s.wheel({300, 400}, -2);
    EXPECT_EQ(t.scroll->scroll_vertical(), 2 * t.scroll->get_theme_constant("wheel_step"));
    t.s.wheel({300, 400}, 10);
    EXPECT_EQ(t.scroll->scroll_vertical(), 0);
    // Outside the area the wheel does nothing.
    t.s.wheel({600, 400}, -1);
    EXPECT_EQ(t.scroll->scroll_vertical(), 0);
    t.scroll->set_scroll_vertical(99999);
    // Offsets are cut to the content height less the view height, 2000 - 600.
    EXPECT_EQ(t.scroll->scroll_vertical(), 1400);
    t.scroll->ensure_control_visible(t.items[2]);
    // Row 2 lies above the view, so the offset stops where its top edge meets the top of the view.
    EXPECT_EQ(t.scroll->scroll_vertical(), 200);
    t.scroll->ensure_control_visible(t.items[12]);
    // Row 12 ends at 1300, below a view that shows 200 to 800. The list moves just far enough for
    // its bottom edge to meet the bottom of the view.
    EXPECT_EQ(t.scroll->scroll_vertical(), 1300 - 600);
    // An offset set before the content is laid out is kept until it can be cut.
    auto* fresh = t.s.add(new ScrollContainer("Fresh"));
    fresh->set_rect({0, 0, 100, 100});
    fresh->add_child(new ColorRect())->set_custom_minimum_size({100, 500});
    fresh->set_scroll_vertical(250);
    t.s.frame();
    EXPECT_EQ(fresh->scroll_vertical(), 250);
    // Scrolling works by placing the content at minus the offset.
    EXPECT_EQ(fresh->content()->position().y, -250);
}

TEST(ScrollContainer, APopupAboveKeepsPressesFromTheList) {
    ScrollScreen t;
    auto* popup = t.s.add(new ColorRect("Popup", Color(0, 0, 0, 0.6)));
    popup->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    t.s.frame();
    // Each of these inputs would move the list or press a row if the popup did not cover it; the
    // tap below would land on row 0.
    t.s.drag({300, 600}, {300, 200}, 8);
    t.s.wheel({300, 400}, -3);
    EXPECT_EQ(t.scroll->scroll_vertical(), 0);
    t.s.tap({300, 150});
    EXPECT_TRUE(t.pressed.empty());
}

TEST(LineEdit, TypedUtf8AndEnterSubmit) {
    UiTestScreen s;
    auto* edit = s.add(new LineEdit("Edit"));
    edit->set_rect({50, 50, 400, 60});
    edit->set_placeholder("请输入数量");
    // The limit counts characters, not bytes: the final text has eight characters but far more
    // bytes in UTF-8.
    edit->set_max_length(8);
    Owner owner;
    std::vector<std::string> changed, submitted;
    int focus_in = 0, focus_out = 0;
    edit->text_changed.connect(Callable(&owner, "c", [&](std::string t) { changed.push_back(t); }));
    edit->text_submitted.connect(Callable(&owner, "s", [&](std::string t) { submitted.push_back(t); }));
    edit->focus_entered.connect(Callable(&owner, "fi", [&] { ++focus_in; }));
    edit->focus_exited.connect(Callable(&owner, "fo", [&] { ++focus_out; }));
    s.frame();
    // Typing without the focus goes nowhere.
    s.send(InputEvent::text_input("x"));
    EXPECT_EQ(edit->text(), "");
    s.tap(edit);
    EXPECT_TRUE(edit->has_focus());
    EXPECT_TRUE(TextInput::active());
    EXPECT_EQ(focus_in, 1);
    s.send(InputEvent::text_input("兑换"));
    s.send(InputEvent::text_input("码12"));
    s.key(Key::BACKSPACE);
    s.key(Key::LEFT);
    s.send(InputEvent::text_input("A"));
    // By now the text is 兑换码A1 with the caret before the 1. Three places are left, so 超出长 goes in
    // at the caret and the rest is dropped.
    s.send(InputEvent::text_input("超出长度的文字"));
    s.key(Key::ENTER);
    EXPECT_EQ(edit->text(), "兑换码A超出长1");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "兑换码A超出长1");
    EXPECT_EQ(changed.front(), "兑换");
    // Keys do not leak to the game while typing.
    EXPECT_TRUE(s.send(InputEvent::key_event(Key::W, true)));
    // A press elsewhere takes the focus and closes the keyboard.
    s.tap({600, 1000});
    EXPECT_FALSE(edit->has_focus());
    EXPECT_FALSE(TextInput::active());
    EXPECT_EQ(focus_out, 1);
}

TEST(LineEdit, SpinBoxStepsAndReadsTypedNumbers) {
    UiTestScreen s;
    auto* spin = s.add(new SpinBox("Spin"));
    spin->set_range(1, 99);
    spin->set_value(5);
    spin->set_rect({0, 0, 200, 60});
    s.frame();
    EXPECT_EQ(spin->line_edit()->text(), "5");
    // The arrows share the right edge of the 60 px high box: y 10 hits the upper one, y 50 the
    // lower one.
    s.tap({190, 10});  // up arrow
    EXPECT_EQ(spin->value(), 6);
    s.tap({190, 50});
    s.tap({190, 50});
    EXPECT_EQ(spin->value(), 4);
    spin->line_edit()->set_text("120");
    // Setting the field's text leaves the value alone until apply_text reads it. 120 is cut to the
    // top of the range, and the field is rewritten to match.
    spin->apply_text();
    EXPECT_EQ(spin->value(), 99);
    EXPECT_EQ(spin->line_edit()->text(), "99");
    spin->line_edit()->set_text("abc");
    spin->apply_text();
    // Text that is not a number keeps the old value, and the field shows it again.
    EXPECT_EQ(spin->line_edit()->text(), "99");
    spin->set_arrows_visible(false);
    s.frame();
    // Hiding the arrows gives their room to the field, once a layout has run.
    EXPECT_EQ(spin->line_edit()->size().x, 200);
}
