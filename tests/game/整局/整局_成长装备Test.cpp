// Leg 3, the gear half: from the folder the first fight left, the best piece worn from the bag,
// a red piece enhanced and locked, the three auto-salvage switches set (and still set after a
// restart), and a batch salvage whose yield shows in the market and the bag tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/整局/整局试玩.h"

namespace test {
namespace {

TEST_F(整局试玩Test, GrowthWearsTheBestPieceEnhancesAndSalvages) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_EQ(第一战(g, false), 5) << 复活次数 << " revives";
    成长_装备(g, true);
    if (HasFatalFailure()) return;
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
    const std::string run_log = g.运行日志();
    EXPECT_EQ(run_log.find("ERROR"), std::string::npos) << run_log;
    EXPECT_EQ(run_log.find("错误"), std::string::npos) << run_log;
}

}  // namespace
}  // namespace test
