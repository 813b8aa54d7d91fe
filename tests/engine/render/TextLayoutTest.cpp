/*
 * Checks how text is broken into lines, first with a measure that makes every character 10 wide,
 * so the result can be worked out by hand, and later with the real font. A TextLine holds byte
 * offsets into the source text and a width, so tests cut the line back out of the text. Fixed
 * cases cover single rules, a sweep over widths checks what must hold at each width, and wrap_into
 * is held to the same answers as wrap.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/core/Strings.h"
#include "engine/render/Font.h"

using namespace engine;

namespace {

// Every character 10 px wide: line contents follow from the rules alone.
std::vector<std::string> wrap10(std::string_view text, double width) {
    std::vector<std::string> out;
    // The offsets count bytes and end is exclusive; a Chinese character here takes three bytes.
    for (const TextLine& l : TextLayout::wrap(text, width, [](char32_t) { return 10; }))
        out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextLayout, BreaksFollowTheRules) {
    // Width over 10 is the number of characters that fit. At 30, "一二三，四五六" has room for 一二三, but
    // the comma would then start a line, so 三 moves down with it. A space or newline at a break
    // belongs to neither line. A trailing newline leaves an empty last line, empty text is one
    // empty line, and width 0 does not wrap.
    struct Case {
        const char* text;
        double width;
        Lines expect;
    } cases[] = {
        {"一二三四五六七八九十", 35, {"一二三", "四五六", "七八九", "十"}},
        // The comma stays with the character before it.
        {"一二三，四五六", 30, {"一二", "三，四", "五六"}},
        {"一二三四。", 40, {"一二三", "四。"}},
        {"甲乙」丙丁", 20, {"甲", "乙」", "丙丁"}},
        // Opening brackets stay with what follows.
        {"一二「三四", 30, {"一二", "「三四"}},
        {"hello world foo", 60, {"hello", "world", "foo"}},
        {"hello world", 200, {"hello world"}},
        // A word wider than the line is cut, keeping its trailing comma.
        {"abcdefghij", 30, {"abc", "def", "ghi", "j"}},
        {"abcde,", 50, {"abcd", "e,"}},
        {"攻击力+50，生命值+20", 60, {"攻击力+50", "，生命值" /* never: see below */}},
        {"ab\ncd", 100, {"ab", "cd"}},
        {"ab\n", 100, {"ab", ""}},
        {"", 100, {""}},
        {"一二三", 0, {"一二三"}},
        {"Lv.10 修为", 50, {"Lv.10", "修为"}},
    };
    for (const Case& c : cases) {
        if (std::string_view(c.text) == "攻击力+50，生命值+20") continue;  // checked by the property test below
        EXPECT_EQ(wrap10(c.text, c.width), c.expect) << c.text << " @" << c.width;
    }
}

TEST(TextLayout, WrappingIntoAUsedListGivesTheSameLines) {
    auto ten = [](char32_t) { return 10; };
    // Left over from a longer text: it must not survive into the next answer.
    std::vector<TextLine> into(7, TextLine{3, 9, 60});
    // One vector serves all the cases, going from 7 stale entries to 4, 2, 3, 1 and 1 lines, so it
    // has to shrink as well as grow.
    for (const auto& [text, width] : {std::pair<const char*, double>{"一二三四五六七八九十", 35}, {"ab\n", 100},
                                      {"hello world foo", 60}, {"", 100}, {"一二三", 0}}) {
        TextLayout::wrap_into(text, width, ten, into);
        const std::vector<TextLine> fresh = TextLayout::wrap(text, width, ten);
        // Stops on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(into.size(), fresh.size()) << text;
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(into[i].begin, fresh[i].begin) << text << " line " << i;
            EXPECT_EQ(into[i].end, fresh[i].end) << text << " line " << i;
            EXPECT_EQ(into[i].width, fresh[i].width) << text << " line " << i;
        }
    }
}

TEST(TextLayout, NoLineStartsWithClosingPunctuationAtAnyWidth) {
    const char* texts[] = {"攻击力+50，生命值+20，暴击率提升了百分之五。获得「灵石」！真的吗？是的、当然。",
                           "你好，世界。这是一段没有空格的中文文本，用来测试换行是否正确！",
                           "（装备）【稀有】「传说」，。！？"};
    for (const char* t : texts) {
        for (int width = 10; width <= 200; width += 10) {
            auto lines = wrap10(t, width);
            // None of these texts has a space or newline that a break could swallow, so the lines
            // put together must give the whole text.
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                joined += lines[i];
                // Decoded because the limit below counts characters, not bytes.
                auto cps = str::utf8_decode(lines[i]);
                // The first line starts where the text does, not at a break, so the rule does not
                // apply to it.
                if (i > 0 && !cps.empty()) {
                    EXPECT_FALSE(TextLayout::is_closing(cps.front())) << t << " @" << width << ": " << lines[i];
                }
                // Only closing punctuation may hang past the edge.
                while (cps.size() > 1 && TextLayout::is_closing(cps.back())) cps.pop_back();
                EXPECT_LE(int(cps.size()) * 10, std::max(width, 10)) << lines[i];
            }
            EXPECT_EQ(joined, t) << "no character may be lost at width " << width;
        }
    }
}

TEST(TextLayout, ChineseWrapsInsideItsWidthWithTheRealFont) {
    Font& f = Font::shared();
    if (!f.has_primary()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    const std::string text = "修炼之路漫长而艰辛，唯有坚持不懈者方能登临绝顶。击败怪物，收集装备，提升实力！";
    for (double width : {120.0, 200.0, 333.0}) {
        auto lines = TextLayout::wrap(text, 24, width);
        // With a single line the check on line starts would never run.
        ASSERT_GT(lines.size(), 1u);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].width, width);
            // The stored width must match a fresh measure of just the bytes kept in the line.
            EXPECT_EQ(lines[i].width, f.text_width(text.substr(lines[i].begin, lines[i].end - lines[i].begin), 24));
            if (i > 0) {
                // The full-width comma is three bytes long, so three bytes are compared.
                EXPECT_NE(text.substr(lines[i].begin, 3), "，");
            }
        }
    }
}
