#pragma once
// The process-wide random source. Deterministic for a given seed on every platform.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace engine {

class Random {
public:
    static void seed(uint64_t s);
    // Seeds from the clock and the OS (the default at start-up).
    static void randomize();
    static uint64_t current_seed();

    static uint32_t u32();
    static uint64_t u64();
    // Inclusive range; the bounds may come in either order.
    static int64_t range_int(int64_t a, int64_t b);
    // Real in [0, 1).
    static double real();
    // Real in [a, b) (either order).
    static double range_real(double a, double b);
    // True with probability p (0..1).
    static bool chance(double p);
    // n lowercase hexadecimal characters.
    static std::string hex(size_t n);

    // Fisher-Yates shuffle.
    static void shuffle(Array& a);
    template <class T>
    static void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(range_int(0, static_cast<int64_t>(i - 1)));
            std::swap(v[i - 1], v[j]);
        }
    }
    // A random element, or NIL for an empty array.
    static Variant pick(const Array& a);
    // Index drawn by non-negative weights; -1 when all are zero or the list is empty.
    static int64_t pick_weighted(const std::vector<double>& weights);
};

}  // namespace engine
