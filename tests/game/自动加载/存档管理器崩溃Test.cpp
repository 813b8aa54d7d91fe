// A process killed at any moment of a save never leaves a shard that does not parse.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "game/GameFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;
using engine::UserDir;

namespace {

using SaveManagerCrashTest = test::GameFixture;

void sleep_usec(int64_t us) {
    timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

// Every shard file present parses as an object; answers the first that does not.
std::string first_unreadable() {
    std::vector<std::string> paths{std::string(SaveManager::账号文件路径)};
    for (const std::string& f : UserDir::list_files("save_0")) paths.push_back("save_0/" + f);
    for (const std::string& p : paths) {
        std::string text;
        if (!UserDir::read_text(p, text)) return p + " (unreadable)";
        if (!engine::Json::parse_or_nil(text).is_dict()) return p;
    }
    return {};
}

size_t temp_files_left() {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(UserDir::absolute_path("save_0"), ec))
        n += engine::FileSystem::is_temp_name(e.path().filename().string()) ? 1 : 0;
    return n;
}

TEST_F(SaveManagerCrashTest, KillDuringSavesNeverLeavesABrokenShard) {
    // A sizeable account so that a kill often lands inside a write.
    Dictionary records;
    for (int i = 0; i < 300; ++i) records.set("关卡_" + std::to_string(i), Dictionary{{"best", i}, {"time", i * 1.5}});
    gd().账号数据.set("level_records", records);
    gd().背包物品.push_back(Dictionary{{"id", "stone_001"}, {"count", 5}});
    ASSERT_TRUE(save().保存全部(0));
    // A child keeps only the forking thread: the writer must not be running when it forks,
    // so that each child starts its own with its first write.
    engine::WriterThread::stop();

    constexpr int kKills = 200;
    for (int k = 0; k < kKills; ++k) {
        const int64_t delay = engine::Random::range_int(0, 6000);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int n = 0;; ++n) {
                save().保存全部(0);
                save().保存分片(0, SaveManager::分片_账号);
                save().保存分片(0, SaveManager::分片_背包);
                gd().账号数据.set("total_kills", n);
            }
        }
        sleep_usec(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child must have been killed, not have stopped";
        const std::string broken = first_unreadable();
        ASSERT_TRUE(broken.empty()) << "after kill " << k << " (" << delay << " us): " << broken;
    }
    EXPECT_FALSE(UserDir::exists("account.json.bad"));
    EXPECT_TRUE(UserDir::list_files("save_0").size() == 6u) << "no .bad file, no stray name";
    // Kills inside a write leave their hidden temp file behind: proof that some landed there.
    RecordProperty("temp_files_left", static_cast<int>(temp_files_left()));
    EXPECT_GT(temp_files_left(), 0u);
}

}  // namespace
