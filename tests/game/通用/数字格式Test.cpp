/*
 * Pins down the texts that numbers are shown as: grouped by thousands, shortened with Chinese
 * units, or kept to one decimal. Each test runs a table of inputs and expected texts through one
 * formatter and names the input on failure. The rows sit mostly where the form changes, at unit
 * borders, near whole values, below zero and at the int64_t limits.
 */
#include "game/通用/数字格式.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(数字格式, ThousandsSeparators) {
    // INT64_MIN has no positive counterpart in int64_t, so its digits cannot be had by simply
    // negating it.
    const struct {
        int64_t n;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {50000, "50,000"},
        {1234567, "1,234,567"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(数字格式::千分位(c.n), c.shown) << c.n;
}

TEST(数字格式, BigNumbersInChineseUnits) {
    // The unit is chosen before rounding: 9999999 is still counted in 万, and its 999.9999 becomes
    // 1000万, not 1千万. Below 10000 the fraction is cut, so 9999.9 stays 9999.
    const struct {
        double n;
        const char* shown;
    } cases[] = {
        {0, "0"},           {9999, "9999"},       {-9999, "-9999"},      {9999.9, "9999"},
        {10000, "1万"},     {15000, "1.5万"},     {19990, "2万"},        {88000, "8.8万"},
        {99999, "10万"},    {-15000, "-1.5万"},   {-50000, "-5万"},      {1000000, "100万"},
        {9999999, "1000万"}, {10000000, "1千万"},  {99999999, "10千万"},  {100000000, "1亿"},
        {123456789, "1.2亿"}, {1e11, "1千亿"},     {2.5e13, "250千亿"},   {19500, "1.9万"},
    };
    for (const auto& c : cases) EXPECT_EQ(数字格式::大数字(c.n), c.shown) << c.n;
    // Not a number is shown as a plain zero.
    EXPECT_EQ(数字格式::大数字(std::nan("")), "0");
}

TEST(数字格式, WholeAmountsInChineseUnitsOverTheWholeRange) {
    // A double cannot hold every int64_t exactly, so whole numbers have a form of their own.
    // INT64_MAX over 1千亿 is 92233720.368, shown as 92233720.4.
    const struct {
        int64_t n;
        const char* shown;
    } cases[] = {
        {15000, "1.5万"},        {19990, "2万"},            {88000, "8.8万"},          {99999, "10万"},
        {10000000, "1千万"},     {99999999, "10千万"},      {123456789, "1.2亿"},      {100000000000, "1千亿"},
        {-15000, "-1.5万"},      {9999, "9999"},            {0, "0"},                  {-9999, "-9999"},
        {10000, "1万"},          {1000000, "100万"},        {100000000, "1亿"},        {-50000, "-5万"},
        {9999999, "1000万"},     {19500, "1.9万"},          {19499, "1.9万"},          {10499, "1万"},
        {INT64_MAX, "92233720.4千亿"}, {INT64_MIN, "-92233720.4千亿"},
    };
    for (const auto& c : cases) EXPECT_EQ(数字格式::大数字(c.n), c.shown) << c.n;
    // Narrower whole types take the exact form too.
    EXPECT_EQ(数字格式::大数字(15000), "1.5万");
    // Above the int32_t maximum, so passing through that type would turn it negative.
    EXPECT_EQ(数字格式::大数字(uint32_t{3000000000u}), "30亿");
}

TEST(数字格式, TheValueFormKeepsOneDecimalUnlessNearlyWhole) {
    // 1.96 is close enough to 2 to lose its decimal, while 1.94 keeps it. -0.01 becomes 0 without
    // a minus sign.
    const struct {
        double x;
        const char* shown;
    } cases[] = {
        {1.5, "1.5"}, {1.96, "2"},  {1.94, "1.9"}, {9.9999, "10"}, {1.04, "1"},  {1.06, "1.1"}, {0.0, "0"},
        {-2.5, "-2.5"}, {-0.01, "0"}, {12.0, "12"}, {2.5, "2.5"}, {3.951, "4"}, {0.3, "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(数字格式::数值(c.x), c.shown) << c.x;
}

TEST(数字格式, SpiritStonesInWanAndYi) {
    // Unlike 大数字, only exact multiples drop the decimal: 20000 is 2万, but 10050 is 1.0万 and 99999
    // is 10.0万. Negative amounts are not shortened.
    const struct {
        int64_t n;
        const char* shown;
    } cases[] = {
        {20000, "2万"},          {45000, "4.5万"},          {99999, "10.0万"},        {100000000, "1亿"},
        {150000000, "1.5亿"},    {9999, "9999"},            {0, "0"},                 {10000, "1万"},
        {10050, "1.0万"},        {99999999, "10000.0万"},   {250000000000, "2500亿"}, {123456789, "1.2亿"},
        {-20000, "-20000"},      {INT64_MAX, "92233720368.5亿"},
    };
    for (const auto& c : cases) EXPECT_EQ(数字格式::灵石简写(c.n), c.shown) << c.n;
}

}  // namespace
