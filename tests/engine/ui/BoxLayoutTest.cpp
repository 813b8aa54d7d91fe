#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/BoxLayout.h"

using namespace engine;

namespace {
std::vector<LayoutSpan> run(std::vector<BoxItem> items, double avail, double sep, BoxAlign align = BoxAlign::BEGIN) {
    std::vector<LayoutSpan> out(items.size());
    BoxLayout::distribute(items, avail, sep, align, out);
    return out;
}
}  // namespace

TEST(BoxLayout, PacksByAlignmentWithoutExpanders) {
    std::vector<BoxItem> items = {{10, SIZE_FILL}, {20, SIZE_FILL}};
    auto b = run(items, 100, 4);
    EXPECT_DOUBLE_EQ(b[0].pos, 0);
    EXPECT_DOUBLE_EQ(b[1].pos, 14);
    EXPECT_DOUBLE_EQ(b[1].size, 20);
    auto c = run(items, 100, 4, BoxAlign::CENTER);
    EXPECT_DOUBLE_EQ(c[0].pos, 33);  // spare 66, half of it before
    auto e = run(items, 100, 4, BoxAlign::END);
    EXPECT_DOUBLE_EQ(e[1].pos + e[1].size, 100);
}

TEST(BoxLayout, ExpandersShareSpareRoomByRatioButKeepMinimum) {
    // 200 room, sep 0: a fixed 20, two expanders with ratios 1 and 3.
    auto s = run({{20, SIZE_FILL}, {0, SIZE_EXPAND_FILL, 1}, {0, SIZE_EXPAND_FILL, 3}}, 200, 0);
    EXPECT_DOUBLE_EQ(s[1].size, 45);
    EXPECT_DOUBLE_EQ(s[2].size, 135);
    EXPECT_DOUBLE_EQ(s[2].pos + s[2].size, 200);
    // An expander whose share is below its minimum keeps the minimum; the other takes the rest.
    auto m = run({{150, SIZE_EXPAND_FILL}, {0, SIZE_EXPAND_FILL}}, 200, 0);
    EXPECT_DOUBLE_EQ(m[0].size, 150);
    EXPECT_DOUBLE_EQ(m[1].size, 50);
}

TEST(BoxLayout, OverflowKeepsMinimaAndShrinkFlagsPlaceInSlot) {
    auto o = run({{80, SIZE_EXPAND_FILL}, {80, SIZE_FILL}}, 100, 10);
    EXPECT_DOUBLE_EQ(o[0].size, 80);
    EXPECT_DOUBLE_EQ(o[1].pos, 90);
    // An expanding item that does not fill is centred in its slot.
    auto c = run({{20, SIZE_EXPAND | SIZE_SHRINK_CENTER}}, 100, 0);
    EXPECT_DOUBLE_EQ(c[0].pos, 40);
    EXPECT_DOUBLE_EQ(c[0].size, 20);
    LayoutSpan end = BoxLayout::place(30, SIZE_SHRINK_END, 100);
    EXPECT_DOUBLE_EQ(end.pos, 70);
    LayoutSpan fill = BoxLayout::place(30, SIZE_FILL, 100);
    EXPECT_DOUBLE_EQ(fill.size, 100);
}

TEST(BoxLayout, BoundariesAreWholePixelsAndMeet) {
    auto s = run({{0, SIZE_EXPAND_FILL}, {0, SIZE_EXPAND_FILL}, {0, SIZE_EXPAND_FILL}}, 100, 0);
    EXPECT_DOUBLE_EQ(s[0].pos, 0);
    EXPECT_DOUBLE_EQ(s[0].pos + s[0].size, s[1].pos);
    EXPECT_DOUBLE_EQ(s[1].pos + s[1].size, s[2].pos);
    EXPECT_DOUBLE_EQ(s[2].pos + s[2].size, 100);
    for (auto& sp : s) EXPECT_EQ(sp.size, double(int(sp.size)));
    // Many items (past the small buffer) still work.
    std::vector<BoxItem> many(40, BoxItem{5, SIZE_FILL});
    auto l = run(many, 1000, 1);
    EXPECT_DOUBLE_EQ(l[39].pos, 39 * 6);
    EXPECT_DOUBLE_EQ(BoxLayout::minimum(many, 1), 40 * 5 + 39);
}
