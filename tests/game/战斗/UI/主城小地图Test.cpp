#include "game/战斗/UI/主城小地图.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/app/BuildInfo.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/通用/通用Fixture.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/地图/网格数据.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/事件总线.h"
#include "game/主界面/启动场景.h"
#include "game/通用/云功能.h"
#include "game/通用/邮件面板.h"
#include "platform/LeaderboardManager.h"
#include "platform/LeaderboardPage.h"
#include "platform/LocalCloudSave.h"
#include "platform/LocalLeaderboard.h"

using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// A hub stand-in: a grid, a list of NPC points, a hero and a count of guide requests.
class 假主城 : public engine::Node2D, public 主城小地图数据 {
public:
    假主城() : Node2D("战斗主城") {
        // The grid's 21 by 21 cells are what the drawing test counts as rectangles.
        grid->生成简单网格(21, 21);
        auto* ui = add_child(new engine::Node("UI层"));
        panel = ui->add_child(new 主城小地图());
        panel->set_size({240, 260});
        auto* box = ui->add_child(new engine::Control("按钮容器"));
        // The buttons live in a separate box beside the panel, yet are looked up through the
        // panel, so both are handed over together.
        主城小地图::建立按钮(*box, *panel);
    }
    const GridData* 小地图网格() const override { return grid.get(); }
    void 小地图NPC(std::vector<NPC点>& out) const override { out = npcs; }
    const 单位核心* 小地图主角() const override { return hero.get(); }
    void 开启引导() override { ++guides; }

    std::shared_ptr<GridData> grid = std::make_shared<GridData>();
    std::vector<NPC点> npcs;
    std::unique_ptr<单位核心> hero;
    // Borrowed pointer: the node belongs to the tree, under UI层.
    主城小地图* panel = nullptr;
    int guides = 0;
};

class 假排行榜 : public LeaderboardManager {
public:
    // Counts the request instead of building a page, so a press can be checked without any
    // leaderboard data.
    void 打开排行榜() override { ++opened; }
    bool 是否可用() const override { return true; }
    void 提交通关分数() override {}
    void 提交一次() override {}
    int opened = 0;
};

class 计数屏 : public engine::Control {
public:
    explicit 计数屏(std::string_view n) : Control(n) {}
};

class 主城小地图Test : public 通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // Release is the baseline, since the system test button follows this switch; without it
        // the expected lists would depend on how the tests were built.
        engine::build::set_debug_override(false);
    }
    void TearDown() override {
        // The override outlives the fixture, so it is dropped here to keep a debug setting from
        // reaching later tests.
        engine::build::reset_debug_override();
        通用Fixture::TearDown();
    }
    假主城* make_hub() {
        hub = root()->add_child(new 假主城());
        frame(2);  // the two deferred start steps
        return hub;
    }
    engine::Button* b(std::string_view name) { return hub->panel->按钮(name); }
    // Follows the order of the panel's own list, so the comparisons below check order as well as
    // visibility. A name without a button is skipped rather than dereferenced.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const std::string& n : 主城小地图::_功能按钮路径列表())
            if (b(n) && b(n)->is_visible()) out.push_back(n);
        return out;
    }
    假主城* hub = nullptr;
};

TEST_F(主城小地图Test, AFreshHubStartsFolded) {
    make_hub();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(b("按钮_折叠")->text(), "▶ 展开");
    EXPECT_TRUE(b("按钮_折叠")->is_visible());
    EXPECT_TRUE(b("按钮_引导")->is_visible());
    EXPECT_FALSE(b("按钮_签到")->is_visible());
}

TEST_F(主城小地图Test, UnfoldingInAReleaseBuildWithoutTheAddOnShowsQuestAndAssist) {
    make_hub();
    // Emptied after the hub has started, so the lines found below come from the unfolding.
    logs().clear();
    tap(b("按钮_折叠"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"按钮_每日任务", "按钮_辅助功能"}));
    EXPECT_EQ(b("按钮_折叠")->text(), "▼ 收起");
    for (const char* line : {"[主城小地图] 云存档插件未启用，隐藏排行榜按钮", "[主城小地图] 云存档插件未启用，隐藏邮件按钮",
                             "[主城小地图] 云存档插件未启用，隐藏账号设置按钮", "[主城小地图] 正式包：隐藏系统测试按钮"})
        EXPECT_TRUE(logs().contains(line)) << line;
    // The sign-in button stays hidden in both states, so it is checked apart from the function
    // buttons.
    EXPECT_FALSE(b("按钮_签到")->is_visible());
    tap(b("按钮_折叠"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(b("按钮_折叠")->text(), "▶ 展开");
    // A debug build shows the test panel's button too.
    engine::build::set_debug_override(true);
    tap(b("按钮_折叠"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"按钮_每日任务", "按钮_辅助功能", "按钮_系统测试"}));
}

TEST_F(主城小地图Test, WithTheAddOnMailAndAccountShowAndTheLeaderboardFromLevelFiveHundred) {
    add_cloud();
    // One below the limit: 499 hides the leaderboard button and logs why, 500 shows it.
    gd().玩家.设置等级(499);
    make_hub();
    tap(b("按钮_折叠"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"按钮_每日任务", "按钮_辅助功能", "按钮_邮件", "按钮_设置"}));
    EXPECT_TRUE(logs().contains("[主城小地图] 主角等级 499 低于 500 级，隐藏排行榜按钮"));
    gd().玩家.设置等级(500);
    // The menu is already open and is not tapped again, so the button has to appear in answer to
    // the level change alone.
    bus().emit("等级提升", engine::Dictionary{{"new_level", 500}});
    EXPECT_TRUE(b("按钮_排行榜")->is_visible());
    // Folded, a level-up shows nothing.
    tap(b("按钮_折叠"));
    bus().emit("等级提升", engine::Dictionary{{"new_level", 501}});
    EXPECT_TRUE(shown().empty());
}

TEST_F(主城小地图Test, EveryPressOpensAnotherScreenAndMissingServicesOnlyWarn) {
    registry_.add(主城小地图::任务列表场景, [] { return new 计数屏("任务列表弹框"); });
    make_hub();
    tap(b("按钮_折叠"));
    tap(b("按钮_每日任务"));
    tap(b("按钮_每日任务"));
    int lists = 0;
    // The comparison adds 0 or 1. Matching by prefix counts the second screen even if its name
    // carries a suffix to tell it from its sibling.
    for (engine::Node* n : root()->children()) lists += n->name().starts_with("任务列表弹框");
    EXPECT_EQ(lists, 2);
    // The handlers are called directly because these buttons are hidden without the add-on, so
    // there is nothing to tap.
    hub->panel->_on_邮件按下();
    EXPECT_TRUE(logs().contains("[主城小地图] 云存档插件未启用，邮件功能不可用"));
    hub->panel->_on_设置按下();
    EXPECT_TRUE(logs().contains("[主城小地图] 云存档插件未启用，请在项目设置中开启后重试"));
    hub->panel->_on_排行榜按下();
    EXPECT_TRUE(logs().contains("[主城小地图] 排行榜管理器未加载"));
    // The manager joins the tree after the panel has started and after one failed press. The next
    // press still reaches it, so the lookup has to happen at press time.
    auto* board = root()->add_child(new 假排行榜());
    hub->panel->_on_排行榜按下();
    EXPECT_EQ(board->opened, 1);
}

// The run mode decides: a stand-in run mode brings the add-on with its three services, and the
// menu's buttons open the add-on's screens; "单机" keeps every missing-add-on road.
class 主城小地图运行模式Test : public 主城小地图Test {
protected:
    void SetUp() override {
        主城小地图Test::SetUp();
        // The variable is removed so that the 运行模式 set in a test decides; the value is kept so
        // TearDown can put it back.
        if (const char* m = std::getenv("ZELVORAN_RUN_MODE")) saved_mode_ = m;
        unsetenv("ZELVORAN_RUN_MODE");
        邮件面板::注册场景(registry_);
        云功能::注册场景(registry_);
    }
    void TearDown() override {
        if (!saved_mode_.empty()) setenv("ZELVORAN_RUN_MODE", saved_mode_.c_str(), 1);
        主城小地图Test::TearDown();
    }
    // Counts direct children of the root by name prefix; zero means that a press opened no such
    // screen.
    size_t at_root(std::string_view name) {
        size_t n = 0;
        for (engine::Node* c : root()->children()) n += c->name().starts_with(name);
        return n;
    }
    std::string saved_mode_;
};

TEST_F(主城小地图运行模式Test, InAStandInRunModeMailAccountAndLeaderboardOpenTheirScreens) {
    gd().运行模式 = "联网";
    // Has to run before the menu is used: it puts the cloud save and leaderboard nodes into the
    // tree, where the panel looks for them.
    ASSERT_TRUE(启动场景::准备运行模式(tree()));
    auto* cs = node_as<cloud::LocalCloudSave>("CloudSave");
    ASSERT_NE(cs, nullptr);
    ASSERT_NE(node_as<cloud::LocalLeaderboard>("LeaderboardManager"), nullptr);
    // With no latency, the account and region calls below need no waiting frames between them.
    cs->set_latency(0);
    注册账号(cs, "Daoist_1", "secret88", false);
    cs->select_region("qingyun");
    gd().玩家.设置等级(500);
    make_hub();
    tap(b("按钮_折叠"));
    ASSERT_EQ(shown(), (std::vector<std::string>{"按钮_每日任务", "按钮_辅助功能", "按钮_邮件", "按钮_排行榜", "按钮_设置"}));
    tap(b("按钮_邮件"));
    frame();
    auto* mail = node_as<邮件面板>("邮件面板");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->邮件().size(), 1u);  // the welcome gift
    // Each screen is closed and a frame is run before the next button is tapped, so that an
    // earlier screen is not in the way.
    tap(mail->关闭按钮);
    frame();
    tap(b("按钮_设置"));
    frame();
    auto* account = node_as<云功能>("云功能");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->账号标签->text(), "Daoist_1（ID：" + cs->account_id() + "）");
    tap(account->关闭按钮);
    frame();
    tap(b("按钮_排行榜"));
    auto* board = node_as<cloud::LeaderboardPage>("排行榜");
    ASSERT_NE(board, nullptr);
    // The account exists but has submitted no score yet, so the page opens and reports no rank.
    EXPECT_EQ(board->我的排名->text(), "我的排名：未上榜");
    tap(board->关闭按钮);
    frame();
    // A clear on record puts the player on the board.
    gd().玩家.玩家名称 = "青莲剑仙";
    // The submitted score describes the current fight, so the stage name and number are set first;
    // they come back in the row as 幽暗地穴 and 第3关.
    gd().当前战斗关卡 = engine::Dictionary{{"名称", "幽暗地穴"}};
    gd().当前关卡序号 = 3;
    node_as<cloud::LocalLeaderboard>("LeaderboardManager")->提交通关分数();
    tap(b("按钮_排行榜"));
    // The earlier page was closed, so its pointer is stale and the new page is looked up again.
    board = node_as<cloud::LeaderboardPage>("排行榜");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->我的排名->text(), "我的排名：第 1 名");
    auto* row = board->列表->get_node_as<engine::Label>("条目_1/行/最佳通关");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), gd().获取难度名称() + " · 幽暗地穴 第3关");
    shot("排行榜");
    EXPECT_FALSE(logs().contains("[主城小地图] 排行榜管理器未加载"));
}

TEST_F(主城小地图运行模式Test, OfflineEveryButtonKeepsItsMissingAddOnRoad) {
    gd().运行模式 = "单机";
    EXPECT_FALSE(启动场景::准备运行模式(tree()));
    EXPECT_EQ(node("CloudSave"), nullptr);
    EXPECT_EQ(node("LeaderboardManager"), nullptr);
    EXPECT_EQ(node("WorldBossManager"), nullptr);
    // Well above the limit of 500, so the missing leaderboard button can be put down to the absent
    // service and not to the level.
    gd().玩家.设置等级(800);
    make_hub();
    logs().clear();
    tap(b("按钮_折叠"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"按钮_每日任务", "按钮_辅助功能"}));
    hub->panel->_on_邮件按下();
    hub->panel->_on_设置按下();
    hub->panel->_on_排行榜按下();
    // Gives a screen that was wrongly requested time to enter the tree before the root is counted.
    frame();
    for (const char* line : {"[主城小地图] 云存档插件未启用，邮件功能不可用", "[主城小地图] 云存档插件未启用，请在项目设置中开启后重试",
                             "[主城小地图] 排行榜管理器未加载"})
        EXPECT_TRUE(logs().contains(line)) << line;
    EXPECT_EQ(at_root("邮件面板"), 0u);
    EXPECT_EQ(at_root("云功能"), 0u);
    EXPECT_EQ(at_root("排行榜"), 0u);
    // The add-on switched off in another mode: the same.
    gd().运行模式 = "联网";
    // The mode alone would start the services, as the test above shows; this variable overrules
    // it. It is cleared right after the call so that later tests start without it.
    setenv("ZELVORAN_CLOUD", "off", 1);
    EXPECT_FALSE(启动场景::准备运行模式(tree()));
    unsetenv("ZELVORAN_CLOUD");
    EXPECT_EQ(node("LeaderboardManager"), nullptr);
}

TEST_F(主城小地图Test, TheGuideButtonAsksTheHubOrWarns) {
    make_hub();
    tap(b("按钮_引导"));
    EXPECT_EQ(hub->guides, 1);
    auto* lone = root()->add_child(new engine::Node("外壳"))->add_child(new engine::Node("UI层"))->add_child(new 主城小地图());
    // Replaced before the frame that runs the deferred start steps, so this panel finds no hub and
    // the guide request ends in a warning.
    lone->主城路径 = "../../不存在";
    frame();
    lone->_on_开启引导按下();
    EXPECT_TRUE(logs().contains("[主城小地图] 战斗主城引用无效，无法开启引导"));
}

TEST_F(主城小地图Test, NamesStayInsideTheMap) {
    // The map covers x 10 to 210 and y 40 to 240, with a dot radius of 3 and a name 30 wide and 12
    // high. Centred on a dot at x = 12, the name would start at -3, so it is pushed to 10; at x =
    // 208 it would start at 193 and is pulled back to 180, where it ends on the border.
    const double X0 = 10, Y0 = 40, W = 200, H = 200, r = 3, w = 30;
    struct Case {
        const char* what;
        Vec2 dot;
        Vec2 want;
    };
    const Case cases[] = {
        {"top row, middle: centred below", {110, 45}, {95, 45 + r + 2}},
        {"top row, left edge: pushed right", {12, 45}, {X0, 45 + r + 2}},
        {"top row, right edge: pushed left", {208, 45}, {X0 + W - w, 45 + r + 2}},
        {"bottom: centred above", {110, 235}, {95, 235 - r - 12 - 2}},
        {"middle band, right quarter: to the left", {190, 140}, {190 - r - w - 2, 140 - 6}},
        {"middle band elsewhere: to the right", {100, 140}, {100 + r + 2, 140 - 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(主城小地图::_计算名称位置(c.dot, r, w, X0, Y0, W, H), c.want) << c.what;
}

TEST_F(主城小地图Test, DrawsCellsNpcsAndTheHeroEveryHalfSecond) {
    make_hub();
    // The second NPC has its flag off and must leave neither a dot nor a name.
    hub->npcs = {{{10, 1}, true, "", "传送", "传送门大师"}, {{3, 3}, false, "", "隐", "隐身"}, {{5, 10}, true, "世界火炬·炼狱", "火炬", "世界火炬"}};
    hub->hero = std::make_unique<单位核心>("主角", 单位核心::单位 | 单位核心::玩家, 0);
    hub->hero->当前格子 = {10, 10};
    hub->panel->update_draw();
    const engine::DrawList& list = hub->panel->draw_list();
    EXPECT_EQ(list.count(engine::DrawOp::RECT), 1u + 21u * 21u);  // the backdrop and every cell
    size_t texts = 0;
    for (size_t i = 0; i < list.size(); ++i) texts += list[i].op == engine::DrawOp::TEXT;
    EXPECT_EQ(texts, 3u);  // the title and the two visible NPC names
    // Seven circles: two for each visible NPC and three for the hero.
    EXPECT_EQ(list.count(engine::DrawOp::CIRCLE), 2u * 2u + 3u);
    // A panel with no room draws only its frame.
    hub->panel->set_size({16, 200});
    hub->panel->update_draw();
    EXPECT_EQ(hub->panel->draw_list().count(engine::DrawOp::CIRCLE), 0u);
    // Redraws come every 0.5 s, not every frame.
    hub->panel->set_size({240, 260});
    hub->panel->_重绘计时 = 0;
    frame(20);
    EXPECT_LT(hub->panel->_重绘计时, 0.5);
}

}  // namespace
}  // namespace test
