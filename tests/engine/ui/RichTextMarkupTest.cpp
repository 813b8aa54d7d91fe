/*
 * Checks the markup parser by itself, with no scene tree or drawing. Line breaks split the input
 * into paragraphs, and tags split a paragraph into runs that each carry one style. Input that does
 * not form a known tag is kept as visible text instead of being reported as an error, and escape
 * relies on the same parser to bring a literal bracket back.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichTextMarkup.h"

using namespace engine;

TEST(RichTextMarkup, NestedColourAndBoldWithStrayBracket) {
    auto ps = RichTextMarkup::parse("[color=#FFD700]金[b]色[/b][/color] a[b\n[center]第二行[/center]");
    ASSERT_EQ(ps.size(), 2u);
    ASSERT_EQ(ps[0].runs.size(), 3u);
    EXPECT_EQ(ps[0].runs[0].text, "金");
    EXPECT_TRUE(ps[0].runs[0].style.has_color);
    // Colours are packed with red in the top byte and alpha in the lowest; six digits give full
    // alpha, hence the FF at the end.
    EXPECT_EQ(ps[0].runs[0].style.color, 0xFFD700FFu);
    EXPECT_FALSE(ps[0].runs[0].style.bold);
    EXPECT_EQ(ps[0].runs[1].text, "色");
    EXPECT_TRUE(ps[0].runs[1].style.bold);
    EXPECT_EQ(ps[0].runs[1].style.color, 0xFFD700FFu);
    EXPECT_EQ(ps[0].runs[2].text, " a[b");
    EXPECT_FALSE(ps[0].runs[2].style.has_color);
    EXPECT_EQ(ps[1].align, RichAlign::CENTER);
    EXPECT_EQ(ps[1].plain(), "第二行");
}

TEST(RichTextMarkup, TolerantCasesShowAsText) {
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"[", "["},
        {"a]b", "a]b"},
        {"[unknown]x[/unknown]", "[unknown]x[/unknown]"},
        {"[color=nope]x", "[color=nope]x"},
        {"[color]x", "[color]x"},
        {"[b=1]x", "[b=1]x"},
        {"[/b]x", "[/b]x"},
        {"[font_size=0]x", "[font_size=0]x"},
        {"[font_size=12x]x", "[font_size=12x]x"},
        {"[[b]x[/b]", "[x"},
        {"[b]open never closed", "open never closed"},
        {"[lb]b[rb]", "[b]"},
        {"[color=#abc\n]", "[color=#abc\n]"},
        {"", ""},
    };
    // An unclosed but valid tag is still hidden and styles what follows, while a closing tag with
    // nothing open is shown. A bracket made by [lb] is not read again as the start of a tag, and a
    // tag cannot run across a line break.
    for (const auto& c : cases) EXPECT_EQ(RichTextMarkup::strip(c.in), c.shown) << c.in;
}

TEST(RichTextMarkup, ClosingOuterTagClosesInnerOnes) {
    // The bold tag was opened inside the colour, so closing the colour ends both, and y starts a
    // plain run.
    auto ps = RichTextMarkup::parse("[color=red][b]x[/color]y");
    ASSERT_EQ(ps[0].runs.size(), 2u);
    EXPECT_TRUE(ps[0].runs[0].style.bold);
    EXPECT_FALSE(ps[0].runs[1].style.bold);
    EXPECT_FALSE(ps[0].runs[1].style.has_color);
}

TEST(RichTextMarkup, ParagraphCountFollowsLineBreaks) {
    EXPECT_EQ(RichTextMarkup::parse("").size(), 1u);
    EXPECT_EQ(RichTextMarkup::parse("a").size(), 1u);
    EXPECT_EQ(RichTextMarkup::parse("a\n").size(), 2u);
    EXPECT_EQ(RichTextMarkup::parse("[b]a\nb\nc[/b]").size(), 3u);
    // Appending continues the last paragraph.
    std::vector<RichTextParagraph> ps;
    // The break leaves an empty second paragraph behind. The next call fills that one instead of
    // adding a third, which is what lets a log be built line by line.
    RichTextMarkup::parse("[color=#e85d3a]一[/color]\n", ps);
    RichTextMarkup::parse("二", ps);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[1].plain(), "二");
}

TEST(RichTextMarkup, FontSizeItalicAndColours) {
    auto ps = RichTextMarkup::parse("[font_size=30][i]大[/i][/font_size][color=#80ff0080]半[/color]");
    EXPECT_EQ(ps[0].runs[0].style.font_size, 30);
    EXPECT_TRUE(ps[0].runs[0].style.italic);
    // A size of 0 means that the run sets none of its own.
    EXPECT_EQ(ps[0].runs[1].style.font_size, 0);
    EXPECT_EQ(ps[0].runs[1].style.color, 0x80FF0080u);
    uint32_t c = 0;
    EXPECT_TRUE(RichTextMarkup::parse_color("#f0a", c));
    // Each digit of the short form is doubled: f, 0, a become FF, 00, AA, followed by full alpha.
    EXPECT_EQ(c, 0xFF00AAFFu);
    EXPECT_TRUE(RichTextMarkup::parse_color("C9A73C", c));
    EXPECT_EQ(c, 0xC9A73CFFu);
    EXPECT_FALSE(RichTextMarkup::parse_color("#12345", c));
    EXPECT_FALSE(RichTextMarkup::parse_color("#gggggg", c));
}

TEST(RichTextMarkup, EscapeRoundTripsThroughStrip) {
    // Unescaped, the first part would turn bold and lose its tags. One run with the exact name
    // shows that no bracket was read as markup.
    std::string name = "[b]剑[/b] [x";
    std::string markup = "[color=#ffd700]" + RichTextMarkup::escape(name) + "[/color]";
    auto ps = RichTextMarkup::parse(markup);
    ASSERT_EQ(ps[0].runs.size(), 1u);
    EXPECT_EQ(ps[0].runs[0].text, name);
    EXPECT_FALSE(ps[0].runs[0].style.bold);
}
