/*
 * Checks the battle manager's three special monsters, chest, gem and portal: their stats, marks,
 * levels, pictures and the cells they appear on. A test loads small JSON tables through the
 * fixture, places a hero as the centre of the search, calls a spawn method and reads the newest
 * entry of the manager's monster list. Cell searches are compared with rings computed by the same
 * rounding function the manager uses, and that function is pinned first with literal coordinates.
 * The hero has to be placed before a search, since without him the searches answer the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/core/Random.h"
#include "game/战斗/系统/战斗管理器特殊怪物夹具.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"

using engine::Array;
using engine::Vec2i;

namespace test {
namespace {

using SpecialMonsters = 特殊怪物夹具;

// The cell is the centre plus the rounded distance times cosine and sine. For 8 at 345 degrees,
// 7.73 and -2.07 become 8 and -2, so {10, 10} gives {18, 8}. For 4 at 225 degrees both parts are
// -2.83, which rounds to -3 and gives {7, 7}.
TEST(SpecialMonsterRings, CoordinatesRoundHalvesAwayFromZero) {
    struct Case {
        int d, deg;
        Vec2i want;
    };
    // 5·cos 45° = 3.54 gives 4 and 6·cos 45° = 4.24 gives 4: two distances share a cell.
    for (const Case& c : {Case{1, 0, {11, 10}}, Case{1, 90, {10, 11}}, Case{1, 180, {9, 10}}, Case{1, 270, {10, 9}},
                          Case{3, 45, {12, 12}}, Case{5, 45, {14, 14}}, Case{6, 45, {14, 14}}, Case{4, 225, {7, 7}},
                          Case{1, 30, {11, 10}}, Case{1, 60, {11, 11}}, Case{8, 345, {18, 8}},
                          // 3·sin 30° is 1.4999999999999998 in doubles, so it rounds down.
                          Case{3, 30, {13, 11}}, Case{3, 150, {7, 11}}, Case{3, 60, {12, 13}}})
        EXPECT_EQ(战斗管理器::_环上格子({10, 10}, c.d, c.deg), c.want) << c.d << " at " << c.deg;
}

TEST_F(SpecialMonsters, ChestMonsterStandsStillAndDiesOnItsTenthHit) {
    load();
    hero({15, 15});
    manager->_生成宝箱怪();
    ASSERT_EQ(count(), 1u);
    怪物通用脚本* chest = last();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->parent(), layer);
    EXPECT_EQ(chest->单位名称, "灵宝箱");
    EXPECT_EQ(chest->纹理路径, "资源/怪物/灵宝箱.png");
    EXPECT_EQ(chest->最大生命, 10);
    EXPECT_EQ(chest->攻击力最大值, 0);
    EXPECT_EQ(chest->防御力, 0);
    EXPECT_EQ(chest->移动速度, 0.0);
    EXPECT_EQ(chest->攻击范围, 0);
    EXPECT_EQ(chest->寻敌范围, 0);
    EXPECT_EQ(chest->攻击冷却时间, 9999.0);
    EXPECT_EQ(chest->获取标记("quality").as_string(), "黄色");
    EXPECT_TRUE(chest->标记值().is_chest_monster);
    EXPECT_FALSE(chest->标记值().is_boss);
    EXPECT_EQ(chest->获取标记("exp_value").as_int(), 100);
    // The chest must stand on one of the cells 3 to 6 away from the hero, taken in steps of 45
    // degrees.
    EXPECT_TRUE(rings({15, 15}, 3, 6, 45).count({chest->当前格子.x, chest->当前格子.y}));
    EXPECT_EQ(grid->获取占用者(chest->当前格子), chest);
    // A hit costs a chest one life whatever its damage, so nine hits of a billion leave 10 - 9 =
    // 1, and a hit of 1 then takes the last.
    for (int i = 0; i < 9; ++i) chest->受到伤害(1'000'000'000, true);
    EXPECT_EQ(chest->当前生命, 1);
    chest->受到伤害(1);
    EXPECT_EQ(chest->当前生命, 0);
}

TEST_F(SpecialMonsters, EntriesTakeTheirDefaultsForMissingFields) {
    // The chest gives nothing but its experience and the gem monster nothing but its name, so the
    // remaining values come from defaults. The chest's missing name falls back to its key in the
    // table.
    load(R"({"宝箱怪": {"经验": 7}, "宝石怪物": {"名称": "晶石"}})");
    hero({15, 15});
    manager->_生成宝箱怪();
    manager->_生成宝石怪物();
    ASSERT_EQ(count(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        怪物通用脚本* m = listed(i);
        EXPECT_EQ(m->最大生命, 10);
        EXPECT_EQ(m->当前生命, 10);
        EXPECT_EQ(m->攻击力最小值, 0);
        EXPECT_EQ(m->移动速度, 0.0);
        EXPECT_EQ(m->攻击冷却时间, 9999.0);
        EXPECT_EQ(m->纹理路径, "");
    }
    EXPECT_EQ(listed(0)->单位名称, "宝箱怪");
    EXPECT_EQ(listed(0)->获取标记("exp_value").as_int(), 7);
    EXPECT_EQ(listed(1)->单位名称, "晶石");
    EXPECT_EQ(listed(1)->获取标记("exp_value").as_int(), 100);
}

TEST_F(SpecialMonsters, LevelsFollowTheMapRangeNotTheHero) {
    load();
    hero({15, 15});
    gd().玩家.设置等级(80);
    manager->地图等级下限 = 20;
    manager->地图等级上限 = 30;
    // The chest draws its level from 20 to 30 while the gem monster takes the upper end. The
    // hero's level of 80 lies outside the range, so a level taken from him would be seen at once.
    std::set<int64_t> chest_levels;
    for (int i = 0; i < 200; ++i) {
        manager->_生成宝箱怪();
        manager->_生成宝石怪物();
        chest_levels.insert(listed(0)->获取标记("level").as_int());
        EXPECT_EQ(listed(1)->获取标记("level").as_int(), 30);
        // Emptied each round so that index 0 is again the chest and index 1 the gem monster.
        clear_monsters();
    }
    EXPECT_EQ(*chest_levels.begin(), 20);
    EXPECT_EQ(*chest_levels.rbegin(), 30);
    // Eleven levels are possible; more than eight seen in 200 draws shows that values between the
    // two ends occur too.
    EXPECT_GT(chest_levels.size(), 8u);
    // With the custom level switched on, the chest no longer draws and takes the lower end of the
    // range.
    gd().使用自定义等级 = true;
    manager->_生成宝箱怪();
    EXPECT_EQ(last()->获取标记("level").as_int(), 20);
}

TEST_F(SpecialMonsters, GemMonsterIsOrangeAndAnnounced) {
    load();
    hero({15, 15});
    manager->_生成宝石怪物();
    怪物通用脚本* gem = last();
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->单位名称, "晶石傀儡");
    EXPECT_EQ(gem->最大生命, 15);
    EXPECT_EQ(gem->获取标记("quality").as_string(), "橙色");
    EXPECT_TRUE(gem->标记值().is_gem_monster);
    EXPECT_FALSE(gem->标记值().is_chest_monster);
    EXPECT_EQ(info->text(), "✨ 宝石怪物出现！击败它可获得宝石！");
    EXPECT_TRUE(rings({15, 15}, 3, 6, 45).count({gem->当前格子.x, gem->当前格子.y}));
    // Five points of damage cost one life, 15 to 14, as with the chest.
    gem->受到伤害(5);
    EXPECT_EQ(gem->当前生命, 14);
}

TEST_F(SpecialMonsters, PortalMonsterIsAStrengthenedCommonMonster) {
    load();
    hero({15, 15});
    // Switches off the level draw. With one template and one weighted quality as well, the
    // reference and the portal monster start from equal stats and can be compared by factor.
    gd().使用自定义等级 = true;
    manager->地图等级下限 = 12;
    manager->地图等级上限 = 40;
    // Configured like a common monster but not added to the tree, so the pointer here keeps
    // ownership.
    auto reference = std::make_unique<怪物通用脚本>();
    manager->_应用怪物配置(reference.get(), Array{"1"});
    manager->_生成传送门怪物_开始时();
    怪物通用脚本* portal = last();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->最大生命, reference->最大生命 * 2);
    EXPECT_EQ(portal->当前生命, portal->最大生命);
    // Attack and defence are multiplied by 1.5 and rounded down; life is doubled, and speed and
    // cooldown stay as they were.
    EXPECT_EQ(portal->攻击力最小值, static_cast<int64_t>(std::floor(reference->攻击力最小值 * 1.5)));
    EXPECT_EQ(portal->攻击力最大值, static_cast<int64_t>(std::floor(reference->攻击力最大值 * 1.5)));
    EXPECT_EQ(portal->防御力, static_cast<int64_t>(std::floor(reference->防御力 * 1.5)));
    EXPECT_EQ(portal->移动速度, reference->移动速度);
    EXPECT_EQ(portal->攻击冷却时间, reference->攻击冷却时间);
    EXPECT_EQ(portal->单位名称, "虚空裂隙");
    EXPECT_EQ(portal->纹理路径, 战斗管理器::传送门默认贴图);
    EXPECT_EQ(portal->获取标记("level").as_int(), 40);
    EXPECT_EQ(portal->获取标记("quality").as_string(), "黄色");
    EXPECT_EQ(portal->获取标记("exp_value").as_int(), 200);
    EXPECT_TRUE(portal->标记值().is_portal_monster);
    // The fallback is true, so a mark that was not set at all fails here just like one set to
    // true.
    EXPECT_FALSE(portal->获取标记("portal_triggered", true).as_bool());
    EXPECT_TRUE(rings({15, 15}, 4, 8, 45).count({portal->当前格子.x, portal->当前格子.y}));
    // Its hits follow the common rule, not one life a hit.
    portal->受到伤害(3);
    EXPECT_EQ(portal->当前生命, portal->最大生命 - 3);
}

TEST_F(SpecialMonsters, PortalMonsterTakesAQueuedForcedQuality) {
    load();
    hero({15, 15});
    gd().使用自定义等级 = true;
    manager->地图等级下限 = 12;
    auto reference = std::make_unique<怪物通用脚本>();
    // Queued twice, because configuring a monster uses up one entry: the first goes to the
    // reference, the second to the portal monster. The empty queue afterwards proves that the
    // portal spawn took its entry.
    manager->_强制品质队列.push_back("蓝色");
    manager->_应用怪物配置(reference.get(), Array{"1"});
    manager->_强制品质队列.push_back("蓝色");
    manager->_生成传送门怪物_开始时();
    EXPECT_TRUE(manager->_强制品质队列.empty());
    EXPECT_EQ(last()->最大生命, reference->最大生命 * 2);
    // The card still says yellow, as every portal monster's does.
    EXPECT_EQ(last()->获取标记("quality").as_string(), "黄色");
}

TEST_F(SpecialMonsters, AMissingOrEmptyEntryMakesNoMonsterOfThatKind) {
    struct Case {
        const char* stats;
        bool chest, gem, portal;
    };
    // An absent key, an empty object, a list and a string all count as no entry, and the other
    // kinds in the same table still spawn.
    const Case cases[] = {
        {R"({"宝石怪物": {"名称": "晶石"}})", false, true, false},
        {R"({"宝箱怪": {}, "宝石怪物": [], "传送门怪物": {"名称": "门"}})", false, false, true},
        {R"({"宝箱怪": {"名称": "箱"}, "宝石怪物": "x"})", true, false, false},
    };
    hero({15, 15});
    for (const Case& c : cases) {
        // Both tables are reset before loading, so entries of the previous case cannot stand in
        // for ones this case leaves out.
        manager->特殊怪物属性 = engine::Dictionary();
        manager->品质乘数表.clear();
        load(c.stats);
        clear_monsters();
        manager->_生成宝箱怪();
        // The list size is noted after each spawn, so a monster is credited to the call that made
        // it.
        const size_t after_chest = count();
        manager->_生成宝石怪物();
        const size_t after_gem = count();
        manager->_生成传送门怪物_开始时();
        EXPECT_EQ(after_chest, c.chest ? 1u : 0u) << c.stats;
        EXPECT_EQ(after_gem - after_chest, c.gem ? 1u : 0u) << c.stats;
        EXPECT_EQ(count() - after_gem, c.portal ? 1u : 0u) << c.stats;
    }
}

TEST_F(SpecialMonsters, SearchesTakeOnlyFreeRingCells) {
    load();
    hero({15, 15});
    // Wall off or occupy every ring cell but one.
    const auto chest_rings = rings({15, 15}, 3, 6, 45);
    const std::pair<int, int> keep{18, 15};
    ASSERT_TRUE(chest_rings.count(keep));
    bool walled = false;
    for (auto [x, y] : chest_rings) {
        // The first other cell gets a monster and the rest become walls, so the search has to
        // respect occupancy as well as passability.
        if (std::pair{x, y} == keep) continue;
        if (walled) grid->设置类型({x, y}, 格子类型::障碍);
        else monster({x, y});
        walled = true;
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(manager->_找宝箱生成格(), Vec2i(keep.first, keep.second));
    // The portal search reaches 8 cells: it answers every free cell of its rings, and no other.
    std::set<std::pair<int, int>> free_portal_cells;
    for (auto [x, y] : rings({15, 15}, 4, 8, 45))
        if (grid->是否可通行({x, y}) && !grid->是否被占用({x, y})) free_portal_cells.insert({x, y});
    // The chest rings already block distances 4 to 6, which leaves 7 and 8 in eight directions, 16
    // cells. The guard keeps the comparison below from passing on a nearly empty set.
    ASSERT_GT(free_portal_cells.size(), 10u);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 400; ++i) {
        const Vec2i c = manager->_找传送门怪物生成格();
        seen.insert({c.x, c.y});
    }
    EXPECT_EQ(seen, free_portal_cells);
}

TEST_F(SpecialMonsters, WithoutARingCellTheMonsterTakesAFreeCellOfTheMap) {
    load();
    // In the corner of the room, every ring cell is a wall or lies off the map.
    const std::set<std::pair<int, int>> open{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {9, 9}};
    for (int x = 0; x < grid->网格宽度; ++x)
        for (int y = 0; y < grid->网格高度; ++y)
            if (!open.count({x, y})) grid->设置类型({x, y}, 格子类型::障碍);
    hero({1, 1});
    manager->_填充可用格子缓存();  // as the fight start does
    std::set<std::pair<int, int>> taken;
    for (int i = 0; i < 4; ++i) {
        manager->_生成宝箱怪();
        怪物通用脚本* chest = last();
        ASSERT_NE(chest, nullptr);
        EXPECT_TRUE(open.count({chest->当前格子.x, chest->当前格子.y}));
        EXPECT_EQ(grid->获取占用者(chest->当前格子), chest);
        taken.insert({chest->当前格子.x, chest->当前格子.y});
    }
    EXPECT_EQ(taken.size(), 4u);  // each on a cell of its own, the far one included
    EXPECT_TRUE(taken.count({9, 9}));
}

TEST_F(SpecialMonsters, WithoutAHeroTheSearchesAnswerTheOrigin) {
    load();
    EXPECT_EQ(manager->_找宝箱生成格(), Vec2i(0, 0));
    EXPECT_EQ(manager->_找传送门怪物生成格(), Vec2i(0, 0));
}

TEST_F(SpecialMonsters, StandInsShowAChestAGemAndAPortal) {
    load();
    hero({15, 15});
    manager->_生成宝箱怪();
    manager->_生成宝石怪物();
    manager->_生成传送门怪物_开始时();
    // In the order of the spawn calls, which is also the order of the manager's list.
    const 替身图::图案 want[] = {替身图::图案::宝箱, 替身图::图案::宝石, 替身图::图案::漩涡};
    for (size_t i = 0; i < 3; ++i) {
        替身图标* picture = listed(i)->图片节点();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->图案(), want[i]);
        EXPECT_FALSE(picture->有图片());
    }
    EXPECT_EQ(monster({2, 2})->图片节点()->图案(), 替身图::图案::无);
}

}  // namespace
}  // namespace test
