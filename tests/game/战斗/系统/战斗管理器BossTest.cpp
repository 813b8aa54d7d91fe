/*
 * Checks how the battle manager makes a boss, in two layers. The first fixture calls single steps
 * on a manager that stands in no scene: stats, level, kind and range, cell, and name. The second
 * builds a small fight scene and runs the whole road, which takes an entry from the manager's boss
 * list when there is one and otherwise falls back to the stage's or the map's boss entry. Both
 * lean on shared global data for the hero's level, the difficulty tier and the current map, so a
 * test sets those before it asks for a boss.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/GrowthFixture.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/修为规则.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

namespace {

class 战斗管理器BossTest : public test::GrowthFixture {
protected:
    // The fixed seed makes the level and cell draws repeat from run to run, which matters because
    // some tests compare the whole set of drawn values.
    void SetUp() override {
        GrowthFixture::SetUp();
        engine::Random::seed(11);
        manager = std::make_unique<战斗管理器>();
    }
    // The manager goes first, while the base fixture's state still stands. Left to the member's
    // destructor, it would outlive the base TearDown.
    void TearDown() override {
        manager.reset();
        GrowthFixture::TearDown();
    }
    // Replaces the whole difficulty table with one row, keyed by the tier's number as text, and
    // selects it. Values from an earlier call do not carry over, and a field not passed in is
    // simply absent from the row.
    void set_tier(int64_t tier, Dictionary values = {}) {
        values.set("id", tier);
        gd().难度Buff表 = Dictionary{{std::to_string(tier), values}};
        gd().难度档位 = tier;
    }
    std::unique_ptr<战斗管理器> manager;
};

TEST_F(战斗管理器BossTest, StatsAtLevelsWithTheDefaults) {
    struct Case {
        int64_t level;
        int64_t life, attack, defence;
    };
    // Template defaults, quality factors 1.0, difficulty values 1.0, growth rate 0.1.
    for (const Case& c : {Case{1, 316, 26, 8}, Case{100, 7119, 3321, 6288}, Case{99, 6660, 3131, 5832}}) {
        怪物_boss boss;
        // The level multiplier comes from the manager, while the growth factor is worked out here:
        // level 1 gives 1.0, level 99 gives 10.8 and level 100 gives 10.9.
        const double M = 战斗管理器::_等级乘数(c.level);
        const double K = 1 + (c.level - 1) * 0.1;
        // The empty template forces the built-in defaults. At level 1 the life of 316 is (150 + 8)
        // x 2, so the default base life is 150.
        manager->_设置Boss属性(&boss, Dictionary(), c.level, M, K, manager->_品质条目("黄色"));
        EXPECT_EQ(boss.最大生命, c.life) << c.level;
        EXPECT_EQ(boss.当前生命, c.life) << c.level;
        EXPECT_EQ(boss.攻击力最小值, c.attack) << c.level;
        EXPECT_EQ(boss.攻击力最大值, c.attack) << c.level;
        EXPECT_EQ(boss.防御力, c.defence) << c.level;
    }
}

TEST_F(战斗管理器BossTest, StatsTakeTheTemplateQualityAndOnlyTheBossMultipliers) {
    // The two 100.0 values are traps: ordinary monsters' life and attack multipliers must not
    // touch a boss, and either one would throw the result far off. Defence has no boss field of
    // its own here and does take the monster multiplier.
    set_tier(2, Dictionary{{"Boss生命倍率", 3.0}, {"Boss攻击倍率", 0.5}, {"怪物防御倍率", 2.0},
                            {"怪物生命倍率", 100.0}, {"怪物攻击倍率", 100.0}});
    const Dictionary tmpl{{"基础生命", 100}, {"基础攻击最小值", 10}, {"基础攻击最大值", 20}, {"基础防御", 5}};
    战斗管理器::品质条目 q;
    q.生命 = 2;
    q.攻击 = 1.5;
    q.防御 = 0.5;
    怪物_boss boss;
    manager->_设置Boss属性(&boss, tmpl, 1, 1.0, 1.0, q);
    EXPECT_EQ(boss.最大生命, 1296);  // (100 + 8) x 2 x 2 x 3
    EXPECT_EQ(boss.攻击力最小值, 9);     // 10 x 1.5 x 1.2 x 0.5
    EXPECT_EQ(boss.攻击力最大值, 18);
    // The product is about 4.27, and the stat is a whole number.
    EXPECT_EQ(boss.防御力, 4);           // (5 + 1/3) x 0.5 x 0.8 x 2
}

TEST_F(战斗管理器BossTest, LevelFollowsTheHeroWithinTheMapRange) {
    struct Case {
        int64_t hero, low, high;
        std::set<int64_t> levels;
    };
    // The level is drawn from two below the hero up to the hero, then held to the map's bounds.
    // Hero 15 on 1-100 gives 13 to 15, hero 11 on 1-10 gives 9 or 10, and hero 3 on 10-20 is
    // lifted to 10. The case with a lower bound of 0 shows that the result still does not drop
    // below 1.
    for (const Case& c : {Case{40, 1, 10, {10}}, Case{3, 10, 20, {10}}, Case{15, 1, 100, {13, 14, 15}},
                          Case{1, 0, 10, {1}}, Case{11, 1, 10, {9, 10}}}) {
        gd().玩家.设置等级(c.hero);
        manager->地图等级下限 = c.low;
        manager->地图等级上限 = c.high;
        std::set<int64_t> seen;
        // Sixty draws, so that each level of a three-value range turns up; the set must match
        // exactly, not just stay within it.
        for (int i = 0; i < 60; ++i) seen.insert(manager->_计算Boss等级());
        EXPECT_EQ(seen, c.levels) << c.hero << " on " << c.low << "-" << c.high;
    }
    // The hero is still at level 11 from the last case, yet the custom map's level of 1200 comes
    // through without a cap.
    gd().使用自定义等级 = true;
    manager->地图等级下限 = manager->地图等级上限 = 1200;
    EXPECT_EQ(manager->_计算Boss等级(), 1200);
}

TEST_F(战斗管理器BossTest, SpecialFieldsOfAConfiguredBoss) {
    struct Case {
        int64_t tier;
        const char* kind;
        int64_t range;
        Dictionary stage;
        const char* expect_kind;
        int expect_range;
    };
    // The expected ranges follow one pattern: melee starts from 1 whatever the template says,
    // ranged keeps its range but turns a 1 into 3, then tier 3 adds 1 and tier 5 adds 2. So ranged
    // 1 on tier 5 is 3 + 2 = 5, and melee 4 on tier 5 is 1 + 2 = 3. A chief that is plain text or
    // an empty list leaves the template's kind alone.
    const std::vector<Case> cases = {
        {5, "近战", 1, {}, "近战", 3},
        {5, "远程", 1, {}, "远程", 5},
        {5, "远程", 4, {}, "远程", 6},
        {5, "近战", 4, {}, "近战", 3},
        {3, "远程", 1, {}, "远程", 4},
        {3, "远程", 2, {}, "远程", 3},
        {1, "近战", 1, {}, "近战", 1},
        // The stage's chief sets the kind: an object, or one of a list.
        {1, "近战", 1, Dictionary{{"首领", Dictionary{{"攻击类型", "远程"}}}}, "远程", 3},
        {1, "远程", 4, Dictionary{{"首领", Array{Dictionary{{"攻击类型", "近战"}}}}}, "近战", 1},
        {1, "远程", 4, Dictionary{{"首领", "橙装、红装、遗物"}}, "远程", 4},
        {1, "远程", 4, Dictionary{{"首领", Array{}}}, "远程", 4},
    };
    for (const Case& c : cases) {
        set_tier(c.tier);
        怪物_boss boss;
        manager->_设置Boss特殊字段(&boss, Dictionary{{"攻击类型", c.kind}, {"攻击范围", c.range}, {"速度", 3.2}},
                                   c.stage);
        EXPECT_EQ(boss.攻击类型, c.expect_kind) << c.tier << c.kind << c.range;
        EXPECT_EQ(boss.攻击范围, c.expect_range) << c.tier << c.kind << c.range;
        EXPECT_DOUBLE_EQ(boss.移动速度, 3.2);
    }
    // With neither template nor stage data the boss is melee with range 1 and speed 2.5.
    怪物_boss plain;
    set_tier(1);
    manager->_设置Boss特殊字段(&plain, Dictionary(), Dictionary());
    EXPECT_DOUBLE_EQ(plain.移动速度, 2.5);
    EXPECT_EQ(plain.攻击类型, "近战");
    EXPECT_EQ(plain.攻击范围, 1);
}

TEST_F(战斗管理器BossTest, TheBossCellLiesRightOfCentreInTheCentralSquare) {
    GridData grid;
    grid.生成简单网格(21, 21);
    std::set<int> columns, rows;
    // The right part of the square has 7 x 14 = 98 cells; 400 draws are enough to reach its
    // outermost columns and rows, which the checks below require.
    for (int i = 0; i < 400; ++i) {
        const Vec2i c = 战斗管理器::_找Boss生成格(grid);
        columns.insert(c.x);
        rows.insert(c.y);
    }
    EXPECT_EQ(*columns.begin(), 10);
    EXPECT_EQ(*columns.rbegin(), 16);
    EXPECT_EQ(*rows.begin(), 3);
    EXPECT_EQ(*rows.rbegin(), 16);
    // The right half walled off: the first free cell of the square, column by column.
    for (int x = 10; x <= 16; ++x)
        for (int y = 3; y <= 16; ++y) grid.设置类型({x, y}, 格子类型::障碍);
    grid.设置类型({3, 3}, 格子类型::障碍);
    // With (3,3) blocked the answer is (3,4) and not (4,3), which fixes the order of the scan:
    // down a column before moving to the next.
    EXPECT_EQ(战斗管理器::_找Boss生成格(grid), Vec2i(3, 4));
    // Nothing free at all: (0,0).
    for (int x = 3; x <= 9; ++x)
        for (int y = 3; y <= 16; ++y) grid.设置类型({x, y}, 格子类型::障碍);
    // Floor remains outside the square, for example at (1,1), but the search does not go there.
    EXPECT_EQ(战斗管理器::_找Boss生成格(grid), Vec2i(0, 0));
}

TEST_F(战斗管理器BossTest, TheBossNameComesFromItsLevelBand) {
    manager->Boss名称列表 = Dictionary{
        {"1-10", Array{Dictionary{{"名称", "山君"}, {"贴图", "资源/Boss/山君.png"}}}},
        {"31-60", Array{Dictionary{{"名称", "剑冢守灵"}, {"贴图", "资源/Boss/剑冢守灵.png"}}}},
        {"61-100", Array{}},
    };
    struct Case {
        int64_t level;
        const char* name;
        const char* picture;
    };
    // Level 45 lies in a band of its own. Level 12 lies in none, and level 80 lies in one whose
    // list is empty; both end up with the name from 1-10.
    for (const Case& c : {Case{45, "剑冢守灵", "资源/Boss/剑冢守灵.png"}, Case{12, "山君", "资源/Boss/山君.png"},
                          Case{80, "山君", "资源/Boss/山君.png"}}) {
        const Dictionary n = manager->_生成Boss名称(c.level);
        EXPECT_EQ(n.get_string("名称"), c.name) << c.level;
        EXPECT_EQ(n.get_string("贴图"), c.picture) << c.level;
    }
    manager->Boss名称列表 = Dictionary{{"1-10", Array{}}};
    const Dictionary none = manager->_生成Boss名称(5);
    EXPECT_EQ(none.get_string("名称"), "Boss");
    EXPECT_EQ(none.get_string("贴图"), "");
}


// A fight-like scene: the manager beside the character layer and the info label, on a 21 x 21
// walled room, with boss templates 1 and 3 and a name pool of the level bands.
class BossRoadTest : public test::单位测试夹具 {
protected:
    // The frame is stepped before the manager's fields are filled, so the values set here come
    // after whatever it does on entering the scene.
    void SetUp() override {
        单位测试夹具::SetUp();
        engine::Random::seed(3);
        grid->生成简单网格(21, 21);
        auto* ui = scene->add_child(new engine::Node("UI层"));
        info = ui->add_child(new engine::Label("战斗信息"));
        mgr = scene->add_child(new 战斗管理器());
        step();
        mgr->网格数据 = grid;
        mgr->等级成长率 = 0.1;
        // Template 1 has the same base life as the built-in default, so life cannot tell the two
        // apart; its search range of 9 and its drop pool can.
        mgr->Boss配置表["1"] = Dictionary{{"编号", 1}, {"基础生命", 150}, {"寻敌范围", 9}, {"掉落池", Array{"a"}}};
        mgr->Boss配置表["3"] = Dictionary{{"编号", 3},         {"基础生命", 260},  {"速度", 1.6},
                                        {"攻击范围", 4},       {"攻击类型", "远程"}, {"技能", Array{"boss_quake"}},
                                        {"基础经验", 800}};
        mgr->Boss名称列表 = Dictionary{{"1-30", Array{Dictionary{{"名称", "山魈王"}, {"贴图", "资源/Boss/山魈王.png"}}}}};
        // Hero level 1 on a 1-10 map leaves 1 as the only possible boss level, so the tests can
        // expect exact stats despite the random draw.
        gd().玩家.设置等级(1);
        mgr->地图等级下限 = 1;
        mgr->地图等级上限 = 10;
    }
    // Null when no boss is held, so tests can use it to ask whether one was made.
    怪物_boss* made() { return dynamic_cast<怪物_boss*>(mgr->Boss实例.get()); }
    // Counts filled slots only; a null slot in the monster list is not a monster.
    size_t listed() {
        size_t n = 0;
        for (单位核心* u : *mgr->怪物列表) n += u != nullptr;
        return n;
    }
    engine::Label* info = nullptr;
    战斗管理器* mgr = nullptr;
};

TEST_F(BossRoadTest, AConfiguredBossIsPlacedListedAndConnected) {
    // The entry's own base experience of 1500 must win over the 800 in template 3.
    mgr->Boss列表 = Array{Dictionary{{"模板编号", 3}, {"名称", "镇岳石灵"}, {"贴图", "资源/Boss/镇岳石灵.png"}, {"基础经验", 1500}}};
    mgr->_生成Boss(Dictionary{{"首领", Dictionary{{"攻击类型", "近战"}}}});
    EXPECT_EQ(info->text(), "⚠ Boss关卡！上古凶兽镇守于此！");
    怪物_boss* b = made();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent(), layer);
    EXPECT_EQ(listed(), 1u);
    EXPECT_EQ((*mgr->怪物列表)[0], b);
    EXPECT_EQ(grid->获取单位(b->当前格子), b);
    EXPECT_EQ(b->单位名称, "镇岳石灵");
    EXPECT_EQ(b->名字标签()->text(), "[Boss] 镇岳石灵");
    EXPECT_EQ(b->等级标签()->text(), "Lv1");
    EXPECT_EQ(b->纹理路径, "资源/Boss/镇岳石灵.png");
    EXPECT_EQ(b->最大生命, (260 + 8) * 2);  // template 3
    EXPECT_EQ(b->寻敌范围, 3);              // the template has none
    EXPECT_DOUBLE_EQ(b->攻击冷却时间, 0.8);
    EXPECT_DOUBLE_EQ(b->移动速度, 1.6);
    // The stage's chief makes it melee, and a melee range is held to 1.
    EXPECT_EQ(b->攻击类型, "近战");
    EXPECT_EQ(b->攻击范围, 1);
    // Template 3 lists a skill, but a configured boss does not receive it. The fallback road does
    // pass it on.
    EXPECT_TRUE(b->技能列表.empty());
    EXPECT_EQ(b->获取标记("quality").as_string(), "黄色");
    EXPECT_EQ(b->获取标记("level").as_int(), 1);
    EXPECT_TRUE(b->标记值().is_boss);
    EXPECT_EQ(b->获取标记("exp_value").as_int(), 修为规则::计算怪物修为(1500, 1.0, 1, 1.0));
    // Its death reaches the manager's handler: connected once.
    EXPECT_EQ(b->死亡.connection_count(), 1u);
}

TEST_F(BossRoadTest, AConfiguredEntryWithoutItsTemplateTakesTemplateOneThenTheDefaults) {
    mgr->Boss列表 = Array{Dictionary{{"模板编号", 42}}};
    mgr->_生成Boss(Dictionary());
    ASSERT_NE(made(), nullptr);
    // The name pool holds a name for this level, yet a configured entry without a name gets the
    // plain "Boss": the pool serves the fallback road.
    EXPECT_EQ(made()->单位名称, "Boss");
    EXPECT_EQ(made()->寻敌范围, 9);  // template 1
    EXPECT_EQ(made()->掉落池, Array{"a"});
    // With template 1 gone as well, the second boss has only the built-in defaults, the same 316,
    // 26 and 8 as in the level 1 stats test.
    mgr->Boss配置表.erase("1");
    mgr->_生成Boss(Dictionary());
    EXPECT_EQ(made()->最大生命, 316);  // every default
    EXPECT_EQ(made()->攻击力最大值, 26);
    EXPECT_EQ(made()->防御力, 8);
}

TEST_F(BossRoadTest, TheFallbackRoadTakesTheStageThenTheMapEntry) {
    struct Case {
        const char* name;
        Dictionary stage, map;
        bool boss;
        const char* quality;
        const char* boss_name;
        const char* kind;
    };
    // The empty name override counts as none, so the name is taken from the pool.
    const Dictionary three{{"template_id", 3}, {"quality", "蓝色"}, {"name_override", ""}};
    // The stage's entry beats the map's, and within the map "首领" beats "boss". An entry's own kind
    // overrides the template's, and a missing quality becomes yellow.
    const std::vector<Case> cases = {
        {"stage boss", Dictionary{{"boss", three}}, Dictionary{{"首领", Array{Dictionary{{"template_id", 1}}}}}, true,
         "蓝色", "山魈王", "远程"},
        {"map list", Dictionary(), Dictionary{{"首领", Array{Dictionary{{"template_id", 1}, {"name_override", "老祖"}, {"攻击类型", "远程"}}}}},
         true, "黄色", "老祖", "远程"},
        {"map boss without 首领", Dictionary(), Dictionary{{"boss", Dictionary{{"template_id", 3}, {"攻击类型", "近战"}}}},
         true, "黄色", "山魈王", "近战"},
        // "首领" present but no entry: "boss" is not consulted.
        {"map 首领 not an entry", Dictionary(), Dictionary{{"首领", "橙装"}, {"boss", three}}, false, "", "", ""},
        {"empty list", Dictionary(), Dictionary{{"首领", Array{}}}, false, "", "", ""},
        {"nothing named", Dictionary(), Dictionary(), false, "", "", ""},
    };
    for (const Case& c : cases) {
        info->set_text("");
        // Cleared for each case, or the boss of the case before would pass for a new one where
        // none is expected.
        mgr->Boss实例 = nullptr;
        gd().当前战斗关卡 = c.map;
        logs().clear();
        mgr->_生成Boss回退(c.stage);
        怪物_boss* b = made();
        ASSERT_EQ(b != nullptr, c.boss) << c.name;
        // Finding no boss entry is an ordinary outcome: no banner and no log line, unlike an entry
        // that names a missing template.
        if (!c.boss) {
            EXPECT_EQ(info->text(), "") << c.name;
            EXPECT_TRUE(logs().lines().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(info->text(), "⚠ Boss关卡！上古凶兽镇守于此！") << c.name;
        EXPECT_EQ(b->获取标记("quality").as_string(), c.quality) << c.name;
        EXPECT_EQ(b->单位名称, c.boss_name) << c.name;
        EXPECT_EQ(b->攻击类型, c.kind) << c.name;
        EXPECT_TRUE(b->标记值().is_boss) << c.name;
    }
    // The stage's template 3: its own range without any adjustment, its skills, speed x quality.
    gd().当前战斗关卡 = Dictionary();
    // Changed only after the loop, so the cases above ran with the table as it was.
    mgr->品质乘数表["蓝色"].速度 = 1.5;
    mgr->品质乘数表["蓝色"].经验倍率 = 2.0;
    mgr->_生成Boss回退(Dictionary{{"boss", three}});
    怪物_boss* b = made();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->攻击范围, 4);
    EXPECT_EQ(b->技能列表, Array{"boss_quake"});
    EXPECT_DOUBLE_EQ(b->移动速度, 1.6 * 1.5);
    // The template gives no search range; this road then uses 8, where the configured road uses 3.
    EXPECT_EQ(b->寻敌范围, 8);
    EXPECT_EQ(b->纹理路径, "资源/Boss/山魈王.png");
    EXPECT_EQ(b->获取标记("exp_value").as_int(), 修为规则::计算怪物修为(800, 1.0, 1, 2.0));
}

TEST_F(BossRoadTest, AFallbackTemplateThatIsMissingLogsAndMakesNoBoss) {
    // The boss list is empty here, so the call goes on to the fallback road by itself.
    mgr->_生成Boss(Dictionary{{"boss", Dictionary{{"template_id", 7}}}});
    EXPECT_EQ(made(), nullptr);
    EXPECT_EQ(listed(), 0u);
    // The banner is shown even though no boss follows, since an entry was named.
    EXPECT_EQ(info->text(), "⚠ Boss关卡！上古凶兽镇守于此！");
    EXPECT_TRUE(logs().contains(engine::LogChannel::ERROR, "[战斗管理器] 未找到 Boss 模板 ID: 7"));
}

TEST_F(BossRoadTest, ThreeBossesStandRightOfCentreAndTheLastIsTheInstance) {
    // Two entries serve three calls: each call makes one boss, and the list is not used up.
    mgr->Boss列表 = Array{Dictionary{{"名称", "甲"}}, Dictionary{{"名称", "乙"}}};
    std::vector<怪物_boss*> made_ones;
    for (int i = 0; i < 3; ++i) {
        mgr->_生成Boss(Dictionary());
        made_ones.push_back(made());
    }
    EXPECT_EQ(listed(), 3u);
    EXPECT_EQ(mgr->Boss实例.get(), made_ones[2]);
    EXPECT_EQ((*mgr->怪物列表)[2], made_ones[2]);
    for (怪物_boss* b : made_ones) {
        EXPECT_GE(b->当前格子.x, 10);
        EXPECT_LE(b->当前格子.x, 16);
        EXPECT_GE(b->当前格子.y, 3);
        EXPECT_LE(b->当前格子.y, 16);
    }
    // Three cells, none shared: each placed boss holds its cell.
    EXPECT_NE(made_ones[0]->当前格子, made_ones[1]->当前格子);
    EXPECT_NE(made_ones[1]->当前格子, made_ones[2]->当前格子);
    EXPECT_NE(made_ones[0]->当前格子, made_ones[2]->当前格子);
}

TEST_F(BossRoadTest, TheBossLevelFollowsTheHeroWithinTheMap) {
    mgr->Boss列表 = Array{Dictionary{{"名称", "甲"}}};
    // Draws of 38 to 40 all come down to the map's upper bound of 10, in the mark and on the label
    // alike.
    gd().玩家.设置等级(40);
    mgr->_生成Boss(Dictionary());
    EXPECT_EQ(made()->获取标记("level").as_int(), 10);
    EXPECT_EQ(made()->等级标签()->text(), "Lv10");
}

TEST_F(BossRoadTest, ABossWithoutACellOnTheMapIsLeftOut) {
    mgr->Boss列表 = Array{Dictionary{{"名称", "甲"}}};
    // The cell search has nothing to offer on such a grid, and even its (0,0) answer is not on the
    // map, so the boss must be dropped before it is listed or held as the instance.
    mgr->网格数据 = std::make_shared<GridData>();  // never generated: no cell lies on it
    mgr->_生成Boss(Dictionary());
    EXPECT_EQ(made(), nullptr);
    EXPECT_EQ(listed(), 0u);
    EXPECT_TRUE(logs().contains("[Boss] 无法找到合适的 Boss 生成位置"));
}

}  // namespace
