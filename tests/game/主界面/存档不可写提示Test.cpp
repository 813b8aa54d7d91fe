// A user folder that cannot be written: the first screen says so once, naming the folder, and
// the log says it once per kind of file instead of at every save.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Strings.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Label.h"
#include "game/主界面/主场景.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/隐私政策.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/存档不可写提示.h"

using engine::LogChannel;
using engine::UserDir;

namespace {

class 存档不可写Test : public test::启动路线Fixture {
protected:
    bool full_start_up() const override { return true; }
    void SetUp() override {
        启动路线Fixture::SetUp();
        写入同意();
        // A folder below a plain file can be made by no one, root included.
        blocker_ = user_dir() + "/占位文件";
        std::ofstream(blocker_) << "x";
        UserDir::set_root(blocker_ + "/存档");
        重启进程();
    }
    void TearDown() override {
        UserDir::set_root(user_dir());
        启动路线Fixture::TearDown();
    }
    size_t errors(std::string_view fragment) {
        size_t n = 0;
        for (const engine::LogLine& l : logs().lines()) {
            n += l.channel == LogChannel::ERROR && l.text.find(fragment) != std::string::npos;
        }
        return n;
    }
    engine::AcceptDialog* message() {
        auto* main = 场景<主场景>();
        return main == nullptr ? nullptr : main->get_node_as<engine::AcceptDialog>(存档不可写提示::节点名);
    }
    // The agreement cannot be kept in such a folder either: the page asks again.
    void enter() {
        打开(隐私政策::场景路径);
        step(2);
        if (auto* page = 场景<隐私政策>()) tap(page->同意按钮());
        step(10);
    }
    std::string blocker_;
};

TEST_F(存档不可写Test, TheFirstScreenSaysSoOnceAndTheLogOncePerKindOfFile) {
    EXPECT_FALSE(save().用户目录可写());
    EXPECT_EQ(errors("[SaveManager] 用户目录无法写入，本次进度将无法保存：" + UserDir::root()), 1u);

    enter();
    ASSERT_EQ(场景路径(), 主场景::场景路径);
    engine::AcceptDialog* dialog = message();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title_label()->text(), "进度无法保存");
    EXPECT_NE(dialog->text_label()->text().find(UserDir::root()), std::string::npos);
    截图("存档不可写提示");

    // Three auto-saves and a few shard saves, all failing the same way.
    advance(185.0, 0.25);
    for (int i = 0; i < 3; ++i) save().保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    engine::WriterThread::flush();
    step(1);
    EXPECT_EQ(errors(std::string("[SaveManager] 无法写入文件: ") + UserDir::root()), 7u);
    for (const char* file : {"meta.json", "player.json", "inventory.json", "skills.json", "progress.json",
                             "settings.json", "account.json"}) {
        EXPECT_EQ(errors(std::string("/") + file + "（"), 1u) << file;
        EXPECT_EQ(errors(std::string("[UserDir] write failed: ") + file), 0u) << file;
    }
    EXPECT_EQ(errors("[UserDir] write failed: save_0"), 0u);
    EXPECT_EQ(errors("保存失败，未写入的分片"), 1u);

    // The player is told once per process, not at every return to the main screen.
    dialog->confirm();
    step(1);
    打开(主场景::场景路径);
    step(5);
    EXPECT_EQ(message(), nullptr);
}

TEST_F(存档不可写Test, AFolderThatComesBackIsSavedToAgainAndSaysSo) {
    enter();
    gd()._已初始化 = true;
    EXPECT_FALSE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));
    UserDir::set_root(user_dir());
    EXPECT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));
    EXPECT_TRUE(logs().contains("[SaveManager] 文件已恢复写入: " + UserDir::absolute_path("save_0/player.json")));
    EXPECT_TRUE(UserDir::is_file("save_0/player.json"));
}

TEST(存档不可写提示文字, NamesTheFolderAndTheReason) {
    const std::string text = 存档不可写提示::正文("/home/甲/存档", "Not a directory");
    EXPECT_NE(text.find("/home/甲/存档"), std::string::npos);
    EXPECT_NE(text.find("Not a directory"), std::string::npos);
    EXPECT_NE(text.find("不会被保存"), std::string::npos);
    EXPECT_EQ(存档不可写提示::正文("/x", "").find("原因"), std::string::npos);
}

}  // namespace
