/*
 * Opens dialogs and plain popups on the root through Popups, then checks that input stays with the
 * topmost one, that each outcome is signalled once and that closed popups are freed. A dialog
 * signals during the input itself but is freed later, at the end of the frame, so tests hold a
 * Weak handle to see it go. The final test covers row selection in an ItemList.
 */
#include <gtest/gtest.h>

#include "UiTestScreen.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfirmationDialog.h"
#include "engine/ui/ItemList.h"
#include "engine/ui/Popups.h"

using namespace engine;
using ui_test::UiTestScreen;

namespace {
// Serves only as the owner a Callable needs; the counts live in locals captured by the lambdas.
struct Owner : Object {};
}  // namespace

TEST(Dialogs, ConfirmRunsOnceAndNothingBelowReacts) {
    UiTestScreen s;
    Owner owner;
    auto* below = s.add(new Button("Below", "下层"));
    // Fills the whole screen, so a tap that leaks through the dialog anywhere would press it.
    below->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    int below_pressed = 0, confirmed = 0, canceled = 0;
    below->pressed.connect(Callable(&owner, "b", [&] { ++below_pressed; }));
    auto* d = new ConfirmationDialog("确认弹框");
    d->set_title("分解装备");
    d->set_text("确定要分解这件装备吗？分解后无法恢复。");
    d->set_ok_button_text("确定");
    d->set_cancel_button_text("取消");
    d->set_dialog_size({560, 400});
    d->confirmed.connect(Callable(&owner, "c", [&] { ++confirmed; }));
    d->canceled.connect(Callable(&owner, "x", [&] { ++canceled; }));
    Weak<Node> weak(d);
    Popups::add_to_root(d);
    s.frame();
    // Centred, at least the size asked.
    Rect2 panel = d->panel()->screen_rect();
    // A lower bound, because the content may need more room than the size asked for.
    EXPECT_GE(panel.size.x, 560);
    EXPECT_NEAR(panel.center().x, 360, 1);
    EXPECT_NEAR(panel.center().y, 640, 1);
    // A tap on the dim and on the panel reach nothing beneath.
    s.tap({20, 20});
    s.tap(d->title_label());
    EXPECT_EQ(below_pressed, 0);
    // OK twice in one frame: one confirmation; freed at the end of the frame.
    Vec2 ok = d->ok_button()->screen_rect().center();
    // The position was taken once beforehand, so the second press does not need to ask a dialog
    // that has already been confirmed.
    s.press(ok);
    s.release(ok);
    s.press(ok);
    s.release(ok);
    EXPECT_EQ(confirmed, 1);
    s.frame();
    EXPECT_FALSE(weak.get());
    // Closing through OK must not also count as a cancel.
    EXPECT_EQ(canceled, 0);
    EXPECT_EQ(below_pressed, 0);
}

TEST(Dialogs, EscapeClosesTheTopPopupOnlyAndIsConsumed) {
    UiTestScreen s;
    Owner owner;
    int unhandled_escapes = 0;
    // Sits behind the popups and counts the Escape presses that none of them consumed.
    struct Sink : Node {
        int* n;
        explicit Sink(int* c) : n(c) { set_process_unhandled_input(true); }
        void _unhandled_input(const InputEvent& e) override {
            if (e.is_key_press(Key::ESCAPE)) ++*n;
        }
    };
    s.tree.root()->add_child(new Sink(&unhandled_escapes));
    auto* lower = new AcceptDialog("Lower");
    auto* upper = new ConfirmationDialog("Upper");
    int lower_canceled = 0, upper_canceled = 0;
    lower->canceled.connect(Callable(&owner, "l", [&] { ++lower_canceled; }));
    upper->canceled.connect(Callable(&owner, "u", [&] { ++upper_canceled; }));
    Popups::add_to_root(lower);
    // Added last, which makes it the top popup and the first to get Escape.
    Popups::add_to_root(upper);
    s.frame();
    s.key(Key::ESCAPE);
    EXPECT_EQ(upper_canceled, 1);
    EXPECT_EQ(lower_canceled, 0);
    EXPECT_EQ(unhandled_escapes, 0);
    s.key(Key::ESCAPE);
    EXPECT_EQ(lower_canceled, 1);
    s.key(Key::ESCAPE);
    // Only the third press finds no dialog open and gets through to the Sink.
    EXPECT_EQ(unhandled_escapes, 1);

    // A plain popup with the helper.
    auto* panel = new Control("统计面板");
    panel->set_custom_minimum_size({300, 200});
    Weak<Node> weak(panel);
    Popups::add_to_root(panel);
    // A bare Control has no closing behaviour of its own; this call gives it the Escape handling
    // that the dialogs have.
    Popups::close_on_escape(panel);
    Popups::center_on_screen(panel);
    // (720 - 300) / 2 = 210 and (1280 - 200) / 2 = 540, correct without waiting for a frame.
    EXPECT_EQ(panel->position(), Vec2(210, 540));
    s.key(Key::ESCAPE);
    EXPECT_FALSE(weak.get());
}

TEST(Dialogs, UniquePopupsAndDimThatCloses) {
    UiTestScreen s;
    int built = 0;
    auto make = [&]() -> Node* {
        ++built;
        return new Control();
    };
    Node* first = Popups::open_unique("战斗面板", make);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "战斗面板");
    EXPECT_EQ(Popups::open_unique("战斗面板", make), nullptr);
    // The factory did not run for the duplicate, so a refused popup costs no construction.
    EXPECT_EQ(built, 1);
    auto* again = new Control("战斗面板");
    // The true asks for the same name check on a node that is already built.
    EXPECT_EQ(Popups::add_to_root(again, true), nullptr);
    first->queue_free();
    // queue_free only marks the node; the frame has to end before the name is tried again.
    s.frame();
    EXPECT_TRUE(Popups::open_unique("战斗面板", make));

    auto* d = new AcceptDialog("Notice");
    // Has to be switched on: in the confirmation test a tap on the dim closed nothing.
    d->set_dim_closes(true);
    Owner owner;
    int canceled = 0;
    d->canceled.connect(Callable(&owner, "c", [&] { ++canceled; }));
    Weak<Node> weak(d);
    Popups::add_to_root(d);
    s.frame();
    s.tap({10, 10});
    EXPECT_EQ(canceled, 1);
    s.frame();
    EXPECT_FALSE(weak.get());
}

TEST(ItemList, HeadersAreNotSelectable) {
    UiTestScreen s;
    auto* list = s.add(new ItemList("List"));
    list->set_position({0, 0});
    list->set_custom_minimum_size({400, 0});
    // The false makes this row a heading; add_item returns the row's index, which the later calls
    // use.
    int h = list->add_item("—— 物品 ——", nullptr, false);
    int a = list->add_item("灵石 x1000");
    list->set_item_metadata(a, Variant("stone_001"));
    list->add_item("复活石");
    s.frame();
    Owner owner;
    std::vector<int> picked;
    list->item_selected.connect(Callable(&owner, "s", [&](int i) { picked.push_back(i); }));
    // item_rect is local to the list while tap expects screen coordinates, hence the transform.
    s.tap(list->screen_transform().xform(list->item_rect(h).center()));
    EXPECT_TRUE(picked.empty());
    s.tap(list->screen_transform().xform(list->item_rect(a).center()));
    ASSERT_EQ(picked, std::vector<int>{a});
    // The metadata links the row to its data, so the handler need not parse the visible text.
    EXPECT_EQ(list->item_metadata(list->selected()).as_string(), "stone_001");
    EXPECT_TRUE(list->is_item_disabled(h));
}
