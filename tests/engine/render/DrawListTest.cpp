/*
 * Checks that a DrawList stores draw calls as commands that can be read back, and that its
 * checksum and bounds follow from those commands. The first test makes one call per shape and then
 * indexes the list, so the order of the calls decides which index each check reads. Point lists
 * are fetched through the list with points(command). The second test compares separately built
 * lists by checksum, then measures bounds before and after a transform.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(DrawList, RecordsEveryKindWithItsFields) {
    DrawList d;
    d.line({0, 0}, {10, 0}, Color(1, 0, 0), 3, true);
    d.polyline({{0, 0}, {5, 5}, {10, 0}}, Color::white(), 2);
    d.rect(Rect2(1, 2, 3, 4), Color::black(), false, 2);
    d.circle({50, 50}, 8, Color(0, 1, 0));
    d.arc({0, 0}, 20, 0, 3.14, 16, Color::white(), 4, true);
    d.ring({0, 0}, 5, 10, Color::white());
    d.polygon({{0, 0}, {10, 0}, {5, 8}}, Color(0, 0, 1));
    auto tex = Texture::from_image(Image(8, 4, Color::white()));
    d.texture(tex, Rect2(0, 0, 16, 8), Rect2(0, 0, 4, 4), Color(1, 1, 1, 0.5), true);
    d.text({10, 30}, "中文", 24, Color::white(), 2, Color::black());
    const float radii[4] = {4, 4, 0, 0};
    d.rounded_rect(Rect2(0, 0, 40, 20), radii, Color(0.2, 0.2, 0.2), 2, Color::white());
    // Degenerate input records nothing.
    d.polyline({{0, 0}}, Color::white());
    d.polygon({{0, 0}, {1, 1}}, Color::white());
    d.texture(nullptr, Rect2(0, 0, 1, 1));
    d.text({0, 0}, "", 24, Color::white());

    // Ten valid calls record one command each, so indexes 0 to 9 follow the call order; the
    // one-point line, two-point polygon, null texture and empty text take no index.
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[0].op, DrawOp::LINE);
    EXPECT_EQ(d[0].width, 3.0f);
    EXPECT_TRUE(d[0].antialiased);
    EXPECT_EQ(d[1].count, 3u);
    EXPECT_EQ(d.points(d[1])[1], Vec2(5, 5));
    EXPECT_FALSE(d[2].filled);
    EXPECT_EQ(d[4].segments, 16);
    EXPECT_EQ(d[5].inner_radius, 5.0);
    EXPECT_EQ(d.points(d[6])[2], Vec2(5, 8));
    EXPECT_TRUE(d[7].flip_h);
    EXPECT_EQ(d[7].region, Rect2(0, 0, 4, 4));
    EXPECT_EQ(d[8].text, "中文");
    EXPECT_EQ(d[8].font_size, 24);
    EXPECT_EQ(d[8].color2, Color::black());
    EXPECT_EQ(d[9].corners[0], 4.0f);
    EXPECT_EQ(d.count(DrawOp::TEXT), 1u);
}

TEST(DrawList, ChecksumFollowsContentAndBoundsCoverIt) {
    auto build = [](Color c, double x) {
        DrawList d;
        d.rect(Rect2(x, 0, 10, 10), c);
        d.text({0, 40}, "修为", 20, c);
        return d;
    };
    EXPECT_EQ(build(Color::white(), 0).checksum(), build(Color::white(), 0).checksum());
    EXPECT_NE(build(Color::white(), 0).checksum(), build(Color(1, 1, 1, 0.5), 0).checksum());
    EXPECT_NE(build(Color::white(), 0).checksum(), build(Color::white(), 1).checksum());

    DrawList d;
    EXPECT_EQ(d.bounds(), Rect2());
    d.circle({100, 100}, 10, Color::white());
    d.line({0, 0}, {20, 0}, Color::white(), 4);
    Rect2 b = d.bounds();
    // The line is 4 wide and reaches 2 past its start, hence -2 on both axes. The circle sets the
    // far corner: 100 + 10 = 110.
    EXPECT_EQ(b.position, Vec2(-2, -2));
    EXPECT_EQ(b.end(), Vec2(110, 110));
    // Commands after a transform are measured through it.
    d.set_transform(Transform2D::translation({1000, 0}));
    d.rect(Rect2(0, 0, 5, 5), Color::white());
    // The local right edge 5 plus the shift of 1000.
    EXPECT_EQ(d.bounds().end().x, 1005);
}
