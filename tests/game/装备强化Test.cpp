/*
 * Tests equipment enhancement, from the plain rules up to payment from the bag. SetUp installs a
 * small cost table, and a test that needs another one replaces it first. Attempts run through
 * recording callbacks, so a test sees both the returned dictionary and the order in which
 * materials were checked, taken or given back. The level lives in the piece itself, which is why
 * tests read it again after an operation. The last two tests repeat the attempt and the reset with
 * gd() paying from real item counts and a spirit stone balance.
 */
#include "game/装备强化.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/BagFixture.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// With the default chance of 1.0 a row is certain, so only rows that name a chance bring luck into
// a test.
Dictionary row(int64_t level, int64_t stones, int64_t spirit, double chance = 1.0) {
    return Dictionary{{"等级", level}, {"强化石", stones}, {"灵石", spirit}, {"成功率", chance}};
}

class EnhanceTest : public test::BagFixture {
protected:
    // Red: levels 1 to 3 with 3, 5, 8 stones and 100, 200, 301 spirit stones; level 4 at 50 %.
    // 太古: different rows, with a duplicate level 1 further down.
    void SetUp() override {
        BagFixture::SetUp();
        // Level 2 stands before level 1, so a lookup by position instead of by 等级 would find 5
        // stones where the tests expect 3.
        set_enhance_table(Dictionary{
            {"品质", Dictionary{
                         {"红色", Dictionary{{"每级", Array{row(2, 5, 200), row(1, 3, 100), row(3, 8, 301),
                                                             row(4, 10, 400, 0.5)}}}},
                         {"太古", Dictionary{{"每级", Array{row(1, 30, 1000, 0.9), row(1, 99, 99)}}}},
                     }}});
    }
    // The level is a Variant so that a test can store a float such as 3.0, which an integer
    // parameter would convert.
    static Dictionary piece(std::string_view quality, std::string_view grade = "", Variant level = Variant(0)) {
        return Dictionary{{"quality", quality}, {"special_quality", grade}, {"强化等级", level}};
    }

    // Records the callback calls in order.
    struct Calls {
        std::vector<std::string> log;
        // Each flag is the answer of one callback. A false flag makes that step refuse, but the
        // call is still logged.
        bool check_stones = true, check_spirit = true, take_stones = true, take_spirit = true;
    };
    // The piece is passed by value, yet the new level reaches the caller because copies of a
    // Dictionary share their contents. Tests rely on this when they read 强化等级 afterwards.
    Dictionary attempt(Dictionary p, Calls& c) {
        // The flag is read through the pointer when the callback runs. The lambdas also refer to
        // c, so it must outlive the attempt.
        auto cb = [&c](const char* name, bool* answer) {
            return [&c, name, answer](int64_t n) {
                c.log.push_back(std::string(name) + ":" + std::to_string(n));
                return *answer;
            };
        };
        return 装备强化::执行强化(p, cb("检查强化石", &c.check_stones), cb("检查灵石", &c.check_spirit),
                                  cb("扣除强化石", &c.take_stones), cb("扣除灵石", &c.take_spirit),
                                  [&c](int64_t n) {
                                      c.log.push_back("返还强化石:" + std::to_string(n));
                                      return true;
                                  });
    }
};

TEST_F(EnhanceTest, WhoMayEnhanceAndWhichTierTheyRead) {
    EXPECT_FALSE(装备强化::是否可强化(piece("橙色")));
    EXPECT_TRUE(装备强化::是否可强化(piece("红色")));
    for (const char* g : {"先祖", "远古", "太古"}) EXPECT_TRUE(装备强化::是否可强化(piece("白色", g))) << g;
    EXPECT_EQ(装备强化::获取品质档位(piece("红色")), "红色");
    EXPECT_EQ(装备强化::获取品质档位(piece("蓝色", "太古")), "太古");
    // The grade beats the quality when the tier is chosen: red alone would cost 3 and 100. The
    // later 太古 row for level 1, with 99 and 99, must not win either.
    EXPECT_EQ(装备强化::获取强化消耗(piece("红色", "太古")), (Dictionary{{"强化石", 30}, {"灵石", 1000}}));
    EXPECT_DOUBLE_EQ(装备强化::获取成功率(piece("红色", "太古")), 0.9);
    // Cost and chance belong to the next level: a piece at 0 reads row 1, and one at 3 reads row 4
    // with its 0.5.
    EXPECT_EQ(装备强化::获取强化消耗(piece("红色")), (Dictionary{{"强化石", 3}, {"灵石", 100}}));
    EXPECT_EQ(装备强化::获取强化消耗(piece("红色", "", 4)), Dictionary());  // no row for 5
    EXPECT_DOUBLE_EQ(装备强化::获取成功率(piece("红色", "", 4)), 1.0);
    EXPECT_DOUBLE_EQ(装备强化::获取成功率(piece("红色", "", 3)), 0.5);
}

TEST_F(EnhanceTest, LevelsAndMultipliers) {
    EXPECT_EQ(装备强化::获取强化等级(Dictionary()), 0);
    EXPECT_EQ(装备强化::获取强化等级(piece("红色", "", Variant(3.0))), 3);
    EXPECT_FALSE(装备强化::是否满级(piece("红色", "", 9)));
    EXPECT_TRUE(装备强化::是否满级(piece("红色", "", 12)));
    // 1 + 12 x 0.05 = 1.6: a stored level above the maximum of 10 still counts in full here.
    EXPECT_DOUBLE_EQ(装备强化::获取强化倍率(piece("红色", "", 12)), 1.6);
    EXPECT_DOUBLE_EQ(装备强化::获取强化倍率(piece("红色", "", 10)), 1.5);
    EXPECT_DOUBLE_EQ(装备强化::获取强化倍率(piece("红色")), 1.0);

    // A stored 0 is a real setting and must not be taken for a missing key, which gives the 0.05
    // per level seen in the last case.
    set_enhance_table(Dictionary{{"每级提升比例", 0}, {"品质", Dictionary()}});
    EXPECT_DOUBLE_EQ(装备强化::获取强化倍率(piece("红色", "", 7)), 1.0);
    set_enhance_table(Dictionary{{"每级提升比例", 0.1}});
    EXPECT_DOUBLE_EQ(装备强化::获取强化倍率(piece("红色", "", 3)), 1.3);
    set_enhance_table(Dictionary{{"品质", Dictionary()}});
    EXPECT_DOUBLE_EQ(装备强化::获取强化倍率(piece("红色", "", 1)), 1.05);
}

TEST_F(EnhanceTest, ExcludedAffixesAreNotScaled) {
    for (const char* id : {"sw_01", "gs_03", "ts_01", "a_08", "w_06", "w_07"}) {
        EXPECT_FALSE(装备强化::是否享受强化加成(id)) << id;
    }
    for (const char* id : {"w_05", "a_01", ""}) EXPECT_TRUE(装备强化::是否享受强化加成(id)) << id;
    EXPECT_TRUE(装备强化::是否特殊词条("a_08"));
    // w_06 is left unscaled without being special, so the two predicates cannot stand in for each
    // other.
    EXPECT_FALSE(装备强化::是否特殊词条("w_06"));

    const Dictionary stats{{"攻击力_百分比", 24}, {"暴击率_百分比", 5}};
    // A multiplier of 1.0 must keep integers as integers. The write below also shows that the
    // result is separate from its input.
    Dictionary same = 装备强化::应用强化到词条(stats, 1.0);
    EXPECT_EQ(same, stats);
    EXPECT_TRUE(same.get("攻击力_百分比").is_int());
    same.set("攻击力_百分比", Variant(1));
    EXPECT_EQ(stats.get_int("攻击力_百分比"), 24);
    // 24 x 1.2 = 28.8 is kept as a float, without rounding.
    const Dictionary scaled = 装备强化::应用强化到词条(stats, 1.2);
    EXPECT_TRUE(scaled.get("攻击力_百分比").is_float());
    EXPECT_DOUBLE_EQ(scaled.get_float("攻击力_百分比"), 28.8);
}

TEST_F(EnhanceTest, AnAttemptCallsItsCallbacksInOrderAndAnswersTheMessages) {
    engine::Random::seed(7);
    Calls ok;
    Dictionary p = piece("红色");
    const Dictionary r = attempt(p, ok);
    EXPECT_EQ(ok.log, (std::vector<std::string>{"检查强化石:3", "检查灵石:100", "扣除强化石:3", "扣除灵石:100"}));
    EXPECT_EQ(r, (Dictionary{{"成功", true}, {"强化等级", 1}, {"消耗", Dictionary{{"强化石", 3}, {"灵石", 100}}},
                             {"消息", "强化成功"}}));
    EXPECT_EQ(p.get_int("强化等级"), 1);

    struct Case {
        // The member pointer names the one flag to turn off, so the same loop body can refuse at
        // each of the four steps.
        bool Calls::*refuse;
        const char* message;
        size_t calls;
        bool refunded;
    } cases[] = {
        {&Calls::check_stones, "强化石不足", 1, false},
        {&Calls::check_spirit, "灵石不足", 2, false},
        {&Calls::take_stones, "强化石不足", 3, false},
        {&Calls::take_spirit, "灵石不足", 5, true},
    };
    for (const Case& c : cases) {
        Calls calls;
        calls.*c.refuse = false;
        // Level 1 pays row 2, which is why a refund must be logged as 5 stones.
        Dictionary q = piece("红色", "", 1);
        const Dictionary res = attempt(q, calls);
        EXPECT_EQ(res, (Dictionary{{"成功", false}, {"强化等级", 1}, {"消息", c.message}})) << c.message;
        EXPECT_EQ(calls.log.size(), c.calls) << c.message;
        // Only a refusal of the spirit stones comes after the stones are gone. They have to be
        // handed back, which makes it five calls.
        EXPECT_EQ(calls.log.back() == "返还强化石:5", c.refunded) << c.message;
        EXPECT_EQ(q.get_int("强化等级"), 1);
    }

    Calls none;
    // The level check comes before the callbacks, so a full piece logs nothing.
    const Dictionary full = attempt(piece("红色", "", 10), none);
    EXPECT_EQ(full, (Dictionary{{"成功", false}, {"强化等级", 10}, {"消息", "装备已满级"}}));
    EXPECT_TRUE(none.log.empty());
}

TEST_F(EnhanceTest, AFailedRollKeepsTheLevelAndTheCostSpent) {
    int successes = 0;
    for (int i = 0; i < 200; ++i) {
        Calls c;
        Dictionary p = piece("红色", "", 3);
        const Dictionary r = attempt(p, c);
        // Four calls on either outcome: a lost roll does not trigger the refund callback.
        ASSERT_EQ(c.log.size(), 4u);
        if (r.get_bool("成功")) {
            ++successes;
            EXPECT_EQ(p.get_int("强化等级"), 4);
        } else {
            EXPECT_EQ(r.get_string("消息"), "强化失败");
            EXPECT_EQ(r.get_dict("消耗"), (Dictionary{{"强化石", 10}, {"灵石", 400}}));
            EXPECT_EQ(p.get_int("强化等级"), 3);
        }
    }
    // At 0.5 about 100 of 200 succeed, with a standard deviation near 7. The limits lie more than
    // five deviations away, so the draw sequence hardly matters.
    EXPECT_GT(successes, 60);
    EXPECT_LT(successes, 140);
}

TEST_F(EnhanceTest, ALevelWithoutARowIsFreeAndCertain) {
    set_enhance_table(Variant());
    Calls c;
    Dictionary p = piece("红色", "先祖", 0);
    EXPECT_TRUE(attempt(p, c).get_bool("成功"));
    // The callbacks still run with an amount of 0, so they must accept it.
    EXPECT_EQ(c.log, (std::vector<std::string>{"检查强化石:0", "检查灵石:0", "扣除强化石:0", "扣除灵石:0"}));
    EXPECT_TRUE(装备强化::_读取配置().empty());
    EXPECT_EQ(装备强化::获取累计强化石消耗(piece("红色", "", 5)), 0);
}

TEST_F(EnhanceTest, CumulativeCostUsesTheFirstRowOfEachLevel) {
    // 3 + 5 + 8 = 16 stones, and 100 + 200 + 301 = 601 spirit stones.
    EXPECT_EQ(装备强化::获取累计强化石消耗(piece("红色", "", 3)), 16);
    EXPECT_EQ(装备强化::获取累计灵石消耗(piece("红色", "", 3)), 601);
    EXPECT_EQ(装备强化::获取累计强化石消耗(piece("红色", "太古", 1)), 30);
    // 3 + 5 + 8 + 10 = 26. The work must be bounded by the rows, since counting up to a level this
    // large would stall.
    EXPECT_EQ(装备强化::获取累计强化石消耗(piece("红色", "", 1000000000)), 26);  // rows end at 4
    EXPECT_EQ(装备强化::获取累计强化石消耗(piece("红色")), 0);
}

TEST_F(EnhanceTest, AResetRefundsHalfTheCumulativeCost) {
    Dictionary p = piece("红色", "", 3);
    // Half of 16 is 8, and half of 601 is rounded down to 300.
    EXPECT_EQ(装备强化::重置强化(p), (Dictionary{{"成功", true}, {"强化等级", 0}, {"返还强化石", 8}, {"返还灵石", 300},
                                                 {"消息", "强化已重置"}}));
    EXPECT_EQ(p.get_int("强化等级"), 0);
    // A deep copy is needed: a plain one would share its contents with p and change along with it.
    const Dictionary before = p.duplicate(true);
    EXPECT_EQ(装备强化::重置强化(p), (Dictionary{{"成功", false}, {"强化等级", 0}, {"返还强化石", 0}, {"返还灵石", 0},
                                                 {"消息", "装备未强化"}}));
    EXPECT_EQ(p, before);

    Dictionary q = piece("红色", "", 2);
    // Level 2 has cost 8 and 300, so 4 and 150 are offered. The level may drop only after the
    // callback accepts them.
    const Dictionary refused = 装备强化::重置强化(q, [](int64_t stones, int64_t spirit) {
        EXPECT_EQ(stones, 4);
        EXPECT_EQ(spirit, 150);
        return false;
    });
    EXPECT_FALSE(refused.get_bool("成功"));
    EXPECT_EQ(refused.get_string("消息"), "背包已满，无法返还强化材料");
    EXPECT_EQ(q.get_int("强化等级"), 2);
}

TEST_F(EnhanceTest, TheTableIsKeptOnceItWasRead) {
    // This first read fills the cache. Writing to remote() afterwards has no effect, whereas
    // set_enhance_table does replace a table already read.
    EXPECT_EQ(装备强化::获取强化消耗(piece("红色")).get_int("强化石"), 3);
    remote().设置远程副本(装备强化::强化配置路径, Dictionary{{"品质", Dictionary()}});
    EXPECT_EQ(装备强化::获取强化消耗(piece("红色")).get_int("强化石"), 3);
}

// ---- paid from the bag ---------------------------------------------------------------------

TEST_F(EnhanceTest, TheBagPaysAnAttempt) {
    load_catalogue();
    gd().添加物品("enhance_stone", "强化石", 10, "装备材料");
    gd().增加灵石(50);
    Dictionary p = piece("红色");
    // Too few spirit stones: nothing is taken.
    EXPECT_EQ(gd().背包执行强化(p).get_string("消息"), "灵石不足");
    EXPECT_EQ(gd().获取物品数量("enhance_stone"), 10);
    // 50 + 50 meets the price of 100 exactly, which must be enough and leaves a balance of 0.
    gd().增加灵石(50);
    EXPECT_TRUE(gd().背包执行强化(p).get_bool("成功"));
    EXPECT_EQ(gd().获取物品数量("enhance_stone"), 7);
    EXPECT_EQ(gd().获取灵石(), 0);

    // A free level needs no stones at all.
    set_enhance_table(Variant());
    Dictionary free = piece("红色", "远古", 5);
    EXPECT_TRUE(gd().背包执行强化(free).get_bool("成功"));
    EXPECT_EQ(free.get_int("强化等级"), 6);
}

TEST_F(EnhanceTest, TheBagResetPaysTheRefundOrRefusesWhenItCannotFit) {
    load_catalogue();
    Dictionary p = piece("红色", "", 3);
    const Dictionary r = gd().背包重置强化(p);
    EXPECT_TRUE(r.get_bool("成功"));
    EXPECT_EQ(gd().获取物品数量("enhance_stone"), 8);
    EXPECT_EQ(gd().获取灵石(), 300);

    // Dropping the 8 stones of the first refund lets the final count of 0 prove that the refused
    // reset paid nothing.
    gd().背包物品.clear();
    fill("材料", 40);
    Dictionary q = piece("红色", "", 3);
    const Dictionary refused = gd().背包重置强化(q);
    EXPECT_FALSE(refused.get_bool("成功"));
    EXPECT_EQ(refused.get_string("消息"), "背包已满，无法返还强化材料");
    EXPECT_EQ(q.get_int("强化等级"), 3);
    EXPECT_EQ(gd().获取物品数量("enhance_stone"), 0);
}

}  // namespace
