// Leg 4 of the play-through: a death on a map far above what the hero can stand, its price
// as the tier announced it, a revive, a second fall and the way home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/主界面/主场景.h"
#include "game/整局/整局试玩.h"

namespace test {
namespace {

TEST_F(整局试玩Test, ADeathFarAboveTheHerosLevelTakesThePenaltyAndReturns) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_EQ(第一战(g, false), 5);
    死亡一战(g, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(g.场景路径(), 主场景::场景路径);
    EXPECT_TRUE(g.日志().contains("[死亡惩罚] 难度4、地图3、等级"));
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
    const std::string run_log = g.运行日志();
    EXPECT_EQ(run_log.find("ERROR"), std::string::npos) << run_log;
    EXPECT_EQ(run_log.find("错误"), std::string::npos) << run_log;
}

}  // namespace
}  // namespace test
