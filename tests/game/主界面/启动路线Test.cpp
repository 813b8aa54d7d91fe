// The whole start-up road with the cloud-save add-on's stand-in, as a player walks it.
#include <gtest/gtest.h>

#include "engine/io/ConfigFile.h"
#include "engine/io/UserDir.h"
#include "engine/ui/Popups.h"
#include "game/主界面/主场景.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/启动场景.h"
#include "game/主界面/登录页面.h"
#include "game/主界面/选择大区页面.h"
#include "game/主界面/隐私政策.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudLoginPage.h"
#include "platform/LocalWorldBoss.h"
#include "platform/SoftKeyboard.h"

using engine::Dictionary;

namespace {

class 启动路线Test : public test::启动路线Fixture {
protected:
    // The add-on page is looked up directly under the root and is null while it is closed, so it
    // has to be fetched again after each opening.
    cloud::CloudLoginPage* 云登录页() {
        return dynamic_cast<cloud::CloudLoginPage*>(engine::Popups::root_child(cloud::登录页节点名));
    }
    // A later start of the game in the same user folder.
    void 重新启动() {
        // Resets by hand what would be fresh in a new process: the initialised flag, the static
        // upload flag and the session. The user folder stays, so consent, remembered login and
        // region carry over. Needs cs_ to be set.
        gd()._已初始化 = false;
        选择大区页面::待自动上传 = false;
        cs_->logout();
        打开(隐私政策::场景路径);
        step(1);
    }
    // Null until a test stores the service it enabled.
    cloud::LocalCloudSave* cs_ = nullptr;
};

TEST_F(启动路线Test, FirstStartRegistersEntersANewRegionAndUploadsItsFirstSave) {
    gd().运行模式 = "联网";
    cs_ = 启用云存档();
    打开(隐私政策::场景路径);
    tap(场景<隐私政策>()->同意按钮());
    step(1);
    ASSERT_EQ(场景路径(), 登录页面::场景路径);
    截图("登录页面");

    tap(场景<登录页面>()->账号登录按钮());
    cloud::CloudLoginPage* addon = 云登录页();
    ASSERT_NE(addon, nullptr);
    EXPECT_FALSE(addon->显示记住的账号());
    // The soft keyboard types the name; the password goes in directly.
    tap(addon->账号输入());
    ASSERT_TRUE(addon->软键盘()->是否打开());
    for (const char* k : {"x", "i", "a", "n"}) tap(addon->软键盘()->键按钮(k));
    EXPECT_EQ(addon->账号输入()->text(), "xian");
    // The confirm key moves the keyboard on to the password field instead of closing it.
    addon->软键盘()->按键(cloud::SoftKeyboard::确认键);
    EXPECT_EQ(addon->软键盘()->目标(), addon->密码输入());
    addon->密码输入()->set_text("secret88");
    截图("云存档登录");
    tap(addon->注册按钮());
    step(1);
    ASSERT_EQ(场景路径(), 选择大区页面::场景路径);
    EXPECT_EQ(云登录页(), nullptr);
    EXPECT_TRUE(cs_->is_logged_in());
    EXPECT_TRUE(cs_->has_remembered_login());

    auto* regions = 场景<选择大区页面>();
    step(1);
    EXPECT_EQ(regions->选中大区ID, "qingyun");
    截图("选择大区_内置列表");
    // Remembering the region is what lets the second start reach the main scene without a tap on
    // this page.
    tap(regions->记住选择开关());
    tap(regions->进入按钮());
    step(1);
    EXPECT_TRUE(选择大区页面::待自动上传);
    advance(0.6);
    ASSERT_EQ(场景路径(), 主场景::场景路径);
    step(1);
    // save_path takes only a slot, so the region is selected first.
    cs_->select_region("qingyun");
    const Dictionary uploaded = SaveManager::_读取JSON(cs_->save_path(0));
    EXPECT_FALSE(uploaded.get_dict("inventory").empty());
    EXPECT_EQ(gd().账号数据.get_string("当前大区名称"), "青云一区");
    截图("主场景_联网");

    // The next start: agreed, remembered login, remembered region, and the save comes back.
    gd().玩家.玩家名称 = "被云端覆盖";
    重新启动();
    ASSERT_EQ(场景路径(), 登录页面::场景路径);
    step(1);
    addon = 云登录页();
    ASSERT_NE(addon, nullptr);
    EXPECT_TRUE(addon->显示记住的账号());
    截图("云存档登录_已记住");
    tap(addon->继续按钮());
    step(1);
    ASSERT_EQ(场景路径(), 选择大区页面::场景路径);
    step(2);
    EXPECT_EQ(cs_->current_region(), "qingyun");
    advance(0.4);
    ASSERT_EQ(场景路径(), 主场景::场景路径);
    EXPECT_EQ(gd().玩家.玩家名称, uploaded.get_dict("player").get_string("name"));
    EXPECT_FALSE(选择大区页面::待自动上传);
    // Counted over both starts: the second one downloads and must not upload an initial save
    // again.
    EXPECT_EQ(logs().count("[主场景] 新大区首次进入，自动上传初始存档（槽位 0）"), 1u);
}

TEST_F(启动路线Test, AWrongPasswordStaysOnTheAddOnPage) {
    gd().运行模式 = "联网";
    cs_ = 启用云存档();
    注册账号(cs_, "daoyou", "secret88", false);
    cs_->logout();
    // With consent on file the privacy page moves on by itself, without a tap.
    写入同意();
    打开(隐私政策::场景路径);
    step(1);
    tap(场景<登录页面>()->账号登录按钮());
    cloud::CloudLoginPage* addon = 云登录页();
    ASSERT_NE(addon, nullptr);
    addon->账号输入()->set_text("daoyou");
    addon->密码输入()->set_text("nope-nope");
    tap(addon->登录按钮());
    step(1);
    EXPECT_EQ(addon->状态标签()->text(), "账号或密码错误");
    EXPECT_EQ(场景路径(), 登录页面::场景路径);
    // After a refusal the button works again and the password field is empty, so a second try
    // succeeds on the same page.
    EXPECT_FALSE(addon->登录按钮()->is_disabled());
    EXPECT_TRUE(addon->密码输入()->text().empty());
    addon->密码输入()->set_text("secret88");
    tap(addon->登录按钮());
    step(1);
    EXPECT_EQ(场景路径(), 选择大区页面::场景路径);
}

TEST_F(启动路线Test, RunModeSettingAddsTheStandInOutsideTheOfflineMode) {
    ASSERT_EQ(gd().运行模式, "单机");
    EXPECT_FALSE(启动场景::准备运行模式(tree()));
    EXPECT_EQ(cloud::find_node(*root()), nullptr);
    EXPECT_EQ(WorldBossManager::查找(*root()), nullptr);
    // The environment belongs to the whole process, so the variable is removed at the end to keep
    // it from later tests.
    setenv("ZELVORAN_RUN_MODE", "联网", 1);
    EXPECT_TRUE(启动场景::准备运行模式(tree()));
    EXPECT_EQ(gd().运行模式, "联网");
    EXPECT_NE(cloud::find_service(*root()), nullptr);
    EXPECT_NE(dynamic_cast<cloud::LocalWorldBoss*>(WorldBossManager::查找(*root())), nullptr);
    // Returns false because the add-on is already there, although the mode still asks for it.
    EXPECT_FALSE(启动场景::准备运行模式(tree()));  // one add-on only
    unsetenv("ZELVORAN_RUN_MODE");
}

TEST_F(启动路线Test, CloudSwitchedOffLeavesOutTheWorldBossServiceToo) {
    setenv("ZELVORAN_RUN_MODE", "联网", 1);
    // "off" wins over the online run mode, so neither the cloud node nor the world boss service is
    // added.
    setenv("ZELVORAN_CLOUD", "off", 1);
    EXPECT_FALSE(启动场景::准备运行模式(tree()));
    unsetenv("ZELVORAN_CLOUD");
    unsetenv("ZELVORAN_RUN_MODE");
    EXPECT_EQ(cloud::find_node(*root()), nullptr);
    EXPECT_EQ(WorldBossManager::查找(*root()), nullptr);
}

}  // namespace
