/*
 * Converts colours to and from HTML hex text; from_html reads all the digits before it builds a
 * colour, so one bad character yields the caller's fallback and never a half-read value.
 */
#include "engine/render/Color.h"

namespace engine {

namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::from_html(std::string_view text, Color fallback) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    int v[8];
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return fallback;
    for (size_t i = 0; i < text.size(); ++i) {
        v[i] = hex_digit(text[i]);
        if (v[i] < 0) return fallback;
    }
    // A short digit d stands for the pair dd, which is d * 16 + d: 'a' gives 10 * 17 = 170, the
    // same as "aa".
    if (text.size() == 3) return rgba8(v[0] * 17, v[1] * 17, v[2] * 17);
    int a = text.size() == 8 ? v[6] * 16 + v[7] : 255;
    return rgba8(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5], a);
}

std::string Color::to_html(bool with_alpha) const {
    static const char* digits = "0123456789abcdef";
    uint8_t ch[4] = {r8(), g8(), b8(), a8()};
    std::string out;
    for (int i = 0; i < (with_alpha ? 4 : 3); ++i) {
        out.push_back(digits[ch[i] >> 4]);
        out.push_back(digits[ch[i] & 15]);
    }
    return out;
}

}  // namespace engine
