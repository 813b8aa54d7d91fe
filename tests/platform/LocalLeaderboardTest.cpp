/*
 * Runs a leaderboard node in a real scene tree beside a local cloud-save node, which supplies the
 * account and region that each submission is filed under. The character is the shared `now_`
 * dictionary: tests change it, submit, then read the ranked list back. Ranking is checked through
 * the static comparison, the list, a recreated node and the on-screen page. The clock is faked and
 * latency is zero, but a login still needs one frame before it counts.
 */
#include "platform/LocalLeaderboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "platform/LeaderboardPage.h"
#include "platform/LocalCloudSave.h"
#include "support/TempUserDir.h"

using cloud::LocalCloudSave;
using cloud::LocalLeaderboard;
using engine::Array;
using engine::CallArgs;
using engine::Dictionary;

namespace {

class LocalLeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::set_fake(1735689600.0, 0, 0);
        tree_ = std::make_unique<engine::SceneTree>();
        cs_ = new LocalCloudSave();
        cs_->set_latency(0);
        cs_->set_hash_rounds(20);
        tree_->root()->add_child(cs_);
        cs_->login_completed.connect(engine::Callable(&holder_, "login", [](CallArgs) {}));
        board_ = tree_->root()->add_child(new LocalLeaderboard());
        // The callback reads `now_` at the moment the board asks, so a later change to the
        // dictionary reaches the next submission without setting the source again.
        board_->set_source([this] { return now_; });
    }
    void TearDown() override {
        // The nodes go first, then the flush waits for their queued writes. `user_` is destroyed
        // only after this method, so those writes still find their folder.
        tree_.reset();
        engine::WriterThread::flush();
        engine::Clock::clear_fake();
    }
    void frame() { tree_->advance_frame(1.0 / 60.0); }
    // A new account, logged in, in that region, whose character is `nickname` at `level`.
    void play_as(const std::string& user, const std::string& region, const std::string& nickname, int64_t level) {
        // Logging out first keeps the account of an earlier call from passing the check below.
        cs_->logout();
        cs_->register_account(user, "secret88", false);
        // Registration may already have logged the account in; the explicit login covers the case
        // where it has not.
        if (!cs_->is_logged_in()) cs_->login(user, "secret88", false);
        frame();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(cs_->is_logged_in());
        cs_->select_region(region);
        // Replacing the whole dictionary drops the clear keys that `won` set for the previous
        // character, so a plain submission after this carries no clear.
        now_ = Dictionary{{"昵称", nickname}, {"等级", level}};
    }
    // Adds the clear to the current character and submits it. The keys stay in `now_` for later
    // submissions until the dictionary is replaced.
    void won(int64_t tier, int64_t map, int64_t stage) {
        now_.set("难度", tier);
        now_.set("难度名称", "困难");
        now_.set("地图", map);
        now_.set("地图名称", "幽暗地穴");
        now_.set("关卡", stage);
        board_->提交通关分数();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& v : board_->榜单()) out.push_back(v.as_dict().get_string("昵称"));
        return out;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    test::TempUserDir user_;
    engine::LogCapture logs_{false};
    std::unique_ptr<engine::SceneTree> tree_;
    LocalCloudSave* cs_ = nullptr;
    LocalLeaderboard* board_ = nullptr;
    engine::Object holder_;
    Dictionary now_;
};

TEST_F(LocalLeaderboardTest, NothingCountsWithoutALoggedInAccount) {
    EXPECT_FALSE(board_->是否可用());
    now_ = Dictionary{{"昵称", "路人"}, {"等级", 10}, {"关卡", 3}};
    board_->提交通关分数();
    board_->提交一次();
    EXPECT_TRUE(logs_.contains("[排行榜] 未登录云存档账号，成绩未提交"));
    EXPECT_TRUE(board_->榜单().empty());
    // Writes happen on another thread. Without the flush, a missing file could just mean a write
    // still waiting.
    engine::WriterThread::flush();
    EXPECT_FALSE(engine::UserDir::exists(LocalLeaderboard::数据文件));
    play_as("Alpha", "qingyun", "青莲", 5);
    EXPECT_TRUE(board_->是否可用());
}

// Tier is compared first, then map, then stage, each deciding only when the ones before it are
// equal. So tier 2, map 0, stage 1 beats tier 1, map 9, stage 5. The comparison is strict: equal
// clears give false both ways.
TEST_F(LocalLeaderboardTest, ClearsRankByTierMapAndStageThenByLevel) {
    struct Case {
        Dictionary a, b;
        bool a_better;
    };
    auto c = [](int64_t tier, int64_t map, int64_t stage) {
        return Dictionary{{"难度", tier}, {"地图", map}, {"关卡", stage}};
    };
    const Case cases[] = {
        {c(2, 0, 1), c(1, 9, 5), true},   // a harder tier beats any map of an easier one
        {c(1, 3, 1), c(1, 2, 5), true},   // a later map beats any stage of an earlier one
        {c(1, 2, 4), c(1, 2, 5), false},  // the stage decides last
        {c(1, 2, 5), c(1, 2, 5), false},  // a tie is no improvement
        {c(1, 0, 1), Dictionary(), true}, // any clear beats none
        {Dictionary(), c(1, 0, 1), false},
        {c(3, 0, 0), c(1, 0, 1), false},  // stage 0 is no clear
    };
    for (const Case& k : cases)
        EXPECT_EQ(LocalLeaderboard::通关更好(k.a, k.b), k.a_better) << k.a.get_int("难度") << "/" << k.b.get_int("难度");
}

// Alpha and Beta share the clear 1/2/5, so level 90 puts Beta above Alpha's 40. Gamma has level
// 200 but no clear and comes last, which shows that level only breaks ties between equal clears.
// Delta has the best clear of all but belongs to another region, so it is absent.
TEST_F(LocalLeaderboardTest, EachAccountKeepsItsBestClearAndTheBoardOrdersThem) {
    play_as("Alpha", "qingyun", "青莲", 40);
    won(1, 2, 5);
    won(1, 1, 3);  // worse: the best stays
    play_as("Beta", "qingyun", "玄冥", 90);
    won(1, 2, 5);  // same clear, higher level
    play_as("Gamma", "qingyun", "白鹿", 200);
    board_->提交一次();  // only a standing, no clear
    play_as("Delta", "zixiao", "紫霄客", 999);
    won(5, 9, 5);  // another region's board

    // The "是我" flag follows the logged-in account and the list follows the selected region, so
    // both are set back to Alpha's before reading.
    cs_->logout();
    cs_->login("Alpha", "secret88", false);
    frame();
    cs_->select_region("qingyun");
    EXPECT_EQ(names(), (std::vector<std::string>{"玄冥", "青莲", "白鹿"}));
    const Array rows = board_->榜单();
    const Dictionary alpha = rows[1].as_dict();
    EXPECT_EQ(alpha.get_int("名次"), 2);
    EXPECT_TRUE(alpha.get_bool("是我"));
    EXPECT_FALSE(rows[0].as_dict().get_bool("是我"));
    // Both of Alpha's clears are counted, although the second did not replace the best one.
    EXPECT_EQ(alpha.get_int("通关次数"), 2);
    EXPECT_EQ(LocalLeaderboard::通关描述(alpha.get_dict("最佳通关")), "困难 · 幽暗地穴 第5关");
    EXPECT_EQ(LocalLeaderboard::通关描述(rows[2].as_dict().get_dict("最佳通关")), "暂无通关");

    // The standing follows the character: a new level without a clear keeps the best clear.
    now_ = Dictionary{{"昵称", "青莲"}, {"等级", 95}};
    // Level 95 now beats Beta's 90 on the same clear, so Alpha moves to first place. The
    // submission has no stage, yet the stored stage 5 remains.
    board_->提交一次();
    EXPECT_EQ(names(), (std::vector<std::string>{"青莲", "玄冥", "白鹿"}));
    EXPECT_EQ(board_->榜单()[0].as_dict().get_dict("最佳通关").get_int("关卡"), 5);
}

TEST_F(LocalLeaderboardTest, EntriesSurviveANewProcess) {
    play_as("Alpha", "qingyun", "青莲", 40);
    won(2, 0, 3);
    engine::WriterThread::flush();
    // Freeing is deferred, so a frame runs before the replacement is added. The new board gets no
    // source; the row it lists can only come from what the old one stored.
    board_->queue_free();
    frame();
    board_ = tree_->root()->add_child(new LocalLeaderboard());
    const Array rows = board_->榜单();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].as_dict().get_string("昵称"), "青莲");
    EXPECT_EQ(rows[0].as_dict().get_dict("最佳通关").get_int("难度"), 2);
}

// Alpha's clear at level 40 outranks Beta's level 90 without one, so the rows are 条目_1 for Alpha
// and 条目_2 for Beta, the account logged in when the page opens.
TEST_F(LocalLeaderboardTest, TheScreenListsTheRegionsEntriesAndClosesOnItsButton) {
    play_as("Alpha", "qingyun", "青莲", 40);
    won(1, 0, 2);
    play_as("Beta", "qingyun", "玄冥", 90);
    board_->提交一次();
    board_->打开排行榜();
    auto* page = tree_->root()->get_node_as<cloud::LeaderboardPage>("排行榜");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(logs_.contains("[排行榜] 打开排行榜：青云一区，2 条记录"));
    ASSERT_EQ(page->列表->children().size(), 2u);
    auto text = [page](const std::string& path) {
        auto* l = page->列表->get_node_as<engine::Label>(path);
        // A missing label gives "?", so a wrong path fails the comparison instead of dereferencing
        // null.
        return l ? l->text() : std::string("?");
    };
    EXPECT_EQ(text("条目_1/行/昵称"), "青莲");
    EXPECT_EQ(text("条目_1/行/等级"), "Lv.40");
    EXPECT_EQ(text("条目_1/行/最佳通关"), "困难 · 幽暗地穴 第2关");
    EXPECT_EQ(text("条目_2/行/昵称"), "玄冥（我）");
    EXPECT_EQ(page->我的排名->text(), "我的排名：第 2 名");
    EXPECT_FALSE(page->空提示->is_visible());
    page->关闭按钮->pressed.emit();
    // The page leaves the tree by the next frame, not necessarily inside the button's signal.
    frame();
    EXPECT_EQ(tree_->root()->get_node("排行榜"), nullptr);

    // An empty board says so.
    cs_->select_region("taixu");
    board_->打开排行榜();
    page = tree_->root()->get_node_as<cloud::LeaderboardPage>("排行榜");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->空提示->is_visible());
    EXPECT_EQ(page->我的排名->text(), "我的排名：未上榜");
}

}  // namespace
