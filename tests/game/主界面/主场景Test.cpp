#include "game/主界面/主场景.h"

#include <gtest/gtest.h>

#include "engine/io/UserDir.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/选择大区页面.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;

namespace {

class 主场景Test : public test::启动路线Fixture {};

TEST_F(主场景Test, LoadsTheSlotOncePerProcessAndFillsHpAndMp) {
    save().创建新档(0, "青木");
    gd().玩家.玩家名称 = "内存里的名字";
    gd().设置当前生命(1);
    打开(主场景::场景路径);
    EXPECT_TRUE(gd()._已初始化);
    EXPECT_EQ(gd().玩家.玩家名称, "青木");
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
    EXPECT_EQ(gd().当前灵力(), gd().最大灵力());
    auto* main = 场景<主场景>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->昵称标签()->text(), "青木");
    EXPECT_NE(main->等级标签()->text().find("1级"), std::string::npos);
    EXPECT_EQ(main->大区标签()->text(), "单机模式");
    EXPECT_EQ(logs().count("[主场景] 加载存档（槽位 0）"), 1u);

    // Coming back within the process keeps what the game holds in memory.
    gd().玩家.玩家名称 = "改名后";
    打开(主场景::场景路径);
    EXPECT_EQ(gd().玩家.玩家名称, "改名后");
    EXPECT_EQ(场景<主场景>()->昵称标签()->text(), "改名后");
    EXPECT_EQ(logs().count("[主场景] 加载存档（槽位 0）"), 1u);
    截图("主场景");
}

TEST_F(主场景Test, OpeningHidesTheLoadingScreen) {
    loading().显示("进入主城...");
    打开(主场景::场景路径);
    advance(1.0);
    EXPECT_FALSE(loading().是否显示中());
}

TEST_F(主场景Test, NoUploadWithoutTheFlag) {
    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    cs->select_region("a");
    save().创建新档(0);
    打开(主场景::场景路径);
    step(1);
    EXPECT_FALSE(engine::UserDir::exists(cs->save_path(0)));
    EXPECT_FALSE(logs().contains("[主场景] 新"));
}

TEST_F(主场景Test, TheFlagIsClearedEvenWhenTheUploadIsSkipped) {
    选择大区页面::待自动上传 = true;
    打开(主场景::场景路径);
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_TRUE(logs().contains("[主场景] 新档自动上传跳过：云存档未登录"));

    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    ASSERT_FALSE(save().存档是否存在(0));
    选择大区页面::待自动上传 = true;
    打开(主场景::场景路径);
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_TRUE(logs().contains("[主场景] 新档自动上传跳过：本地槽位 0 无存档"));
}

TEST_F(主场景Test, TheUploadCarriesEveryShard) {
    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    cs->select_region("a");
    // A new character has written its bag (and the meta stamp) only.
    gd().玩家.玩家名称 = "新人";
    ASSERT_TRUE(save().保存分片(0, SaveManager::分片_背包));
    选择大区页面::待自动上传 = true;
    打开(主场景::场景路径);
    step(1);
    const Dictionary cloud = SaveManager::_读取JSON(cs->save_path(0));
    EXPECT_EQ(cloud.get_dict("player").get_string("name"), "新人");
    EXPECT_FALSE(cloud.get_dict("skills").empty());
    EXPECT_FALSE(cloud.get_dict("meta").empty());
}

TEST_F(主场景Test, ALoggedInOpeningRefreshesTheAccountData) {
    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    cs->update_account_field("翅膀", Array{"wing_001"});
    打开(主场景::场景路径);
    step(1);
    EXPECT_TRUE(logs().contains("[GlobalData] 账号数据已同步"));
    ASSERT_EQ(gd().已拥有翅膀.size(), 1u);
    EXPECT_EQ(gd().已拥有翅膀[0].as_string(), "wing_001");
}

}  // namespace
