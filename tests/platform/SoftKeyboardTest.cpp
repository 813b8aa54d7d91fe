/*
 * Types on the on-screen keyboard through simulated taps and direct key calls, and watches the
 * text of the field it was opened for. The keyboard edits its target itself, but confirm and close
 * only emit signals, which the fixture counts. Opening it sets the target; closing it or freeing
 * the field clears it.
 */
#include "platform/SoftKeyboard.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestScreen.h"
#include "engine/core/Callable.h"

using cloud::SoftKeyboard;
using engine::LineEdit;

namespace {

struct SoftKeyboardTest : ::testing::Test {
    void SetUp() override {
        edit = ui.add(new LineEdit("输入"));
        edit->set_position({20, 20});
        edit->set_size({400, 50});
        kb = ui.add(new SoftKeyboard());
        kb->set_anchors_and_offsets_preset(engine::LayoutPreset::BOTTOM_WIDE);
        kb->确认按下.connect(engine::Callable(&holder, "ok", [this] { ++confirms; }));
        kb->关闭按下.connect(engine::Callable(&holder, "close", [this] { ++closes; }));
        // A frame runs after the nodes are placed, before any test starts tapping.
        ui.frame();
    }
    ui_test::UiTestScreen ui;
    engine::Object holder;
    LineEdit* edit = nullptr;
    SoftKeyboard* kb = nullptr;
    int confirms = 0, closes = 0;
};

TEST_F(SoftKeyboardTest, TapsTypeIntoTheOpenedField) {
    EXPECT_FALSE(kb->是否打开());
    kb->打开(edit, "letter");
    ui.frame();
    ASSERT_TRUE(kb->是否打开());
    for (const char* k : {"a", "b", "1"}) ui.tap(kb->键按钮(k));
    EXPECT_EQ(edit->text(), "ab1");
    // The shift key relabels the letters, so "q" can no longer be found and "Q" can. Tapping it
    // makes "ab1Q", and two backspaces leave "ab".
    ui.tap(kb->键按钮(SoftKeyboard::大写键));
    ASSERT_NE(kb->键按钮("Q"), nullptr);
    EXPECT_EQ(kb->键按钮("q"), nullptr);
    ui.tap(kb->键按钮("Q"));
    ui.tap(kb->键按钮(SoftKeyboard::退格键));
    ui.tap(kb->键按钮(SoftKeyboard::退格键));
    EXPECT_EQ(edit->text(), "ab");
    ui.tap(kb->键按钮(SoftKeyboard::确认键));
    ui.tap(kb->键按钮(SoftKeyboard::关闭键));
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(kb->是否打开());  // the owner decides when it hides
    kb->关闭();
    EXPECT_FALSE(kb->是否打开());
    kb->按键("z");
    EXPECT_EQ(edit->text(), "ab");  // closed: no target
}

TEST_F(SoftKeyboardTest, DisabledKeyboardDoesNotOpen) {
    // Opening is refused entirely while disabled, so no target is kept either.
    kb->已启用 = false;
    kb->打开(edit, "letter");
    EXPECT_FALSE(kb->是否打开());
    EXPECT_EQ(kb->目标(), nullptr);
}

TEST_F(SoftKeyboardTest, NumberModeHasDigitsOnlyAndBackspaceKeepsTheCaret) {
    edit->set_text("7中9");
    // Columns count characters, not UTF-8 bytes: column 2 lies just after 中. Backspace removes it
    // and moves the caret to 1, so the 5 lands between the 7 and the 9.
    edit->set_caret_column(2);
    kb->打开(edit, "number");
    ui.frame();
    EXPECT_EQ(kb->模式(), "number");
    EXPECT_EQ(kb->键按钮("a"), nullptr);
    ASSERT_NE(kb->键按钮("5"), nullptr);
    kb->按键(SoftKeyboard::退格键);
    EXPECT_EQ(edit->text(), "79");
    EXPECT_EQ(edit->caret_column(), 1u);
    kb->按键("5");
    EXPECT_EQ(edit->text(), "759");
}

TEST_F(SoftKeyboardTest, AFreedFieldIsForgotten) {
    kb->打开(edit, "letter");
    // The field is destroyed while the keyboard still has it open. The key presses that follow
    // must do nothing instead of using the old pointer.
    edit->free();
    kb->按键("a");
    kb->按键(SoftKeyboard::退格键);
    EXPECT_EQ(kb->目标(), nullptr);
}

}  // namespace
