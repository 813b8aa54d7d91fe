#pragma once
// The real fight scene made ready for map 1 (the shipped stage table's first row), not yet
// opened: the fight and a stand-in main scene registered, auto attack off. The fights of the
// tests differ only in the few switches of 设置.
#include <cstdint>
#include <string>

#include "game/通用/通用Fixture.h"

class 战斗场景;

namespace test {

class 首关战斗Fixture : public 通用Fixture {
public:
    struct 设置 {
        bool 自动战斗 = true;  // false: the hero stays where a test puts him
        int64_t 倍速档位 = 1;  // 1: game time = real time; 0: the player record's own level
        bool 主界面 = true;    // a stand-in main scene for the fight to return to
    };

protected:
    首关战斗Fixture() = default;
    explicit 首关战斗Fixture(设置 s) : 设置_(s) {}

    void SetUp() override;
    // Opens the fight and runs the given frames (the first builds it and starts the run).
    战斗场景* 开战(int frames = 1);
    // The battle log's text and the prompt line's ("" before the fight has built them).
    static std::string 日志(const 战斗场景* s);
    static std::string 提示(const 战斗场景* s);

    设置 设置_;
};

}  // namespace test
