#include "game/通用/数字格式.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(数字格式, ThousandsSeparators) {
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

}  // namespace
