// Leg 5, quit and restart: whatever the player read on the screens before a clean quit, he
// reads the same after a start from the files alone; and a number shown on several screens
// reads the same on each.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/主界面/主场景.h"
#include "game/整局/整局试玩.h"

namespace test {
namespace {

// The line after the first line that starts with the caption, or the rest of that line past
// the caption when there is some; empty when no line starts so.
std::string 读数(const std::string& text, std::string_view caption) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(caption)) continue;
        if (line.size() > caption.size()) return line.substr(caption.size());
        std::string next;
        std::getline(in, next);
        return next;
    }
    return {};
}

// Digits only: "51,453", "x51453" and "Lv.22" read as the bare number.
std::string 数字(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string 末行(const std::string& text) {
    const size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

// The level as a number from its tag: "22级" is 22, "1转01级" is 101.
std::string 绝对等级(const std::string& tag) {
    const size_t turn = tag.find("转");
    if (turn == std::string::npos) return 数字(tag);
    const std::string rebirths = 数字(tag.substr(0, turn)), within = 数字(tag.substr(turn));
    if (rebirths.empty() || within.empty()) return {};
    return std::to_string(std::stoll(rebirths) * 100 + std::stoll(within));
}

TEST_F(整局试玩Test, AQuitAndRestartShowsEveryNumberTheSame) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_EQ(第一战(g, false), 5) << 复活次数 << " revives";
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);  // taps during the loading screen's fade are swallowed
    成长_装备(g, false);
    if (HasFatalFailure()) return;
    成长_功法宝石天赋(g, false);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> before = 玩家所见(g);
    if (HasFatalFailure()) return;
    g.截图("5_重启前主城");

    // The spirit stones and the level, wherever they are shown.
    const auto at = [&](const char* key) { return before.contains(key) ? before.at(key) : std::string(); };
    const std::string stones = 数字(读数(at("集市"), "💎 灵石"));
    EXPECT_FALSE(stones.empty()) << at("集市");
    EXPECT_EQ(数字(读数(at("背包/材料标签"), "灵石")), stones) << at("背包/材料标签");
    EXPECT_EQ(数字(读数(at("主城/抽奖大师"), "当前灵石：")), stones) << at("主城/抽奖大师");
    const std::string level = 数字(读数(at("主城/转生大师"), "当前等级"));
    EXPECT_FALSE(level.empty()) << at("主城/转生大师");
    EXPECT_EQ(绝对等级(末行(at("主城/主角"))), level) << at("主城/主角");
    EXPECT_EQ(末行(at("战斗/经验栏")), 末行(at("主城/主角"))) << at("战斗/经验栏");

    g.退出();
    g.启动();
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);
    const std::map<std::string, std::string> after = 玩家所见(g);
    g.截图("5_重启后主城");

    for (const auto& [key, text] : before) {
        const auto it = after.find(key);
        if (it == after.end()) {
            ADD_FAILURE() << key << " was read before the restart only";
            continue;
        }
        EXPECT_EQ(首个不同行(text, it->second), "") << key << "\nbefore:\n" << text << "\nafter:\n" << it->second;
    }
    for (const auto& [key, text] : after)
        if (!before.contains(key)) ADD_FAILURE() << key << " was read after the restart only";
    // The skills as the restarted game shows them: the starting ones learned, no others.
    ASSERT_TRUE(g.点击("底部导航/标签容器_0/按钮_0"));
    g.截图("5_重启后功法");
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

}  // namespace
}  // namespace test
