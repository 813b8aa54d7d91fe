/*
 * Checks how a 战斗管理器 reads its monster tables and turns a template, a level and a quality into the
 * stats, name and flags of a 怪物通用脚本. A test writes JSON under the fixture's resource root, loads
 * it, then applies the configuration to a fresh unit and reads the unit back. Tables, forced
 * qualities and map level bounds live in the manager, while hero level, difficulty and learned
 * talents come from the shared game data. Files must be written before the load, because the
 * manager works from the tables it has read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GrowthFixture.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/修为规则.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace {

// The odd entries are deliberate inputs for later tests. 蓝色 has an empty prefix list, id 2.0 is a
// float that must still be found as 2, and "150-300" overlaps "201+" but stands after it. The
// weights 70, 20 and 10 leave 蓝色 and 黄色 in a ratio of 2 to 1 once 白色 is ruled out.
constexpr const char* kMonsters = R"({
  "品质倍率表": {"白色": {"生成权重": 70}, "蓝色": {"生命": 2, "生成权重": 20}, "黄色": {"攻击": 3, "生成权重": 10}},
  "怪物名称池": {"1-30": [{"名称": "山猫", "简称": "猫", "贴图": "cat.png"}],
                 "201+": [{"名称": "古龙", "简称": "龙"}], "150-300": [{"名称": "迟到"}]},
  "品质前缀池": {"白色": ["普通"], "蓝色": [], "黄色": ["精英"]},
  "怪物模板": [{"编号": 1}, {"编号": 2.0, "攻击类型": "远程", "速度": 1.0}],
  "Boss模板": [{"编号": 9, "名称": "山君"}]
})";

class 战斗管理器怪物配置Test : public test::GrowthFixture {
protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        // A fixed seed makes the sampling tests below repeat the same draws in each run.
        engine::Random::seed(7);
        manager = std::make_unique<战斗管理器>();
    }
    // The manager goes first, while the state set up by the base fixture still exists.
    void TearDown() override {
        manager.reset();
        GrowthFixture::TearDown();
    }
    // A manager that already holds tables ignores a further load, so a test that wants other
    // tables clears 品质乘数表 before calling this again.
    void load(const char* monsters = kMonsters) {
        write("数据/怪物配置.json", monsters);
        manager->_加载怪物配置();
    }
    // Without a batch the manager works out the level itself; with one, the batch supplies level
    // bounds, multipliers and quality floor. An empty id list ends at template 1.
    std::unique_ptr<怪物通用脚本> make(const Array& ids = Array(), const 战斗管理器::批次参数* batch = nullptr) {
        auto unit = std::make_unique<怪物通用脚本>();
        if (batch != nullptr) manager->_应用怪物配置(unit.get(), ids, *batch);
        else manager->_应用怪物配置(unit.get(), ids);
        return unit;
    }
    // Equal bounds pin the level, multipliers of 1.0 leave the stats as computed, and a floor of 0
    // excludes no quality.
    static 战斗管理器::批次参数 plain(int64_t level) {
        战斗管理器::批次参数 b;
        b.等级下限 = b.等级上限 = level;
        b.生命倍率 = b.攻击倍率 = b.防御倍率 = b.速度倍率 = 1.0;
        b.品质下限 = 0;
        return b;
    }
    std::string quality(const 怪物通用脚本& u) { return u.获取标记("quality").as_string(""); }
    std::unique_ptr<战斗管理器> manager;
};

TEST_F(战斗管理器怪物配置Test, Formulas) {
    EXPECT_DOUBLE_EQ(战斗管理器::_攻击等级倍率(1), 1.0);
    EXPECT_NEAR(战斗管理器::_攻击等级倍率(1000), 15220.765, 1e-6);
    // From level 1000 to 5000 the values lie on a straight line: (45000 - 15220.765) / 4000 =
    // 7.44480875 for each level, which is exactly the gain from 1000 to 1001.
    EXPECT_NEAR(战斗管理器::_攻击等级倍率(1001), 15228.20980875, 1e-6);
    EXPECT_NEAR(战斗管理器::_攻击等级倍率(5000), 45000.0, 1e-9);
    EXPECT_NEAR(战斗管理器::_Boss攻击等级倍率(1000), 1200.04, 0.01);
    EXPECT_NEAR(战斗管理器::_Boss攻击等级倍率(5000), 6001, 1e-9);
    EXPECT_DOUBLE_EQ(战斗管理器::_等级乘数(11), 2.5);
    const std::pair<int64_t, int64_t> caps[] = {{1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {500, 2}};
    for (auto [l, c] : caps) EXPECT_EQ(战斗管理器::_等级品质上限(l), c) << l;
    // Growth is summed band by band. Thirty levels at 8 give 240, the next thirty at 20 bring 840
    // at level 60, and level 61 adds 60.
    const std::pair<int64_t, int64_t> growth[] = {{1, 8}, {30, 240}, {31, 260}, {60, 840}, {61, 900}};
    for (auto [l, g] : growth) EXPECT_EQ(战斗管理器::生命成长(l), g) << l;
    EXPECT_EQ(战斗管理器::_等级转名称段(30), "1-30");
    EXPECT_EQ(战斗管理器::_等级转名称段(251), "251-500");
    EXPECT_EQ(战斗管理器::_等级转名称段(9999), "251-500");
    EXPECT_TRUE(战斗管理器::_等级匹配区间(201, "201+"));
    EXPECT_TRUE(战斗管理器::_等级匹配区间(99999, "201+"));
    EXPECT_FALSE(战斗管理器::_等级匹配区间(200, "201+"));
    EXPECT_TRUE(战斗管理器::_等级匹配区间(30, "1-30"));
    EXPECT_FALSE(战斗管理器::_等级匹配区间(31, "1-30"));
    // A malformed range matches no level rather than raising an error or being read as open-ended.
    for (const char* bad : {"", "+", "abc", "1-", "-5", "1~30"}) EXPECT_FALSE(战斗管理器::_等级匹配区间(5, bad)) << bad;
    EXPECT_EQ(战斗管理器::编号文本(Variant(2)), "2");
    // Whole floats lose their fraction in the key, so an id that JSON delivers as 2.0 and one
    // given as 2 find the same table entry.
    EXPECT_EQ(战斗管理器::编号文本(Variant(2.0)), "2");
    EXPECT_EQ(战斗管理器::编号文本(Variant()), "-1");
}

TEST_F(战斗管理器怪物配置Test, LevelOneDefaultsGiveTheBaseStats) {
    load();
    const auto b = plain(1);
    auto u = make(Array(), &b);
    EXPECT_EQ(u->最大生命, 69);
    EXPECT_EQ(u->当前生命, 69);
    EXPECT_EQ(u->攻击力最小值, 8);
    EXPECT_EQ(u->攻击力最大值, 8);
    EXPECT_EQ(u->防御力, 253);
    EXPECT_NEAR(u->攻击冷却时间, 1.0 / 0.6, 1e-9);
    EXPECT_EQ(u->获取标记("level").as_int(), 1);
    EXPECT_EQ(quality(*u), "白色");
    EXPECT_EQ(u->单位名称, "普通山猫");
    // The short name takes just the first character of the prefix: 普 from 普通, then 猫.
    EXPECT_EQ(u->获取标记("short_name").as_string(""), "普猫");
    EXPECT_EQ(u->纹理路径, "cat.png");
    EXPECT_EQ(u->获取标记("exp_value").as_int(), 修为规则::计算怪物修为(5, 1.0, 1, 1.0));
    // A slow template waits 3.33 s between attacks.
    auto r = make(Array{2}, &b);
    EXPECT_EQ(r->攻击类型, "远程");
    // Template 2 has speed 1.0 and attacks 0.3 times a second, half the rate of template 1, which
    // names no speed.
    EXPECT_NEAR(r->攻击冷却时间, 1.0 / 0.3, 1e-9);
}

TEST_F(战斗管理器怪物配置Test, LevelFollowsTheHeroInsideTheMapRange) {
    load();
    gd().玩家.设置等级(50);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(make()->获取标记("level").as_int(), 10);
    gd().玩家.设置等级(2);
    manager->地图等级下限 = 20;
    manager->地图等级上限 = 30;
    // The level stays at 5 although the map range is 20 to 30: the range does not bind here.
    // Switching on 使用自定义等级 below makes it count, and the level 2 hero then meets monsters at its
    // lower end, 20.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(make()->获取标记("level").as_int(), 5);
    gd().使用自定义等级 = true;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(make()->获取标记("level").as_int(), 20);
}

TEST_F(战斗管理器怪物配置Test, QualitiesByLevelFloorAndQueue) {
    load();
    std::set<std::string> low, floored;
    for (int i = 0; i < 200; ++i) {
        // The levels cycle through 1, 2 and 3, where the quality cap is 0, so 白色 is the sole
        // choice.
        const auto b = plain(1 + i % 3);
        low.insert(quality(*make(Array(), &b)));
        auto f = plain(2);
        // The floor wins over the cap of 0 that level 2 brings. 白色 drops out and both higher
        // qualities become possible.
        f.品质下限 = 1;
        floored.insert(quality(*make(Array(), &f)));
    }
    EXPECT_EQ(low, (std::set<std::string>{"白色"}));
    EXPECT_EQ(floored, (std::set<std::string>{"蓝色", "黄色"}));

    // The queue comes first whoever calls; a floor of 2 lifts it.
    manager->_强制品质队列 = {"蓝色", "蓝色"};
    const auto b = plain(1);
    auto blue = make(Array(), &b);
    EXPECT_EQ(quality(*blue), "蓝色");
    // The life multiplier of 2 acts before the result is cut to a whole number: 139, not 2 x 69 =
    // 138.
    EXPECT_EQ(blue->最大生命, 139);
    EXPECT_EQ(blue->单位名称, "山猫");  // an empty prefix list: no prefix
    EXPECT_EQ(blue->获取标记("short_name").as_string(""), "猫");
    auto lifted = plain(1);
    lifted.品质下限 = 2;
    EXPECT_EQ(quality(*make(Array(), &lifted)), "黄色");
    // Each monster takes one entry, even when the floor then replaces it: the second 蓝色 was used
    // up by the monster that came out 黄色.
    EXPECT_TRUE(manager->_强制品质队列.empty());

    // Weights all 0: always 白色.
    manager->品质乘数表.clear();
    load(R"({"品质倍率表": {"白色": {}, "蓝色": {}}, "怪物模板": [{"编号": 1}]})");
    EXPECT_EQ(manager->_按权重选择品质(2), "白色");
}

TEST_F(战斗管理器怪物配置Test, TemplatesFallBackToOneOrLeaveTheDefaults) {
    load();
    const auto b = plain(5);
    // Neither 77 nor 88 exists, so template 1 supplies the attack type.
    EXPECT_EQ(make(Array{77, 88}, &b)->攻击类型, "近战");
    // Both kinds present: about one monster in four is ranged.
    int ranged = 0;
    for (int i = 0; i < 400; ++i) ranged += make(Array{1, 2}, &b)->攻击类型 == "远程" ? 1 : 0;
    // With a chance of 1 in 4, 400 draws give about 100 ranged monsters; the bounds leave 40 on
    // either side.
    EXPECT_GT(ranged, 60);
    EXPECT_LT(ranged, 140);

    // An empty quality table lets the next load read the files instead of returning early.
    manager->品质乘数表.clear();
    load(R"({"品质倍率表": {"白色": {"生成权重": 1}}, "怪物模板": [{"编号": 4}, {"编号": 5}]})");
    auto u = make(Array{77}, &b);
    // The error names 1 and not 77, because the fallback was tried before giving up. The unit then
    // keeps its constructed values and gets no quality flag.
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[战斗管理器] 未找到怪物模板 ID: 1, 可用keys: [4, 5]"));
    EXPECT_EQ(u->最大生命, 怪物通用脚本().最大生命);
    EXPECT_EQ(u->单位名称, 怪物通用脚本().单位名称);
    EXPECT_FALSE(u->获取标记("quality").is_string());
}

TEST_F(战斗管理器怪物配置Test, NameBandsTakeTheFirstMatch) {
    load();
    // Level 250 fits both "201+" and "150-300". File order decides, so 古龙 is taken and 迟到 is not.
    EXPECT_EQ(manager->_生成怪物名称(250, "黄色").get_string("名称"), "精英古龙");
    EXPECT_EQ(manager->_生成怪物名称(999999, "黄色").get_string("简称"), "精龙");
    // No band for 100: the 1-30 band serves.
    EXPECT_EQ(manager->_生成怪物名称(100, "白色").get_string("名称"), "普通山猫");
    // A quality without a list takes "普通".
    EXPECT_EQ(manager->_生成怪物名称(5, "橙色").get_string("名称"), "普通山猫");
}

TEST_F(战斗管理器怪物配置Test, ModifierEffectsAddNumbersAndSkipBareIds) {
    // Plain ids such as "stone_12" and 7 carry no effects and are skipped. Numbers under one key
    // add up, 2 + 1.5 = 3.5, while a later text replaces the earlier one.
    const Dictionary merged = 战斗管理器::_合并修饰器效果(Array{
        "stone_12", Dictionary{{"怪物数量", 2}, {"名称", "甲"}}, Dictionary{{"怪物数量", 1.5}, {"名称", "乙"}}, 7});
    EXPECT_DOUBLE_EQ(merged.get_float("怪物数量"), 3.5);
    EXPECT_TRUE(merged.get("怪物数量").is_float());
    EXPECT_EQ(merged.get_string("名称"), "乙");
    EXPECT_TRUE(战斗管理器::_合并修饰器效果(Array()).empty());
}

TEST_F(战斗管理器怪物配置Test, DifficultyRangeBonuses) {
    // The attack bonus stops at 2 from tier 5 on, but the other bonus keeps growing as tier - 1,
    // so tier 9 gives 2 and 8.
    const std::pair<int64_t, int64_t> attack[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {9, 2}};
    for (auto [tier, bonus] : attack) {
        gd().难度档位 = tier;
        EXPECT_EQ(战斗管理器::_获取难度攻击范围加成(), bonus) << tier;
        EXPECT_EQ(战斗管理器::_获取难度寻敌范围加成(), std::max<int64_t>(tier - 1, 0)) << tier;
    }
}

TEST_F(战斗管理器怪物配置Test, SpecialEventsAndStats) {
    write("数据/特殊事件配置.json", R"({"事件列表": [{"类型": "chest_monster", "刷新概率": 0.5}]})");
    write("数据/特殊怪物属性.json", R"({"宝箱怪": {"最大生命": 10}})");
    load();
    EXPECT_DOUBLE_EQ(manager->宝箱怪出现概率, 0.5);
    // Once an events file is read, a type it does not list gets a default of its own: 0.0 here,
    // 1.0 for the portal and 0.3 for the boss. These differ from the values a new manager starts
    // with, seen at the end of this test.
    EXPECT_DOUBLE_EQ(manager->宝石怪物出现概率, 0.0);
    EXPECT_DOUBLE_EQ(manager->传送门怪物概率, 1.0);
    EXPECT_DOUBLE_EQ(manager->Boss出现概率, 0.3);
    EXPECT_TRUE(manager->特殊怪物属性.has("宝箱怪"));
    EXPECT_EQ(manager->Boss配置表.count("9"), 1u);

    // No events file: the line, and the initial chances stay.
    战斗管理器 other;
    write("数据/怪物配置.json", kMonsters);
    std::filesystem::remove(std::filesystem::path(engine::Resources::root()) / "数据/特殊事件配置.json");
    other._加载怪物配置();
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[战斗管理器] 特殊事件 JSON 不存在: 数据/特殊事件配置.json"));
    EXPECT_DOUBLE_EQ(other.宝箱怪出现概率, -1.0);
    EXPECT_DOUBLE_EQ(other.Boss出现概率, 0.2);
}

TEST_F(战斗管理器怪物配置Test, LoadingFailuresAndReloads) {
    manager->_加载怪物配置();
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[战斗管理器] 怪物 JSON 读取失败（远程+本地均不可用）: 数据/怪物配置.json"));
    // A failed read leaves the manager unloaded, so a later attempt can still succeed.
    EXPECT_FALSE(manager->已加载());
    // This is valid JSON with an array at the top, which reaches the format check instead of the
    // read error.
    write("数据/怪物配置.json", "[1]");
    manager->_加载怪物配置();
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[战斗管理器] 怪物 JSON 格式错误"));

    write("数据/特殊事件配置.json", R"({"事件列表": [{"类型": "gem_monster", "刷新概率": 0.25}]})");
    load();
    ASSERT_TRUE(manager->已加载());
    // A second load within the fight does nothing.
    write("数据/怪物配置.json", R"({"品质倍率表": {"白色": {"生成权重": 1}}, "怪物模板": [{"编号": 3}]})");
    manager->_加载怪物配置();
    EXPECT_EQ(manager->怪物配置表.count("3"), 0u);
    // A refresh takes the new tables for later monsters.
    manager->重新加载配置();
    EXPECT_EQ(manager->怪物配置表.count("3"), 1u);
    EXPECT_EQ(manager->怪物配置表.count("1"), 0u);
    EXPECT_TRUE(logs().contains("[战斗管理器] 怪物配置已重新加载（远程刷新生效）"));
    // A refresh whose monster file does not load keeps the tables and the chances.
    write("数据/怪物配置.json", "{broken");
    write("数据/特殊事件配置.json", R"({"事件列表": []})");
    manager->重新加载配置();
    EXPECT_EQ(manager->怪物配置表.count("3"), 1u);
    // The new events file is valid and lists nothing, which would have set this chance to 0.0. It
    // stays at 0.25 because events are not taken over when the monster file fails.
    EXPECT_DOUBLE_EQ(manager->宝石怪物出现概率, 0.25);
    const auto b = plain(3);
    EXPECT_EQ(make(Array(), &b)->最大生命, 怪物通用脚本().最大生命);  // template "1" is gone
    EXPECT_GT(make(Array{3}, &b)->最大生命, 0);
}

TEST_F(战斗管理器怪物配置Test, MapTalentBonuses) {
    write("数据/人物天赋树.json", R"({"人物天赋树": {"技能树列表": []}})");
    write("数据/地图天赋树.json", R"({"地图天赋树": {"技能列表": [
        {"id": "map_refine", "max_level": 3},
        {"id": "map_stone_plus_exp_minus", "max_level": 2},
        {"id": "map_stone_minus_exp_plus", "max_level": 2},
        {"id": "map_relic", "效果键": "地图Boss遗物_概率", "基础加成": 12, "max_level": 3},
        {"id": "map_count", "效果键": "地图怪物数量_加成", "基础加成": 2, "max_level": 3}]}})");
    // The talent definitions must be loaded before bonuses are computed, since effect keys and
    // base values come from them.
    gd()._加载天赋配置();
    // Nothing learned: all 0.
    manager->_计算地图天赋加成();
    EXPECT_EQ(manager->_地图天赋_怪物数量加成, 0);
    EXPECT_DOUBLE_EQ(manager->_地图天赋_经验加成, 0.0);
    EXPECT_DOUBLE_EQ(manager->_地图天赋_遗物概率加成, 0.0);

    auto set = [this](const char* id, int64_t level) {
        gd().玩家天赋数据.get_dict("天赋等级").set(id, level);
    };
    set("map_refine", 3);
    manager->_计算地图天赋加成();
    // Three levels give 3 x -5 monsters and 3 x 0.1 experience.
    EXPECT_EQ(manager->_地图天赋_怪物数量加成, -15);
    EXPECT_NEAR(manager->_地图天赋_经验加成, 0.3, 1e-12);

    set("map_refine", 0);
    set("map_stone_plus_exp_minus", 2);
    set("map_stone_minus_exp_plus", 1);
    set("map_relic", 1);
    set("map_count", 1);
    manager->_计算地图天赋加成();
    // The two opposed talents, at levels 2 and 1, cancel out for experience and leave 0.1 for
    // stones.
    EXPECT_NEAR(manager->_地图天赋_灵石加成, 0.1, 1e-12);
    EXPECT_NEAR(manager->_地图天赋_经验加成, 0.0, 1e-12);
    // The base value 12 is a percentage and becomes 0.12, whereas the 2 of the monster count is
    // added as a plain number.
    EXPECT_NEAR(manager->_地图天赋_遗物概率加成, 0.12, 1e-12);
    // Each computation starts from zero. Had the former -15 been kept, this would be -13.
    EXPECT_EQ(manager->_地图天赋_怪物数量加成, 2);
    EXPECT_TRUE(logs().contains("[战斗管理器] 地图天赋加成: 怪物数量=2"));
    EXPECT_TRUE(logs().contains("地图Boss遗物_概率=12.0%"));
}

}  // namespace
