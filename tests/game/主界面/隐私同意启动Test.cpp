// A first start before the privacy agreement: nothing reaches the user folder until the player
// agrees; declining leaves the folder as it was; agreeing writes what an agreed start writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "game/主界面/主场景.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/隐私政策.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "support/TempUserDir.h"

namespace {

// Every file under the user folder, by relative path, with its text.
std::map<std::string, std::string> folder_files() {
    std::map<std::string, std::string> out;
    const std::filesystem::path root(engine::UserDir::root());
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
        const std::string rel = std::filesystem::relative(e.path(), root, ec).generic_string();
        out[rel] = e.is_regular_file() ? engine::UserDir::read_text(rel) : std::string("<dir>");
    }
    return out;
}

class 首次启动Test : public test::启动路线Fixture {
protected:
    bool full_start_up() const override { return true; }
    bool privacy_agreed() const override { return agreed_; }
    // Up to the main screen with its first load, and some frames of play.
    void play_in() {
        if (agreed_) 写入同意();
        打开(隐私政策::场景路径);
        step(3);
        if (!agreed_) {
            ASSERT_TRUE(场景<隐私政策>()->已显示政策());
            EXPECT_TRUE(folder_files().empty()) << "nothing before the agreement";
            tap(场景<隐私政策>()->同意按钮());
        }
        step(10);
        ASSERT_EQ(场景路径(), 主场景::场景路径);
        engine::WriterThread::flush();
        step(1);
    }
    bool agreed_ = false;
};

TEST_F(首次启动Test, ADeclinedFirstStartLeavesTheFolderEmpty) {
    // The grant and the page ran as usual, in memory only.
    EXPECT_EQ(gd().获取物品数量("stone_001"), 50000);
    EXPECT_TRUE(save().写入已暂缓());
    打开(隐私政策::场景路径);
    step(30);
    tap(场景<隐私政策>()->拒绝按钮());
    EXPECT_TRUE(tree().quit_requested()) << "it quits at once";
    step(1);
    engine::WriterThread::flush();
    EXPECT_TRUE(folder_files().empty());
    EXPECT_TRUE(logs().contains("[启动流程] 主场景-隐私政策：未同意政策，退出游戏"));
}

TEST_F(首次启动Test, AgreeingWritesWhatAnAgreedStartWrites) {
    play_in();
    EXPECT_FALSE(save().写入已暂缓());
    std::map<std::string, std::string> agreed_now = folder_files();
    EXPECT_EQ(agreed_now.count("settings.cfg"), 1u);
    agreed_now.erase("settings.cfg");
    const std::string name = gd().玩家.玩家名称;

    // Another machine whose player had agreed before: the same seed, the same clock.
    test::TempUserDir other;
    engine::Clock::set_fake(kStartUnixTime, 0, 0);
    engine::Random::seed(kSeed);
    agreed_ = true;
    重启进程();
    EXPECT_FALSE(save().写入已暂缓());
    play_in();
    std::map<std::string, std::string> agreed_before = folder_files();
    agreed_before.erase("settings.cfg");

    std::vector<std::string> now_names, before_names;
    for (const auto& [path, text] : agreed_now) now_names.push_back(path);
    for (const auto& [path, text] : agreed_before) before_names.push_back(path);
    EXPECT_EQ(now_names, before_names);
    for (const char* shard : {"save_0/inventory.json", "save_0/skills.json", "save_0/新手奖励已发放.sav"}) {
        ASSERT_EQ(agreed_now.count(shard), 1u) << shard;
        EXPECT_EQ(agreed_now[shard], agreed_before.at(shard)) << shard;
    }
    EXPECT_EQ(gd().玩家.玩家名称, name);
    EXPECT_NE(agreed_now["save_0/player.json"].find(name), std::string::npos);
    // The run log kept the lines of the wait.
    EXPECT_FALSE(agreed_now["run_log.txt"].empty());
}

TEST_F(首次启动Test, ANextStartAfterADeclineGrantsAgain) {
    打开(隐私政策::场景路径);
    tap(场景<隐私政策>()->拒绝按钮());
    step(1);
    重启进程();
    EXPECT_EQ(gd().获取物品数量("stone_001"), 50000);
    EXPECT_TRUE(folder_files().empty());
}

}  // namespace
