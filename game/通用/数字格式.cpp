/*
 * Turns whole and real amounts into the short strings shown on screen. Both large-number forms
 * split the amount into a magnitude and a sign, in_units picks the unit, and the scaled amount
 * goes through the value form for its digits. The spirit stone form stands apart with its own two
 * units and its own rounding. No state is kept between calls.
 */
#include "game/通用/数字格式.h"

#include <cmath>
#include <cstdio>

std::string 数字格式::千分位(int64_t 数) {
    const bool negative = 数 < 0;
    // Unsigned negation: INT64_MIN has no positive counterpart.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(数) : static_cast<uint64_t>(数);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in when the digits still to come are a multiple of three: 1234567 has n =
        // 7, so commas precede i = 1 and i = 4. The i > 0 test stops 123456 from starting with
        // one.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

namespace {

struct 单位 {
    double 大小;
    const char* 名;
};
// Must run from largest to smallest, because in_units stops at the first unit reached.
constexpr 单位 kUnits[] = {{1e11, "千亿"}, {1e8, "亿"}, {1e7, "千万"}, {1e4, "万"}};

// The magnitude a (at least 10^4) in the largest unit it reaches, with the sign.
std::string in_units(double a, bool negative) {
    for (const 单位& u : kUnits) {
        if (a < u.大小) continue;
        std::string out = negative ? "-" : "";
        out += 数字格式::数值(a / u.大小);
        out += u.名;
        return out;
    }
    return {};
}

}  // namespace

std::string 数字格式::数值(double 数) {
    if (!std::isfinite(数)) return "0";
    char buf[48];
    const double whole = std::round(数);
    if (std::fabs(数 - whole) < 0.05) {
        // A value such as -0.04 rounds to negative zero, which would print as "-0"; it compares
        // equal to 0 and is replaced.
        std::snprintf(buf, sizeof buf, "%.0f", whole == 0 ? 0.0 : whole);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.1f", 数);
    std::string d(buf);
    if (d.size() > 2 && d.compare(d.size() - 2, 2, ".0") == 0) d.resize(d.size() - 2);
    if (d == "-0") d = "0";
    return d;
}

std::string 数字格式::大数字(int64_t 数) {
    const bool negative = 数 < 0;
    // Unsigned negation: INT64_MIN has no positive counterpart.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(数) : static_cast<uint64_t>(数);
    if (magnitude < 10000) return std::to_string(数);
    return in_units(static_cast<double>(magnitude), negative);
}

std::string 数字格式::大数字(double 数) {
    if (!std::isfinite(数)) return "0";
    const double a = std::fabs(数);
    if (a >= 1e4) return in_units(a, 数 < 0);
    char buf[48];
    // The cast fits, as the magnitude is below 10^4 here, and it also drops the sign of -0.5,
    // giving "0".
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::trunc(数)));
    return buf;
}

std::string 数字格式::灵石简写(int64_t 数) {
    char buf[48];
    constexpr int64_t yi = 100000000;
    constexpr int64_t wan = 10000;
    if (数 >= yi) {
        if (数 % yi == 0) std::snprintf(buf, sizeof buf, "%lld亿", static_cast<long long>(数 / yi));
        else std::snprintf(buf, sizeof buf, "%.1f亿", static_cast<double>(数) / yi);
    } else if (数 >= wan) {
        if (数 % wan == 0) std::snprintf(buf, sizeof buf, "%lld万", static_cast<long long>(数 / wan));
        else std::snprintf(buf, sizeof buf, "%.1f万", static_cast<double>(数) / wan);
    } else {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(数));
    }
    return buf;
}
