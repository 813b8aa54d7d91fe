/*
 * Every draw here comes from one shared generator, which gen() builds and seeds on first use.
 * next() advances its state, and the other draws are built on it: below() for whole numbers,
 * real() for fractions. Seeding again replaces the whole state, so the same seed followed by the
 * same calls in the same order gives the same results.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <random>

#include <unistd.h>

namespace engine {

namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
struct Generator {
    uint64_t s[4];
    uint64_t seed;
};

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void reseed(Generator& g, uint64_t seed) {
    g.seed = seed;
    uint64_t x = seed;
    // splitmix64 moves x on at each call, so the four state words differ even for seed 0.
    for (uint64_t& w : g.s) w = splitmix64(x);
}

uint64_t entropy_seed() {
    uint64_t v = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    v ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 17;
    v ^= static_cast<uint64_t>(getpid()) << 40;
    std::random_device rd;
    v ^= (static_cast<uint64_t>(rd()) << 32) | rd();
    return v;
}

Generator& gen() {
    static Generator g = [] {
        Generator n{};
        reseed(n, entropy_seed());
        return n;
    }();
    return g;
}

uint64_t next() {
    uint64_t* s = gen().s;
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    // t must be taken before s[1] is changed below.
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

// Unbiased draw in [0, n) by rejecting the short last block (n > 0).
uint64_t below(uint64_t n) {
    // This is 2^64 mod n. For n = 10 it is 6, so draws 0 to 5 are rejected and the rest split
    // evenly into tens.
    const uint64_t threshold = (0 - n) % n;
    for (;;) {
        uint64_t r = next();
        if (r >= threshold) return r % n;
    }
}

}  // namespace

void Random::seed(uint64_t s) { reseed(gen(), s); }
void Random::randomize() { reseed(gen(), entropy_seed()); }
uint64_t Random::current_seed() { return gen().seed; }

uint64_t Random::u64() { return next(); }
uint32_t Random::u32() { return static_cast<uint32_t>(next() >> 32); }

int64_t Random::range_int(int64_t a, int64_t b) {
    int64_t lo = a < b ? a : b;
    int64_t hi = a < b ? b : a;
    // Unsigned arithmetic holds spans that int64_t can't. Bounds 5 and -2 give span 7, an offset
    // of 0 to 7 and a result of -2 to 5. For the full range, span + 1 would wrap to 0, so the raw
    // draw is used.
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    uint64_t off = span == UINT64_MAX ? next() : below(span + 1);
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + off);
}

// The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53.
double Random::real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double Random::range_real(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? b : a;
    double lo = a < b ? a : b;
    double hi = a < b ? b : a;
    if (lo == hi) return lo;
    double r = lo + (hi - lo) * real();
    // Rounding may land on hi itself; the range is half-open.
    if (!(r < hi)) r = std::nextafter(hi, lo);
    if (r < lo) r = lo;
    return r;
}

bool Random::chance(double p) {
    // Written this way so NaN answers false too. The certain cases use no draw.
    if (!(p > 0)) return false;
    if (p >= 1) return true;
    return real() < p;
}

std::string Random::hex(size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n);
    uint64_t bits = 0;
    int left = 0;
    for (size_t i = 0; i < n; ++i) {
        // One draw supplies 16 digits, lowest four bits first.
        if (left == 0) {
            bits = next();
            left = 16;
        }
        out += digits[bits & 0xF];
        bits >>= 4;
        --left;
    }
    return out;
}

void Random::shuffle(Array& a) {
    for (size_t i = a.size(); i > 1; --i) {
        size_t j = static_cast<size_t>(below(i));
        std::swap(a[i - 1], a[j]);
    }
}

Variant Random::pick(const Array& a) {
    // below() needs n > 0.
    if (a.empty()) return Variant();
    return a[static_cast<size_t>(below(a.size()))];
}

int64_t Random::pick_weighted(const std::vector<double>& weights) {
    double total = 0;
    int64_t last = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        double w = weights[i];
        if (w > 0 && std::isfinite(w)) {
            total += w;
            last = static_cast<int64_t>(i);
        }
    }
    if (last < 0 || !(total > 0) || !std::isfinite(total)) return last < 0 ? -1 : last;
    // With weights {1, 0, 3} and r = 2.5, index 0 leaves 1.5, index 1 is skipped, and 1.5 < 3
    // picks index 2.
    double r = real() * total;
    for (size_t i = 0; i < weights.size(); ++i) {
        double w = weights[i];
        if (!(w > 0 && std::isfinite(w))) continue;
        if (r < w) return static_cast<int64_t>(i);
        r -= w;
    }
    return last;  // rounding left r just past the end
}

}  // namespace engine
