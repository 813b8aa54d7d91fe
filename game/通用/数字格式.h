#pragma once
// The number forms shown on screens, written once so every panel prints amounts alike.
#include <concepts>
#include <cstdint>
#include <string>

class 数字格式 {
public:
    // Thousands separators: 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string 千分位(int64_t 数);
    // Large amounts in 万 (10^4), 千万 (10^7), 亿 (10^8) and 千亿 (10^11), the scaled amount in
    // the value form below, so 88000 -> "8.8万", 19990 -> "2万", 99999999 -> "10千万",
    // -15000 -> "-1.5万". Below 10^4 the whole number itself: 9999 -> "9999". Any int64
    // (INT64_MIN included) is exact below 10^4 and never overflows above.
    static std::string 大数字(int64_t 数);
    // The same for a real amount; below 10^4 the whole part (cut toward zero): 9999.9 -> "9999".
    static std::string 大数字(double 数);
    // Other whole types take the exact form (an int literal would otherwise be ambiguous).
    template <std::integral T>
        requires(!std::same_as<T, int64_t> && !std::same_as<T, bool>)
    static std::string 大数字(T 数) {
        return 大数字(static_cast<int64_t>(数));
    }
    // The value form: within 0.05 of a whole number (strictly) that whole number, halves away
    // from zero; otherwise one decimal with a trailing ".0" of the rounding dropped:
    // 1.5 -> "1.5", 1.96 -> "2", 9.9999 -> "10", 1.04 -> "1", 1.23 -> "1.2", -2.5 -> "-2.5".
    static std::string 数值(double 数);
    // Spirit stones in 万 and 亿 only: whole when a multiple of the unit, else one decimal,
    // rounded, so 20000 -> "2万", 45000 -> "4.5万", 99999 -> "10.0万", 150000000 -> "1.5亿".
    // Below 10^4 (and any negative amount) the number itself: 9999 -> "9999".
    static std::string 灵石简写(int64_t 数);
};
