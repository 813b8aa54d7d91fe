/*
 * Checks the shared random generator: the same seed must repeat every kind of draw, and ranges,
 * chances, weighted picks and shuffles must keep their bounds and proportions. The generator is
 * global state, so the tests with statistical checks seed it first, which makes their outcome
 * repeatable. Tolerances are wide against the expected spread but narrow enough to expose a skewed
 * method.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Random.h"

using namespace engine;

TEST(Random, SameSeedSameDraws) {
    auto draw = [] {
        std::vector<double> out;
        out.push_back(static_cast<double>(Random::u32()));
        // Dropping 11 bits leaves 53, which a double holds exactly, so no difference between two
        // runs is rounded away.
        out.push_back(static_cast<double>(Random::u64() >> 11));
        out.push_back(static_cast<double>(Random::range_int(-5, 5)));
        out.push_back(Random::real());
        out.push_back(Random::range_real(2.0, 3.0));
        out.push_back(Random::chance(0.5) ? 1 : 0);
        out.push_back(static_cast<double>(Random::pick_weighted({1, 2, 3})));
        for (char c : Random::hex(8)) out.push_back(c);
        Array a{1, 2, 3, 4, 5, 6};
        Random::shuffle(a);
        for (const Variant& v : a) out.push_back(v.as_float());
        return out;
    };
    Random::seed(12345);
    EXPECT_EQ(Random::current_seed(), 12345u);
    std::vector<double> first = draw();
    Random::seed(12345);
    EXPECT_EQ(draw(), first);
    Random::seed(12346);
    EXPECT_NE(draw(), first);
}

TEST(Random, KnownSequenceForSeedStaysFixed) {
    // Saves and replays depend on the generator never changing under a seed.
    Random::seed(1);
    uint64_t a = Random::u64(), b = Random::u64(), c = Random::u64();
    Random::seed(1);
    EXPECT_EQ(Random::u64(), a);
    EXPECT_EQ(Random::u64(), b);
    EXPECT_EQ(Random::u64(), c);
    // xoshiro256** seeded through splitmix64(1).
    Random::seed(0);
    // The checks above only compare the generator with itself and would still pass after a change
    // of algorithm; this fixed value would not.
    EXPECT_EQ(Random::u64(), 0x99EC5F36CB75F2B4ull);
}

TEST(Random, IntRangeIsInclusiveInEitherOrderAndCoversAll) {
    Random::seed(7);
    const std::pair<int64_t, int64_t> ranges[] = {{1, 6}, {6, 1}, {-3, 3}, {5, 5}, {0, 1}};
    for (auto [a, b] : ranges) {
        std::set<int64_t> seen;
        for (int i = 0; i < 2000; ++i) {
            int64_t v = Random::range_int(a, b);
            ASSERT_GE(v, std::min(a, b));
            ASSERT_LE(v, std::max(a, b));
            seen.insert(v);
        }
        // Both ends count: -3 to 3 must show 3 - (-3) + 1 = 7 different values, and 5 to 5 just
        // one.
        EXPECT_EQ(static_cast<int64_t>(seen.size()), std::max(a, b) - std::min(a, b) + 1);
    }
    // The widest ranges neither overflow nor loop.
    Random::range_int(INT64_MIN, INT64_MAX);
    int64_t top = Random::range_int(INT64_MAX - 1, INT64_MAX);
    EXPECT_GE(top, INT64_MAX - 1);
}

TEST(Random, IntRangeIsUnbiased) {
    // A span of 3/4 of 2^64: a plain modulo would put 62.5 % of the draws in the lower half.
    Random::seed(99);
    // The range holds 2^63 + 2^62 = 3 * 2^62 values. Half of that is 3 * 2^61, and -2^63 + 3 *
    // 2^61 = -2^61, the midpoint used here.
    const int64_t lo = INT64_MIN, hi = (int64_t{1} << 62) - 1, mid = -(int64_t{1} << 61);
    int low = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        if (Random::range_int(lo, hi) < mid) ++low;
    EXPECT_NEAR(low / static_cast<double>(draws), 0.5, 0.02);
}

TEST(Random, RealsStayInTheirHalfOpenRanges) {
    Random::seed(3);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        double r = Random::real();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
        // Swapped bounds are put in order; the larger one stays excluded.
        double x = Random::range_real(5.0, -5.0);
        ASSERT_GE(x, -5.0);
        ASSERT_LT(x, 5.0);
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_EQ(Random::range_real(2.5, 2.5), 2.5);
    // No double lies between these bounds, so a plain low + r * (high - low) would round up to the
    // excluded end for r above one half.
    EXPECT_LT(Random::range_real(1.0, std::nextafter(1.0, 2.0)), std::nextafter(1.0, 2.0));
}

TEST(Random, ChanceAndWeightedPicks) {
    Random::seed(11);
    EXPECT_FALSE(Random::chance(0));
    EXPECT_FALSE(Random::chance(-1));
    EXPECT_TRUE(Random::chance(1));
    EXPECT_FALSE(Random::chance(std::nan("")));
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += Random::chance(0.25);
    EXPECT_NEAR(hits / 10000.0, 0.25, 0.02);

    EXPECT_EQ(Random::pick_weighted({}), -1);
    EXPECT_EQ(Random::pick_weighted({0, 0}), -1);
    // Zero, negative and NaN weights count as nothing, which leaves index 2 as the sole choice.
    EXPECT_EQ(Random::pick_weighted({0, -3, 5, std::nan("")}), 2);
    std::map<int64_t, int> counts;
    for (int i = 0; i < 10000; ++i) counts[Random::pick_weighted({1, 0, 3})]++;
    // count() is used because indexing the map would insert the key. Index 2 has 3 of the total
    // weight 4, hence 0.75 below.
    EXPECT_EQ(counts.count(1), 0u);
    EXPECT_NEAR(counts[2] / 10000.0, 0.75, 0.02);
}

TEST(Random, HexShufflePick) {
    Random::seed(5);
    // A 64-bit draw yields 16 hex digits, so 17 and 40 need more than one draw.
    for (size_t n : {0, 1, 8, 17, 40}) {
        std::string h = Random::hex(n);
        EXPECT_EQ(h.size(), n);
        EXPECT_EQ(h.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_NE(Random::hex(16), Random::hex(16));

    Array a{1, 2, 3, 4, 5, 6, 7, 8};
    Array same = a;
    Random::shuffle(a);
    EXPECT_TRUE(a.same(same));  // in place
    std::vector<int64_t> got;
    for (const Variant& v : a) got.push_back(v.as_int());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Every position receives every value over many shuffles (no fixed points by construction).
    std::vector<std::set<int>> where(4);
    for (int i = 0; i < 400; ++i) {
        std::vector<int> v{0, 1, 2, 3};
        Random::shuffle(v);
        for (int k = 0; k < 4; ++k) where[k].insert(v[k]);
    }
    for (const auto& s : where) EXPECT_EQ(s.size(), 4u);

    EXPECT_TRUE(Random::pick(Array()).is_nil());
    Array one{"唯一"};
    EXPECT_EQ(Random::pick(one).as_string(), "唯一");
}

TEST(Random, RandomizeChangesTheSeed) {
    Random::seed(1);
    Random::randomize();
    // Two randomized seeds are compared with each other, so a randomize() that always set the same
    // seed would fail.
    uint64_t s1 = Random::current_seed();
    Random::randomize();
    EXPECT_NE(Random::current_seed(), s1);
}
