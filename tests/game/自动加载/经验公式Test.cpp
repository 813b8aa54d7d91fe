/*
 * Pins the experience formulas to worked whole numbers: what a level-up costs, what a monster is
 * worth, and the decay factor by player level. The monster cases run through both 经验公式::怪物击杀经验 and
 * 修为规则::计算怪物修为, which must agree, so a change to one has to be made in the other.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game/自动加载/修为规则.h"
#include "game/自动加载/经验公式.h"

namespace {

struct RequirementCase {
    int64_t level;
    int64_t expected;
};

TEST(经验公式Test, LevelRequirementWorkedValues) {
    // Level 599 costs 500 * 599 + 70 * 599 * 599 = 25415570. At 600 the sum 25500000 is multiplied
    // by 1.1, giving 28050000. For 99999999 the exact product ends in 355, but doubles of that
    // size lie 128 apart, hence the 488.
    const RequirementCase cases[] = {
        {1, 570},
        {2, 1280},
        {100, 750000},
        {500, 17750000},
        {599, 25415570},
        {600, 28050000},
        {699, 38006727},  // 1.1 band upper end
        {700, 41580000},
        {999, 98503398},
        {1000, 105750000},
        {2000, 421500000},
        {99999999, 1050000053999999488LL},
        {100000000, 1050000075000000000LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(经验公式::玩家升级所需经验(c.level), c.expected) << "level " << c.level;
    }
}

TEST(经验公式Test, LevelRequirementFactorSteps) {
    // The tier factor rises by 0.1 per hundred levels from 600 and stops at 1.5.
    auto base = [](int64_t l) { return 500 * l + 70 * l * l; };
    EXPECT_EQ(经验公式::玩家升级所需经验(800), static_cast<int64_t>(base(800) * 1.3));
    EXPECT_EQ(经验公式::玩家升级所需经验(900), static_cast<int64_t>(base(900) * 1.4));
    EXPECT_EQ(经验公式::玩家升级所需经验(5000), static_cast<int64_t>(base(5000) * 1.5));
}

TEST(经验公式Test, LevelRequirementNeverOverflows) {
    // Levels far past the cap saturate instead of wrapping around.
    EXPECT_EQ(经验公式::玩家升级所需经验(INT64_MAX), INT64_MAX);
    // The squared term is positive for a negative level too, so this end also saturates upwards.
    EXPECT_EQ(经验公式::玩家升级所需经验(INT64_MIN), INT64_MAX);
    // Here 70 * l * l is 6.3e18 and still fits, but 1.5 times that is about 9.45e18, past the
    // int64_t limit of about 9.22e18. A range check before the factor would miss it.
    EXPECT_GT(经验公式::玩家升级所需经验(300000000), 0);
    EXPECT_EQ(经验公式::玩家升级所需经验(0), 0);
}

struct MonsterCase {
    int64_t base;
    int64_t level;
    double quality;
    int64_t expected;
};

TEST(经验公式Test, MonsterValueWorkedValues) {
    // Fractions are dropped, not rounded: 20.8 becomes 20.
    const MonsterCase cases[] = {
        {5, 1, 1.0, 4},
        {5, 100, 1.0, 263},
        {50, 100, 1.0, 657},
        {5, 100, 2.0, 526},
        {5, 0, 1.0, 4},    // level 0 counts as 1
        {5, -7, 1.0, 4},   // so does a negative level
        {5, 10, 1.0, 20},  // s = 7.5, k = sqrt(10): floor(32.01...) = 32, * 0.65 = 20.8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(经验公式::怪物击杀经验(c.base, 1.0, c.level, c.quality), c.expected)
            << "base " << c.base << " level " << c.level << " quality " << c.quality;
        EXPECT_EQ(修为规则::计算怪物修为(c.base, 1.0, c.level, c.quality), c.expected);
    }
}

TEST(经验公式Test, MonsterValueIgnoresMultiplierAndGrowth) {
    // The same 263 and 657 as in the table above, where the multiplier is 1.0.
    EXPECT_EQ(经验公式::怪物击杀经验(5, 99.0, 100, 1.0, 7.5), 263);
    EXPECT_EQ(修为规则::计算怪物修为(50, -3.0, 100, 1.0, 0.0), 657);
}

// A band starts on its round number: 999 still gives 0.9 and 1000 already 0.8. Levels below 1 fall
// into the first band.
TEST(经验公式Test, DecayFactorBands) {
    EXPECT_DOUBLE_EQ(经验公式::玩家等级经验衰减系数(1), 0.9);
    EXPECT_DOUBLE_EQ(经验公式::玩家等级经验衰减系数(999), 0.9);
    EXPECT_DOUBLE_EQ(经验公式::玩家等级经验衰减系数(1000), 0.8);
    EXPECT_DOUBLE_EQ(经验公式::玩家等级经验衰减系数(1999), 0.8);
    EXPECT_DOUBLE_EQ(经验公式::玩家等级经验衰减系数(2000), 0.7);
    EXPECT_DOUBLE_EQ(经验公式::玩家等级经验衰减系数(100000000), 0.7);
    EXPECT_DOUBLE_EQ(经验公式::玩家等级经验衰减系数(-5000), 0.9);
}

}  // namespace
