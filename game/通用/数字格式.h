#pragma once
// The number forms shown on screens, written once so every panel prints amounts alike.
#include <cstdint>
#include <string>

class 数字格式 {
public:
    // Thousands separators: 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string 千分位(int64_t 数);
    // Large amounts in 万 (10^4), 千万 (10^7), 亿 (10^8) and 千亿 (10^11): one decimal, a value
    // within 0.05 of a whole number shown whole, so 88000 -> "8.8万", 99999999 -> "10千万",
    // -15000 -> "-1.5万". Below 10^4 the whole number itself (cut toward zero): 9999 -> "9999".
    static std::string 大数字(double 数);
    // Spirit stones in 万 and 亿 only: whole when a multiple of the unit, else one decimal,
    // rounded, so 20000 -> "2万", 45000 -> "4.5万", 99999 -> "10.0万", 150000000 -> "1.5亿".
    // Below 10^4 (and any negative amount) the number itself: 9999 -> "9999".
    static std::string 灵石简写(int64_t 数);
};
