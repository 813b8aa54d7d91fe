// The add-on's account page over the local stand-in: what it shows, an upload then a download
// that brings the uploaded save back, the confirmations, and logging out.
#include "game/通用/云功能.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/通用/确认弹框.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/LocalCloudSave.h"

namespace {

class 云功能Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        cs = 启用云存档();
        注册账号(cs, "Daoist_1", "secret88", true);
        cs->select_region("qingyun");
    }
    云功能* open() {
        auto* p = root()->add_child(new 云功能());
        frame(2);  // the region list and the save's details arrive
        return p;
    }
    确认弹框* dialog() { return root()->get_node_as<确认弹框>("确认弹框"); }

    cloud::LocalCloudSave* cs = nullptr;
};

TEST_F(云功能Test, AnUploadThenADownloadRestoresTheSave) {
    const int64_t base = gd().获取灵石(), revive = count_of("revive_stone");
    gd().增加灵石(1234);
    gd().添加物品("revive_stone", "复活石", 3);
    auto* page = open();
    EXPECT_EQ(page->账号标签->text(), "Daoist_1（ID：" + cs->account_id() + "）");
    EXPECT_EQ(page->大区标签->text(), "青云一区（qingyun）");
    EXPECT_EQ(page->大区状态标签->text(), "开放");
    EXPECT_EQ(page->存档标签->text(), "槽位 0 · 云端暂无存档");
    // Nothing there yet: the upload needs no confirmation.
    tap(page->上传按钮);
    frame();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(page->状态标签->text(), "上传成功（槽位 0）");
    EXPECT_EQ(page->存档标签->text(), "槽位 0 · 最近上传 2025-01-01 00:00");
    shot("云功能");

    // Play on: more stones, the stones spent, saved to disk.
    gd().增加灵石(50000);
    gd().消耗物品("revive_stone", 3);
    ASSERT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));

    tap(page->下载按钮);
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->确定按钮);
    frame(2);
    EXPECT_EQ(gd().获取灵石(), base + 1234);
    EXPECT_EQ(count_of("revive_stone"), revive + 3);
    EXPECT_TRUE(logs().contains("[云功能] 下载存档完成：槽位 0，重新载入主界面"));
    EXPECT_EQ(root()->get_node("云功能"), nullptr);
    // The local files hold the restored save, as a new process would read them.
    gd().增加灵石(1);
    save().加载全部(SaveManager::当前槽位);
    EXPECT_EQ(gd().获取灵石(), base + 1234);
}

TEST_F(云功能Test, OverwritingACloudSaveAsksFirstAndCancellingSendsNothing) {
    auto* page = open();
    tap(page->上传按钮);
    frame();
    ASSERT_EQ(page->状态标签->text(), "上传成功（槽位 0）");
    logs().clear();
    tap(page->上传按钮);
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->取消按钮);
    frame(2);
    EXPECT_FALSE(logs().contains("[云存档] 上传存档"));
    // A download cancelled leaves the local save alone.
    gd().增加灵石(777);
    const int64_t held = gd().获取灵石();
    tap(page->下载按钮);
    tap(dialog()->取消按钮);
    frame(2);
    EXPECT_EQ(gd().获取灵石(), held);
    EXPECT_NE(root()->get_node("云功能"), nullptr);
}

TEST_F(云功能Test, ADownloadWithNothingInTheCloudChangesNothing) {
    gd().增加灵石(555);
    const int64_t held = gd().获取灵石();
    auto* page = open();
    tap(page->下载按钮);
    tap(dialog()->确定按钮);
    frame(2);
    EXPECT_EQ(page->状态标签->text(), "云端暂无存档，无需下载");
    EXPECT_EQ(gd().获取灵石(), held);
}

TEST_F(云功能Test, LoggingOutForgetsTheRememberedLoginAndClosesThePage) {
    ASSERT_TRUE(cs->has_remembered_login());
    auto* page = open();
    tap(page->退出按钮);
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->确定按钮);
    frame();
    EXPECT_FALSE(cs->is_logged_in());
    EXPECT_FALSE(cs->has_remembered_login());
    EXPECT_EQ(root()->get_node("云功能"), nullptr);
    // Logged out, the page only shows so.
    auto* again = open();
    EXPECT_EQ(again->账号标签->text(), "未登录");
    EXPECT_TRUE(again->上传按钮->is_disabled());
    EXPECT_TRUE(again->下载按钮->is_disabled());
    EXPECT_TRUE(again->退出按钮->is_disabled());
    EXPECT_EQ(again->状态标签->text(), "尚未登录云存档账号，请从登录界面登录");
}

TEST_F(云功能Test, UploadTimesReadAsLocalDates) {
    EXPECT_EQ(云功能::上传时间文本(0), "尚未上传");
    EXPECT_EQ(云功能::上传时间文本(1735689600 + 3600 * 13 + 60 * 7), "2025-01-01 13:07");
}

}  // namespace
