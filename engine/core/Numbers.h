#pragma once
// Number coercions for game arithmetic (int64 and double only). Results saturate to int64.
#include <cstdint>

namespace engine::num {

int64_t trunc_to_int(double v);       // cut toward zero
int64_t floor_to_int(double v);       // floor
int64_t ceil_to_int(double v);
int64_t round_half_away(double v);    // halves away from zero
double clampf(double v, double lo, double hi);
int64_t clampi(int64_t v, int64_t lo, int64_t hi);

// Sums and products that stop at the int64 ends instead of wrapping: numbers from files may
// be anything. Inline for the stat formulas that run every frame.
inline int64_t add_sat(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}
inline int64_t sub_sat(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
    return r;
}
inline int64_t mul_sat(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return (a > 0) == (b > 0) ? INT64_MAX : INT64_MIN;
    return r;
}

}  // namespace engine::num
