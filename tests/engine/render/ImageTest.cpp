/*
 * Checks pixel access, blending, PNG storage and resizing of an Image. Colours go in as floats and
 * are read back as Color or as a packed value with red in the highest byte and alpha in the
 * lowest. In the first test each step works on pixels left by the earlier ones, so the order of
 * steps matters.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempUserDir.h"

using namespace engine;

TEST(Image, PixelsWriteClipAndBlend) {
    Image img(4, 3);
    EXPECT_EQ(img.get_pixel(0, 0), Color::transparent());
    img.set_pixel(1, 1, Color(1, 0, 0, 1));
    EXPECT_EQ(img.get_rgba32(1, 1), 0xFF0000FFu);
    // Outside: reads transparent, writes skipped.
    img.set_pixel(9, 9, Color::white());
    EXPECT_EQ(img.get_pixel(-1, 0), Color::transparent());
    img.fill_rect(-2, -2, 4, 4, Color(0, 0, 1, 1));
    // The fill spans -2 to 1 on both axes, so only the 2x2 corner is inside. It replaces the red
    // at (1, 1) and stops short of (2, 2).
    EXPECT_EQ(img.get_rgba32(0, 0), 0x0000FFFFu);
    EXPECT_EQ(img.get_rgba32(1, 1), 0x0000FFFFu);
    EXPECT_EQ(img.get_rgba32(2, 2), 0u);
    // Half-transparent white over opaque blue.
    img.blend_pixel(0, 0, Color(1, 1, 1, 0.5));
    Color c = img.get_pixel(0, 0);
    // Red is 1 * 0.5 + 0 * 0.5 = 0.5, while blue is 1 in both layers and stays 1.
    EXPECT_NEAR(c.r, 0.5, 0.01);
    EXPECT_NEAR(c.b, 1.0, 0.01);
    EXPECT_NEAR(c.a, 1.0, 0.01);
    // Onto transparent: the colour itself with its alpha.
    img.blend_pixel(3, 2, Color(0, 1, 0, 0.25));
    EXPECT_NEAR(img.get_pixel(3, 2).g, 1.0, 0.01);
    EXPECT_NEAR(img.get_pixel(3, 2).a, 0.25, 0.01);
}

TEST(Image, PngRoundTripAndChecksum) {
    test::TempUserDir dir;
    Image img(7, 5, Color(0.2, 0.4, 0.6, 1));
    img.set_pixel(3, 2, Color(1, 1, 0, 0.5));
    std::string path = dir.path() + "/a.png";
    ASSERT_TRUE(img.save_png(path));
    Image back = Image::load(path);
    EXPECT_EQ(back, img);
    EXPECT_EQ(back.checksum(), img.checksum());
    img.set_pixel(0, 0, Color::black());
    EXPECT_NE(back.checksum(), img.checksum());
    EXPECT_TRUE(Image::load(dir.path() + "/missing.png").empty());
    EXPECT_TRUE(Image::load_from_memory("not an image", 12).empty());
}

TEST(Image, ResizeKeepsColoursAtTransparentEdges) {
    Image img(4, 4);
    img.fill_rect(0, 0, 2, 4, Color(1, 0, 0, 1));
    Image half = img.resized(2, 2);
    // The opaque red column does not darken toward the transparent one.
    Color c = half.get_pixel(0, 0);
    // Empty pixels are stored as black, so a filter that reached them without weighting by alpha
    // would pull red below 1.
    EXPECT_NEAR(c.r, 1.0, 0.01);
    EXPECT_GT(c.a, 0.9f);
}
