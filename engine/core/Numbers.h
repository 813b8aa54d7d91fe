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

}  // namespace engine::num
