/*
 * Drives AdManager inside the fixture's scene tree, where a request is a log line and a rewarded
 * video with a callback pays out after half a second of game time. Two counters watch the end of a
 * video separately: the caller's own callback raises paid, and the signal 激励视频播放完毕 raises watched.
 * Time moves with step(n), n frames of a sixtieth of a second, so the frame counts decide on which
 * side of the wait a check falls.
 */
#include <gtest/gtest.h>

#include "engine/core/Callable.h"
#include "engine/scene/Node.h"
#include "game/GameFixture.h"
#include "game/自动加载/广告管理器.h"

using engine::Callable;
using engine::LogChannel;

namespace {

class AdManagerTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ads = new AdManager();
        tree().add_singleton(ads, AdManager::节点名);
        // The null owner ties this listener to no node, so it goes on counting after the card that
        // asked for a video is gone.
        ads->激励视频播放完毕.connect(Callable(nullptr, "count_watched", [this](bool verified) {
            if (verified) ++watched;
        }));
    }

    // A callback owned by its own node, as a market card's would be.
    Callable payout(engine::Node* owner, int& counter) {
        // The counter is captured by reference, so it must outlive the steps in which the payout
        // can run. Callables made here for the same owner compare equal, which the check of the
        // pending callback with two videos relies on.
        return Callable(owner, "payout", [&counter] { ++counter; });
    }

    AdManager* ads = nullptr;
    int watched = 0;
};

TEST_F(AdManagerTest, StartUpLineIsStepSeven) {
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[启动流程] 7-AdManager"));
    EXPECT_EQ(AdManager::instance(), ads);
}

TEST_F(AdManagerTest, RewardedVideoPaysAfterHalfASecondOfGameTime) {
    auto* owner = root()->add_child(new engine::Node("卡片"));
    int paid = 0;
    ads->show_reward_video("reward_slot", payout(owner, paid));
    EXPECT_TRUE(logs().contains("[广告管理器] 激励视频待接入: reward_slot"));
    EXPECT_FALSE(ads->待发放回调().is_null());
    step(29);  // 0.483 s
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(watched, 0);
    // Frame 30 would land on 0.5 s itself, where rounding could decide; 29 and 31 lie clear on
    // either side.
    step(2);  // 0.517 s
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(watched, 1);
    EXPECT_TRUE(ads->待发放回调().is_null());
    step(120);
    EXPECT_EQ(paid, 1) << "paid once";
}

TEST_F(AdManagerTest, AtSpeedTwoItPaysAfterAQuarterSecondOfRealTime) {
    tree().set_time_scale(2.0);
    auto* owner = root()->add_child(new engine::Node("卡片"));
    int paid = 0;
    ads->show_reward_video("reward_slot", payout(owner, paid));
    step(14);  // 0.233 s real, 0.467 s game
    EXPECT_EQ(paid, 0);
    step(2);  // 0.267 s real
    EXPECT_EQ(paid, 1);
}

TEST_F(AdManagerTest, CallbackOfAClosedOwnerIsSkippedButTheVideoStillEnds) {
    auto* owner = root()->add_child(new engine::Node("卡片"));
    int paid = 0;
    ads->show_reward_video("reward_slot", payout(owner, paid));
    step(10);
    owner->queue_free();
    // 10 + 30 frames carry the video past its 30, so a zero here means the payout was skipped, not
    // that it is still waiting.
    step(30);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(watched, 1);
    EXPECT_TRUE(ads->待发放回调().is_null());
}

TEST_F(AdManagerTest, TwoVideosCloseTogetherBothPayEachTheirOwn) {
    auto* a = root()->add_child(new engine::Node("卡片1"));
    auto* b = root()->add_child(new engine::Node("卡片2"));
    int paid_a = 0, paid_b = 0;
    ads->show_reward_video("slot_a", payout(a, paid_a));
    step(12);
    ads->show_reward_video("slot_b", payout(b, paid_b));
    EXPECT_TRUE(ads->待发放回调() == payout(b, paid_b));
    // The first video has now had 12 + 20 = 32 frames, the second 20 of the 30 it needs.
    step(20);  // the first has paid
    EXPECT_EQ(paid_a, 1);
    EXPECT_EQ(paid_b, 0);
    EXPECT_TRUE(ads->待发放回调().is_null()) << "the first payout clears whatever is pending";
    // The second video still pays although the pending slot was cleared, so a payout does not
    // depend on that slot.
    step(20);
    EXPECT_EQ(paid_b, 1);
    EXPECT_EQ(watched, 2);
}

TEST_F(AdManagerTest, WithoutACallbackOnlyTheRequestIsLogged) {
    ads->show_reward_video("reward_slot", Callable());
    ads->show_ad("激励视频", "reward_slot");
    EXPECT_EQ(logs().count("[广告管理器] 激励视频待接入: reward_slot"), 2u);
    step(60);
    EXPECT_EQ(watched, 0);
}

TEST_F(AdManagerTest, ShowAdDispatchesByKind) {
    struct Case {
        const char* kind;
        const char* line;
    };
    const Case cases[] = {
        {"开屏", "[广告管理器] 开屏广告待接入: p"},
        {"插屏", "[广告管理器] 插屏广告待接入: p"},
        {"Banner", "[广告管理器] Banner广告待接入: p"},
    };
    for (const Case& c : cases) {
        logs().clear();
        ads->show_ad(c.kind, "p");
        EXPECT_TRUE(logs().contains(LogChannel::PRINT, c.line)) << c.kind;
        EXPECT_TRUE(logs().texts(LogChannel::ERROR).empty()) << c.kind;
    }
    const engine::Dictionary banner = ads->待显示Banner();
    EXPECT_EQ(banner.get_bool("vertical"), true);
    // The default of -1 tells a missing width from a stored 0.
    EXPECT_EQ(banner.get_int("w", -1), 0);

    int paid = 0;
    auto* owner = root()->add_child(new engine::Node("卡片"));
    ads->show_ad("激励视频", "p", payout(owner, paid));
    step(31);
    EXPECT_EQ(paid, 1);

    // Cleared so that the line count below covers the unknown kind alone.
    logs().clear();
    ads->show_ad("视频", "p");
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[广告管理器] 未知广告类型: 视频"));
    EXPECT_EQ(logs().lines().size(), 1u);
}

TEST_F(AdManagerTest, BannerKeepsTheLastRequest) {
    ads->show_banner("b", false, 10, 20, 300, 50);
    const engine::Dictionary banner = ads->待显示Banner();
    EXPECT_EQ(banner.get_bool("vertical", true), false);
    EXPECT_EQ(banner.get_int("x"), 10);
    EXPECT_EQ(banner.get_int("y"), 20);
    EXPECT_EQ(banner.get_int("w"), 300);
    EXPECT_EQ(banner.get_int("h"), 50);
    ads->hide_banner();
}

}  // namespace
