/*
 * Each conversion rounds by its own rule while still in double, then saturates, so the cast never
 * meets a value int64 cannot hold; NaN becomes 0.
 */
#include "engine/core/Numbers.h"

#include <cmath>
#include <limits>

namespace engine::num {

namespace {
constexpr double kMax = 9223372036854775807.0;  // rounds to 2^63

int64_t saturate(double v) {
    if (std::isnan(v)) return 0;
    // The bound must be inclusive: kMax is 2^63, one above INT64_MAX, and casting it would be
    // undefined.
    if (v >= kMax) return std::numeric_limits<int64_t>::max();
    if (v <= -kMax) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}
}  // namespace

int64_t trunc_to_int(double v) { return saturate(std::trunc(v)); }
int64_t floor_to_int(double v) { return saturate(std::floor(v)); }
int64_t ceil_to_int(double v) { return saturate(std::ceil(v)); }
int64_t round_half_away(double v) { return saturate(std::round(v)); }
double clampf(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
int64_t clampi(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace engine::num
