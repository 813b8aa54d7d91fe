// Stage 1 of map 1 from a fresh user folder, started as "--fight 1" starts it, with no input
// but switching auto skill on beside auto battle (on by default): the hero clears the stage,
// and a second run with the same seed writes the same battle log and run log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/ui/CheckBox.h"
#include "engine/ui/RichTextLabel.h"
#include "game/整局/试玩驱动.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

namespace {

struct Outcome {
    bool won = false, auto_skill = false;
    int64_t frames = 0, exp = 0;
    std::string battle_log, run_log;
};

// The log without the "[stamp] " that opens each line.
std::string without_stamps(const std::string& log) {
    std::istringstream lines(log);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const size_t close = line.find("] ");
        out += line.rfind('[', 0) == 0 && close != std::string::npos ? line.substr(close + 2) : line;
        out += '\n';
    }
    return out;
}

Outcome play(uint64_t seed) {
    test::TempUserDir dir;
    test::试玩驱动 g(dir.path(), seed);
    g.启动({}, 1);
    Outcome r;
    // The loading screen covers the fight until the stage has loaded.
    g.帧(120);
    if (!g.点击("UI层/中区/功能区/展开按钮") || !g.点击("UI层/中区/功能区/功能面板/自动技能按钮")) return r;
    if (auto* box = dynamic_cast<engine::CheckBox*>(g.节点("UI层/中区/功能区/功能面板/自动技能按钮")))
        r.auto_skill = box->is_pressed();
    for (int i = 0; i < 100 && !r.won; ++i) {
        g.帧(60);
        r.won = g.运行日志().find("战斗胜利") != std::string::npos;
    }
    r.frames = g.帧数();
    if (const GlobalData* gd = GlobalData::instance()) r.exp = gd->本局掉落统计.get_int("经验", 0);
    if (auto* log = dynamic_cast<engine::RichTextLabel*>(g.节点("UI层/上区/日志区域/日志内容"))) r.battle_log = log->text();
    // The stamps are the only lines' parts that may differ.
    r.run_log = without_stamps(g.运行日志());
    g.退出();
    return r;
}

TEST(AutoFightPlayTest, StageOneOfMapOneIsWonWithNoInputAndReplaysTheSame) {
    const Outcome first = play(7);
    EXPECT_TRUE(first.auto_skill);
    ASSERT_TRUE(first.won) << "no victory within " << first.frames << " frames\n" << first.battle_log;
    // The kills gave experience (the log's last lines are the victory's and the pickups').
    EXPECT_GT(first.exp, 0);
    const Outcome second = play(7);
    EXPECT_TRUE(second.won);
    EXPECT_EQ(second.battle_log, first.battle_log);
    EXPECT_EQ(second.run_log, first.run_log);
}

}  // namespace
