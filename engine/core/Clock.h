#pragma once
// Wall clocks and dates. Tests fix them with Clock::set_fake.
#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Clock {
public:
    // Milliseconds since the process started (monotonic).
    static int64_t ticks_msec();
    static int64_t ticks_usec();
    // Unix time in seconds.
    static double unix_time();
    static int64_t unix_time_int();

    static DateTime local_now();
    static DateTime utc_now();
    static DateTime from_unix(int64_t t, bool local);
    // "YYYY-MM-DDTHH:MM:SS" local time.
    static std::string local_datetime_string();
    // "YYYY-MM-DD".
    static std::string local_date_string();
    static std::string utc_date_string();
    static std::string date_string(const DateTime& d);
    static std::string datetime_string(const DateTime& d);

    // Fake clock for tests: unix time, ticks and the local zone offset from UTC in seconds.
    static void set_fake(double unix_time, int64_t ticks_msec = 0, int utc_offset_seconds = 0);
    // Moves the fake clock (both unix time and ticks) forward.
    static void advance(double seconds);
    static void clear_fake();
    static bool is_fake();
};

}  // namespace engine
