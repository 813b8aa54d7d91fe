#pragma once
// The number forms shown on screens, written once so every panel prints amounts alike.
#include <cstdint>
#include <string>

class 数字格式 {
public:
    // Thousands separators: 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string 千分位(int64_t 数);
};
