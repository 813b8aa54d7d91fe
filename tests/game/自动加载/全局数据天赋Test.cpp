/*
 * Covers the talent trees: loading and merging two configuration files, paying for upgrades,
 * resetting with refunds, adding up bonuses, and granting points on rebirth. Map talents cost map
 * points plus spirit stones for the first three levels, while person talents cost person points
 * alone. Helpers write small JSON files, load them into the singleton and set levels or balances
 * directly, so each test can start from a chosen state without paying for it. Saves are checked by
 * shard, since stones live in the inventory and talents with the player.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "game/GrowthFixture.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace {

// Supplies small trees and shortcuts into the talent data. load_trees has to run before set_level,
// because loading creates the nested level dictionary.
class TalentTest : public test::GrowthFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the calls after it use the fixture's file writer and
        // singleton.
        GrowthFixture::SetUp();
        write("数据/翅膀列表.json", R"({"wings": [{"id": "天使翅膀", "effects": []}]})");
        gd()._加载翅膀配置();
        // The stack limit is far above the stone totals used in these tests, the largest being
        // 120000.
        write("数据/掉落物品.json", R"([{"编号": "stone_001", "名称": "灵石", "分类": "灵石", "堆叠上限": 99999999}])");
        gd()._加载物品名称表();
    }
    // The map file carries an outdated warrior_tree that the character file must replace. Some
    // talents leave out the name, the effect key or the maximum level, so the loader and the bonus
    // code meet incomplete records.
    void load_trees() {
        write("数据/地图天赋树.json", R"({
          "天赋分类": {"warrior_tree": {"分类名称": "旧战士", "技能列表": [], "是否人物天赋": true}},
          "地图天赋树": {"技能列表": [
            {"id": "map_exp", "name": "经验", "消耗": 1, "max_level": 5, "效果键": "地图经验_百分比",
             "基础加成": 5, "每级增长": 2},
            {"id": "map_big", "name": "大图", "消耗": 2, "max_level": 10},
            {"id": "map_refine", "name": "精炼", "消耗": 1, "max_level": 3, "效果键": ""},
            {"id": "map_stone_plus_exp_minus", "消耗": 1, "max_level": 3}
          ]}})");
        write("数据/人物天赋树.json", R"({"人物天赋树": {"技能树列表": [
            {"树id": "mage_tree", "树名称": "法师", "技能列表": [
              {"id": "p_atk", "name": "强攻", "消耗": 1, "max_level": 3, "效果键": "攻击力_百分比",
               "基础加成": 5, "每级增长": 2},
              {"id": "p_neg", "name": "负面", "消耗": 2, "效果键": "防御力_百分比", "基础加成": -5}]},
            {"树id": "warrior_tree", "树名称": "战士", "技能列表": [
              {"id": "p_hp", "消耗": 3, "效果键": "最大生命值_百分比", "基础加成": 1}]}
          ]}})");
        gd()._加载天赋配置();
    }
    // Writes the level in place without charging points or stones. The pointer from find is used
    // unchecked, so the talent data must already be prepared.
    void set_level(std::string_view id, int64_t level) {
        Variant* lv = gd().玩家天赋数据.find("天赋等级");
        lv->dict_ref().set(id, level);
    }
    // Sets the spendable balances and leaves the totals of points granted so far as they are.
    void points(int64_t person, int64_t map) {
        gd().玩家天赋数据.set("人物天赋点", person);
        gd().玩家天赋数据.set("地图天赋点", map);
    }
    void load_reward(const std::string& reward) {
        write("数据/转生配置.json", "{\"天赋奖励配置\": " + reward + "}");
        gd()._加载转生配置();
    }
};

TEST_F(TalentTest, LoadingMergesTheCharacterTreesAndPreparesTheData) {
    load_trees();
    const Dictionary cats = gd().天赋配置表.get_dict("天赋分类");
    ASSERT_EQ(cats.size(), 2u);
    EXPECT_EQ(cats.keys()[0].as_string(), "warrior_tree") << "replaced in place";
    EXPECT_EQ(cats.get_dict("warrior_tree").get_string("分类名称"), "战士");
    EXPECT_TRUE(cats.get_dict("mage_tree").get_bool("是否人物天赋"));
    // This list follows the order of the character file, mage first, whereas the category table
    // keeps the warrior tree in its original first place.
    EXPECT_EQ(gd().人物天赋分类列表, (Array{"mage_tree", "warrior_tree"}));
    EXPECT_TRUE(logs().contains("[GlobalData] 人物天赋树加载完成，共 2 个技能树"));
    EXPECT_EQ(gd().获取天赋列表("地图天赋").size(), 4u);
    EXPECT_EQ(gd().获取天赋列表("mage_tree").size(), 2u);
    EXPECT_TRUE(gd().获取天赋列表("nope").empty());
    EXPECT_EQ(gd().玩家天赋数据.size(), 6u);
    EXPECT_EQ(gd().获取人物天赋点(), 0);
    EXPECT_EQ(gd().获取天赋等级("map_exp"), 0);
}

TEST_F(TalentTest, WithoutTheMapFileNoTreeIsRead) {
    // The character file is valid here, yet the table stays empty: a missing map file ends the
    // load before the character trees are merged.
    write("数据/人物天赋树.json", R"({"人物天赋树": {"技能树列表": [{"树id": "mage", "技能列表": []}]}})");
    gd()._加载天赋配置();
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[GlobalData] 天赋配置 JSON 不存在"));
    EXPECT_TRUE(gd().天赋配置表.empty());
    EXPECT_TRUE(gd().玩家天赋数据.empty());
    EXPECT_FALSE(gd().升级天赋("p_atk"));
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[天赋] 找不到天赋: p_atk"));
    write("数据/地图天赋树.json", "{");
    gd()._加载天赋配置();
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[GlobalData] 天赋配置 JSON 解析失败"));
    // An empty object is valid JSON, so loading now gets past the map file and the broken
    // character file is the one reported.
    write("数据/地图天赋树.json", "{}");
    write("数据/人物天赋树.json", "{");
    gd()._加载天赋配置();
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[GlobalData] 人物天赋树 JSON 解析失败"));
}

TEST_F(TalentTest, MapTalentPrices) {
    // Each pair is the level being reached and its price in stones; level 0 and levels from 4
    // upwards cost none.
    const std::pair<int64_t, int64_t> prices[] = {{0, 0}, {1, 20000}, {2, 30000}, {3, 50000}, {4, 0}, {10, 0}};
    for (const auto& [level, price] : prices) EXPECT_EQ(GlobalData::获取地图天赋灵石消耗(level), price) << level;
}

TEST_F(TalentTest, MapTalentNeedsPointsThenStones) {
    load_trees();
    points(0, 1);
    give("stone_001", 19999);
    EXPECT_FALSE(gd().升级天赋("map_exp"));
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[天赋] 灵石不足！升级经验到Lv.1需要灵石20000"));
    EXPECT_EQ(gd().获取地图天赋点(), 1);
    EXPECT_EQ(held("stone_001"), 19999);

    // 19999 + 100001 = 120000 stones, so the next refusal can be due to the missing points alone.
    give("stone_001", 100001);
    points(0, 0);
    EXPECT_FALSE(gd().升级天赋("map_exp"));
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[天赋] 地图天赋点不足"));
    EXPECT_EQ(held("stone_001"), 120000) << "no stones spent without points";

    record_events("天赋升级");
    points(0, 10);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(gd().升级天赋("map_exp"));
    // The first three levels cost 20000 + 30000 + 50000 = 100000 stones and one point each, which
    // leaves 20000 stones and 7 points.
    EXPECT_EQ(held("stone_001"), 20000);
    EXPECT_EQ(gd().获取地图天赋点(), 7);
    ASSERT_TRUE(gd().升级天赋("map_exp")) << "level 4 costs points only";
    EXPECT_EQ(held("stone_001"), 20000);
    EXPECT_EQ(gd().获取地图天赋点(), 6);
    EXPECT_EQ(gd().获取天赋等级("map_exp"), 4);
    ASSERT_EQ(event_count("天赋升级"), 4u);
    EXPECT_EQ(events("天赋升级")[3].as_dict(), (Dictionary{{"talent_id", "map_exp"}, {"level", 4}}));
    EXPECT_EQ(gd().操作记录列表[0].as_dict().get_string("内容"), "经验 Lv.0→1（灵石20000）");
    EXPECT_EQ(gd().操作记录列表[3].as_dict().get_string("内容"), "经验 Lv.3→4（灵石0）");
    EXPECT_EQ(save_count("player"), 4u);
    EXPECT_EQ(save_count("inventory"), 4u);

    ASSERT_TRUE(gd().升级天赋("map_exp"));
    // The talent has five levels, so the sixth upgrade is refused although a point would still be
    // left to pay for it.
    EXPECT_FALSE(gd().升级天赋("map_exp"));
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[天赋] 经验 已达到最大等级"));
}

TEST_F(TalentTest, PersonTalentSpendsPersonPoints) {
    load_trees();
    points(1, 5);
    ASSERT_TRUE(gd().升级天赋("p_atk"));
    EXPECT_EQ(gd().获取人物天赋点(), 0);
    EXPECT_EQ(gd().获取地图天赋点(), 5);
    EXPECT_EQ(gd().操作记录列表[0].as_dict().get_string("内容"), "强攻 Lv.0→1（天赋点1）");
    EXPECT_FALSE(gd().升级天赋("p_atk"));
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[天赋] 人物天赋点不足"));
    // Two points are one short of the price, and the refusal must not take a part payment.
    points(2, 0);
    EXPECT_FALSE(gd().升级天赋("p_hp")) << "costs 3";
    EXPECT_EQ(gd().获取人物天赋点(), 2);
}

TEST_F(TalentTest, ResetMapTalentsRefundsPointsAndHalfTheStones) {
    load_trees();
    // Nothing to reset counts as success, but it writes no save.
    EXPECT_TRUE(gd().重置地图天赋());
    EXPECT_TRUE(logs().contains("[天赋重置] 没有任何地图天赋已升级，无需重置"));
    EXPECT_TRUE(saves().empty());

    set_level("map_big", 3);   // 消耗 2: 6 points, (20000 + 30000 + 50000) / 2 stones
    set_level("map_exp", 1);   // 1 point, 10000 stones
    set_level("p_atk", 2);     // a person talent stays
    give("stone_001", 5);
    EXPECT_TRUE(gd().重置地图天赋());
    EXPECT_EQ(gd().获取地图天赋点(), 7);
    // 5 held, plus 50000 for map_big and 10000 for map_exp, gives 60005.
    EXPECT_EQ(held("stone_001"), 60005);
    EXPECT_EQ(gd().获取天赋等级("map_big"), 0);
    EXPECT_EQ(gd().获取天赋等级("p_atk"), 2);
    EXPECT_TRUE(logs().contains("[天赋重置] === 重置完成：返还7点天赋，返还60000灵石（50%），重置后灵石=60005 ==="));
    EXPECT_EQ(save_count("player"), 1u);
    EXPECT_EQ(save_count("inventory"), 1u) << "the refunded stones must reach the inventory shard";
}

TEST_F(TalentTest, ResetMapTalentsKeepsTheLevelsWhenTheRefundCannotBePlaced) {
    load_trees();
    set_level("map_exp", 2);
    // Forty different materials fill the category, so the refund of (20000 + 30000) / 2 = 25000
    // stones finds no room. The reset must then leave levels and points as they were, or the
    // player would lose the talents without being repaid.
    for (int i = 0; i < 40; ++i) give("mat_" + std::to_string(i), 1);  // a full material category, no stones
    record_events("提示信息");
    EXPECT_FALSE(gd().重置地图天赋());
    EXPECT_EQ(gd().获取天赋等级("map_exp"), 2);
    EXPECT_EQ(gd().获取地图天赋点(), 0);
    EXPECT_EQ(held("stone_001"), 0);
    EXPECT_EQ(event_count("提示信息"), 1u);
    EXPECT_TRUE(saves().empty());
}

TEST_F(TalentTest, ResetMapTalentsWithAnEmptyTree) {
    write("数据/地图天赋树.json", R"({"天赋分类": {}, "地图天赋树": {"技能列表": []}})");
    gd()._加载天赋配置();
    // A tree without any talents is a failure, unlike a tree whose talents are all at level 0.
    EXPECT_FALSE(gd().重置地图天赋());
    EXPECT_TRUE(logs().contains("[天赋重置] 地图天赋列表为空"));
}

TEST_F(TalentTest, ResetPersonTalentsRefundsPointsOnly) {
    load_trees();
    EXPECT_TRUE(gd().重置人物天赋());
    EXPECT_TRUE(logs().contains("[人物天赋重置] 没有任何人物天赋已升级，无需重置"));
    set_level("p_atk", 2);
    set_level("p_hp", 1);
    set_level("map_exp", 2);
    give("stone_001", 7);
    EXPECT_TRUE(gd().重置人物天赋());
    // Two levels at 1 point and one level at 3 points return 2 + 3 = 5.
    EXPECT_EQ(gd().获取人物天赋点(), 5);
    EXPECT_EQ(gd().获取天赋等级("map_exp"), 2);
    EXPECT_EQ(held("stone_001"), 7);
    EXPECT_TRUE(logs().contains("[人物天赋重置] 强攻 Lv.2：返还2天赋点"));
    EXPECT_TRUE(logs().contains("[人物天赋重置] 重置完成：返还5点人物天赋点"));
    EXPECT_EQ(saves(), (std::vector<std::string>{"player"}));
}

TEST_F(TalentTest, BonusCountsOnlyPositiveValues) {
    load_trees();
    set_level("p_atk", 3);
    set_level("p_neg", 1);
    set_level("map_exp", 2);
    set_level("map_refine", 2);
    set_level("map_stone_plus_exp_minus", 1);
    const Dictionary b = gd().获取天赋属性加成();
    // The base applies at level 1 and growth from level 2 on: 5 + 2 × (3 - 1) = 9 here, and 5 + 2
    // × (2 - 1) = 7 for map_exp.
    EXPECT_DOUBLE_EQ(b.get_float("攻击力_百分比"), 9.0);
    EXPECT_FALSE(b.has("防御力_百分比"));
    EXPECT_DOUBLE_EQ(b.get_float("地图经验_百分比"), 7.0);
    // The negative bonus and the two talents with an empty or absent effect key add no entry, so
    // two keys remain.
    EXPECT_EQ(b.size(), 2u);
    // The experience total starts from the 7 above, then gains 20 and loses 5 through the two map
    // talents without a usable effect key, which gives 22. Those two are therefore handled apart
    // from the bonus dictionary.
    EXPECT_DOUBLE_EQ(gd().获取地图天赋经验加成百分比(), 7.0 + 20.0 - 5.0);
    EXPECT_DOUBLE_EQ(gd().玩家._获取天赋加成().get_float("攻击力_百分比"), 9.0);
}

TEST_F(TalentTest, RewardEveryIntervalOfRebirths) {
    load_trees();
    load_reward(R"({"触发间隔": 2, "人物天赋点": {"基础值": 2}, "地图天赋点": {"每转增长": 5}})");
    record_events("天赋奖励");
    std::vector<int64_t> person;
    // With an interval of 2, rebirths 1 and 3 pay nothing while 2 and 4 pay two person points
    // each. The 每转增长 entry does not raise the map reward, which stays at one point per payout.
    for (int i = 0; i < 4; ++i) {
        gd().设置转生次数(i + 1);
        const Dictionary r = gd().检查天赋奖励();
        person.push_back(r.get_int("人物天赋点", 0));
    }
    EXPECT_EQ(person, (std::vector<int64_t>{0, 2, 0, 2}));
    EXPECT_EQ(gd().获取人物天赋点(), 4);
    EXPECT_EQ(gd().获取地图天赋点(), 2) << "a missing 基础值 is 1";
    EXPECT_EQ(gd().玩家天赋数据.get_int("已获取人物天赋点"), 4);
    EXPECT_EQ(gd().玩家天赋数据.get_int("上次天赋奖励转生"), 4);
    ASSERT_EQ(event_count("天赋奖励"), 2u);
    EXPECT_EQ(events("天赋奖励")[1].as_dict(), (Dictionary{{"reborn", 4}, {"person_points", 2}, {"map_points", 1}}));
    EXPECT_TRUE(logs().contains("[天赋] 触发天赋奖励！转生4次 → 人物天赋点+2，地图天赋点+1"));
    EXPECT_EQ(gd().获取下一次天赋奖励转生次数(), 6);
    EXPECT_TRUE(gd().检查天赋奖励().empty()) << "the same count pays once";
    // The calculation takes the rebirth count as an argument, so it can look ahead: 6 / 2 = 3
    // triggers, while 5 is not a multiple of the interval and gives no points.
    EXPECT_EQ(gd().计算天赋奖励(6), (Dictionary{{"人物天赋点", 2}, {"地图天赋点", 1}, {"触发次数", 3}}));
    EXPECT_EQ(gd().计算天赋奖励(5).get_int("人物天赋点"), 0);
}

TEST_F(TalentTest, IntervalBelowOneIsTakenAsOne) {
    for (const char* reward : {R"({"触发间隔": 0})", R"({"触发间隔": -3})"}) {
        // Without clearing, the last rewarded rebirth from the previous pass would still be on
        // record, and the same counts would not pay again.
        gd().玩家天赋数据.clear();
        load_reward(reward);
        gd().设置转生次数(1);
        EXPECT_EQ(gd().检查天赋奖励().get_int("触发次数"), 1) << reward;
        gd().设置转生次数(2);
        EXPECT_EQ(gd().检查天赋奖励().get_int("人物天赋点"), 1) << reward;
        EXPECT_EQ(gd().获取下一次天赋奖励转生次数(), 3) << reward;
    }
}

TEST_F(TalentTest, HistoryCorrectionLowersOldGrants) {
    load_trees();
    gd().设置转生次数(3);
    // At one point per rebirth, three rebirths justify 3 points. The granted total falls from 5 to
    // 3, and the balance is capped at 3 instead of being reduced by the excess of 2. The map
    // values already equal 3 and stay.
    gd().玩家天赋数据.set("已获取人物天赋点", 5);
    gd().玩家天赋数据.set("人物天赋点", 4);
    gd().玩家天赋数据.set("已获取地图天赋点", 3);
    gd().玩家天赋数据.set("地图天赋点", 3);
    gd()._初始化玩家天赋数据();
    EXPECT_EQ(gd().玩家天赋数据.get_int("已获取人物天赋点"), 3);
    EXPECT_EQ(gd().获取人物天赋点(), 3);
    EXPECT_EQ(gd().获取地图天赋点(), 3);
    EXPECT_TRUE(logs().contains("[天赋] 已纠正历史天赋点数据：转生3次，天赋点纠正为3点（旧版递增逻辑已迁移）"));
    EXPECT_EQ(saves(), (std::vector<std::string>{"player"}));

    clear_saves();
    gd()._初始化玩家天赋数据();
    EXPECT_TRUE(saves().empty()) << "nothing left to correct";
}

TEST_F(TalentTest, HistoryCorrectionKeepsWhatTheCurrentRewardGrants) {
    load_trees();
    // Two points for each of three rebirths allow 6, so the limit comes from the configured reward
    // and not from the rebirth count alone. A recorded total of 9 is then lowered to 6.
    load_reward(R"({"人物天赋点": {"基础值": 2}})");
    gd().设置转生次数(3);
    gd().玩家天赋数据.set("已获取人物天赋点", 6);
    gd().玩家天赋数据.set("人物天赋点", 6);
    gd()._纠正天赋点历史数据();
    EXPECT_EQ(gd().获取人物天赋点(), 6) << "three rewards of two points were earned";
    EXPECT_TRUE(saves().empty());
    gd().玩家天赋数据.set("已获取人物天赋点", 9);
    gd()._纠正天赋点历史数据();
    EXPECT_EQ(gd().玩家天赋数据.get_int("已获取人物天赋点"), 6);
}

}  // namespace
