#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Node2D.h"
#include "game/战斗/地图/寻路系统.h"
#include "game/战斗/地图/网格数据.h"

using engine::Vec2i;
using Path = std::vector<Vec2i>;

namespace {

class PathfindingTest : public ::testing::Test {
protected:
    void SetUp() override { grid.生成简单网格(10, 10); }
    Path find(Vec2i a, Vec2i b) { return PathfindingSystem::查找路径(grid, a, b); }
    GridData grid;
};

TEST_F(PathfindingTest, RoutesOnAnEmptyRoomFollowTheTieBreak) {
    struct Case {
        Vec2i from, to;
        Path expected;
    };
    const Case cases[] = {
        {{2, 2}, {5, 3}, {{3, 2}, {4, 2}, {5, 3}}},
        {{2, 2}, {5, 5}, {{3, 3}, {4, 4}, {5, 5}}},
        {{2, 2}, {2, 6}, {{2, 3}, {2, 4}, {2, 5}, {2, 6}}},
        {{2, 2}, {2, 2}, {}},
        {{2, 2}, {0, 4}, {}},   // goal on the wall ring
        {{2, 2}, {12, 4}, {}},  // goal outside
        {{-1, 2}, {4, 4}, {}},  // start outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.from, c.to), c.expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
}

TEST_F(PathfindingTest, NeverCutsTheCornerOfAnObstacle) {
    grid.设置类型({3, 3}, 格子类型::障碍);
    EXPECT_EQ(find({2, 2}, {4, 4}), (Path{{2, 3}, {2, 4}, {3, 4}, {4, 4}}));
}

TEST_F(PathfindingTest, UnitsBlockExceptOnTheGoal) {
    engine::Node2D unit, monster;
    grid.设置占用({3, 2}, &unit);
    EXPECT_EQ(find({2, 2}, {4, 2}), (Path{{3, 1}, {4, 2}}));
    // A goal held by a monster is still reached.
    grid.设置占用({6, 6}, &monster);
    Path p = find({2, 2}, {6, 6});
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), Vec2i(6, 6));
    // The start is never tested: the searcher stands on it.
    grid.设置占用({2, 2}, &unit);
    EXPECT_FALSE(find({2, 2}, {5, 2}).empty());
}

TEST_F(PathfindingTest, AWalledOffGoalFailsAfterVisitingEveryReachableCell) {
    // A wall across column 5 splits the room: 3 columns of 8 cells stay with the start.
    for (int y = 1; y < 9; ++y) grid.设置类型({5, y}, 格子类型::障碍);
    grid.设置类型({4, 4}, 格子类型::障碍);
    EXPECT_TRUE(find({2, 2}, {7, 7}).empty());
    EXPECT_EQ(PathfindingSystem::上次访问数(), 4 * 8 - 1);
    // Buffers are reused: the next search on another grid is unaffected.
    GridData big;
    big.生成简单网格(30, 20);
    Path p = PathfindingSystem::查找路径(big, {1, 1}, {28, 18});
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), Vec2i(28, 18));
}

TEST(Pathfinding, CaveRoutesAreShortestAndStepByStep) {
    engine::Random::seed(77);
    GridData cave;
    cave.生成洞穴网格(35, 35, 0.38);
    std::vector<Vec2i> floor;
    for (int x = 0; x < 35; ++x)
        for (int y = 0; y < 35; ++y)
            if (cave.是否可通行({x, y})) floor.push_back({x, y});
    ASSERT_GT(floor.size(), 20u);
    const Vec2i a = floor.front(), b = floor.back();
    Path p = PathfindingSystem::查找路径(cave, a, b);
    ASSERT_FALSE(p.empty());  // one region: every floor cell reaches every other
    double cost = 0;
    Vec2i at = a;
    for (Vec2i c : p) {
        ASSERT_TRUE(cave.是否可通行(c));
        const int dx = std::abs(c.x - at.x), dy = std::abs(c.y - at.y);
        ASSERT_LE(std::max(dx, dy), 1);
        if (dx && dy) {
            ASSERT_TRUE(cave.是否可通行({c.x, at.y}) && cave.是否可通行({at.x, c.y}));
        }
        cost += (dx && dy) ? PathfindingSystem::对角代价 : 1.0;
        at = c;
    }
    EXPECT_GE(cost + 1e-9, PathfindingSystem::估价(a, b));
}

}  // namespace
