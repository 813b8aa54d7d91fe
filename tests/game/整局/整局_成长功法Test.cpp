// Leg 3, growth of the hero, after the gear's: a skill learned and equipped, a gem socketed, a
// character talent point spent, each seen where the player reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/整局/整局试玩.h"

namespace test {
namespace {

TEST_F(整局试玩Test, GrowthLearnsASkillSocketsAGemAndSpendsATalentPoint) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_EQ(第一战(g, false), 5) << 复活次数 << " revives";
    成长_装备(g, false);
    if (HasFatalFailure()) return;
    成长_功法宝石天赋(g, true);
    if (HasFatalFailure()) return;
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
    const std::string run_log = g.运行日志();
    EXPECT_EQ(run_log.find("ERROR"), std::string::npos) << run_log;
    EXPECT_EQ(run_log.find("错误"), std::string::npos) << run_log;
}

}  // namespace
}  // namespace test
