#pragma once
// The play-through's legs, shared by the leg tests: each leg is a step a player takes from the
// folder the legs before it left. A test plays the legs before its own first (each leg takes
// seconds), so any leg runs alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/整局/试玩驱动.h"
#include "support/TempUserDir.h"

namespace test {

class 整局试玩Test : public ::testing::Test {
protected:
    static constexpr uint64_t 种子 = 20250101;
    static constexpr std::string_view 主城场景 = "场景/战斗/战斗主城";
    static constexpr std::string_view 主城 = "内容容器/世界容器/世界视口/战斗主城";

    // Leg 1, first start: the privacy page agreed, the main screen on the hub tab, the newbie
    // guide read to its end, and the six starter pieces on the hero.
    void 首次启动(试玩驱动& g, bool 截图);
    // Leg 2: from the hub's portal master through the battle panel into map 1, auto battle and
    // auto skill switched on in the fight's function panel, and every stage played to the end
    // with no other input. Answers the number of stages won.
    int 第一战(试玩驱动& g, bool 截图);
    int 复活次数 = 0;

    // The later legs, each defined in its own file beside its test.
    // Leg 3, growth of the gear: the best piece worn from the bag, a piece enhanced, the
    // auto-salvage switches set, a batch salvage (整局_成长装备.cpp).
    void 成长_装备(试玩驱动& g, bool 截图);
    // Leg 3, growth of the hero: a skill learned and equipped, a gem socketed, a character
    // talent point spent (整局_成长功法.cpp).
    void 成长_功法宝石天赋(试玩驱动& g, bool 截图);
    // Leg 4, a death: a fight far above the hero's level, the penalty, revive or return
    // (整局_死亡.cpp).
    void 死亡一战(试玩驱动& g, bool 截图);
    // Leg 5: every number the player can read on the screens, by where it is read
    // (整局_重启.cpp).
    std::map<std::string, std::string> 玩家所见(试玩驱动& g);
    // Leg 6, rebirth: a hundred levels from the developer panel, the rebirth master reached on
    // foot, one rebirth confirmed, the stat sheet higher on every row (整局_转生.cpp).
    void 转生(试玩驱动& g, bool 截图);

    // A level as the game shows it: "%d级" up to 100, else "%d转%02d级"; and back.
    static std::string 等级显示(int64_t level);
    static int64_t 显示的等级(const std::string& text);

    // Error lines the leg did not expect.
    static std::vector<std::string> 意外错误(const 试玩驱动& g);
    static std::string 首行(const std::vector<std::string>& lines) { return lines.empty() ? "" : lines.front(); }
    // Every file under a user folder by its relative path, the device id masked.
    static std::map<std::string, std::string> 文件(const std::string& root);
    // As 文件, the time stamps masked too, so runs at other moments compare: the JSON values
    // under the keys that hold a moment or a date of the clock, the moment in an item's
    // instance id, and the stamp that opens each run-log line.
    static std::map<std::string, std::string> 文件_不计时间(const std::string& root);
    // One text with those time stamps masked.
    static std::string 去时间戳(std::string text);
    // The first line where two texts part, as "first | second"; empty when they agree.
    static std::string 首个不同行(const std::string& a, const std::string& b);
    // The stat sheet's numbers, opened from the hero's tab and closed again: what the player
    // reads there, by the row's name.
    std::map<std::string, std::string> 属性表(试玩驱动& g);
    // The first whole number in a text ("657-793" reads 657); -1 when there is none.
    static int64_t 数(const std::string& text);
    static bool 显示中的(const 试玩驱动& g, const std::string& path);

    TempUserDir dir_;
};

}  // namespace test
