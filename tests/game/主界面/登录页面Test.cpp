/*
 * Drives the login page from outside: a test arranges the account data, the cloud save add-on and
 * a login file, opens the page scene, and then checks the current scene, the nodes under the root
 * and the log. These settings have to be in place before the page opens, because its automatic
 * choice is checked one or two steps later. The add-on's page is looked up by node name directly
 * under the root, where it lies beside the login page and does not replace it.
 */
#include "game/主界面/登录页面.h"

#include <gtest/gtest.h>

#include "engine/io/ConfigFile.h"
#include "engine/io/UserDir.h"
#include "engine/ui/Popups.h"
#include "game/主界面/主场景.h"
#include "game/主界面/加载动画.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudLoginPage.h"
#include "platform/CloudSaveService.h"

namespace {

class 登录页面Test : public test::启动路线Fixture {
protected:
    // ASSERT returns from the function it stands in, so a failed save ends this helper while the
    // calling test carries on.
    void 写入登录文件(const char* user, const char* password) {
        engine::ConfigFile cfg;
        cfg.set("login", "username", user);
        cfg.set("login", "password", password);
        ASSERT_TRUE(cfg.save("login.cfg"));
    }
    // Looks at direct children of the root and skips nodes already queued for deletion, so a page
    // that is closed but not yet freed no longer counts.
    size_t 云登录页数() {
        size_t n = 0;
        for (engine::Node* c : root()->children())
            if (c->name() == cloud::登录页节点名 && !c->is_queued_for_deletion()) ++n;
        return n;
    }
    // Reads the account file back from disk, so a check on it proves a write and not just a change
    // in memory.
    engine::Dictionary 磁盘账号() {
        return SaveManager::_读取JSON(SaveManager::账号文件路径);
    }
};

TEST_F(登录页面Test, WithoutTheAddOnOnlyQuitIsShownAndThePageWaits) {
    打开(登录页面::场景路径);
    auto* page = 场景<登录页面>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->插件存在());
    EXPECT_FALSE(page->账号登录按钮()->is_visible());
    EXPECT_FALSE(page->自动登录开关()->is_visible());
    EXPECT_TRUE(page->退出按钮()->is_visible());
    EXPECT_TRUE(logs().contains("[登录页] 云存档插件未启用，隐藏账号密码登录按钮"));
    EXPECT_TRUE(logs().contains("[登录页] 无上次登录记录，停留手动选择"));
    // Thirty steps leave time for an automatic jump, so an unchanged scene path shows that the
    // page really waits.
    step(30);
    EXPECT_EQ(场景路径(), 登录页面::场景路径);
    tap(page->退出按钮());
    EXPECT_TRUE(tree().quit_requested());
    EXPECT_TRUE(logs().contains("[登录页] 退出游戏"));
}

TEST_F(登录页面Test, LastMethodWithoutTheAddOnGoesStraightToTheMainScreen) {
    gd().账号数据.set("上次登录方式", "账号密码");
    打开(登录页面::场景路径);
    step(1);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
    EXPECT_TRUE(logs().contains("[登录页] 上次登录方式=账号密码，但云存档插件未启用，直接进主场景"));
}

TEST_F(登录页面Test, TheAutomaticSwitchWinsAndOpensTheAddOnPageOnce) {
    启用云存档();
    // The switch, the last method and a complete login file are all present here, so the log line
    // tells which one was taken.
    gd().账号数据.set("自动账号登录", true);
    gd().账号数据.set("上次登录方式", "账号密码");
    写入登录文件("someone", "token");
    打开(登录页面::场景路径);
    step(2);
    EXPECT_EQ(云登录页数(), 1u);
    EXPECT_TRUE(logs().contains("[登录页] 自动账号登录开关已开启，自动打开云登录页"));
    EXPECT_FALSE(logs().contains("上次登录方式=账号密码，自动打开"));
    EXPECT_TRUE(场景<登录页面>()->自动登录开关()->is_pressed());
    // The page stays beneath the add-on's page; another press adds no second one.
    EXPECT_EQ(场景路径(), 登录页面::场景路径);
    场景<登录页面>()->_on_账号登录按下();
    EXPECT_EQ(云登录页数(), 1u);
}

TEST_F(登录页面Test, LastMethodOrARememberedLoginOpensTheAddOnPage) {
    启用云存档();
    gd().账号数据.set("上次登录方式", "账号密码");
    打开(登录页面::场景路径);
    step(1);
    EXPECT_EQ(云登录页数(), 1u);
    EXPECT_TRUE(logs().contains("[登录页] 上次登录方式=账号密码，自动打开云登录页"));
}

TEST_F(登录页面Test, RememberedLoginNeedsBothEntries) {
    启用云存档();
    // A name with an empty password does not count as a remembered login.
    写入登录文件("someone", "");
    打开(登录页面::场景路径);
    step(2);
    EXPECT_EQ(云登录页数(), 0u);
    EXPECT_FALSE(登录页面::存在记住的登录());

    写入登录文件("someone", "abcdef");
    EXPECT_TRUE(登录页面::存在记住的登录());
    打开(登录页面::场景路径);
    step(1);
    EXPECT_EQ(云登录页数(), 1u);
    EXPECT_TRUE(logs().contains("[登录页] 检测到已保存的账号密码，自动打开云登录页"));
}

TEST_F(登录页面Test, PressingLoginOpensTheAddOnPageOverThisOne) {
    启用云存档();
    打开(登录页面::场景路径);
    auto* page = 场景<登录页面>();
    ASSERT_TRUE(page->账号登录按钮()->is_visible());
    tap(page->账号登录按钮());
    ASSERT_EQ(云登录页数(), 1u);
    auto* addon = dynamic_cast<cloud::CloudLoginPage*>(engine::Popups::root_child(cloud::登录页节点名));
    ASSERT_NE(addon, nullptr);
    EXPECT_GT(addon->index(), page->index());
    tap(addon->返回按钮());
    step(1);
    EXPECT_EQ(云登录页数(), 0u);
    // The pointer is the one taken before the tap, so the login page was kept and not loaded anew.
    EXPECT_EQ(当前场景(), page);
}

TEST_F(登录页面Test, TheAddOnPageKeyboardSwitchFollowsTheSetting) {
    启用云存档();
    for (const bool on : {false, true}) {
        gd().开启软键盘 = on;
        打开(登录页面::场景路径);
        tap(场景<登录页面>()->账号登录按钮());
        auto* addon = dynamic_cast<cloud::CloudLoginPage*>(engine::Popups::root_child(cloud::登录页节点名));
        ASSERT_NE(addon, nullptr);
        EXPECT_EQ(addon->软键盘开关()->is_pressed(), on);
        EXPECT_EQ(addon->软键盘()->已启用, on);
        addon->账号输入()->grab_focus();
        frame();
        EXPECT_EQ(addon->软键盘()->是否打开(), on);
        tap(addon->返回按钮());
        // Lets the closed page go before the next round looks up the add-on page by the same name.
        step(1);
    }
}

TEST_F(登录页面Test, AMissingAddOnPageSceneLeavesThePageUsable) {
    启用云存档();
    // The add-on stays enabled, so the login button is shown, but opening its page must fail.
    registry_.remove(cloud::登录页场景);
    打开(登录页面::场景路径);
    tap(场景<登录页面>()->账号登录按钮());
    EXPECT_TRUE(logs().contains("[登录页] 云登录页面加载失败"));
    EXPECT_EQ(云登录页数(), 0u);
    EXPECT_FALSE(场景<登录页面>()->账号登录按钮()->is_disabled());
}

TEST_F(登录页面Test, TheSwitchAndTheRememberedMethodAreSavedAtOnce) {
    启用云存档();
    打开(登录页面::场景路径);
    auto* page = 场景<登录页面>();
    tap(page->自动登录开关());
    EXPECT_TRUE(gd().账号数据.get_bool("自动账号登录"));
    EXPECT_TRUE(磁盘账号().get_bool("自动账号登录"));
    EXPECT_TRUE(logs().contains("[登录页] 自动账号登录开关: 开启"));
    tap(page->自动登录开关());
    // The default is true, so a missing key would fail here: false must really have been written.
    EXPECT_FALSE(磁盘账号().get_bool("自动账号登录", true));
    EXPECT_TRUE(logs().contains("[登录页] 自动账号登录开关: 关闭"));

    page->_记住登录方式("账号密码");
    EXPECT_EQ(磁盘账号().get_string("上次登录方式"), "账号密码");
    EXPECT_TRUE(logs().contains("[登录页] 已记住登录方式: 账号密码"));
    page->显示加载中(true);
    EXPECT_TRUE(page->加载中动画()->is_visible());
}

}  // namespace
