// A won stage reaches the add-on's leaderboard: once per victory, only while the service says
// it is available, and the stand-in then lists the clear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/主界面/启动场景.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/首关战斗Fixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/LeaderboardManager.h"
#include "platform/LocalCloudSave.h"
#include "platform/LocalLeaderboard.h"

using engine::Array;
using engine::Dictionary;

namespace test {
namespace {

// Counts clear submissions and lets a test switch the service's availability in the middle of a
// case. The other calls do nothing.
class 计数排行榜 : public LeaderboardManager {
public:
    bool 是否可用() const override { return 可用; }
    void 打开排行榜() override {}
    void 提交一次() override {}
    void 提交通关分数() override { ++通关提交; }
    bool 可用 = true;
    int 通关提交 = 0;
};

class FightLeaderboardTest : public 首关战斗Fixture {
protected:
    FightLeaderboardTest() : 首关战斗Fixture({.自动战斗 = false}) {}
    void SetUp() override {
        首关战斗Fixture::SetUp();
        // Copied into a string before the variable is removed, since the pointer from getenv may
        // not survive unsetenv. An empty saved_mode_ means there is nothing to put back.
        if (const char* m = std::getenv("ZELVORAN_RUN_MODE")) saved_mode_ = m;
        // Removed so that the run mode comes from what each test sets in the global data and not
        // from the shell that started the tests.
        unsetenv("ZELVORAN_RUN_MODE");
    }
    void TearDown() override {
        if (!saved_mode_.empty()) setenv("ZELVORAN_RUN_MODE", saved_mode_.c_str(), 1);
        首关战斗Fixture::TearDown();
    }
    战斗场景* open_fight() {
        auto* s = 开战();
        s->管理器()->宝箱怪出现概率 = 0;
        return s;
    }
    void win(战斗场景* s) {
        // The state is set before the event goes out, so handlers that look at the manager already
        // see a won fight.
        s->管理器()->当前状态 = 战斗管理器::胜利;
        bus().emit("战斗结束", Dictionary{{"结果", "胜利"}});
    }
    std::string saved_mode_;
};

TEST_F(FightLeaderboardTest, AVictoryCallsTheClearScoreOnceAndADefeatOrAnUnavailableServiceNever) {
    // Placed in the tree before the fight opens, so it is there to be found when the victory
    // arrives.
    auto* board = root()->add_child(new 计数排行榜());
    战斗场景* s = open_fight();
    win(s);
    EXPECT_EQ(board->通关提交, 1);
    step(2);
    EXPECT_EQ(board->通关提交, 1) << "the countdown does not submit again";
    bus().emit("战斗结束", Dictionary{{"结果", "失败"}, {"击杀者", "骷髅兵"}});
    EXPECT_EQ(board->通关提交, 1);
    board->可用 = false;
    win(s);
    EXPECT_EQ(board->通关提交, 1);
}

TEST_F(FightLeaderboardTest, InAStandInRunModeTheWonStageIsOnTheBoard) {
    gd().运行模式 = "联网";
    ASSERT_TRUE(启动场景::准备运行模式(tree()));
    auto* cs = node_as<cloud::LocalCloudSave>("CloudSave");
    auto* board = node_as<cloud::LocalLeaderboard>("LeaderboardManager");
    ASSERT_NE(cs, nullptr);
    ASSERT_NE(board, nullptr);
    // Without latency the account, region and score calls finish within the call, so the test
    // needs no frames in between.
    cs->set_latency(0);
    注册账号(cs, "Daoist_1", "secret88", false);
    cs->select_region("qingyun");
    gd().玩家.玩家名称 = "青莲剑仙";
    // Set before the fight opens, so the clear is recorded for stage 2, which the best clear is
    // checked against below.
    gd().当前关卡序号 = 2;
    战斗场景* s = open_fight();
    const std::string map = gd().当前战斗关卡.get_string("名称");
    // An empty name here would let the later comparison of map names pass with nothing on either
    // side.
    ASSERT_FALSE(map.empty());
    win(s);
    const Array rows = board->榜单();
    ASSERT_EQ(rows.size(), 1u);
    const Dictionary me = rows[0].as_dict();
    EXPECT_EQ(me.get_string("昵称"), "青莲剑仙");
    EXPECT_EQ(me.get_int("等级"), gd().等级());
    EXPECT_TRUE(me.get_bool("是我"));
    EXPECT_EQ(me.get_int("通关次数"), 1);
    const Dictionary best = me.get_dict("最佳通关");
    EXPECT_EQ(best.get_int("关卡"), 2);
    EXPECT_EQ(best.get_string("地图名称"), map);
    EXPECT_EQ(best.get_int("难度"), gd().难度档位);
}

TEST_F(FightLeaderboardTest, OfflineTheVictoryRunsWithoutAService) {
    gd().运行模式 = "单机";
    // In this mode no service is set up and the call returns false; the victory must still reach
    // its countdown.
    EXPECT_FALSE(启动场景::准备运行模式(tree()));
    战斗场景* s = open_fight();
    win(s);
    EXPECT_EQ(node("LeaderboardManager"), nullptr);
    EXPECT_NE(日志(s).find("1 秒后自动进入下一层..."), std::string::npos);
}

}  // namespace
}  // namespace test
