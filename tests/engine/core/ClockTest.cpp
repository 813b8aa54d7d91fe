/*
 * Tests Clock's calendar conversion, date formatting and replaceable time source. Conversions are
 * checked against fixed dates, the system's gmtime_r and the limits of int64. The faked time,
 * ticks and zone offset are static state, so tests that set them hold a guard that brings back the
 * real clock on leaving.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Clock.h"

using namespace engine;

namespace {
// Clearing in the destructor also covers a failed ASSERT, which returns early and would otherwise
// leave later tests on fake time.
struct FakeClockGuard {
    ~FakeClockGuard() { Clock::clear_fake(); }
};
}  // namespace

TEST(Clock, UtcCalendarFromUnixTime) {
    struct Case {
        int64_t t;
        const char* datetime;
        int weekday;
    } cases[] = {
        {0, "1970-01-01T00:00:00", 4},
        {-1, "1969-12-31T23:59:59", 3},
        {951782400, "2000-02-29T00:00:00", 2},
        {1709251199, "2024-02-29T23:59:59", 4},
        {1735689600, "2025-01-01T00:00:00", 3},
        {4102444800, "2100-01-01T00:00:00", 5},
        {-2208988800, "1900-01-01T00:00:00", 1},
    };
    // Weekdays count from Sunday as 0, so the epoch, a Thursday, is 4. The input -1 needs division
    // that rounds down: day -1, second 86399.
    for (const auto& c : cases) {
        DateTime d = Clock::from_unix(c.t, false);
        EXPECT_EQ(Clock::datetime_string(d), c.datetime) << c.t;
        EXPECT_EQ(d.weekday, c.weekday) << c.t;
    }
}

TEST(Clock, UtcMatchesTheSystemCalendarOverManyDays) {
    // Covers roughly the years 1570 to 2369. The extra 3671 s (1 h 1 min 11 s) on each 37-day step
    // makes the time of day vary along with the date.
    for (int64_t t = -400LL * 86400 * 365; t < 400LL * 86400 * 365; t += 86400 * 37 + 3671) {
        std::time_t tt = static_cast<std::time_t>(t);
        std::tm tm{};
        ASSERT_NE(gmtime_r(&tt, &tm), nullptr);
        DateTime d = Clock::from_unix(t, false);
        ASSERT_EQ(d.year, tm.tm_year + 1900) << t;
        ASSERT_EQ(d.month, tm.tm_mon + 1) << t;
        ASSERT_EQ(d.day, tm.tm_mday) << t;
        ASSERT_EQ(d.hour, tm.tm_hour) << t;
        ASSERT_EQ(d.minute, tm.tm_min) << t;
        ASSERT_EQ(d.second, tm.tm_sec) << t;
        ASSERT_EQ(d.weekday, tm.tm_wday) << t;
    }
}

TEST(Clock, FakeClockFixesTimeDatesAndTicks) {
    FakeClockGuard guard;
    // 2024-03-01 15:30:45 UTC; the local zone is UTC+8, already the next day.
    Clock::set_fake(1709307045.25, 5000, 9 * 3600);
    EXPECT_TRUE(Clock::is_fake());
    EXPECT_DOUBLE_EQ(Clock::unix_time(), 1709307045.25);
    EXPECT_EQ(Clock::unix_time_int(), 1709307045);
    EXPECT_EQ(Clock::ticks_msec(), 5000);
    EXPECT_EQ(Clock::ticks_usec(), 5000000);
    EXPECT_EQ(Clock::utc_date_string(), "2024-03-01");
    // Nine hours after 15:30:45 is 00:30:45 the next day, a Saturday, hence weekday 6.
    EXPECT_EQ(Clock::local_date_string(), "2024-03-02");
    EXPECT_EQ(Clock::local_datetime_string(), "2024-03-02T00:30:45");
    EXPECT_EQ(Clock::local_now().weekday, 6);

    // One advance moves both clocks: 5000 + 1500 ms of ticks, and 1.5 s of Unix time.
    Clock::advance(1.5);
    EXPECT_EQ(Clock::ticks_msec(), 6500);
    EXPECT_DOUBLE_EQ(Clock::unix_time(), 1709307046.75);
    Clock::advance(-100);  // time never runs back
    EXPECT_EQ(Clock::ticks_msec(), 6500);

    Clock::clear_fake();
    EXPECT_FALSE(Clock::is_fake());
    EXPECT_GT(Clock::unix_time(), 1.7e9);
}

TEST(Clock, NegativeZoneAndDateStrings) {
    FakeClockGuard guard;
    Clock::set_fake(1704067200, 0, -5 * 3600);  // 2024-01-01 00:00 UTC
    EXPECT_EQ(Clock::utc_date_string(), "2024-01-01");
    // Five hours before midnight on New Year's Day crosses day, month and year at once.
    EXPECT_EQ(Clock::local_datetime_string(), "2023-12-31T19:00:00");
    DateTime d{7, 3, 4, 5, 6, 7, 0};
    EXPECT_EQ(Clock::date_string(d), "0007-03-04");
    EXPECT_EQ(Clock::datetime_string(d), "0007-03-04T05:06:07");
}

TEST(Clock, RealTicksMoveForward) {
    int64_t a = Clock::ticks_usec();
    int64_t b = Clock::ticks_usec();
    EXPECT_GE(a, 0);
    // Both reads can fall in the same microsecond, so equal values pass.
    EXPECT_GE(b, a);
    EXPECT_EQ(Clock::local_datetime_string().size(), 19u);
    EXPECT_NEAR(static_cast<double>(Clock::unix_time_int()), Clock::unix_time(), 1.0);
}

TEST(Clock, DatesAtTheEndsOfInt64DoNotOverflow) {
    FakeClockGuard guard;
    const int64_t min = INT64_MIN, max = INT64_MAX;
    for (int64_t t : {min, min + 1, min + 86399, min + 86400, max, max - 86399}) {
        DateTime d = Clock::from_unix(t, false);
        EXPECT_GE(d.month, 1) << t;
        EXPECT_LE(d.month, 12) << t;
        EXPECT_GE(d.day, 1) << t;
        EXPECT_LE(d.day, 31) << t;
        EXPECT_GE(d.hour, 0) << t;
        EXPECT_LT(d.hour, 24) << t;
        EXPECT_GE(d.weekday, 0) << t;
        EXPECT_LT(d.weekday, 7) << t;
        // These years lie about 292 billion from zero, so just the sign is compared.
        EXPECT_EQ(d.year < 0, t < 0) << t;
    }
    // The seconds of the day still follow from the floor division.
    EXPECT_EQ(Clock::from_unix(min, false).second, 52);  // INT64_MIN is day -106751991167301 plus 30592 s
    // 30592 = 8 * 3600 + 29 * 60 + 52, which is 08:29:52.
    EXPECT_EQ(Clock::from_unix(min, false).hour, 8);
    // The fake zone offset saturates rather than wrapping past either end.
    Clock::set_fake(0, 0, 3600);
    // Adding 3600 to the maximum would overflow; held at the limit, the local string equals the
    // UTC one.
    EXPECT_EQ(Clock::datetime_string(Clock::from_unix(max, true)), Clock::datetime_string(Clock::from_unix(max, false)));
    Clock::set_fake(0, 0, -3600);
    EXPECT_EQ(Clock::datetime_string(Clock::from_unix(min, true)), Clock::datetime_string(Clock::from_unix(min, false)));
}
