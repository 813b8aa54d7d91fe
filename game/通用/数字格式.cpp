#include "game/通用/数字格式.h"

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
