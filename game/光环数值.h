#pragma once
// The aura skill's bonuses as the player's getters use them: life as whole percent points,
// attack and defence as a whole flat value plus a fraction (0.05 is 5 %), dodge as a fraction.
#include <cstdint>

struct 光环数值 {
    int64_t 生命百分比 = 0;
    int64_t 攻击固定 = 0;
    double 攻击百分比 = 0.0;
    int64_t 防御固定 = 0;
    double 防御百分比 = 0.0;
    double 闪避 = 0.0;
};
