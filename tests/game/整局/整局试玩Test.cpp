// The whole game played headless from a fresh user folder, one leg at a time, each leg going on
// from the folder the one before left. A leg run alone first plays the legs before it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/BaseButton.h"
#include "game/战斗/战斗场景.h"
#include "game/主界面/主场景.h"
#include "game/主界面/隐私政策.h"
#include "game/整局/试玩驱动.h"
#include "support/TempUserDir.h"

namespace {

constexpr uint64_t 种子 = 20250101;

class 整局试玩Test : public ::testing::Test {
protected:
    // Leg 1, first start: the privacy page agreed, the main screen on the hub tab, the newbie
    // guide read to its end, and the six starter pieces on the hero.
    void 首次启动(test::试玩驱动& g, bool 截图) {
        g.启动();
        ASSERT_TRUE(g.等待场景(隐私政策::场景路径));
        if (截图) g.截图("1_隐私政策");
        ASSERT_TRUE(g.点击("页面/内容/按钮区/同意按钮"));
        ASSERT_TRUE(g.等待场景(主场景::场景路径));
        // The guide comes once the loading screen has gone; "next" through every page.
        ASSERT_NE(g.等待节点("新手引导弹框/卡片/下一步按钮"), nullptr);
        if (截图) g.截图("1_新手引导");
        for (int page = 0; page < 20 && g.节点("新手引导弹框") != nullptr; ++page) {
            ASSERT_TRUE(g.点击("新手引导弹框/卡片/下一步按钮"));
        }
        ASSERT_TRUE(g.等待消失("新手引导弹框"));
        if (截图) g.截图("1_主城");
        // The hero's tab shows the six starter pieces in their slots.
        ASSERT_TRUE(g.点击("底部导航/标签容器_1/按钮_1"));
        for (const char* piece : {"新手木剑", "新手布衣", "新手草鞋", "新手护符", "新手布帽", "新手布手"}) {
            ASSERT_NE(g.等待文本(piece, 60), nullptr);
        }
        if (截图) g.截图("1_人物");
    }

    // Error lines the leg did not expect. Until the hub's scene is in the game, the main screen
    // says so once when it looks for it; nothing else may go wrong.
    static std::vector<std::string> 意外错误(const test::试玩驱动& g) {
        std::vector<std::string> out;
        const bool hub = engine::SceneRegistry::global().has(主城场景);
        for (const std::string& line : g.错误行()) {
            if (!hub && line.find(std::string("场景加载失败 ") + std::string(主城场景)) != std::string::npos) continue;
            out.push_back(line);
        }
        return out;
    }
    static std::string 首行(const std::vector<std::string>& lines) { return lines.empty() ? "" : lines.front(); }

    // Every file under a user folder by its relative path, the device id masked.
    static std::map<std::string, std::string> 文件(const std::string& root) {
        std::map<std::string, std::string> out;
        std::string device;
        {
            std::ifstream in(std::filesystem::path(root) / "device_uuid.txt", std::ios::binary);
            std::getline(in, device);
        }
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            for (size_t at; !device.empty() && (at = text.find(device)) != std::string::npos;)
                text.replace(at, device.size(), "<device>");
            out[std::filesystem::relative(e.path(), root).string()] = text;
        }
        return out;
    }

    // The first line where two texts part, as "first | second"; empty when they agree.
    static std::string 首个不同行(const std::string& a, const std::string& b) {
        std::istringstream x(a), y(b);
        std::string l, r;
        while (true) {
            const bool more_l = bool(std::getline(x, l)), more_r = bool(std::getline(y, r));
            if (!more_l && !more_r) return "";
            if (!more_l) l = "<end>";
            if (!more_r) r = "<end>";
            if (l != r) return l + " | " + r;
        }
    }

    // The stat sheet's numbers, opened from the hero's tab and closed again: what the player
    // reads there, by the row's name.
    std::map<std::string, std::string> 属性表(test::试玩驱动& g) {
        std::map<std::string, std::string> out;
        if (!g.点击("底部导航/标签容器_1/按钮_1") || !g.点击("内容容器/修炼面板/边距/内容/按钮区/属性按钮")) return out;
        constexpr std::string_view 网格 = "人物属性弹框/居中/面板/内容/属性详情网格";
        if (g.等待节点(网格) == nullptr) return out;
        for (const char* row : {"生命", "灵力", "攻击", "防御"}) {
            const std::vector<std::string> t = g.可见文本(std::string(网格) + "/" + row);
            out[row] = t.empty() ? "" : t.front();
        }
        g.点击("人物属性弹框/居中/面板/内容/顶栏/关闭按钮");
        return out;
    }
    // The first whole number in a text ("657-793" reads 657).
    static int64_t 数(const std::string& text) {
        size_t at = text.find_first_of("0123456789");
        return at == std::string::npos ? -1 : std::stoll(text.substr(at));
    }

    // Leg 2: from the hub's portal master through the battle panel into map 1, auto battle and
    // auto skill switched on in the fight's function panel, and every stage played to the end
    // with no other input. Answers the number of stages won; fails naming the stage lost.
    int 复活次数 = 0;
    int 第一战(test::试玩驱动& g, bool 截图) {
        if (!g.点击("底部导航/标签容器_2/按钮_2") || !g.走到("传送门大师", 1200)) return 0;
        if (!g.点击("战斗面板/背景板/战斗按钮区/进入游戏按钮") || !g.等待场景(战斗场景::场景路径)) return 0;
        // The loading screen takes taps until it has faded (at most 800 ms after the fight loaded).
        g.帧(120);
        constexpr std::string_view 功能区 = "UI层/中区/功能区";
        for (const char* box : {"自动战斗按钮", "自动技能按钮"}) {
            const std::string path = std::string(功能区) + "/功能面板/" + box;
            if (g.节点(path) == nullptr) {
                ADD_FAILURE() << "no switch " << path << " in the fight:\n" << g.画面();
                return 0;
            }
            if (!显示中的(g, path)) {
                g.点击(std::string(功能区) + "/展开按钮");
            }
            auto* c = dynamic_cast<engine::BaseButton*>(g.节点(path));
            if (c != nullptr && !c->is_pressed()) g.点击(path);
        }
        if (截图) g.截图("2_第一战");
        // Five stages, each a new fight scene, then the main screen again. A fall is answered
        // as a player would: the failure popup's revive, counted.
        constexpr std::string_view 复活按钮 = "UI层/战斗失败弹框/面板/布局/复活按钮";
        for (int frames = 0; frames < 60 * 60 * 30 && g.场景路径() != 主场景::场景路径; frames += 30) {
            g.帧(30);
            if (显示中的(g, std::string(复活按钮))) {
                if (++复活次数 > 20) {
                    ADD_FAILURE() << "the hero fell more than 20 times:\n" << g.画面();
                    break;
                }
                g.点击(复活按钮);
            }
        }
        const int won = int(g.日志().count("[战斗管理器] 战斗开始")) - (g.场景路径() == 主场景::场景路径 ? 0 : 1);
        return won;
    }
    static bool 显示中的(const test::试玩驱动& g, const std::string& path) {
        const auto* c = dynamic_cast<const engine::CanvasItem*>(g.节点(path));
        return c != nullptr && c->is_visible_in_tree();
    }

    static constexpr std::string_view 主城场景 = "场景/战斗/战斗主城";
    static constexpr std::string_view 主城 = "内容容器/世界容器/世界视口/战斗主城";

    test::TempUserDir dir_;
};

TEST_F(整局试玩Test, FirstStartAgreesReadsTheGuideAndWearsTheStarterGear) {
    test::试玩驱动 g(dir_.path(), 种子);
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
    test::试玩驱动 g(dir_.path(), 种子);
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
    test::TempUserDir other;
    for (const std::string* dir : {&dir_.path(), &other.path()}) {
        test::试玩驱动 g(*dir, 种子);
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
    test::试玩驱动 g(dir_.path(), 种子);
    g.启动();
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(g.等待节点("没有这个按钮", 3), nullptr),
                            "waited 3 frames for node \"没有这个按钮\" on scene \"场景/主界面/隐私政策\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(g.等待文本("没有这段话", 3), nullptr), "waited 3 frames for the text \"没有这段话\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(g.点击("页面/没有", 2)), "node \"页面/没有\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(g.等待场景(主场景::场景路径, 2)), "still on \"场景/主界面/隐私政策\"");
    EXPECT_EQ(g.帧数(), 3 + 3 + 2 + 2);
}


// Leg 6, rebirth: the level raised through the developer panel of this debug build, the rebirth
// master reached on foot in the hub, the rebirth confirmed; the hero's tag reads "1转01级" and
// the stat sheet carries the first rebirth's bonus.
TEST_F(整局试玩Test, RebirthFromTheDeveloperPanelRaisesTheSheet) {
    test::试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    ASSERT_TRUE(g.点击(std::string(主城) + "/UI层/按钮容器/按钮_折叠"));
    ASSERT_TRUE(g.点击(std::string(主城) + "/UI层/按钮容器/按钮_系统测试"));
    ASSERT_TRUE(g.点击列表项("系统测试/面板/功能列表", "⬆⬆ 升100级"));
    ASSERT_TRUE(g.点击("系统测试/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("系统测试"));
    const std::map<std::string, std::string> before = 属性表(g);
    ASSERT_EQ(before.size(), 4u);

    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    ASSERT_TRUE(g.走到("转生大师", 1200));
    constexpr std::string_view 面板 = "转生弹框/居中/面板/内容";
    ASSERT_NE(g.等待节点(std::string(面板) + "/状态/行/等级/等级标签"), nullptr);
    EXPECT_EQ(g.可见文本(std::string(面板) + "/状态/行/等级/等级标签"), std::vector<std::string>{"Lv.101"});
    EXPECT_EQ(g.可见文本(std::string(面板) + "/状态/行/转生/转生标签"), std::vector<std::string>{"第 0 世"});
    g.截图("6_转生");
    ASSERT_TRUE(g.点击(std::string(面板) + "/主按钮/转生按钮"));
    ASSERT_TRUE(g.点击("确认弹框/Center/Panel/Body/Buttons/确定按钮"));
    g.帧(5);
    EXPECT_EQ(g.可见文本(std::string(面板) + "/状态/行/转生/转生标签"), std::vector<std::string>{"第 1 世"});
    EXPECT_EQ(g.可见文本(std::string(面板) + "/主按钮/转生按钮"), std::vector<std::string>{"等级不足"});
    ASSERT_TRUE(g.点击(std::string(面板) + "/顶栏/关闭按钮"));

    // The tag over the hero follows within its refresh.
    ASSERT_NE(g.等待文本("1转01级", 400), nullptr);
    g.截图("6_转生后主城");
    const std::map<std::string, std::string> after = 属性表(g);
    ASSERT_EQ(after.size(), 4u);
    for (const auto& [row, text] : before)
        EXPECT_GT(数(after.at(row)), 数(text)) << row << ": " << text << " -> " << after.at(row);
    g.截图("6_转生后属性");
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
    EXPECT_EQ(g.运行日志().find("ERROR"), std::string::npos);
}

// Leg 2, a first fight: map 1 on auto battle and auto skill, all five stages won, the loot
// picked up on the way, and the main screen again at the end.
TEST_F(整局试玩Test, AFirstFightWinsTheFiveStagesOfMapOne) {
    test::试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    const int won = 第一战(g, true);
    EXPECT_EQ(won, 5) << 复活次数 << " revives";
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
