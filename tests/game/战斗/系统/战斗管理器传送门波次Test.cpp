#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/physics/Area.h"
#include "game/战斗/系统/战斗管理器特殊怪物夹具.h"

using engine::Vec2i;

namespace test {
namespace {

class PortalWaves : public 特殊怪物夹具 {
protected:
    // A dead portal monster on the cell, as the death handler hands it over.
    void kill_portal_at(Vec2i cell) {
        怪物通用脚本* portal = monster(cell);
        manager->_on_传送门怪物被击杀(portal);
        grid->清除占用(cell);
        portal->free();
    }
    static int chebyshev(Vec2i a, Vec2i b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
    size_t distinct(const std::vector<Vec2i>& cells) {
        std::set<std::pair<int, int>> s;
        for (Vec2i c : cells) s.insert({c.x, c.y});
        return s.size();
    }
};

TEST_F(PortalWaves, SizeFollowsTheUpperLevelBound) {
    struct Case {
        int64_t upper, low, high;
    };
    for (const Case& c : {Case{1, 1, 5}, Case{10, 1, 5}, Case{11, 5, 10}, Case{20, 5, 10}, Case{21, 10, 15},
                          Case{30, 10, 15}, Case{31, 20, 35}, Case{5000, 20, 35}}) {
        manager->地图等级上限 = c.upper;
        EXPECT_EQ(manager->_获取传送门怪物生成范围(), std::make_pair(c.low, c.high)) << c.upper;
    }
    // The drawn size covers the whole range, both ends included.
    load();
    manager->地图等级上限 = 11;
    std::set<int64_t> sizes;
    for (int i = 0; i < 200; ++i) {
        manager->_on_传送门怪物被击杀(nullptr);
        sizes.insert(manager->_传送门待生成数);
    }
    EXPECT_EQ(sizes, (std::set<int64_t>{5, 6, 7, 8, 9, 10}));
}

TEST_F(PortalWaves, AWaveOfFiveTakesFiveNeighboursOfTheCentre) {
    for (int i = 0; i < 20; ++i) {
        manager->_收集传送门候选位置({15, 15}, 5);
        const auto& list = manager->_传送门候选位置列表;
        ASSERT_EQ(list.size(), 8u);  // the first ring is appended whole
        EXPECT_EQ(distinct(list), 8u);
        for (Vec2i c : list) EXPECT_EQ(chebyshev(c, {15, 15}), 1);
    }
    // 35 cells reach the third ring: 8, then 12, then the third ring's cells, which include the
    // diagonal (2, 2) cells (3·cos 45° rounds to 2) and, where a coordinate rounds a half in
    // doubles, one cell more on one side.
    manager->_收集传送门候选位置({15, 15}, 35);
    const auto& list = manager->_传送门候选位置列表;
    ASSERT_GE(list.size(), 40u);
    EXPECT_LE(list.size(), 41u);
    EXPECT_EQ(distinct(list), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const int d = chebyshev(list[i], {15, 15});
        if (i < 8) {
            EXPECT_EQ(d, 1) << i;
        } else if (i < 20) {
            EXPECT_EQ(d, 2) << i;
        } else {
            EXPECT_TRUE(d == 2 || d == 3) << i;
        }
    }
}

TEST_F(PortalWaves, WallsAndLeftOutCellsAreSkippedAndFurtherRingsFillIn) {
    // Against the top wall: the ring cells in the wall and off the map are skipped.
    manager->_收集传送门候选位置({15, 1}, 10, {{16, 2}, {14, 2}});
    const auto& list = manager->_传送门候选位置列表;
    ASSERT_GE(list.size(), 10u);
    EXPECT_EQ(distinct(list), list.size());
    for (Vec2i c : list) {
        EXPECT_TRUE(grid->是否可通行(c)) << c.x << "," << c.y;
        EXPECT_NE(c, Vec2i(16, 2));
        EXPECT_NE(c, Vec2i(14, 2));
    }
    // Ring 1 holds only (14,1), (16,1) and (15,2) there, so the rest comes from rings 2 and 3.
    EXPECT_EQ(chebyshev(list[0], {15, 1}), 1);
    EXPECT_EQ(chebyshev(list[2], {15, 1}), 1);
    EXPECT_EQ(chebyshev(list[3], {15, 1}), 2);
    // Occupancy does not count: a cell holding a unit is still a target.
    monster({16, 1});
    manager->_收集传送门候选位置({15, 1}, 3);
    EXPECT_NE(std::find(list.begin(), list.end(), Vec2i(16, 1)), list.end());
}

TEST_F(PortalWaves, ASmallMapCompletesTheListFromTheRestOfTheMap) {
    // A 10 x 10 room whose inner 8 x 8 floor is walled down to a ring of cells far apart.
    grid->生成简单网格(10, 10);
    std::set<std::pair<int, int>> open;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) {
            if (x == 1 || y == 1 || x == 8 || y == 8) open.insert({x, y});
            else grid->设置类型({x, y}, 格子类型::障碍);
        }
    ASSERT_EQ(open.size(), 28u);
    manager->_收集传送门候选位置({1, 1}, 27);
    const auto& list = manager->_传送门候选位置列表;
    EXPECT_EQ(list.size(), 27u);
    EXPECT_EQ(distinct(list), 27u);
    for (Vec2i c : list) EXPECT_TRUE(open.count({c.x, c.y}));
    // Wanting more than the map holds gives every passable cell once.
    manager->_收集传送门候选位置({1, 1}, 35);
    EXPECT_EQ(list.size(), 28u);
    EXPECT_EQ(distinct(list), 28u);
}

TEST_F(PortalWaves, OneMonsterAStepAtLeastATenthOfASecondApart) {
    load();
    hero({3, 3});
    manager->地图等级上限 = 31;
    kill_portal_at({15, 15});
    const int64_t n = manager->_传送门待生成数;
    ASSERT_GE(n, 20);
    EXPECT_EQ(info->text(), "⚠ 传送门怪物被摧毁！" + std::to_string(n) + "只怪物涌现！");
    EXPECT_TRUE(manager->_传送门待生成);
    const std::vector<Vec2i> targets = manager->_传送门候选位置列表;
    EXPECT_GE(targets.size(), static_cast<size_t>(n));

    manager->_推进传送门波次(0.05);
    EXPECT_TRUE(count() == 0);  // the first comes 0.1 s after the kill at the earliest
    manager->_推进传送门波次(0.05);
    ASSERT_EQ(count(), 1u);
    // A long frame still takes one step only.
    manager->_推进传送门波次(2.0);
    EXPECT_EQ(count(), 2u);
    manager->_推进传送门波次(0.099);
    EXPECT_EQ(count(), 2u);
    for (int64_t i = 2; i < n; ++i) manager->_推进传送门波次(0.1);
    ASSERT_EQ(count(), static_cast<size_t>(n));
    EXPECT_FALSE(manager->_传送门待生成);
    EXPECT_TRUE(manager->_传送门候选位置列表.empty());
    EXPECT_EQ(manager->_传送门已生成数, n);
    for (int64_t i = 0; i < n; ++i) {
        怪物通用脚本* m = listed(static_cast<size_t>(i));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->当前格子, targets[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(m->标记值().portal_spawned);
        EXPECT_TRUE(m->is_visible());
        EXPECT_EQ(m->parent(), layer);
        EXPECT_GT(m->最大生命, 0);
        EXPECT_FALSE(m->标记值().is_portal_monster);
    }
    // Over: further frames make nothing.
    manager->_推进传送门波次(1.0);
    EXPECT_EQ(count(), static_cast<size_t>(n));
}

TEST_F(PortalWaves, AShortListMakesOnlyTheMonstersItHolds) {
    load();
    manager->地图等级上限 = 31;
    kill_portal_at({15, 15});
    const int64_t n = manager->_传送门待生成数;
    manager->_传送门候选位置列表.resize(3);
    for (int64_t i = 0; i < n; ++i) manager->_处理传送门分帧生成();
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(manager->_传送门已生成数, n);
    EXPECT_FALSE(manager->_传送门待生成);
}

TEST_F(PortalWaves, AMonsterWithoutAUsableTargetTakesAFreeCellNearThePortalOrNone) {
    load();
    // A wall target: a free cell 1 to 4 cells from the portal in the twelve directions.
    grid->设置类型({20, 20}, 格子类型::障碍);
    const auto near = rings({15, 15}, 1, 4, 30);
    for (Vec2i target : {Vec2i(20, 20), Vec2i(-1, -1), Vec2i(99, 3)}) {
        怪物通用脚本* m = manager->_生成单个额外怪物({15, 15}, target);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(near.count({m->当前格子.x, m->当前格子.y}));
        EXPECT_TRUE(m->标记值().portal_spawned);
    }
    // A target holding a unit is taken all the same.
    怪物通用脚本* other = monster({5, 5});
    怪物通用脚本* m = manager->_生成单个额外怪物({15, 15}, {5, 5});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->当前格子, Vec2i(5, 5));
    EXPECT_NE(other, m);
    // No free cell near the portal: the monster is left out.
    for (auto [x, y] : near) grid->设置类型({x, y}, 格子类型::障碍);
    const size_t before = count();
    EXPECT_EQ(manager->_生成单个额外怪物({15, 15}, {-1, -1}), nullptr);
    EXPECT_EQ(count(), before);
}

TEST_F(PortalWaves, TheFrameLetsTheWaveOutAndItsMonstersStayAwakeFarFromTheHero) {
    load();
    hero({3, 3});
    manager->地图等级上限 = 5;
    // An ordinary monster as far away, for comparison: the bands hide it.
    怪物通用脚本* plain = monster({26, 20});
    manager->怪物列表->添加(plain);
    kill_portal_at({24, 24});
    const int64_t n = manager->_传送门待生成数;
    manager->当前状态 = 战斗管理器::进行中;
    step(3, 0.05);  // 0.15 s: one step at 0.1 s
    EXPECT_EQ(count(), 2u);
    step(static_cast<int>(2 * n) + 4, 0.05);
    ASSERT_EQ(count(), static_cast<size_t>(n) + 1);
    EXPECT_FALSE(manager->_传送门待生成);
    EXPECT_FALSE(plain->is_visible());
    for (size_t i = 1; i < count(); ++i) {
        怪物通用脚本* m = listed(i);
        ASSERT_NE(m, nullptr);
        EXPECT_GT(std::max(std::abs(m->当前格子.x - 3), std::abs(m->当前格子.y - 3)), 12);
        EXPECT_TRUE(m->is_visible());
        EXPECT_TRUE(m->碰撞体()->is_enabled());
    }
    // A won or lost fight lets no wave out.
    kill_portal_at({24, 24});
    manager->当前状态 = 战斗管理器::胜利;
    step(10, 0.05);
    EXPECT_EQ(count(), static_cast<size_t>(n) + 1);
}

TEST_F(PortalWaves, WithoutAUnitTheWaveStartsAtTheOrigin) {
    load();
    manager->地图等级上限 = 5;
    manager->_on_传送门怪物被击杀(nullptr);
    EXPECT_EQ(manager->_传送门位置, Vec2i(0, 0));
    EXPECT_TRUE(manager->_传送门待生成);
    // (0,0) is the room's wall corner: the rings about it still give floor cells.
    for (Vec2i c : manager->_传送门候选位置列表) EXPECT_TRUE(grid->是否可通行(c));
}

}  // namespace
}  // namespace test
