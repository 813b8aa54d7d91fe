#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/GrowthFixture.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

namespace {

class 战斗管理器BossTest : public test::GrowthFixture {
protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        engine::Random::seed(11);
        manager = std::make_unique<战斗管理器>();
    }
    void TearDown() override {
        manager.reset();
        GrowthFixture::TearDown();
    }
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
        const double M = 战斗管理器::_等级乘数(c.level);
        const double K = 1 + (c.level - 1) * 0.1;
        manager->_设置Boss属性(&boss, Dictionary(), c.level, M, K, manager->_品质条目("黄色"));
        EXPECT_EQ(boss.最大生命, c.life) << c.level;
        EXPECT_EQ(boss.当前生命, c.life) << c.level;
        EXPECT_EQ(boss.攻击力最小值, c.attack) << c.level;
        EXPECT_EQ(boss.攻击力最大值, c.attack) << c.level;
        EXPECT_EQ(boss.防御力, c.defence) << c.level;
    }
}

TEST_F(战斗管理器BossTest, StatsTakeTheTemplateQualityAndOnlyTheBossMultipliers) {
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
    EXPECT_EQ(boss.防御力, 4);           // (5 + 1/3) x 0.5 x 0.8 x 2
}

TEST_F(战斗管理器BossTest, LevelFollowsTheHeroWithinTheMapRange) {
    struct Case {
        int64_t hero, low, high;
        std::set<int64_t> levels;
    };
    for (const Case& c : {Case{40, 1, 10, {10}}, Case{3, 10, 20, {10}}, Case{15, 1, 100, {13, 14, 15}},
                          Case{1, 0, 10, {1}}, Case{11, 1, 10, {9, 10}}}) {
        gd().玩家.设置等级(c.hero);
        manager->地图等级下限 = c.low;
        manager->地图等级上限 = c.high;
        std::set<int64_t> seen;
        for (int i = 0; i < 60; ++i) seen.insert(manager->_计算Boss等级());
        EXPECT_EQ(seen, c.levels) << c.hero << " on " << c.low << "-" << c.high;
    }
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
    EXPECT_EQ(战斗管理器::_找Boss生成格(grid), Vec2i(3, 4));
    // Nothing free at all: (0,0).
    for (int x = 3; x <= 9; ++x)
        for (int y = 3; y <= 16; ++y) grid.设置类型({x, y}, 格子类型::障碍);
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

}  // namespace
