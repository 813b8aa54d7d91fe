/*
 * Checks GridData from generation to lookup: the rectangular, round and cave layouts, the
 * conversion between pixels and cells, the occupancy records and the neighbour lists. Tests
 * generate a grid first, since one without cells answers like a place outside the map. Caves draw
 * from the engine's shared random source, so tests that compare two of them seed it again before
 * the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Node2D.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/地图/网格数据.h"

using engine::Vec2;
using engine::Vec2i;

namespace {

// A unit reduced to its faction: 0 counts as the hero's side in the occupancy tests, 1 does not.
class Unit : public 单位核心 {
public:
    explicit Unit(int faction) : 单位核心("单位", 单位核心::单位, faction) {}
};

// Walkable cells reached from the first walkable one through orthogonal steps.
int orthogonal_region(const GridData& g) {
    // One flag per cell, stored column by column: cell (x, y) is at x * height + y.
    std::vector<int> seen(g.网格宽度 * g.网格高度, 0);
    std::vector<Vec2i> stack;
    for (int x = 0; x < g.网格宽度 && stack.empty(); ++x)
        for (int y = 0; y < g.网格高度 && stack.empty(); ++y)
            if (g.是否可通行({x, y})) stack.push_back({x, y});
    int n = 0;
    while (!stack.empty()) {
        Vec2i c = stack.back();
        stack.pop_back();
        // The walkable test has to come first: it is false outside the grid, and so keeps the
        // index into the flags in range. A cell can be pushed by several neighbours but is counted
        // once.
        if (!g.是否可通行(c) || seen[c.x * g.网格高度 + c.y]) continue;
        seen[c.x * g.网格高度 + c.y] = 1;
        ++n;
        for (Vec2i d : {Vec2i{0, 1}, Vec2i{0, -1}, Vec2i{1, 0}, Vec2i{-1, 0}}) stack.push_back(c + d);
    }
    return n;
}

TEST(GridData, SizesAreClampedAndTheWalledRectangleHasOneWallRing) {
    GridData g;
    // Each side is clamped on its own, 5 up to 10 and 80 down to 50. In a 10 by 10 room the wall
    // ring then leaves 8 * 8 = 64 walkable cells.
    g.生成简单网格(5, 80);
    EXPECT_EQ(g.网格宽度, 10);
    EXPECT_EQ(g.网格高度, 50);
    g.生成简单网格(10, 10);
    EXPECT_EQ(g.可通行格子数(), 64);
    EXPECT_FALSE(g.是否可通行({0, 5}));
    EXPECT_FALSE(g.是否可通行({9, 5}));
    EXPECT_TRUE(g.是否可通行({1, 1}));
}

TEST(GridData, DiscSizes) {
    struct Case {
        int w, h, walkable;
    };
    // The shorter side sets the size of the disc: 30 by 10 has the same 32 cells as 10 by 10.
    for (const Case& c : {Case{21, 21, 253}, Case{20, 20, 216}, Case{16, 16, 124}, Case{10, 10, 32}, Case{30, 10, 32}}) {
        GridData g;
        g.生成圆形网格(c.w, c.h);
        EXPECT_EQ(g.可通行格子数(), c.walkable) << c.w << "x" << c.h;
    }
    GridData g;
    g.生成圆形网格(21, 21);
    // The middle of a 21 by 21 grid is (10, 10). Nine cells to the left is still inside the disc,
    // ten is not.
    EXPECT_TRUE(g.是否可通行({1, 10}));
    EXPECT_FALSE(g.是否可通行({0, 10}));
}

TEST(GridData, CaveKeepsItsRingIsOneRegionAndRepeatsForASeed) {
    for (uint64_t seed : {1u, 7u, 42u, 2025u, 99991u}) {
        engine::Random::seed(seed);
        GridData a;
        a.生成洞穴网格(35, 35, 0.38);
        for (int i = 0; i < 35; ++i) {
            EXPECT_FALSE(a.是否可通行({i, 0}));
            EXPECT_FALSE(a.是否可通行({i, 34}));
            EXPECT_FALSE(a.是否可通行({0, i}));
            EXPECT_FALSE(a.是否可通行({34, i}));
        }
        EXPECT_GT(a.可通行格子数(), 0) << seed;
        // The flood fill takes no diagonal steps, so equal counts mean that every floor cell can
        // be reached without passing a corner.
        EXPECT_EQ(orthogonal_region(a), a.可通行格子数()) << seed;
        // Generating the first cave used up random draws; without the same seed again the second
        // would start from another state.
        engine::Random::seed(seed);
        GridData b;
        b.生成洞穴网格(35, 35, 0.38);
        for (int x = 0; x < 35; ++x)
            for (int y = 0; y < 35; ++y) ASSERT_EQ(a.类型({x, y}), b.类型({x, y})) << seed;
    }
}

TEST(GridData, CaveRatioIsClamped) {
    // 0.1 draws as 0.3 and 0.9 as 0.65: the same random draws give the same cave.
    for (auto [given, clamped] : {std::pair{0.1, 0.3}, std::pair{0.9, 0.65}}) {
        engine::Random::seed(5);
        GridData a;
        a.生成洞穴网格(30, 30, given);
        engine::Random::seed(5);
        GridData b;
        b.生成洞穴网格(30, 30, clamped);
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) ASSERT_EQ(a.类型({x, y}), b.类型({x, y}));
    }
}

TEST(GridData, Conversions) {
    // The division is cut towards zero, so -10 / 68 gives cell 0 and not -1. Cell -1 begins only
    // at -68.
    EXPECT_EQ(GridData::世界转格子({-10, 5}), Vec2i(0, 0));
    EXPECT_EQ(GridData::世界转格子({-68, 0}), Vec2i(-1, 0));
    EXPECT_EQ(GridData::世界转格子({67.9, 68}), Vec2i(0, 1));
    EXPECT_EQ(GridData::格子转世界({0, 0}), Vec2(34, 34));
    // A centre is cell * 68 + 34, here -34 and 170. For negative cells the way back differs: -34
    // px converts to cell 0.
    EXPECT_EQ(GridData::格子转世界({-1, 2}), Vec2(-34, 170));
}

TEST(GridData, OutsideTheGridAndUngeneratedGridsGetTheFixedAnswers) {
    GridData fresh;
    // The width is already 8 before any cell exists, so (2, 2) lies within the nominal size and
    // must still be refused.
    EXPECT_EQ(fresh.网格宽度, 8);
    GridData g;
    g.生成简单网格(10, 10);
    Unit u(0);
    // Outside counts as blocked and as occupied, even by the hero, while the occupant is null and
    // the record empty. Callers can therefore not take "occupied" to mean that there is a unit to
    // fetch.
    auto fixed_answers = [](const GridData& grid, Vec2i c) {
        EXPECT_FALSE(grid.是否在范围内(c));
        EXPECT_FALSE(grid.是否可通行(c));
        EXPECT_TRUE(grid.是否被占用(c));
        EXPECT_TRUE(grid.是否被主角占用(c));
        EXPECT_EQ(grid.获取占用者(c), nullptr);
        EXPECT_TRUE(grid.获取格子(c).is_dict());
        EXPECT_TRUE(grid.获取格子(c).as_dict().empty());
    };
    for (Vec2i c : {Vec2i{2, 2}, Vec2i{0, 0}, Vec2i{-1, 0}}) fixed_answers(fresh, c);
    for (Vec2i c : {Vec2i{-1, 0}, Vec2i{10, 3}, Vec2i{3, 10}, Vec2i{3, -1}}) fixed_answers(g, c);
    g.设置占用({10, 3}, &u);
    g.清除占用({-1, 0});
    EXPECT_EQ(g.获取占用者({10, 3}), nullptr);
    fresh.设置占用({2, 2}, &u);  // ignored
    EXPECT_EQ(fresh.获取占用者({2, 2}), nullptr);
    // This overload writes into the caller's array, where eight places suffice for the four sides
    // and four diagonals, and returns how many it filled.
    Vec2i out[8];
    EXPECT_EQ(fresh.获取邻居({2, 2}, out, true), 0);
}

TEST(GridData, OccupancyReplacesClearsAndForgetsFreedUnits) {
    GridData g;
    g.生成简单网格(10, 10);
    Unit hero(0), monster(1);
    engine::Node2D plain;
    EXPECT_FALSE(g.是否被占用({2, 2}));
    g.设置占用({2, 2}, &monster);
    EXPECT_TRUE(g.是否被占用({2, 2}));
    EXPECT_FALSE(g.是否被主角占用({2, 2}));
    // Setting an occupant replaces the old one without a clear in between.
    g.设置占用({2, 2}, &hero);
    EXPECT_EQ(g.获取占用者({2, 2}), &hero);
    EXPECT_EQ(g.获取单位({2, 2}), &hero);
    EXPECT_TRUE(g.是否被主角占用({2, 2}));
    engine::Variant rec = g.获取格子({2, 2});
    EXPECT_EQ(rec.as_dict().get("类型").as_int(), 0);
    EXPECT_EQ(rec.as_dict().get("坐标").as_array().size(), 2u);
    EXPECT_EQ(rec.as_dict().get("占用角色").as_object(), hero.id());
    g.清除占用({2, 2});
    EXPECT_FALSE(g.是否被占用({2, 2}));
    EXPECT_TRUE(g.获取格子({2, 2}).as_dict().get("占用角色").is_nil());
    // An occupant without a faction is not the hero's.
    g.设置占用({3, 3}, &plain);
    EXPECT_FALSE(g.是否被主角占用({3, 3}));
    EXPECT_EQ(g.获取单位({3, 3}), nullptr);
    EXPECT_EQ(g.获取占用者({3, 3}), &plain);
    {
        // The unit is deleted without a call to 清除占用, and the cell must read as free instead of
        // handing out a dangling pointer.
        auto* gone = new Unit(0);
        g.设置占用({4, 4}, gone);
        delete gone;
    }
    EXPECT_FALSE(g.是否被占用({4, 4}));
    EXPECT_EQ(g.获取占用者({4, 4}), nullptr);
    EXPECT_EQ(g.获取单位({4, 4}), nullptr);
    EXPECT_FALSE(g.是否被主角占用({4, 4}));
    // Regenerating frees every cell.
    g.设置占用({5, 5}, &hero);
    g.生成圆形网格(10, 10);
    EXPECT_FALSE(g.是否被占用({5, 5}));
}

TEST(GridData, NeighboursFollowTheOrderAndTheCornerRule) {
    GridData g;
    g.生成简单网格(10, 10);
    // Neighbours outside the grid are left out, but these two are wall cells: the list does not
    // filter by kind.
    EXPECT_EQ(g.获取邻居({0, 0}), (std::vector<Vec2i>{{0, 1}, {1, 0}}));
    // The order is up, down, left, right, then the diagonals upper left, upper right, lower left,
    // lower right. Code that breaks ties by the first neighbour found depends on it.
    EXPECT_EQ(g.获取邻居({3, 3}, true),
              (std::vector<Vec2i>{{3, 2}, {3, 4}, {2, 3}, {4, 3}, {2, 2}, {4, 2}, {2, 4}, {4, 4}}));
    // Next to the wall ring only the lower-right diagonal passes between two walkable cells.
    EXPECT_EQ(g.获取邻居({1, 1}, true), (std::vector<Vec2i>{{1, 0}, {1, 2}, {0, 1}, {2, 1}, {2, 2}}));
    // An obstacle on a side drops the diagonal even though the diagonal is walkable ...
    g.设置类型({4, 3}, 格子类型::障碍);
    auto around = g.获取邻居({3, 3}, true);
    EXPECT_EQ(std::count(around.begin(), around.end(), Vec2i(4, 2)), 0);
    EXPECT_EQ(std::count(around.begin(), around.end(), Vec2i(4, 4)), 0);
    EXPECT_EQ(std::count(around.begin(), around.end(), Vec2i(4, 3)), 1);  // kind untested
    // ... and a diagonal obstacle with two walkable sides is kept.
    g.设置类型({2, 2}, 格子类型::障碍);
    around = g.获取邻居({3, 3}, true);
    EXPECT_EQ(std::count(around.begin(), around.end(), Vec2i(2, 2)), 1);
}

}  // namespace
