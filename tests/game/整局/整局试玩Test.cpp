// The whole game played headless from a fresh user folder, one leg at a time, each leg going on
// from the folder the one before left. A leg run alone first plays the legs before it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/主界面/主场景.h"
#include "game/主界面/隐私政策.h"
#include "game/整局/整局试玩.h"

namespace test {
namespace {

TEST_F(整局试玩Test, FirstStartAgreesReadsTheGuideAndWearsTheStarterGear) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, true);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(g.日志().contains("[新手引导] 引导完成"));
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
    const std::string run_log = g.运行日志();
    EXPECT_EQ(run_log.find("ERROR"), std::string::npos) << run_log;
    EXPECT_EQ(run_log.find("错误"), std::string::npos) << run_log;
}

// Leg 5 for what the game holds so far: a clean quit and a start from the files alone show the
// player the same hero, with the guide and the privacy page not asked again.
TEST_F(整局试玩Test, ARestartFromTheFilesShowsTheSameHero) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(g.点击("内容容器/修炼面板/边距/内容/按钮区/属性按钮"));
    const std::vector<std::string> hero = g.可见文本("内容容器");
    const std::vector<std::string> stats = g.可见文本("人物属性弹框");
    ASSERT_GT(hero.size(), 10u);
    ASSERT_GT(stats.size(), 10u);

    g.退出();
    g.启动();
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    // The guide was read: it stays closed for good.
    g.帧(120);
    EXPECT_EQ(g.节点("新手引导弹框"), nullptr);
    ASSERT_TRUE(g.点击("底部导航/标签容器_1/按钮_1"));
    ASSERT_NE(g.等待文本("新手木剑", 60), nullptr);
    ASSERT_TRUE(g.点击("内容容器/修炼面板/边距/内容/按钮区/属性按钮"));
    EXPECT_EQ(g.可见文本("内容容器"), hero);
    EXPECT_EQ(g.可见文本("人物属性弹框"), stats);
    g.截图("5_重启后人物属性");
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

// The same seed plays the same game: two first starts in fresh folders leave the same files,
// byte for byte (the clock is the driver's, so even the time stamps agree) but for the device's
// own id, drawn from the system on purpose so no two installs share it.
TEST_F(整局试玩Test, TheSameSeedLeavesTheSameFiles) {
    TempUserDir other;
    for (const std::string* dir : {&dir_.path(), &other.path()}) {
        试玩驱动 g(*dir, 种子);
        首次启动(g, false);
        if (HasFatalFailure()) return;
    }
    const std::map<std::string, std::string> first = 文件(dir_.path());
    EXPECT_GE(first.size(), 3u);
    const std::map<std::string, std::string> second = 文件(other.path());
    for (const auto& [name, text] : first) {
        auto it = second.find(name);
        if (it == second.end()) {
            ADD_FAILURE() << name << " only in the first run";
            continue;
        }
        EXPECT_EQ(首个不同行(text, it->second), "") << name;
    }
    EXPECT_EQ(first.size(), second.size());
}

// A wait that never ends fails the test and names what it waited for and where.
TEST_F(整局试玩Test, AWaitThatNeverEndsNamesWhatItWaitedFor) {
    试玩驱动 g(dir_.path(), 种子);
    g.启动();
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(g.等待节点("没有这个按钮", 3), nullptr),
                            "waited 3 frames for node \"没有这个按钮\" on scene \"场景/主界面/隐私政策\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(g.等待文本("没有这段话", 3), nullptr), "waited 3 frames for the text \"没有这段话\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(g.点击("页面/没有", 2)), "node \"页面/没有\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(g.等待场景(主场景::场景路径, 2)), "still on \"场景/主界面/隐私政策\"");
    EXPECT_EQ(g.帧数(), 3 + 3 + 2 + 2);
}


// Leg 6, rebirth: the level raised through the developer panel, the rebirth
// master reached on foot in the hub, the rebirth confirmed; the hero's tag reads "1转01级" and
// the stat sheet carries the first rebirth's bonus.
TEST_F(整局试玩Test, RebirthFromTheDeveloperPanelRaisesTheSheet) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    转生(g, true);
    if (HasFatalFailure()) return;
    // From the first start: level 101, whose tag reads as the first rebirth's first level, and
    // the first rebirth saved.
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    EXPECT_NE(g.等待文本("1转01级", 60), nullptr);
    g.运行日志();  // the pending writes land
    const engine::Variant player = engine::Json::parse_or_nil(文件(dir_.path())["save_0/player.json"]);
    ASSERT_TRUE(player.is_dict());
    EXPECT_EQ(player.dict_ref().get_int("level", 0), 101);
    EXPECT_EQ(player.dict_ref().get_int("reborn_count", 0), 1);
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
    EXPECT_EQ(g.运行日志().find("ERROR"), std::string::npos);
}

// Leg 2, a first fight: map 1 on auto battle and auto skill, all five stages won without a
// fall, the loot picked up on the way, and the main screen again at the end.
TEST_F(整局试玩Test, AFirstFightWinsTheFiveStagesOfMapOne) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    const int won = 第一战(g, true);
    EXPECT_EQ(won, 5) << 复活次数 << " revives";
    // A fresh hero on auto battle clears map 1 without falling once: no failure popup.
    EXPECT_EQ(复活次数, 0);
    EXPECT_EQ(g.场景路径(), 主场景::场景路径);
    g.帧(120);  // the loading screen fades
    g.截图("2_回到主城");
    // The loot is in the bag: the equipment count over the bag's grid.
    ASSERT_TRUE(g.点击("底部导航/标签容器_1/按钮_1"));
    ASSERT_TRUE(g.点击("内容容器/修炼面板/边距/内容/按钮区/打开背包按钮"));
    const std::vector<std::string> count = g.可见文本("装备背包弹框/遮罩/主面板/内容/装备数量");
    ASSERT_EQ(count.size(), 1u);
    EXPECT_GT(数(count.front()), 0) << count.front();
    g.截图("2_装备背包");
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

}  // namespace
}  // namespace test
