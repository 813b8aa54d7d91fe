/*
 * Sends simulated taps, drags, moves and keys to a UiTestScreen and checks how buttons, a slider
 * and tooltips react. A test adds its controls and runs a frame, because they have no final
 * rectangles until layout has run, then aims input at screen coordinates. Signals come back
 * through Callables tied to an Object owner and write into captured locals, so counts and logs can
 * be read right after the input. The last test sends no input and checks only the rotation maths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/VBoxContainer.h"

using namespace engine;
using ui_test::UiTestScreen;

namespace {
// Derives from Object because a Callable needs one as its owner. The log keeps the order of
// signals, so one comparison checks both which ones fired and in what sequence.
struct Counter : Object {
    std::vector<std::string> log;
};
}  // namespace

TEST(ButtonInput, TapPressesTheButtonUnderThePointerOnly) {
    UiTestScreen s;
    auto* box = s.add(new VBoxContainer("Box"));
    box->set_position({100, 100});
    Counter c;
    std::vector<Button*> buttons;
    for (const char* name : {"甲", "乙", "丙"}) {
        auto* b = box->add_child(new Button(name, name));
        b->set_custom_minimum_size({200, 80});
        // name is captured by value because the loop variable is gone when the tap comes; the
        // literal it points to lives for the whole program.
        b->pressed.connect(Callable(&c, name, [&c, name] { c.log.push_back(name); }));
        b->button_down.connect(Callable(&c, "down", [&c] { c.log.push_back("down"); }));
        b->button_up.connect(Callable(&c, "up", [&c] { c.log.push_back("up"); }));
        buttons.push_back(b);
    }
    s.frame();
    s.tap(buttons[1]);
    // With the pointer, pressed comes last, after button_up, since only the release position
    // decides whether the press counts.
    EXPECT_EQ(c.log, (std::vector<std::string>{"down", "up", "乙"}));
    // Press on one, release off it: no press; disabled ones ignore taps.
    c.log.clear();
    s.press(buttons[0]->screen_rect().center());
    EXPECT_TRUE(buttons[0]->is_held());
    EXPECT_EQ(buttons[0]->draw_mode(), ButtonDrawMode::PRESSED);  // visible feedback while held
    // The point lies far below the three buttons, which start at y 100 and are 80 high. The true
    // marks the pointer as still down; the hover tests pass false.
    s.move({600, 1000}, {0, 0}, true);
    s.release({600, 1000});
    // button_up still fires for a release outside, so every button_down gets its partner; only
    // pressed is withheld.
    EXPECT_EQ(c.log, (std::vector<std::string>{"down", "up"}));
    c.log.clear();
    buttons[2]->set_disabled(true);
    s.tap(buttons[2]);
    EXPECT_TRUE(c.log.empty());
    // Keyboard: the focused button presses on Enter.
    buttons[0]->grab_focus();
    c.log.clear();
    s.key(Key::ENTER);
    // From the keyboard the order differs: pressed fires before button_up, so handlers must not
    // rely on one order for both inputs.
    EXPECT_EQ(c.log, (std::vector<std::string>{"down", "甲", "up"}));
}

TEST(ButtonInput, TogglesGroupsAndSilentSet) {
    UiTestScreen s;
    auto group = ButtonGroup::make();
    std::vector<Button*> tabs;
    int toggles = 0;
    Counter owner;
    for (int i = 0; i < 3; ++i) {
        auto* b = s.add(new Button("Tab", "页"));
        b->set_rect({double(i) * 150, 0, 140, 60});
        // Joining the group is all the setup there is: no toggle mode is set, yet a tap latches
        // the tab.
        b->set_button_group(group);
        b->toggled.connect(Callable(&owner, "t", [&toggles] { ++toggles; }));
        tabs.push_back(b);
    }
    s.frame();
    s.tap(tabs[1]);
    EXPECT_TRUE(tabs[1]->is_pressed());
    EXPECT_EQ(group->pressed_button(), tabs[1]);
    s.tap(tabs[2]);
    EXPECT_FALSE(tabs[1]->is_pressed());
    EXPECT_EQ(group->pressed_button(), tabs[2]);
    EXPECT_EQ(toggles, 3);  // 1 on, 1 off, 2 on
    // Pressing the pressed one keeps it.
    s.tap(tabs[2]);
    EXPECT_TRUE(tabs[2]->is_pressed());
    // Set without a signal: state changes, the group stays at one, no toggled.
    tabs[0]->set_pressed_no_signal(true);
    // Still 3 covers two steps: neither the repeated tap on tabs[2] nor the silent set emitted
    // toggled, although the silent set did release tabs[2].
    EXPECT_EQ(toggles, 3);
    EXPECT_TRUE(tabs[0]->is_pressed());
    EXPECT_FALSE(tabs[2]->is_pressed());

    auto* check = s.add(new CheckBox("Check", "自动战斗"));
    auto* sw = s.add(new CheckButton("Switch", "音效"));
    check->set_position({0, 200});
    sw->set_position({0, 300});
    s.frame();
    bool last = false;
    sw->toggled.connect(Callable(&owner, "sw", [&last](bool on) { last = on; }));
    s.tap(sw);
    EXPECT_TRUE(sw->is_pressed());
    EXPECT_TRUE(last);
    check->set_pressed_no_signal(true);
    EXPECT_TRUE(check->is_pressed());
}

TEST(ButtonInput, StopFilterShieldsWhatLiesBelow) {
    UiTestScreen s;
    auto* under = s.add(new Button("Under", "下面"));
    under->set_rect({0, 0, 300, 300});
    int pressed = 0;
    Counter owner;
    under->pressed.connect(Callable(&owner, "p", [&pressed] { ++pressed; }));
    // Added after the button, so it lies on top. It covers (100, 100) but not (250, 250), and it
    // blocks the first tap without any filter having been set.
    auto* cover = s.add(new ColorRect("Cover", Color(0, 0, 0, 0.5)));
    cover->set_rect({0, 0, 200, 200});
    s.frame();
    s.tap({100, 100});
    EXPECT_EQ(pressed, 0);
    cover->set_mouse_filter(MouseFilter::IGNORE);
    s.tap({100, 100});
    EXPECT_EQ(pressed, 1);
    // Outside the cover the button works either way.
    cover->set_mouse_filter(MouseFilter::STOP);
    s.tap({250, 250});
    EXPECT_EQ(pressed, 2);
}

TEST(ButtonInput, HoverSignalsAndCursorShape) {
    UiTestScreen s;
    auto* b = s.add(new Button("B", "悬停"));
    b->set_rect({0, 0, 200, 80});
    s.frame();
    int entered = 0, exited = 0;
    Counter owner;
    b->mouse_entered.connect(Callable(&owner, "e", [&entered] { ++entered; }));
    b->mouse_exited.connect(Callable(&owner, "x", [&exited] { ++exited; }));
    s.move({50, 40}, {0, 0}, false);
    EXPECT_TRUE(b->is_hovered());
    EXPECT_EQ(b->draw_mode(), ButtonDrawMode::HOVER);
    EXPECT_EQ(Control::current_cursor_shape(), CursorShape::POINTING_HAND);
    s.move({500, 500}, {0, 0}, false);
    // Counted only after leaving, so this also shows that neither signal was repeated.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(Control::current_cursor_shape(), CursorShape::ARROW);
}

TEST(ButtonInput, SliderFollowsPressAndDrag) {
    UiTestScreen s;
    auto* sl = s.add(new HSlider("S"));
    sl->set_rect({100, 100, 426, 40});  // track from 113 to 513
    sl->set_range(0, 100);
    sl->set_step(10);
    s.frame();
    std::vector<double> seen;
    Counter owner;
    sl->value_changed.connect(Callable(&owner, "v", [&seen](double v) { seen.push_back(v); }));
    // The 400 pixel track spans 0 to 100, so 4 pixels make one unit. The press at 80 pixels gives
    // 20 before any movement; the end at 300 pixels gives 75, which snaps to the step at 80.
    s.drag({113 + 80, 120}, {113 + 300, 120}, 4);
    EXPECT_DOUBLE_EQ(sl->value(), 80);
    EXPECT_EQ(seen.front(), 20);
    sl->set_value(1000);
    EXPECT_DOUBLE_EQ(sl->value(), 100);
    s.key(Key::LEFT);
    EXPECT_DOUBLE_EQ(sl->value(), 90);
}

TEST(ButtonInput, TooltipAppearsAfterRestingAndGoesOnLeave) {
    UiTestScreen s;
    auto* b = s.add(new Button("B", "提示"));
    b->set_rect({600, 1200, 100, 60});
    b->set_tooltip_text("消耗灵石：1,000");
    s.frame();
    s.move({650, 1230}, {0, 0}, false);
    // Ten frames are too few and fifty are enough; the exact delay is left open between them.
    s.frame(10);
    EXPECT_EQ(Tooltip::current(), nullptr);
    s.frame(40);
    ASSERT_NE(Tooltip::current(), nullptr);
    Rect2 tip = Tooltip::current()->screen_rect();
    EXPECT_LE(tip.end().x, 720);  // kept on screen near the corner
    EXPECT_LE(tip.end().y, 1280);
    s.move({100, 100}, {0, 0}, false);
    EXPECT_EQ(Tooltip::current(), nullptr);
}

TEST(ButtonInput, RotationTurnsAroundThePivot) {
    UiTestScreen s;
    auto* l = s.add(new Label("L", "旋转"));
    l->set_rect({100, 100, 80, 40});
    l->set_pivot_offset({40, 20});
    l->set_rotation_degrees(90);
    s.frame();
    Vec2 c = l->local_transform().xform({40, 20});
    EXPECT_NEAR(c.x, 140, 1e-9);
    EXPECT_NEAR(c.y, 120, 1e-9);
    // The corner is (-40, -20) from the pivot. A quarter turn with y pointing down maps (x, y) to
    // (-y, x), giving (20, -40), and adding the pivot at (140, 120) gives (160, 80).
    Vec2 corner = l->local_transform().xform({0, 0});
    EXPECT_NEAR(corner.x, 160, 1e-9);
    EXPECT_NEAR(corner.y, 80, 1e-9);
}
