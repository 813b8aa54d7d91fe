/*
 * Exercises the world-boss node against a local cloud-save node, with a fake UTC+8 clock that lets
 * a test jump to the next local day. Requests return nothing: their answers arrive later as
 * signals, which the fixture records by signal name as lists of arguments. A test therefore makes
 * a request, lets a frame pass and inspects the recorded answer. Totals and daily admissions are
 * followed across failures, account changes, midnight and a recreated node.
 */
#include "platform/LocalWorldBoss.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "engine/scene/SceneTree.h"
#include "platform/LocalCloudSave.h"
#include "support/TempUserDir.h"

using cloud::LocalCloudSave;
using cloud::LocalWorldBoss;
using engine::CallArgs;
using engine::Dictionary;
using engine::Variant;

namespace {

using Answer = std::vector<Variant>;

// 2025-01-01T10:00:00 local (UTC+8 on the fake clock): 14 h to the round's end.
constexpr double kMorning = 1735696800.0;
// The offset in seconds, 28800. It puts local midnight at 16:00 UTC, which is where the daily
// limits and rounds turn over.
constexpr int kUtc8 = 8 * 3600;

class LocalWorldBossTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::set_fake(kMorning, 0, kUtc8);
        tree_ = std::make_unique<engine::SceneTree>();
        cs_ = new LocalCloudSave();
        cs_->set_latency(0);
        cs_->set_hash_rounds(20);
        tree_->root()->add_child(cs_);
        cs_->login_completed.connect(engine::Callable(&holder_, "login", [this](CallArgs) {}));
        add_boss();
    }
    void TearDown() override {
        // Nodes are destroyed before the flush, and the flush comes before `user_` removes the
        // folder the writer thread writes to.
        tree_.reset();
        engine::WriterThread::flush();
        engine::Clock::clear_fake();
    }
    // Creates a boss node and attaches a recorder to each of its three answer signals. It is
    // called again to imitate a restart; `answers_` is not cleared then, so earlier answers stay
    // in the lists.
    void add_boss() {
        wb_ = new LocalWorldBoss();
        wb_->set_latency(0);
        tree_->root()->add_child(wb_);
        for (engine::Signal* s : {&wb_->状态加载完成, &wb_->进入申请完成, &wb_->伤害上报完成}) {
            const std::string name = s->name();
            // The callable's name includes the node's address as well as the signal, because
            // recorders for successive boss nodes share one holder.
            s->connect(engine::Callable(&holder_, "rec_" + name + std::to_string(reinterpret_cast<uintptr_t>(wb_)),
                                        [this, name](CallArgs args) { answers_[name].emplace_back(args.begin(), args.end()); }));
        }
    }
    // Relies on registration to log the account in, and makes no separate login call. Each use
    // within a test therefore takes a new user name.
    void login(const std::string& user = "Daoist_1") {
        cs_->register_account(user, "secret88", false);
        tree_->advance_frame(1.0 / 60.0);
        ASSERT_TRUE(cs_->is_logged_in());
    }
    void frame() { tree_->advance_frame(1.0 / 60.0); }
    // Runs a frame first so that a pending answer is delivered, then returns the newest one. If
    // nothing new arrived, that is an older answer, or an empty one if there never was any.
    Answer last(const std::string& signal) {
        frame();
        auto& list = answers_[signal];
        return list.empty() ? Answer{} : list.back();
    }
    // Unlike `last`, this does not advance a frame, so it can show that nothing has been answered
    // yet.
    size_t count(const std::string& signal) { return answers_[signal].size(); }

    test::TempUserDir user_;
    engine::LogCapture logs_{false};
    std::unique_ptr<engine::SceneTree> tree_;
    LocalCloudSave* cs_ = nullptr;
    LocalWorldBoss* wb_ = nullptr;
    engine::Object holder_;
    std::map<std::string, std::vector<Answer>> answers_;
};

TEST_F(LocalWorldBossTest, AvailableExactlyWhileAnAccountIsLoggedIn) {
    EXPECT_FALSE(wb_->是否可用());
    login();
    EXPECT_TRUE(wb_->是否可用());
    cs_->logout();
    EXPECT_FALSE(wb_->是否可用());
    // Without the cloud-save node beside it nobody can be logged in.
    login("Daoist_2");
    // The account is still logged in here; only the removal of the node, complete after a frame,
    // makes the boss unavailable.
    cs_->queue_free();
    frame();
    EXPECT_FALSE(wb_->是否可用());
}

// Six reports give six answers in call order. Zero and negative amounts are refused, and the
// injected failure hits only the next report, so 999 is lost while INT64_MAX is accepted.
TEST_F(LocalWorldBossTest, EveryReportIsAnsweredOnceAndLaterWhateverItsOutcome) {
    wb_->上报伤害(100);  // not logged in
    EXPECT_EQ(count("伤害上报完成"), 0u) << "answers never come from inside the call";
    login();
    wb_->上报伤害(250);
    wb_->上报伤害(0);
    wb_->上报伤害(-40);
    wb_->fail_next("上报伤害");
    wb_->上报伤害(999);
    wb_->上报伤害(INT64_MAX);
    frame();
    ASSERT_EQ(count("伤害上报完成"), 6u);
    struct Case {
        bool ok;
        const char* error;
    };
    const Case cases[] = {{false, "尚未登录云存档账号"}, {true, ""},
                          {false, "伤害数值无效"},       {false, "伤害数值无效"},
                          {false, "网络异常，请稍后重试"}, {true, ""}};
    for (size_t i = 0; i < 6; ++i) {
        const Answer& a = answers_["伤害上报完成"][i];
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0].as_bool(), cases[i].ok) << i;
        EXPECT_EQ(a[1].as_dict().get_string("错误"), cases[i].error) << i;
    }
    // This answer keeps the total of its own report, 250, although a later report had already
    // raised the sum before delivery.
    EXPECT_EQ(answers_["伤害上报完成"][1][1].as_dict().get_int("总伤害"), 250);
    // Only the accepted amounts count, and the sum stops at the top instead of wrapping.
    EXPECT_EQ(wb_->账号记录().get_int("总伤害"), INT64_MAX);
}

TEST_F(LocalWorldBossTest, TotalsAreKeptPerAccountAcrossARestart) {
    login("Keeper");
    wb_->上报伤害(1200);
    wb_->上报伤害(34);
    frame();
    const std::string keeper = cs_->account_id();
    // A new process: new nodes, the same files.
    engine::WriterThread::flush();
    wb_->queue_free();
    frame();
    add_boss();
    EXPECT_EQ(wb_->账号记录().get_int("总伤害"), 1234);
    cs_->logout();
    login("Other");
    // The default of -1 tells an absent total from a stored zero.
    EXPECT_EQ(wb_->账号记录().get_int("总伤害", -1), -1) << "another account starts with nothing";
    wb_->上报伤害(5);
    frame();
    EXPECT_EQ(wb_->账号记录().get_int("总伤害"), 5);
    engine::WriterThread::flush();
    EXPECT_NE(engine::UserDir::read_text(LocalWorldBoss::数据文件).find(keeper), std::string::npos);
}

// Each admission answer holds success, a dictionary and an error text. The refusal before login
// costs nothing: the first real admission still leaves 2 of 3.
TEST_F(LocalWorldBossTest, ThreeAdmissionsADayByTheLocalDate) {
    wb_->申请进入();
    Answer refused = last("进入申请完成");
    EXPECT_FALSE(refused[0].as_bool());
    EXPECT_EQ(refused[2].as_string(), "尚未登录云存档账号");
    login();
    for (int64_t left : {2, 1, 0}) {
        wb_->申请进入();
        Answer a = last("进入申请完成");
        ASSERT_TRUE(a[0].as_bool()) << left;
        EXPECT_EQ(a[1].as_dict().get_int("剩余次数"), left);
        EXPECT_EQ(a[1].as_dict().get_int("每日上限"), 3);
        EXPECT_EQ(a[2].as_string(), "");
    }
    wb_->申请进入();
    Answer fourth = last("进入申请完成");
    EXPECT_FALSE(fourth[0].as_bool());
    EXPECT_EQ(fourth[1].as_dict().get_int("剩余次数"), 0);
    EXPECT_EQ(fourth[2].as_string(), "今日挑战次数已用完，明天再来吧");
    // Local midnight (16:00 UTC on a UTC+8 clock) opens a new day.
    engine::Clock::advance(14 * 3600);
    wb_->申请进入();
    EXPECT_TRUE(last("进入申请完成")[0].as_bool());
}

TEST_F(LocalWorldBossTest, StatusCarriesTheHubsAndTheFightsKeys) {
    login();
    wb_->上报伤害(7000);
    frame();
    wb_->拉取状态();
    Answer a = last("状态加载完成");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_TRUE(a[0].as_bool());
    const Dictionary d = a[1].as_dict();
    EXPECT_TRUE(d.get_bool("开启"));
    EXPECT_TRUE(d.get_bool("活动进行中"));
    EXPECT_EQ(d.get_int("剩余秒数"), 14 * 3600);
    const Dictionary boss = d.get_dict("boss");
    EXPECT_EQ(boss.get_string("名称"), "远古巨兽");
    EXPECT_EQ(boss.get_int("最大生命"), 999999999);
    // With -1 as the default, a zero proves that the key is present and not merely missing.
    for (const char* key : {"等级", "攻击最小", "攻击最大", "防御"}) EXPECT_EQ(boss.get_int(key, -1), 0) << key;
    EXPECT_EQ(d.get_dict("state").get_string("名称"), "远古巨兽");
    EXPECT_TRUE(d.get_dict("state").get_bool("活动进行中"));
    EXPECT_EQ(d.get_int("我的伤害"), 7000);
    EXPECT_EQ(d.get_int("我的排名"), 1);
    EXPECT_EQ(d.get_int("下次结算时间"), int64_t(kMorning) + 14 * 3600);
    EXPECT_TRUE(d.get("最近奖励").is_array());

    // A new round starts at local midnight with no damage of its own; the total stays.
    engine::Clock::advance(14 * 3600 + 60);
    wb_->拉取状态();
    const Dictionary next = last("状态加载完成")[1].as_dict();
    EXPECT_EQ(next.get_int("我的伤害"), 0);
    EXPECT_EQ(next.get_int("我的排名"), 0);
    EXPECT_EQ(next.get_int("剩余秒数"), 24 * 3600 - 60);
    EXPECT_EQ(wb_->账号记录().get_int("总伤害"), 7000);
}

TEST_F(LocalWorldBossTest, ClosedEventAndFailedRequestsAnswerAsSuch) {
    login();
    wb_->set_event(false, false);
    wb_->拉取状态();
    const Dictionary closed = last("状态加载完成")[1].as_dict();
    // The defaults are the opposite of what is expected, so a missing key would fail the check.
    EXPECT_FALSE(closed.get_bool("开启", true));
    EXPECT_FALSE(closed.get_bool("活动进行中", true));
    EXPECT_EQ(closed.get_int("剩余秒数", -1), 0);
    wb_->申请进入();
    EXPECT_EQ(last("进入申请完成")[2].as_string(), "世界Boss活动未开放");
    wb_->set_event(true, true);
    // An injected failure is used up by one request and may carry its own message; the next
    // request of that kind runs normally.
    wb_->fail_next("拉取状态");
    wb_->拉取状态();
    Answer failed = last("状态加载完成");
    EXPECT_FALSE(failed[0].as_bool());
    EXPECT_TRUE(failed[1].as_dict().empty());
    wb_->fail_next("申请进入", "服务器维护中");
    wb_->申请进入();
    EXPECT_EQ(last("进入申请完成")[2].as_string(), "服务器维护中");
    wb_->申请进入();
    EXPECT_EQ(last("进入申请完成")[1].as_dict().get_int("剩余次数"), 2) << "a failed request uses no admission";
}

// At 60 frames a second, 0.25 s is 15 frames. Ten frames (about 0.17 s) are too few and twenty
// (about 0.33 s) are enough. The request is made without a login and is still answered.
TEST_F(LocalWorldBossTest, LatencyDelaysTheAnswer) {
    wb_->set_latency(0.25);
    wb_->拉取状态();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(count("状态加载完成"), 0u);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(count("状态加载完成"), 1u);
}

}  // namespace
