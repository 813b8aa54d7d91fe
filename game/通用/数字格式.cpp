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
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string 数字格式::大数字(double 数) {
    if (!std::isfinite(数)) return "0";
    const double a = std::fabs(数);
    struct 单位 {
        double 大小;
        const char* 名;
    };
    static constexpr 单位 units[] = {{1e11, "千亿"}, {1e8, "亿"}, {1e7, "千万"}, {1e4, "万"}};
    char buf[48];
    for (const 单位& u : units) {
        if (a < u.大小) continue;
        const double q = a / u.大小;
        const double whole = std::round(q);
        const char* sign = 数 < 0 ? "-" : "";
        if (std::fabs(q - whole) < 0.05) {
            std::snprintf(buf, sizeof buf, "%s%.0f%s", sign, whole, u.名);
        } else {
            char digits[32];
            std::snprintf(digits, sizeof digits, "%.1f", q);
            std::string d(digits);
            if (d.size() > 2 && d.compare(d.size() - 2, 2, ".0") == 0) d.resize(d.size() - 2);
            std::snprintf(buf, sizeof buf, "%s%s%s", sign, d.c_str(), u.名);
        }
        return buf;
    }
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
