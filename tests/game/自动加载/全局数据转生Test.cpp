/*
 * Checks rebirth: when the level allows it, what one call changes, saves and announces, what a
 * reset clears, and how the bonuses of a count follow from the JSON configuration. Tests set a
 * level or load a configuration, call gd() and read the state, events, saves and log back. The
 * level is never spent, so with n rebirths done the next one needs (n + 1) x step, where the step
 * is 100 by default. Loading must come before the calls that depend on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "game/GrowthFixture.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace {

// The helper load() overwrites the configuration file and reads it again, so one test can go
// through several configurations. It does not itself touch the level or the rebirth count.
class RebirthTest : public test::GrowthFixture {
protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        // A wing table, so that the player's getters do not retry a missing file.
        write("数据/翅膀列表.json", R"({"wings": [{"id": "天使翅膀", "effects": []}]})");
        gd()._加载翅膀配置();
    }
    void load(const std::string& text) {
        write("数据/转生配置.json", text);
        gd()._加载转生配置();
    }
};

TEST_F(RebirthTest, LevelDisplay) {
    // The text follows from the level alone: (level - 1) / 100 gives the turns and the remainder
    // plus 1 the level within the turn. For 200 that is 1 and 100, for 201 it is 2 and 1. The
    // two-digit padding appears only after a turn count, and levels below 1 show as 1.
    const std::pair<int64_t, const char*> cases[] = {
        {-3, "1级"}, {0, "1级"}, {1, "1级"}, {100, "100级"}, {101, "1转01级"},
        {200, "1转100级"}, {201, "2转01级"}, {10050, "100转50级"},
    };
    for (const auto& [level, text] : cases) EXPECT_EQ(GlobalData::格式化等级显示(level), text) << level;
}

TEST_F(RebirthTest, RepeatedRebirthGoesAsFarAsTheLevelAllowsAndSavesOnce) {
    record_events("转生完成");
    // 250 covers the needs of 100 and 200 but not the third, 300, so the run ends at 2.
    gd().设置等级(250);
    EXPECT_TRUE(gd().可以转生());
    EXPECT_EQ(gd().转生需求等级(), 100);
    EXPECT_EQ(gd().执行连续转生(), 2);
    EXPECT_EQ(gd().转生次数(), 2);
    EXPECT_EQ(gd().等级(), 250) << "the level is kept";
    EXPECT_EQ(gd().转生需求等级(), 300);
    EXPECT_FALSE(gd().可以转生());
    // Each rebirth in the run sends its own event and adds its own record. Only the save is
    // shared.
    EXPECT_EQ(event_count("转生完成"), 2u);
    EXPECT_EQ(gd().操作记录列表.size(), 2u);
    EXPECT_EQ(gd().操作记录列表[1].as_dict().get_string("内容"), "转生至第2转（等级保留250）");
    EXPECT_EQ(saves(), (std::vector<std::string>{"player"})) << "one write for the whole run";
    EXPECT_TRUE(logs().contains("[转生] 连续转生完成！0 → 2 转（新增 2 转）"));

    // Without clearing, the save of the first run would hide whether the refused call writes
    // anything.
    clear_saves();
    EXPECT_EQ(gd().执行连续转生(), 0);
    EXPECT_TRUE(logs().contains("[转生] 连续转生：当前等级不足以继续转生"));
    EXPECT_TRUE(saves().empty());
}

TEST_F(RebirthTest, Level99CannotRebirth) {
    gd().设置等级(99);
    EXPECT_FALSE(gd().可以转生());
    EXPECT_EQ(gd().执行连续转生(), 0);
    EXPECT_EQ(gd().转生次数(), 0);
}

TEST_F(RebirthTest, RepeatedRebirthStopsAtTenThousand) {
    // A step of 1 makes level 20000 enough for 20000 rebirths, so it is the cap on one call that
    // ends the run, not the level.
    load(R"({"转生需求等级": 1})");
    gd().设置等级(20000);
    EXPECT_EQ(gd().执行连续转生(), 10000);
    EXPECT_EQ(gd().转生次数(), 10000);
    EXPECT_EQ(save_count("player"), 1u);
    EXPECT_TRUE(gd().可以转生()) << "the next press offers the rest";
}

TEST_F(RebirthTest, OneRebirthRefillsSavesAndTellsTheReward) {
    record_events("转生完成");
    record_events("天赋奖励");
    gd().设置等级(150);
    // Both values are lowered first, so that the refill shows.
    gd().设置当前生命(1);
    gd().设置当前灵力(0);
    EXPECT_EQ(gd().执行转生(), 1);
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
    EXPECT_EQ(gd().当前灵力(), gd().最大灵力());
    EXPECT_EQ(saves(), (std::vector<std::string>{"player"}));
    ASSERT_EQ(event_count("转生完成"), 1u);
    EXPECT_EQ(events("转生完成")[0].as_dict(), (Dictionary{{"reborn_count", 1}, {"talent_reward", true}}));
    EXPECT_EQ(event_count("天赋奖励"), 1u) << "one point of each kind by default";
    EXPECT_EQ(gd().获取人物天赋点(), 1);
    EXPECT_TRUE(logs().contains("[转生] 🎁 触发天赋奖励！"));
    EXPECT_TRUE(logs().contains("[转生] 转生成功！当前转生次数：1（等级保留为 150）"));
    ASSERT_EQ(gd().操作记录列表.size(), 1u);
    EXPECT_EQ(gd().操作记录列表[0].as_dict().get_string("类型"), "转生");
}

TEST_F(RebirthTest, ResetClearsTheCountAndTheTalentData) {
    // With a count of 0 the reset only logs; it must not write a save.
    gd().重置转生();
    EXPECT_TRUE(logs().contains("[转生] 无需重置（当前未转生）"));
    EXPECT_TRUE(saves().empty());

    record_events("转生完成");
    // Level 300 meets the third need exactly, so the run reaches 3.
    gd().设置等级(300);
    gd().执行连续转生();
    // A talent level is planted so that the comparison below proves the reset empties it.
    gd().玩家天赋数据.set("天赋等级", Dictionary{{"t", 2}});
    clear_saves();
    gd().重置转生();
    EXPECT_EQ(gd().转生次数(), 0);
    EXPECT_EQ(gd().等级(), 300);
    EXPECT_EQ(gd().玩家天赋数据, (Dictionary{{"人物天赋点", 0},
                                           {"地图天赋点", 0},
                                           {"已获取人物天赋点", 0},
                                           {"已获取地图天赋点", 0},
                                           {"天赋等级", Dictionary()},
                                           {"上次天赋奖励转生", 0}}));
    EXPECT_EQ(saves(), (std::vector<std::string>{"player"}));
    // The reset uses the same event as a rebirth, but its payload has no "talent_reward" key.
    // Listeners cannot count on that key being there.
    EXPECT_EQ(events("转生完成").back().as_dict(), (Dictionary{{"reborn_count", 0}}));
    EXPECT_TRUE(logs().contains("[转生] 已重置转生！转生次数 3 → 0（等级保留为 300，天赋点已清零）"));
}

TEST_F(RebirthTest, PercentageTableAppliesFromItsUnlockCount) {
    // 攻击力_百分比 is listed at counts 3 and 1, with the higher row first, so the lowest count must win
    // whatever the row order. 不在表中 has no base values and must add nothing.
    load(R"({"固定属性基础值": {"攻击力_固定": 2.7},
             "百分比基础表": {"攻击力_百分比": {"基础值": 5, "每转增长": 2, "最大值": 20},
                              "防御力_百分比": {"基础值": 1, "每转增长": 1.5, "最大值": -1},
                              "暴击率_百分比": {"基础值": 50}},
             "解锁配置": [{"次数": 3, "解锁": ["攻击力_百分比"]},
                          {"次数": 1, "解锁": ["防御力_百分比", "攻击力_百分比", "不在表中"]}],
             "转生属性加成表": [{"转生次数": 3, "攻击力_固定": 1000}]})");
    EXPECT_TRUE(gd().获取指定转生次数加成(0).empty());
    EXPECT_TRUE(gd().获取指定转生次数加成(-1).empty());

    Dictionary b = gd().获取指定转生次数加成(2);
    // The flat base is cut to a whole number before multiplying: 2.7 becomes 2, and 2 x 2 = 4.
    // Multiplying first would give 5.4.
    EXPECT_EQ(b.get("攻击力_固定"), Variant(4));
    EXPECT_EQ(b.get("防御力_百分比"), Variant(4)) << "1 + 1.5 x 2";
    EXPECT_EQ(b.get("攻击力_百分比"), Variant(9)) << "unlocked by the second row already";
    EXPECT_FALSE(b.has("暴击率_百分比")) << "no row unlocks it";
    EXPECT_EQ(b.size(), 3u) << "the legacy table is not used";

    // The Part's example: unlocked only by a row of count 3.
    load(R"({"百分比基础表": {"攻击力_百分比": {"基础值": 5, "每转增长": 2, "最大值": 20}},
             "解锁配置": [{"次数": 3, "解锁": ["攻击力_百分比"]}]})");
    EXPECT_TRUE(gd().获取指定转生次数加成(2).empty());
    // 5 + 2 x 3 = 11. Growth counts from the first rebirth, not from the unlock.
    EXPECT_EQ(gd().获取指定转生次数加成(3).get("攻击力_百分比"), Variant(11));
    // 5 + 2 x 10 = 25, held to the maximum of 20.
    EXPECT_EQ(gd().获取指定转生次数加成(10).get("攻击力_百分比"), Variant(20));
    load(R"({"百分比基础表": {"攻击力_百分比": {"基础值": 5, "每转增长": 2, "最大值": -1}},
             "解锁配置": [{"次数": 3, "解锁": ["攻击力_百分比"]}]})");
    // A maximum of -1 means no cap, so the full 25 remains.
    EXPECT_EQ(gd().获取指定转生次数加成(10).get("攻击力_百分比"), Variant(25));
    load(R"({"百分比基础表": {"攻击力_百分比": {"基础值": 5}}})");
    EXPECT_TRUE(gd().获取指定转生次数加成(10).empty()) << "no unlock rows: no percentage at all";
}

TEST_F(RebirthTest, LegacyTableRowsAndFlatValues) {
    load(R"({"固定属性基础值": {"攻击力_固定": 2.7, "防御力_固定": 1},
             "转生属性加成表": [{"转生次数": 1, "攻击力_百分比": 1},
                                {"转生次数": 2, "攻击力_百分比": 2},
                                {"转生次数": 5, "攻击力_百分比": 5, "防御力_固定": 50, "暴击率_百分比": 1.5}]})");
    // Count 3 lies between the rows for 2 and 5, and the row for 2 does not carry over. What
    // remains is 2 x 3 and 1 x 3.
    EXPECT_EQ(gd().获取指定转生次数加成(3), (Dictionary{{"攻击力_固定", 6}, {"防御力_固定", 3}}))
        << "between rows: the flat part only";
    // Past the last row, that row keeps applying, so count 7 uses the row for 5.
    const Dictionary b = gd().获取指定转生次数加成(7);
    EXPECT_EQ(b.get("攻击力_百分比"), Variant(5));
    EXPECT_EQ(b.get("防御力_固定"), Variant(50)) << "the row replaces the flat value";
    EXPECT_DOUBLE_EQ(b.get_float("暴击率_百分比"), 1.5);
    // The row has no 攻击力_固定, so the flat part stands: 2 x 7 = 14.
    EXPECT_EQ(b.get("攻击力_固定"), Variant(14));
    EXPECT_EQ(gd().获取指定转生次数加成(1).get("攻击力_百分比"), Variant(1));

    // The current count feeds the player record.
    gd().设置转生次数(5);
    // Count 5 matches a row exactly. The player record must report the same value as the data
    // object.
    EXPECT_EQ(gd().获取转生属性加成().get("防御力_固定"), Variant(50));
    EXPECT_EQ(gd().玩家.获取转生加成().get_int("防御力_固定"), 50);
}

TEST_F(RebirthTest, StepBelowOneIsTakenAsOneHundred) {
    for (const char* text : {R"({"转生需求等级": 0})", R"({"转生需求等级": -20})"}) {
        // Clearing the log keeps the warning of the first text from satisfying the check for the
        // second.
        logs().clear();
        load(text);
        EXPECT_EQ(gd().转生所需等级, 100) << text;
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, "转生需求等级无效")) << text;
    }
    // With a step of 0 the need would stay 0 however many rebirths were done. The replacement step
    // of 100 ends the run at 2.
    gd().设置等级(250);
    EXPECT_EQ(gd().执行连续转生(), 2) << "no endless run";

    // A step written into the member directly is guarded too.
    gd().转生所需等级 = 0;
    // Writing the member skips the check made on loading, so the getter has to fall back to 100
    // itself: (2 + 1) x 100 = 300, above level 250.
    EXPECT_EQ(gd().转生需求等级(), 300);
    EXPECT_FALSE(gd().可以转生());
}

TEST_F(RebirthTest, FileProblemsKeepTheDefaults) {
    // No configuration has been written yet, so this load meets a missing file.
    gd()._加载转生配置();
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[GlobalData] 转生配置 JSON 不存在，使用默认值: 数据/转生配置.json"));
    load("{");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[GlobalData] 转生配置 JSON 解析失败"));
    // This is valid JSON but an array, not an object. The table must stay empty and the step at
    // its default.
    load("[1, 2]");
    EXPECT_TRUE(gd().转生配置表.empty());
    EXPECT_EQ(gd().转生所需等级, 100);
    // A good file still loads after the failed ones, and its step reaches both the member and the
    // stored table.
    load(R"({"转生需求等级": 50})");
    EXPECT_EQ(gd().转生所需等级, 50);
    EXPECT_EQ(gd().转生配置表.get_int("转生需求等级"), 50);
}

}  // namespace
