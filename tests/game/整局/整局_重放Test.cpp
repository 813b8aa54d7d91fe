// The same seed plays the same game: the legs played twice, each time in a fresh folder and the
// second an hour later by the clock, give the same battle logs and the same log output, and
// leave the same files but for their time stamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "game/主界面/主场景.h"
#include "game/整局/整局试玩.h"

namespace test {
namespace {

// The first entry where two lists part, as "line N: first | second"; empty when they agree.
std::string 首个不同(const std::vector<std::string>& x, const std::vector<std::string>& y) {
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const std::string l = i < x.size() ? x[i] : "<end>", r = i < y.size() ? y[i] : "<end>";
        if (l != r) return "line " + std::to_string(i + 1) + ": " + l + " | " + r;
    }
    return "";
}

TEST_F(整局试玩Test, TheSameSeedPlaysTheSameGameTwice) {
    // The legs in play order; a new leg is one more line.
    const std::vector<std::pair<std::string, std::function<void(试玩驱动&)>>> legs = {
        {"首次启动", [this](试玩驱动& g) { 首次启动(g, false); }},
        {"第一战", [this](试玩驱动& g) { EXPECT_EQ(第一战(g, false), 5); }},
        {"成长_装备", [this](试玩驱动& g) { 成长_装备(g, false); }},
        {"成长_功法宝石天赋", [this](试玩驱动& g) { 成长_功法宝石天赋(g, false); }},
        {"死亡一战", [this](试玩驱动& g) { 死亡一战(g, false); }},
        {"重启", [this](试玩驱动& g) {
             const std::map<std::string, std::string> before = 玩家所见(g);
             g.退出();
             g.启动();
             ASSERT_TRUE(g.等待场景(主场景::场景路径));
             g.帧(120);  // the loading screen fades
             EXPECT_EQ(玩家所见(g), before);
         }},
        {"转生", [this](试玩驱动& g) { 转生(g, false); }},
    };
    struct 一局 {
        std::vector<std::string> 战斗日志, 日志;
        std::map<std::string, std::string> 文件;
    };
    TempUserDir other;
    std::vector<一局> runs;
    for (const std::string* dir : {&dir_.path(), &other.path()}) {
        // The second run an hour, a minute and a second later: only its time stamps may differ.
        if (!runs.empty()) engine::Clock::set_fake(试玩驱动::开始时间 + 3661, 0, 0);
        // Each run as a process of its own, whatever ran before it in this one: the images
        // are read (and missed) afresh.
        engine::TextureCache::clear();
        engine::TextCache::clear();  // its size is logged at each scene's end
        一局 run;
        {
            试玩驱动 g(*dir, 种子);
            for (const auto& [name, leg] : legs) {
                leg(g);
                if (HasFatalFailure()) {
                    ADD_FAILURE() << "run " << runs.size() + 1 << " stopped in the leg " << name;
                    engine::Clock::clear_fake();
                    return;
                }
            }
            g.退出();
            run.战斗日志 = g.战斗日志();
            // The device id is drawn from the system on purpose: masked, as in the files, and
            // the time stamps and the folder too.
            std::string device;
            std::ifstream(std::filesystem::path(*dir) / "device_uuid.txt", std::ios::binary) >> device;
            for (const engine::LogLine& line : g.日志().lines()) {
                // The text cache's counts tell how the drawing went, which reuses what the
                // process drew before; they are no part of the game's play.
                if (line.text.rfind("[文字缓存]", 0) == 0) continue;
                std::string text = line.text;
                for (size_t at; !device.empty() && (at = text.find(device)) != std::string::npos;)
                    text.replace(at, device.size(), "<device>");
                for (size_t at; (at = text.find(*dir)) != std::string::npos;) text.replace(at, dir->size(), "<user>");
                run.日志.push_back(去时间戳(std::move(text)));
            }
        }
        engine::Clock::clear_fake();
        // Each run as a process of its own: the images it read once are read (and missed) again.
        engine::TextureCache::clear();
        run.文件 = 文件_不计时间(*dir);
        runs.push_back(std::move(run));
    }

    const 一局 &a = runs[0], &b = runs[1];
    EXPECT_GT(a.战斗日志.size(), 100u);
    EXPECT_EQ(首个不同(a.战斗日志, b.战斗日志), "") << "the battle log";
    EXPECT_EQ(首个不同(a.日志, b.日志), "") << "the log output";
    EXPECT_GE(a.文件.size(), 8u);
    for (const auto& [name, text] : a.文件) {
        auto it = b.文件.find(name);
        if (it == b.文件.end()) {
            ADD_FAILURE() << name << " only in the first run";
            continue;
        }
        EXPECT_EQ(首个不同行(text, it->second), "") << name;
    }
    for (const auto& [name, text] : b.文件)
        if (a.文件.count(name) == 0) ADD_FAILURE() << name << " only in the second run";
}

}  // namespace
}  // namespace test
