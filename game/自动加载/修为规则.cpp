/*
 * Passes all five arguments through unchanged, so balance changes belong in 经验公式.
 */
#include "game/自动加载/修为规则.h"

#include "game/自动加载/经验公式.h"

int64_t 修为规则::计算怪物修为(int64_t 基础经验, double 等级乘数, int64_t 等级, double 品质乘数,
                               double 等级成长率) {
    return 经验公式::怪物击杀经验(基础经验, 等级乘数, 等级, 品质乘数, 等级成长率);
}
