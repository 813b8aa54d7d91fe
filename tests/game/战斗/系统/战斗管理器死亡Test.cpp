/*
 * Checks what the 战斗管理器 does when a unit dies: experience and level rises, kill counters, drops,
 * portal waves and the hero's own death. Most tests place a flagged unit and pass it to the death
 * handler, then look at the 掉落物 nodes in the layer, the info label and the recorded events. The
 * flags for quality, level and experience must be set before the handler runs. Drop rules come
 * from JSON held by the 掉落管理器, which has to reload after a file changes, and the manager's
 * experience and gold multipliers scale the rewards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "game/战斗/掉落物.h"
#include "game/战斗/系统/战斗管理器特殊怪物夹具.h"
#include "game/战斗/系统/掉落管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

namespace test {
namespace {

class DeathTest : public 特殊怪物夹具 {
protected:
    void SetUp() override {
        特殊怪物夹具::SetUp();
        // Recording starts before any test acts, so the counts can be compared with exact totals.
        for (const char* e : {"经验获得", "等级提升", "物品获得"}) record_events(e);
    }
    // The stone rules of the drop manager: every heap of that quality holds exactly n stones.
    void stones(const char* quality, int n) {
        write("数据/等级掉落规则.json", std::string(R"({"ling_shi": {"interval": 100000, "base": {")") + quality +
                                            R"(": {"rate": 1.0, "count_min": )" + std::to_string(n) +
                                            R"(, "count_max": )" + std::to_string(n) + R"(}, "boss": {"count": 300}}}})");
        manager->掉落管理器->重新加载配置();
    }
    // Gives the unit the three flags that rewards depend on; callers add is_boss themselves when
    // they need a boss.
    怪物通用脚本* common(Vec2i cell, const char* quality = "白色", int64_t level = 10, int64_t exp = 100) {
        怪物通用脚本* m = monster(cell);
        m->设置标记("quality", quality);
        m->设置标记("level", level);
        m->设置标记("exp_value", exp);
        return m;
    }
    // Items already picked up can still be in the layer, so they are filtered out. The order is
    // that of the layer's children, which lets a test address a later drop by index.
    std::vector<掉落物*> drops() {
        std::vector<掉落物*> out;
        for (engine::Node* n : layer->children())
            if (auto* d = dynamic_cast<掉落物*>(n); d && !d->_已拾取) out.push_back(d);
        return out;
    }
    std::vector<掉落物*> drops_of(std::string_view id) {
        std::vector<掉落物*> out;
        for (掉落物* d : drops())
            if (d->物品ID == id) out.push_back(d);
        return out;
    }
};

TEST_F(DeathTest, ExperienceOfAKill) {
    struct Case {
        int64_t level;
        bool pet;
        double multiplier;
        int64_t expected;
    };
    // The multiplier is applied last: for level 1500, 100 x 1.0 x 3 x 0.8 = 240, doubled to 480.
    // The case without a pet is 900 x 1.2 = 1080.
    const Case cases[] = {
        {50, true, 1.0, 900},     // 100 x 2 x 5 x 0.9
        {50, false, 1.0, 1080},   // the no-pet bonus of 20 %
        {150, true, 1.0, 675},    // 1.5 x 5 x 0.9
        {1500, true, 2.0, 480},   // 1.0 x 3 x 0.8, twice
        {50, true, -0.5, 0},      // never negative
    };
    for (const Case& c : cases) {
        gd().玩家.设置等级(c.level);
        gd().当前灵宠 = c.pet ? Dictionary{{"id", "pet_1"}, {"name", "灵狐"}} : Dictionary();
        manager->_当前经验倍率 = c.multiplier;
        EXPECT_EQ(manager->_计算击杀经验(100), c.expected) << c.level << " " << c.pet << " " << c.multiplier;
    }
    // Through the handler: "经验获得" carries the gain and the name, also when it is 0.
    gd().玩家.设置等级(50);
    gd().当前灵宠 = Dictionary{{"id", "pet_1"}};
    manager->_当前经验倍率 = 1.0;
    gd().设置当前经验(0);
    怪物通用脚本* m = common({20, 20}, "白色", 10, 100);
    m->单位名称 = "山猫";
    manager->_on_单位死亡(m);
    ASSERT_EQ(event_count("经验获得"), 1u);
    EXPECT_EQ(events("经验获得")[0].as_dict().get_int("exp"), 900);
    EXPECT_EQ(events("经验获得")[0].as_dict().get_string("name"), "山猫");
    EXPECT_EQ(gd().当前经验(), 900);
    manager->_当前经验倍率 = -3.0;
    manager->_on_单位死亡(common({21, 20}));
    ASSERT_EQ(event_count("经验获得"), 2u);
    // The multiplier of -3.0 is clamped to a gain of 0, so a kill cannot take experience away, yet
    // the event is still sent.
    EXPECT_EQ(events("经验获得")[1].as_dict().get_int("exp"), 0);
    EXPECT_EQ(gd().当前经验(), 900);
}

TEST_F(DeathTest, AKillCrossingSeveralLevelsRaisesThemAllInOneEvent) {
    gd().玩家.设置等级(10);
    gd().设置当前经验(0);
    // The requirement depends on the current level, so the level is moved to 11 for the second
    // reading and then put back to 10.
    const int64_t need10 = gd().获取经验上限();
    gd().玩家.设置等级(11);
    const int64_t need11 = gd().获取经验上限();
    gd().玩家.设置等级(10);
    // The gain pays for levels 10 and 11 and leaves 5 over. The return value is the number of
    // levels gained, and the single event carries the full gain, not the rest.
    EXPECT_EQ(manager->_增加经验(need10 + need11 + 5, "山猫"), 2);
    EXPECT_EQ(gd().等级(), 12);
    EXPECT_EQ(gd().当前经验(), 5);
    ASSERT_EQ(event_count("等级提升"), 1u);
    const Dictionary up = events("等级提升")[0].as_dict();
    EXPECT_EQ(up.get_int("new_level"), 12);
    EXPECT_EQ(up.get_int("times"), 2);
    EXPECT_EQ(up.get_int("exp"), need10 + need11 + 5);
    EXPECT_EQ(up.get_string("name"), "山猫");
    // At the cap the experience still grows, with no rise.
    gd().玩家.设置等级(gd().玩家等级上限());
    const int64_t before = gd().当前经验();
    // At the level cap nothing is deducted. A gain of 2^40 is kept whole, which also needs more
    // than 32 bits.
    EXPECT_EQ(manager->_增加经验(int64_t(1) << 40, "山猫"), 0);
    EXPECT_EQ(gd().当前经验(), before + (int64_t(1) << 40));
    EXPECT_EQ(event_count("等级提升"), 1u);
    // One experience event for each call, with or without a rise.
    EXPECT_EQ(event_count("经验获得"), 2u);
}

TEST_F(DeathTest, AChestMonsterCountsAKillAndDropsItsStonesAndARevivalStone) {
    load();
    hero({15, 15});
    stones("黄色", 7);
    manager->_生成宝箱怪();
    怪物通用脚本* chest = last();
    const int64_t kills = gd().累计击杀(), chests = gd().累计宝箱怪击杀();
    // Ten hits of 1 go through the ordinary damage path, so this test also covers the connection
    // of the death signal.
    for (int i = 0; i < 10; ++i) chest->受到伤害(1);  // its "死亡" reaches the handler
    EXPECT_EQ(gd().累计击杀(), kills + 1);
    EXPECT_EQ(gd().累计宝箱怪击杀(), chests + 1);
    EXPECT_EQ(event_count("经验获得"), 0u);
    ASSERT_EQ(drops_of("stone_001").size(), 1u);
    EXPECT_EQ(drops_of("stone_001")[0]->物品数量, 14);  // twice the heap of 7
    EXPECT_EQ(drops_of("stone_001")[0]->物品类别, "灵石");
    ASSERT_EQ(drops_of("revive_stone").size(), 1u);
    EXPECT_EQ(drops_of("revive_stone")[0]->物品类型, "消耗品");
    EXPECT_EQ(info->text(), "宝箱怪掉落了 1 个复活石！");
    const engine::Vec2 at = chest->position();
    for (掉落物* d : drops()) {
        // Stones and equipment scatter up to 20 from the body and other items up to 30, measured
        // on each axis separately.
        const double limit = d->物品类别 == "装备" || d->物品ID == "stone_001" ? 20 : 30;
        EXPECT_LE(std::abs(d->position().x - at.x), limit);
        EXPECT_LE(std::abs(d->position().y - at.y), limit);
    }
}

TEST_F(DeathTest, TheChestAmountIsTwiceTheHeapOrAHundred) {
    stones("黄色", 7);
    EXPECT_EQ(manager->_获取宝箱怪灵石配置(5, "黄色").get_int("count"), 14);
    // With the drop manager gone, the amount falls back to 100 instead of being read from the
    // rules.
    manager->掉落管理器->free();
    EXPECT_EQ(manager->_获取宝箱怪灵石配置(5, "黄色").get_int("count"), 100);
}

TEST_F(DeathTest, NoHeapOfNoStonesFallsFromAChestOrABoss) {
    load();
    hero({15, 15});
    stones("黄色", 7);
    // A factor of 0 brings the heap to 0, and then no stone item is created. The revival stone
    // does not depend on the gold factor.
    manager->_当前金币倍率 = 0.0;
    manager->_生成宝箱怪();
    manager->_on_单位死亡(last());
    EXPECT_TRUE(drops_of("stone_001").empty());
    EXPECT_EQ(drops_of("revive_stone").size(), 1u);
    怪物通用脚本* boss = common({20, 20}, "黄色", 50);
    boss->设置标记("is_boss", true);
    manager->_当前金币倍率 = -2.0;
    // The label is emptied so that the text checked below can only come from the boss.
    info->set_text("");
    manager->_on_单位死亡(boss);
    for (掉落物* d : drops_of("stone_001")) EXPECT_GT(d->物品数量, 0);
    EXPECT_EQ(info->text().find("灵石"), std::string::npos);
}

TEST_F(DeathTest, AGemMonsterDropsItsGemLootAndAnnouncesEachItem) {
    load();
    hero({15, 15});
    // The range [3, 3] fixes the count, and the event restriction ties the item to gem monsters.
    write("数据/掉落物品.json", R"([{"编号": "gem_essence", "名称": "宝石精华", "分类": "宝石材料",
                                    "仅特殊事件": "gem_monster", "掉落数量范围": [3, 3]}])");
    manager->掉落管理器->重新加载配置();
    manager->_生成宝石怪物();
    const int64_t gems = gd().累计宝石怪击杀();
    manager->_on_单位死亡(last());
    EXPECT_EQ(gd().累计宝石怪击杀(), gems + 1);
    EXPECT_EQ(event_count("经验获得"), 0u);
    const std::vector<掉落物*> got = drops_of("gem_essence");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->物品数量, 3);
    EXPECT_TRUE(got[0]->光束显示中());
    EXPECT_EQ(info->text(), "获得 宝石精华 ×3");
    ASSERT_EQ(event_count("物品获得"), 1u);
    // The comparison covers the whole payload, so an added or renamed key fails here.
    EXPECT_EQ(events("物品获得")[0].as_dict(), (Dictionary{{"id", "gem_essence"}, {"count", 3}, {"name", "宝石精华"}}));
}

TEST_F(DeathTest, APortalMonsterDyingTwiceStartsOneWaveAndCountsNothing) {
    load();
    hero({15, 15});
    manager->_生成传送门怪物_开始时();
    怪物通用脚本* portal = last();
    const int64_t kills = gd().累计击杀();
    manager->_on_单位死亡(portal);
    EXPECT_TRUE(manager->_传送门待生成);
    EXPECT_EQ(manager->_传送门位置, portal->当前格子);
    // This flag on the unit is what lets the handler recognise a second death of the same portal
    // monster.
    EXPECT_TRUE(portal->获取标记("portal_triggered").as_bool());
    manager->_传送门待生成数 = 999;  // a second start would draw it afresh
    manager->_on_单位死亡(portal);
    EXPECT_EQ(manager->_传送门待生成数, 999);
    EXPECT_EQ(gd().累计击杀(), kills);
    EXPECT_EQ(event_count("经验获得"), 0u);
    EXPECT_TRUE(drops().empty());
}

TEST_F(DeathTest, TheHerosDeathEndsThePetAndIsAnnounced) {
    主角* h = hero({15, 15});
    h->单位名称 = "玉虚真人";
    auto* pet = monster({14, 15});
    manager->灵宠实例 = pet;
    // The weak handle shows when the pet is really freed, separately from the manager letting go
    // of it.
    engine::Weak<怪物通用脚本> w = pet;
    const int64_t kills = gd().累计击杀();
    manager->_on_单位死亡(h);
    EXPECT_EQ(info->text(), "玉虚真人 被击败！");
    EXPECT_FALSE(manager->灵宠实例);
    EXPECT_TRUE(w);  // freed at the end of the frame
    step();
    EXPECT_FALSE(w);
    EXPECT_EQ(gd().累计击杀(), kills);
    EXPECT_EQ(event_count("经验获得"), 0u);
}

TEST_F(DeathTest, ABossBelowLevelOneHundredNeverDropsARelicButAlwaysItsStones) {
    // Both chances are raised to certainty so that a missing relic is due to the boss's level of
    // 99 and not to luck.
    manager->_地图天赋_遗物概率加成 = 1.0;  // a relic roll on every kill
    manager->_地图天赋_橙遗物概率加成 = 1.0;
    manager->_地图天赋_红装概率加成 = -1.0;  // no extra equipment: only stones and relics here
    for (int i = 0; i < 20; ++i) {
        怪物通用脚本* boss = common({20, 20}, "黄色", 99);
        boss->设置标记("is_boss", true);
        manager->_on_单位死亡(boss);
        // The boss is freed after each round, while its drops stay in the layer and add up to 20
        // heaps.
        boss->free();
    }
    EXPECT_EQ(drops_of("stone_001").size(), 20u);
    for (掉落物* d : drops_of("stone_001")) EXPECT_EQ(d->物品数量, manager->掉落管理器->获取Boss灵石数量(99));
    for (掉落物* d : drops()) EXPECT_NE(d->物品类型, "遗物");
}

TEST_F(DeathTest, TheRelicFilterFollowsTheLevel) {
    struct Case {
        const char* rolled;
        int64_t level;
        const char* want;
    };
    // The level caps the relic: nothing at 99, 白色 from 100 to 499, 蓝色 from 500 to 999, 黄色 at 1500
    // and 橙色 from 2000. A roll below the cap is kept, so 蓝色 at 1500 stays 蓝色. An empty or unlisted
    // quality gives no relic at any level tested.
    const Case cases[] = {
        {"橙色遗物", 99, ""},          {"白色遗物", 99, ""},          {"橙色遗物", 100, "白色遗物"},
        {"黄色遗物", 499, "白色遗物"}, {"橙色遗物", 500, "蓝色遗物"}, {"黄色遗物", 999, "蓝色遗物"},
        {"橙色遗物", 1500, "黄色遗物"}, {"蓝色遗物", 1500, "蓝色遗物"}, {"白色遗物", 1999, "白色遗物"},
        {"橙色遗物", 2000, "橙色遗物"}, {"黄色遗物", 5000, "黄色遗物"}, {"", 3000, ""},
        {"红色遗物", 3000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(战斗管理器::_按等级过滤遗物品质(c.rolled, c.level), c.want) << c.rolled << " " << c.level;
}

TEST_F(DeathTest, WorldChangingStonesTurnIntoExperienceStonesByTheirTalent) {
    manager->_地图天赋_普通怪换界石_变经验几率 = 1.0;
    Array list{Dictionary{{"id", "hjs_00001"}, {"count", 3}}, Dictionary{{"id", "hjs_00002"}, {"count", 2}},
               Dictionary{{"id", "stone_001"}, {"count", 9}}, Dictionary{{"id", "hjs_00001"}}};
    // The list is changed in place. A converted entry takes a new id, name and colour but keeps
    // its count and position, and one without a count is treated as 1.
    manager->_应用换界石替换(list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].as_dict().get_string("id"), "hjs_00011");
    EXPECT_EQ(list[0].as_dict().get_int("count"), 3);
    EXPECT_EQ(list[0].as_dict().get_string("name"), "经验换界石");
    EXPECT_EQ(list[0].as_dict().get_string("color"), "#4488FF");
    EXPECT_EQ(list[1].as_dict().get_string("id"), "hjs_00002");  // its own chance is 0
    EXPECT_EQ(list[2].as_dict().get_int("count"), 9);
    EXPECT_EQ(list[3].as_dict().get_string("id"), "hjs_00011");
    EXPECT_EQ(list[3].as_dict().get_int("count"), 1);
    EXPECT_TRUE(logs().contains("[地图天赋] 普通怪物石 → 经验换界石 x3 (100%几率)"));
}

TEST_F(DeathTest, OrdinaryStonesNeverFallBelowOne) {
    stones("白色", 1);
    // 1 x 0.001 would round away to nothing, but an ordinary monster's heap is raised to 1. Chests
    // and bosses differ: with a factor of 0 they leave no heap.
    manager->_当前金币倍率 = 0.001;
    manager->_生成灵石掉落(common({20, 20}));
    ASSERT_EQ(drops_of("stone_001").size(), 1u);
    EXPECT_EQ(drops_of("stone_001")[0]->物品数量, 1);
    manager->_当前金币倍率 = 3.0;
    stones("白色", 5);
    manager->_生成灵石掉落(common({21, 20}));
    ASSERT_EQ(drops_of("stone_001").size(), 2u);
    // The second heap in layer order holds 5 x 3.0 = 15.
    EXPECT_EQ(drops_of("stone_001")[1]->物品数量, 15);
}

TEST_F(DeathTest, EquipmentDropsAsOnePieceOfItsSlot) {
    // From here on files are read from the normal resource root, so files written under the
    // fixture's root no longer apply.
    engine::Resources::reset_root();  // the shipped affix tables
    怪物通用脚本* m = common({20, 20}, "白色", 30);
    for (int i = 0; i < 12; ++i) manager->_掉落指定品质装备(m, "橙色");
    const std::vector<掉落物*> got = drops();
    ASSERT_EQ(got.size(), 12u);
    const std::pair<const char*, const char*> prefixes[] = {
        {"equip_weapon_", "武器"}, {"equip_helmet_", "头盔"}, {"equip_glove_", "护手"},
        {"equip_armor_", "衣服"},  {"equip_shoes_", "鞋子"},  {"equip_accessory_", "饰品"}};
    for (掉落物* d : got) {
        EXPECT_EQ(d->物品数量, 1);
        EXPECT_EQ(d->物品类别, "装备");
        EXPECT_EQ(d->物品类型, "装备");
        EXPECT_EQ(d->物品品质, "橙色");
        ASSERT_FALSE(d->装备数据.empty());
        const std::string slot = d->装备数据.get_string("slot", "?");
        bool matched = false;
        // The id must be the English prefix followed by the slot name, and the slot in the
        // equipment data must agree with it, as in equip_weapon_武器 with 武器.
        for (auto [prefix, name] : prefixes) matched |= d->物品ID == std::string(prefix) + name && slot == name;
        EXPECT_TRUE(matched) << d->物品ID;
        // The piece takes the level of the monster that dropped it.
        EXPECT_EQ(d->装备数据.get_int("等级"), 30);
    }
}

TEST_F(DeathTest, AKillsDropsFlyToTheHero) {
    engine::Resources::reset_root();
    manager->掉落管理器->重新加载配置();
    主角* h = hero({15, 15});
    record_events("物品拾取");
    怪物通用脚本* boss = common({17, 15}, "黄色", 120);
    boss->设置标记("is_boss", true);
    manager->_on_单位死亡(boss);
    const size_t n = drops().size();
    // At least one drop is required, otherwise the checks after the flight would pass with nothing
    // to collect.
    ASSERT_GE(n, 1u);
    advance(1.0);
    EXPECT_TRUE(drops().empty());
    // One pickup event for each drop shows that the items were collected and did not merely
    // vanish.
    EXPECT_EQ(event_count("物品拾取"), n);
    (void)h;
}

}  // namespace
}  // namespace test
