/*
 * Checks glyph lookup, text measuring and rendering on the one shared Font. The fixture skips its
 * tests when the primary font is absent. Tests ask source_of which font answers for a code point,
 * compare widths from advance and text_width, and scan rendered pixels for ink above an alpha
 * threshold. Most expectations relate one measurement to another, so they do not depend on exact
 * glyph shapes.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

using namespace engine;

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!Font::shared().has_primary()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    }
    Font& f = Font::shared();
};

TEST_F(FontTest, ChineseComesFromThePrimaryFontAndScalesWithSize) {
    EXPECT_EQ(f.source_of(U'中'), Font::PRIMARY);
    EXPECT_GT(f.advance(U'中', 24), 20);
    EXPECT_NEAR(f.advance(U'中', 48), 2 * f.advance(U'中', 24), 2);
    EXPECT_EQ(f.text_width("中文", 24), 2 * f.advance(U'中', 24));
    Vec2 m = f.measure("中\n中文字", 24);
    // The widest line decides x, here the second with three characters; y counts both lines.
    EXPECT_EQ(m.x, 3 * f.advance(U'中', 24));
    EXPECT_EQ(m.y, 2 * f.line_height(24));
}

TEST_F(FontTest, SymbolsAndPictogramsNeverBecomeBoxes) {
    // Each of these has a font in the chain, or at least a plain mark.
    const char32_t symbols[] = {U'✓', U'★', U'━', U'◆', U'▸', U'▼', U'▶', U'✕', U'⚔', 0x1F4CA, 0x1F48E, 0x1F9EA};
    for (char32_t cp : symbols) {
        EXPECT_NE(f.source_of(cp), Font::SKIP) << std::hex << uint32_t(cp);
        EXPECT_GT(f.advance(cp, 24), 0);
    }
    // Nothing has U+10FFF0: it is drawn as a small dot, narrower than a box glyph's full cell.
    EXPECT_EQ(f.source_of(0x10FFF0), Font::MARK);
    // These four bytes are U+10FFF0 in UTF-8.
    auto r = f.render("\xF4\x8F\xBF\xB0", 24, Color::white());
    ASSERT_FALSE(r.image.empty());
    int inked_rows = 0;
    for (int y = 0; y < r.image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < r.image.width(); ++x) any = any || r.image.get_pixel(x, y).a > 0.5f;
        // Adds one for a row with ink however many pixels it has, so the sum is the height of the
        // mark.
        inked_rows += any;
    }
    EXPECT_GT(inked_rows, 0);
    EXPECT_LT(inked_rows, 12);
    // Variation selectors and joiners take no room.
    EXPECT_EQ(f.advance(0xFE0F, 24), 0);
    EXPECT_EQ(f.text_width("⚔\xEF\xB8\x8F", 24), f.advance(U'⚔', 24));
}

TEST_F(FontTest, ColourEmojiAreScaledToTheTextSize) {
    // The emoji font is installed apart from the primary one, so it needs a skip of its own.
    if (f.source_of(0x1F9EA) != Font::EMOJI) GTEST_SKIP() << "Noto Color Emoji is not installed";
    auto r = f.render("\xF0\x9F\xA7\xAA", 20, Color::white());  // 🧪
    ASSERT_FALSE(r.image.empty());
    EXPECT_LE(r.image.height(), 40);
    EXPECT_LE(r.width, 30);
    // Its own colours survive (not tinted white).
    bool coloured = false;
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
            Color c = r.image.get_pixel(x, y);
            // White and grey have equal channels, so a gap above 0.2 shows a real hue. The alpha
            // bound leaves out faint edge pixels.
            coloured = coloured || (c.a > 0.8f && (std::abs(c.r - c.g) > 0.2f || std::abs(c.g - c.b) > 0.2f));
        }
    EXPECT_TRUE(coloured);
}

TEST_F(FontTest, RenderPutsInkOnTheBaselineInTheTextColour) {
    auto r = f.render("中", 32, Color(1, 0, 0, 1));
    ASSERT_FALSE(r.image.empty());
    EXPECT_EQ(r.width, f.advance(U'中', 32));
    int ink_top = -1, ink_bottom = -1;
    for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
            Color c = r.image.get_pixel(x, y);
            if (c.a > 0.5f) {
                EXPECT_GT(c.r, 0.9f);
                EXPECT_LT(c.g, 0.1f);
                // Rows are scanned from the top, so the first hit is the top of the ink and the
                // last one written is the bottom.
                if (ink_top < 0) ink_top = y;
                ink_bottom = y;
            }
        }
    EXPECT_LT(ink_top, r.baseline);
    EXPECT_LE(std::abs(ink_bottom - r.baseline), 6);
    // An outline widens the ink without moving the pen.
    auto o = f.render("中", 32, Color(1, 1, 1, 1), 2, Color::black());
    EXPECT_EQ(o.width, r.width);
    // Two more columns on either side would make 4; the check asks for at least 3.
    EXPECT_GE(o.image.width(), r.image.width() + 3);
}
