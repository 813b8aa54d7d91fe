#pragma once
// A monster's cultivation value: the monster formula of 经验公式 under the name the fight uses.
#include <cstdint>

class 修为规则 {
public:
    static int64_t 计算怪物修为(int64_t 基础经验, double 等级乘数, int64_t 等级, double 品质乘数,
                          double 等级成长率 = 0.1);
};
