#pragma once
// The frame clock, the wall clock and dates. Tests fix them with Clock::set_fake.
//
// ticks_msec()/ticks_usec() are the frame clock: the main loop's unscaled elapsed time, the
// sum of the steps it has handed to the tree (fixed 1/60 s steps in a headless run, however
// fast the machine is; the measured time in a window), 0 before the loop runs. Game code
// times things with them, so the same command line with the same seed draws the same frames
// everywhere. Calendar time (unix time, dates) stays on the real clock;
// wall_ticks_*() read the real elapsed time for the few places that must measure it.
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
    // Frame clock: milliseconds (microseconds) of main-loop time since start.
    static int64_t ticks_msec();
    static int64_t ticks_usec();
    // Real elapsed time since the process started (monotonic), whatever the loop does.
    static int64_t wall_ticks_msec();
    static int64_t wall_ticks_usec();
    // The main loop moves the frame clock by each frame's unscaled step.
    static void advance_frame_clock(double seconds);
    // Back to 0 (tests).
    static void reset_frame_clock();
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
    // Moves the fake clock (both unix time and ticks) forward. A fake clock overrides the
    // frame clock as well as the wall clock.
    static void advance(double seconds);
    static void clear_fake();
    static bool is_fake();
};

}  // namespace engine
