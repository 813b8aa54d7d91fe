#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Numbers.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken during static start-up so ticks count from the start of the process.
const SteadyClock::time_point g_start = SteadyClock::now();

struct FakeClock {
    bool on = false;
    double unix_time = 0;
    double ticks_usec = 0;
    int utc_offset = 0;
};
FakeClock g_fake;

// Microseconds of main-loop time, 0 until the loop steps. Kept as a real sum so fixed steps of
// 1/60 s do not drift by a microsecond per frame. Written by the main thread only.
std::atomic<int64_t> g_frame_usec{0};
double g_frame_seconds = 0.0;

// Days since 1970-01-01 to a civil date (proleptic Gregorian), valid for any int64 day count in range.
void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Years past an int's range (times from damaged files) stop at its ends.
    y = static_cast<int>(num::clampi(yoe + era * 400 + (m <= 2 ? 1 : 0), INT32_MIN, INT32_MAX));
}

DateTime utc_from_unix(int64_t t) {
    // Floor division written so that no step overflows, down to INT64_MIN.
    int64_t days = t / 86400;
    int64_t secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    DateTime dt;
    civil_from_days(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    dt.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return dt;
}

}  // namespace

int64_t Clock::ticks_usec() {
    if (g_fake.on) return static_cast<int64_t>(g_fake.ticks_usec);
    return g_frame_usec.load(std::memory_order_relaxed);
}

int64_t Clock::ticks_msec() { return ticks_usec() / 1000; }

int64_t Clock::wall_ticks_usec() {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - g_start).count();
}

int64_t Clock::wall_ticks_msec() { return wall_ticks_usec() / 1000; }

void Clock::advance_frame_clock(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) g_frame_seconds += seconds;
    g_frame_usec.store(static_cast<int64_t>(std::llround(g_frame_seconds * 1e6)), std::memory_order_relaxed);
}

void Clock::reset_frame_clock() {
    g_frame_seconds = 0.0;
    g_frame_usec.store(0, std::memory_order_relaxed);
}

double Clock::unix_time() {
    if (g_fake.on) return g_fake.unix_time;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

int64_t Clock::unix_time_int() {
    double t = unix_time();
    // A fake time far outside the calendar must not overflow the conversion.
    if (!(t > -1e15 && t < 1e15)) return 0;
    return static_cast<int64_t>(std::floor(t));
}

DateTime Clock::from_unix(int64_t t, bool local) {
    if (!local) return utc_from_unix(t);
    if (g_fake.on) return utc_from_unix(num::add_sat(t, g_fake.utc_offset));
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return utc_from_unix(t);
    DateTime dt;
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec;
    dt.weekday = tm.tm_wday;
    return dt;
}

DateTime Clock::local_now() { return from_unix(unix_time_int(), true); }
DateTime Clock::utc_now() { return from_unix(unix_time_int(), false); }

std::string Clock::date_string(const DateTime& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string Clock::datetime_string(const DateTime& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

std::string Clock::local_datetime_string() { return datetime_string(local_now()); }
std::string Clock::local_date_string() { return date_string(local_now()); }
std::string Clock::utc_date_string() { return date_string(utc_now()); }

void Clock::set_fake(double unix_time, int64_t ticks_msec, int utc_offset_seconds) {
    g_fake.on = true;
    g_fake.unix_time = unix_time;
    g_fake.ticks_usec = static_cast<double>(ticks_msec) * 1000.0;
    g_fake.utc_offset = utc_offset_seconds;
}

void Clock::advance(double seconds) {
    if (!g_fake.on || !(seconds > 0)) return;  // real time cannot be moved; time never runs back
    g_fake.unix_time += seconds;
    g_fake.ticks_usec += seconds * 1e6;
}

void Clock::clear_fake() { g_fake = FakeClock{}; }
bool Clock::is_fake() { return g_fake.on; }

}  // namespace engine
