/*
 * Drives the daily sign-in screen through its offline and online paths. Offline, the screen reads
 * a state file, shows a default round of seven days, and a claim grants the reward and saves the
 * new state. Online, a test cloud counts the requests and the test answers them by hand, so the
 * waiting states can be checked too. The test also moves the clock, because the date decides
 * whether a claim is open. State file, cloud and bag are prepared before the step that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/ConfigFile.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/通用/每日签到.h"
#include "game/通用/签到网格布局.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace {

// One day in seconds, the unit the clock is advanced by.
constexpr double kDay = 86400.0;

class 每日签到Test : public test::通用Fixture {
protected:
    // The frame after adding lets the screen build its cells before a test reads them.
    每日签到* open() {
        auto* s = root()->add_child(new 每日签到());
        frame();
        return s;
    }
    // Keeps only the day cells, in day order, so index 0 is day 1. The loading view puts a label
    // into the same container, which the cast drops.
    static std::vector<签到网格布局*> cells(每日签到* s) {
        std::vector<签到网格布局*> out;
        for (engine::Node* n : s->天数容器->children()) {
            if (auto* c = dynamic_cast<签到网格布局*>(n)) out.push_back(c);
        }
        return out;
    }
    // Days start at 1, so 0 can stand for no claimable cell.
    static int claimable_day(每日签到* s) {
        for (签到网格布局* c : cells(s)) {
            if (c->is_claimable()) return static_cast<int>(c->get_day());
        }
        return 0;
    }
    // Opens, claims and closes; answers the screen's texts after the claim.
    std::pair<std::string, std::string> claim_today() {
        auto* s = open();
        tap(s->领取按钮);
        // The texts are taken before closing, since the screen must not be touched once it is
        // closed and the frame has run.
        auto texts = std::make_pair(s->领取按钮->text(), s->提示标签->text());
        s->_关闭();
        frame();
        return texts;
    }
    // Has to run before open(), because the screen takes its state from this file when it opens.
    void write_state(std::string_view body) {
        engine::ConfigFile f;
        ASSERT_TRUE(f.parse(body));
        ASSERT_TRUE(f.save(每日签到::状态文件));
    }
    // The length of the round and the number of listed rewards are separate, so a test can leave
    // the last days without an entry. config(10, 8) gives ten days, of which D1 to D8 have a name
    // and 10 to 80 stones.
    static Dictionary config(int64_t days, int64_t listed) {
        Array rewards;
        for (int64_t d = 1; d <= listed; ++d) {
            rewards.push_back(Dictionary{
                {"day", d}, {"name", "D" + std::to_string(d)}, {"rewards", Array{Dictionary{{"type", "灵石"}, {"count", d * 10}}}}});
        }
        return Dictionary{{"total_days", days}, {"rewards", rewards}};
    }
    // Keeps the fields in step: can_claim is the reverse of today_claimed, and current_day is the
    // last claimed day, so state(4) has current_day 3.
    static Dictionary state(int64_t next, bool today_claimed = false, Array claimed = Array()) {
        return Dictionary{{"today_claimed", today_claimed}, {"can_claim", !today_claimed}, {"next_day", next},
                          {"current_day", next - 1},         {"claimed_days", claimed}};
    }
};

TEST_F(每日签到Test, FirstOfflineOpeningShowsSevenDaysAndTwoPlaceholders) {
    auto* s = open();
    const auto all = cells(s);
    // A round of seven days is padded to nine cells.
    ASSERT_EQ(all.size(), 9u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(all[i]->get_day(), i + 1);
        EXPECT_FALSE(all[i]->is_placeholder());
    }
    for (int i = 7; i < 9; ++i) {
        EXPECT_TRUE(all[i]->is_placeholder());
        EXPECT_EQ(all[i]->get_day(), 0);
        EXPECT_EQ(all[i]->天数标签->text(), "敬请期待");
    }
    EXPECT_EQ(claimable_day(s), 1);
    EXPECT_EQ(all[0]->天数标签->text(), "第一天");
    EXPECT_EQ(all[6]->奖励列表->child_count(), 2u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(all[6]->奖励列表->child(0))->text(), "灵石 x2000");
    EXPECT_EQ(dynamic_cast<engine::Label*>(all[6]->奖励列表->child(1))->text(), "换界石 x5");
    EXPECT_EQ(s->领取按钮->text(), "签到领取");
    EXPECT_FALSE(s->领取按钮->is_disabled());
    EXPECT_EQ(s->提示标签->text(), "签到第 1 天");
    EXPECT_TRUE(logs().contains("[每日签到] 状态调试: today_claimed=false, can_claim=true, next_day=1, claimed_days=[]"));
}

TEST_F(每日签到Test, OneClaimPerLocalDate) {
    auto* s = open();
    tap(s->领取按钮);
    EXPECT_EQ(gd().获取灵石(), 100);
    EXPECT_EQ(s->领取按钮->text(), "今日已签到");
    EXPECT_TRUE(s->领取按钮->is_disabled());
    EXPECT_EQ(s->提示标签->text(), "明天再来吧！");
    EXPECT_TRUE(cells(s)[0]->is_claimed());
    EXPECT_TRUE(logs().contains("[每日签到] 本地签到成功！第1天奖励已发放"));
    // A second press does nothing.
    s->_on_领取();
    EXPECT_EQ(gd().获取灵石(), 100);

    engine::ConfigFile f;
    // Reads the saved file and not the screen, since the next opening depends on what was written.
    ASSERT_EQ(f.load(每日签到::状态文件), engine::ReadStatus::OK);
    EXPECT_EQ(f.get_bool("signin", "today_claimed"), true);
    EXPECT_EQ(f.get_int("signin", "current_day"), 1);
    EXPECT_EQ(f.get_int("signin", "consecutive_days"), 1);
    EXPECT_EQ(f.get_int_list("signin", "claimed_days"), (std::vector<int64_t>{1}));
    EXPECT_EQ(f.get_string("signin", "last_claim_date"), "2025-01-01");
    s->_关闭();
    frame();

    // Same date: claimed. Later the same day: still claimed.
    advance(3600);
    auto* again = open();
    EXPECT_EQ(again->领取按钮->text(), "今日已签到");
    EXPECT_EQ(again->提示标签->text(), "明天再来吧！");
    EXPECT_EQ(claimable_day(again), 0);
    again->_关闭();
    frame();

    // A week later the next day, not a reset.
    engine::Clock::advance(7 * kDay);
    auto* later = open();
    EXPECT_EQ(claimable_day(later), 2);
    EXPECT_EQ(later->提示标签->text(), "签到第 2 天");
    tap(later->领取按钮);
    // 100 from day 1 and 200 from day 2.
    EXPECT_EQ(gd().获取灵石(), 300);
    EXPECT_EQ(count_of("enhance_stone"), 1);
}

TEST_F(每日签到Test, AfterTheSeventhDayTheRoundIsOver) {
    for (int day = 1; day <= 7; ++day) {
        const auto texts = claim_today();
        EXPECT_EQ(texts.first, "今日已签到") << day;
        // Without the new date the next round of the loop would find the day already claimed.
        engine::Clock::advance(kDay);
    }
    EXPECT_EQ(gd().获取灵石(), 100 + 200 + 300 + 500 + 800 + 1000 + 2000);
    EXPECT_EQ(count_of("hjs_00011"), 5);
    // Opens on two further dates, to show that a new date alone does not begin another round.
    for (int later = 0; later < 2; ++later) {
        auto* s = open();
        EXPECT_EQ(s->领取按钮->text(), "本轮已领完");
        EXPECT_TRUE(s->领取按钮->is_disabled());
        EXPECT_EQ(s->提示标签->text(), "本轮签到已全部领取");
        EXPECT_EQ(claimable_day(s), 0);
        // The button is disabled, so the handler is called directly to show that it grants nothing
        // either.
        s->_on_领取();
        EXPECT_EQ(s->领取按钮->text(), "本轮已领完") << "nothing happens";
        s->_关闭();
        frame();
        engine::Clock::advance(kDay);
    }
    EXPECT_EQ(gd().获取灵石(), 4900);
}

TEST_F(每日签到Test, TheDateDecidesNotTheStoredFlag) {
    // The flag says claimed, but the last claim is dated two days before the clock's 2025-01-01,
    // so day 4 is open.
    write_state("[signin]\ntoday_claimed=true\ncurrent_day=3\nconsecutive_days=3\nclaimed_days=[1,2,3]\n"
                "last_claim_date=\"2024-12-30\"\n");
    auto* s = open();
    EXPECT_EQ(claimable_day(s), 4);
    EXPECT_EQ(s->提示标签->text(), "签到第 4 天");
    const auto all = cells(s);
    EXPECT_TRUE(all[0]->is_claimed() && all[1]->is_claimed() && all[2]->is_claimed());
    EXPECT_FALSE(all[3]->is_claimed());
}

TEST_F(每日签到Test, ADamagedDayCountStartsAtDayOne) {
    // Each value is bad in its own way: a negative day, a list stored as text and a date stored as
    // a number. The screen still has to open, and the claim has to work.
    write_state("[signin]\ncurrent_day=-4\nclaimed_days=\"x\"\nlast_claim_date=3\n");
    auto* s = open();
    EXPECT_EQ(claimable_day(s), 1);
    tap(s->领取按钮);
    EXPECT_EQ(gd().获取灵石(), 100);
}

TEST_F(每日签到Test, AFullBagRefusesTheClaimAndMarksNothing) {
    // The last claim is dated the day before, so day 2 is open and only the bag can stop it.
    write_state("[signin]\ncurrent_day=1\nclaimed_days=[1]\nlast_claim_date=\"2024-12-31\"\n");
    // No stones are held yet, so there is no stack that the reward's stones could join.
    fill_category("材料");
    auto* s = open();
    tap(s->领取按钮);
    EXPECT_EQ(s->提示标签->text(), "背包已满");
    EXPECT_EQ(s->领取按钮->text(), "签到领取");
    EXPECT_FALSE(s->领取按钮->is_disabled());
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(claimable_day(s), 2);
    engine::ConfigFile f;
    // The state written above must still be in the file: a refused claim may not use up the day.
    ASSERT_EQ(f.load(每日签到::状态文件), engine::ReadStatus::OK);
    EXPECT_EQ(f.get_int("signin", "current_day"), 1) << "the day is not claimed";
}

TEST_F(每日签到Test, AStateFileThatCannotBeWrittenClaimsNothing) {
    // A directory at the path of the state file makes saving fail.
    std::filesystem::create_directory(std::filesystem::path(user_dir()) / std::string(每日签到::状态文件));
    auto* s = open();
    tap(s->领取按钮);
    EXPECT_EQ(s->提示标签->text(), "签到失败，请稍后重试");
    EXPECT_EQ(s->领取按钮->text(), "签到领取");
    EXPECT_FALSE(s->领取按钮->is_disabled());
    // The stones must not stay when saving fails: the day remains open, and a retry would grant
    // them again.
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(claimable_day(s), 1);
}

TEST_F(每日签到Test, CellStylesFollowTheState) {
    auto* s = open();
    // Feeds a configuration straight to the handler, with no cloud. It gives all the looks at
    // once: days 1 and 2 claimed, day 3 open, days 4 to 7 still to come, then two placeholders.
    s->_on_配置加载完成(true, "", config(7, 7), state(3, false, Array{1, 2}));
    const auto all = cells(s);
    // The cast is not checked at run time, so both helpers rely on the panel style being a
    // StyleBoxFlat.
    auto bg = [](签到网格布局* c) {
        return std::static_pointer_cast<engine::StyleBoxFlat>(c->get_theme_stylebox("panel"))->bg_color();
    };
    auto border = [](签到网格布局* c) {
        return std::static_pointer_cast<engine::StyleBoxFlat>(c->get_theme_stylebox("panel"))->border_color();
    };
    // Claimed.
    EXPECT_EQ(all[0]->状态标签->text(), "✓ 已领取");
    EXPECT_EQ(all[0]->状态标签->font_size(), 20);
    EXPECT_EQ(bg(all[0]), Color(0.15, 0.25, 0.15, 0.6));
    EXPECT_EQ(border(all[0]), Color(0.2, 0.8, 0.2, 0.5));
    EXPECT_EQ(all[0]->天数标签->get_theme_color("font_color"), Color(0.5, 0.5, 0.5, 1));
    // Claimable: the day colour of day 3.
    const Color tier(0.61, 0.36, 1.0, 1.0);
    EXPECT_EQ(all[2]->状态标签->text(), "✨ 可领取");
    EXPECT_EQ(all[2]->状态标签->font_size(), 18);
    EXPECT_EQ(all[2]->天数标签->get_theme_color("font_color"), tier);
    EXPECT_EQ(border(all[2]), tier.with_alpha(0.8));
    // The background is the day colour at 15 percent, so red is 0.61 * 0.15 = 0.0915, with a fixed
    // alpha.
    EXPECT_EQ(bg(all[2]), Color(tier.r * 0.15, tier.g * 0.15, tier.b * 0.15, 0.6));
    // Other.
    EXPECT_FALSE(all[3]->状态标签->is_visible());
    EXPECT_EQ(bg(all[3]), Color(0.12, 0.16, 0.28, 0.5));
    EXPECT_EQ(border(all[3]), Color(0.3, 0.3, 0.3, 0.4));
    // Placeholder.
    EXPECT_EQ(bg(all[8]), Color(0.08, 0.12, 0.2, 0.3));
    EXPECT_EQ(all[8]->天数标签->get_theme_color("font_color"), Color(0.35, 0.35, 0.35, 1));

    // Days 6 and 7 share one colour, and day 8, past the last tier, falls back to the colour of
    // day 1.
    const std::pair<int, Color> tiers[] = {{1, {0.8, 0.8, 0.8, 1}},     {2, {0.29, 0.62, 1.0, 1}},
                                           {5, {1.0, 0.65, 0.14, 1}},    {6, {1.0, 0.28, 0.34, 1}},
                                           {7, {1.0, 0.28, 0.34, 1}},    {8, {0.8, 0.8, 0.8, 1}}};
    for (const auto& [day, colour] : tiers) EXPECT_EQ(签到网格布局::奖励品质色(day), colour) << day;
}

TEST_F(每日签到Test, OnlineConfigurationDrivesTheGrid) {
    // The cloud is added before opening, because the screen sends its configuration request as it
    // opens.
    auto* cloud = add_cloud();
    auto* s = open();
    EXPECT_EQ(cloud->config_requests, 1);
    // The loading view until the answer.
    ASSERT_EQ(s->天数容器->child_count(), 1u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(s->天数容器->child(0))->text(), "加载中...");
    EXPECT_EQ(s->领取按钮->text(), "加载中...");
    EXPECT_TRUE(s->领取按钮->is_disabled());
    EXPECT_EQ(s->提示标签->text(), "正在获取签到配置");
    shot("每日签到_加载中");

    // Ten days with only eight listed: days 9 and 10 get a numbered title and an empty reward
    // list.
    cloud->answer_config(true, "", config(10, 8), state(4, false, Array{1, 2, 3}));
    frame();
    const auto all = cells(s);
    ASSERT_EQ(all.size(), 10u) << "no placeholder past nine";
    EXPECT_EQ(all[7]->天数标签->text(), "D8");
    EXPECT_EQ(all[8]->天数标签->text(), "第9天");
    EXPECT_EQ(all[9]->天数标签->text(), "第10天");
    EXPECT_EQ(all[9]->奖励列表->child_count(), 0u);
    shot("每日签到_十天");
    EXPECT_EQ(claimable_day(s), 4);
    EXPECT_TRUE(logs().contains("[每日签到] 配置加载成功: 10天，当前第3天"));

    tap(s->领取按钮);
    EXPECT_EQ(cloud->claims, 1);
    EXPECT_EQ(s->领取按钮->text(), "签到中...");
    EXPECT_EQ(s->提示标签->text(), "正在提交签到请求...");
    // A direct press while the first claim is still unanswered.
    s->_on_领取();
    EXPECT_EQ(cloud->claims, 1) << "one claim at a time";

    // The count arrives as a double and is granted as 40; the unknown 称号 reward does not hold up
    // the stones.
    cloud->answer_claim(true, "", 4, Array{Dictionary{{"type", "灵石"}, {"count", 40.0}},
                                          Dictionary{{"type", "称号"}, {"name", "x"}, {"count", 1}}});
    EXPECT_EQ(gd().获取灵石(), 40);
    EXPECT_TRUE(logs().contains("[每日签到] 签到成功！第4天奖励已发放"));
    EXPECT_EQ(cloud->config_requests, 2) << "the fresh state is asked for";
    cloud->answer_config(true, "", config(10, 8), state(5, true, Array{1, 2, 3, 4}));
    EXPECT_EQ(s->领取按钮->text(), "今日已签到");
}

TEST_F(每日签到Test, OnlineFailuresFallBackOrLetThePlayerRetry) {
    auto* cloud = add_cloud();
    auto* s = open();
    // A failed answer leaves the screen usable, with the default seven days and two placeholders.
    cloud->answer_config(false, "网络错误", Dictionary(), Dictionary());
    EXPECT_TRUE(logs().contains("[每日签到] 服务器配置加载失败: 网络错误，使用本地默认配置"));
    EXPECT_EQ(cells(s).size(), 9u);

    // A good answer afterwards replaces the fallback, so the next claim goes to the cloud.
    cloud->answer_config(true, "", config(7, 7), state(2));
    tap(s->领取按钮);
    cloud->answer_claim(false, "今日已签到过", 0, Array());
    EXPECT_TRUE(logs().contains("[每日签到] 签到失败: 今日已签到过"));
    EXPECT_EQ(s->提示标签->text(), "今日已签到过");
    EXPECT_EQ(s->领取按钮->text(), "签到领取");
    EXPECT_FALSE(s->领取按钮->is_disabled());
    // The refusal has to end the waiting state, or this second tap would send no request.
    tap(s->领取按钮);
    EXPECT_EQ(cloud->claims, 2);
}

TEST_F(每日签到Test, OnlineClaimIsNotAskedForWhenTheBagCannotTakeIt) {
    auto* cloud = add_cloud();
    fill_category("材料");
    auto* s = open();
    cloud->answer_config(true, "", config(7, 7), state(2));
    tap(s->领取按钮);
    // Room in the bag is checked before anything is sent, so no claim goes out for a reward that
    // could not be stored.
    EXPECT_EQ(cloud->claims, 0);
    EXPECT_EQ(s->提示标签->text(), "背包已满");
    EXPECT_FALSE(s->领取按钮->is_disabled());
}

TEST_F(每日签到Test, AClaimAnsweredAfterTheScreenClosedIsStillGranted) {
    auto* cloud = add_cloud();
    record_events("提示信息");
    auto* s = open();
    cloud->answer_config(true, "", config(7, 7), state(1));
    tap(s->领取按钮);
    // Closes the screen while the claim is still waiting for its answer.
    tap(s->关闭按钮);
    EXPECT_EQ(root()->find_child(每日签到::节点名, false), nullptr);
    // One stone sets up a stack before the category is filled. The ten from the answer can then
    // join it, making 11, while 强化石 has no stack and finds no room.
    gd().增加灵石(1);
    fill_category("材料");
    cloud->answer_claim(true, "", 1,
                        Array{Dictionary{{"type", "灵石"}, {"count", 10}},
                              Dictionary{{"type", "物品"}, {"item_id", "enhance_stone"}, {"name", "强化石"}, {"count", 2},
                                         {"item_type", "装备材料"}}});
    EXPECT_EQ(gd().获取灵石(), 11);
    EXPECT_EQ(count_of("enhance_stone"), 0);
    ASSERT_EQ(event_count("提示信息"), 1u);
    // With the screen gone, the player learns through this event what could not be granted.
    EXPECT_EQ(events("提示信息")[0].dict_ref().get_string("text"), "背包已满，未能发放：强化石 ×2");
    EXPECT_EQ(cloud->config_requests, 1) << "no screen to refresh";
}

TEST_F(每日签到Test, AnEndlessCycleIsCut) {
    auto* cloud = add_cloud();
    auto* s = open();
    // Uncut, this would ask for 2 to the power of 40 cells. The configuration lists no rewards
    // either, and the cells are still built.
    cloud->answer_config(true, "", Dictionary{{"total_days", int64_t{1} << 40}}, state(1));
    EXPECT_EQ(s->总天数, 每日签到::最大天数);
    EXPECT_EQ(cells(s).size(), static_cast<size_t>(每日签到::最大天数));
}

}  // namespace
