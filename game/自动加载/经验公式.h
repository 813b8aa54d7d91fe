#pragma once
// Experience (修为) rules: what a level needs, what a monster is worth, and the decay
// that falls with the player's level. Whole numbers are int64, reals double.
#include <cstdint>

class 经验公式 {
public:
    // Experience needed to leave level `等级`.
    static int64_t 玩家升级所需经验(int64_t 等级);

    // A monster's experience value. The level multiplier and the growth rate are
    // accepted for the callers' sake and take no part in the result.
    static int64_t 怪物击杀经验(int64_t 基础经验, double 等级乘数, int64_t 等级, double 品质乘数,
                          double 等级成长率 = 0.1);

    // Factor applied to a kill's experience at the player's level.
    static double 玩家等级经验衰减系数(int64_t 等级);
};
