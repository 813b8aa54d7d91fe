/*
 * Checks the text and caret behind an edit field, counted in characters. Edits return whether they
 * changed anything, so many cases assert that result along with the text.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextEditBuffer.h"

using namespace engine;

TEST(TextEditBuffer, EditsByCharacterNotByte) {
    TextEditBuffer b;
    EXPECT_TRUE(b.insert("修仙"));
    EXPECT_EQ(b.length(), 2u);
    b.move_left();
    EXPECT_TRUE(b.insert("a"));
    EXPECT_EQ(b.text(), "修a仙");
    EXPECT_EQ(b.text_before_caret(), "修a");
    EXPECT_TRUE(b.backspace());
    EXPECT_TRUE(b.backspace());
    EXPECT_EQ(b.text(), "仙");
    EXPECT_FALSE(b.backspace());
    EXPECT_TRUE(b.erase_forward());
    EXPECT_EQ(b.text(), "");
    EXPECT_FALSE(b.erase_forward());
}

TEST(TextEditBuffer, MaxLengthCutsInputAndExistingText) {
    TextEditBuffer b;
    b.set_max_length(3);
    EXPECT_TRUE(b.insert("灵石灵石灵石"));
    EXPECT_EQ(b.text(), "灵石灵");
    EXPECT_FALSE(b.insert("x"));
    // Zero lifts the limit, so the longer text fits before the next limit cuts it.
    b.set_max_length(0);
    b.set_text("12345");
    b.set_max_length(2);
    EXPECT_EQ(b.text(), "12");
    // The caret must not be left beyond the shortened text.
    EXPECT_EQ(b.caret(), 2u);
}

TEST(TextEditBuffer, ControlCharactersAndBadBytesNeverEnter) {
    TextEditBuffer b;
    EXPECT_TRUE(b.insert("a\nb\tc\x1b\x7f"));
    EXPECT_EQ(b.text(), "abc");
    EXPECT_FALSE(b.insert("\xff\xfe"));
    // The literal is split because d is a hex digit and would otherwise be read as part of the
    // \xbd escape.
    EXPECT_TRUE(b.insert("\xe4\xbd"  "d"));  // a cut-off character, then a letter
    EXPECT_EQ(b.text(), "abcd");
    EXPECT_FALSE(b.set_text("abcd"));
    EXPECT_TRUE(b.set_text("😀 ok"));
    // The emoji takes four bytes but counts as one character, like the space and the two letters.
    EXPECT_EQ(b.length(), 4u);
}
