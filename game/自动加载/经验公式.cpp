/*
 * Computes level costs, kill rewards and level decay as static functions without shared state. The
 * two whole-number results are worked out in double and come back through cut, which truncates and
 * saturates.
 */
#include "game/自动加载/经验公式.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// Real to whole, cut toward zero, saturating instead of overflowing.
int64_t cut(double v) {
    if (std::isnan(v)) return 0;
    // The literal rounds to 2^63 as a double, so >= also stops that value, which the cast could
    // not represent.
    if (v >= 9223372036854775807.0) return kInt64Max;
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Beyond this magnitude 70 * L * L leaves int64; no reachable level comes near it.
constexpr int64_t kLargestExactLevel = 300000000;

}  // namespace

int64_t 经验公式::玩家升级所需经验(int64_t 等级) {
    if (等级 > kLargestExactLevel || 等级 < -kLargestExactLevel) return kInt64Max;
    const int64_t base = 500 * 等级 + 70 * 等级 * 等级;
    // Level 700 gives tier 2 and factor 1.2; from level 1000 the factor stays at 1.5.
    int64_t tier = (等级 - 500) / 100;
    if (tier < 0) tier = 0;
    double factor = 1.0 + 0.1 * static_cast<double>(tier);
    if (factor > 1.5) factor = 1.5;
    return cut(static_cast<double>(base) * factor);
}

int64_t 经验公式::怪物击杀经验(int64_t 基础经验, double /*等级乘数*/, int64_t 等级, double 品质乘数,
                               double /*等级成长率*/) {
    const int64_t e = 等级 < 1 ? 1 : 等级;
    const double s = static_cast<double>(基础经验) + static_cast<double>(e) / 4.0;
    const double k = std::sqrt(static_cast<double>(e));
    // Rounded down before the last factor: base 10, level 4, quality 1 give 29.7, then 29, then
    // 18.85, cut to 18.
    const double floored = std::floor(s * k * 品质乘数 * 1.35);
    return cut(floored * 0.65);
}

double 经验公式::玩家等级经验衰减系数(int64_t 等级) {
    int64_t tier = 等级 / 1000;
    if (tier < 0) tier = 0;
    double ratio = 0.1 + 0.1 * static_cast<double>(tier);
    if (ratio > 0.3) ratio = 0.3;
    return 1.0 - ratio;
}
