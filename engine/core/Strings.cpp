/*
 * These are stateless helpers for UTF-8 text, ASCII case, splitting and joining, and number
 * conversion. The functions that count, cut and decode characters all step through text with
 * char_len, so they agree on where a character starts, even in malformed input. utf8_valid applies
 * stricter rules of its own. The number parsers trim their input first and then require the whole
 * remaining text to match.
 */
#include "engine/core/Strings.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Numbers.h"

namespace engine::str {

namespace {
// Continuation bytes have the bit form 10xxxxxx.
bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the character starting at s[i] (1 for invalid lead bytes).
size_t char_len(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A character cut off by the end of the text, or one followed by a wrong byte, counts as one
    // byte. Callers therefore move on by at least one byte and never read past the end.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if (!is_cont(static_cast<unsigned char>(s[i + k]))) return 1;
    return n;
}
}  // namespace

size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += char_len(s, i)) ++n;
    return n;
}

std::string utf8_substr(std::string_view s, size_t start, size_t count) {
    size_t i = 0, idx = 0;
    // The byte offset has to be found by walking from the front, since characters differ in
    // length. A start past the end gives an empty result.
    while (i < s.size() && idx < start) {
        i += char_len(s, i);
        ++idx;
    }
    size_t b = i;
    size_t taken = 0;
    while (i < s.size() && taken < count) {
        i += char_len(s, i);
        ++taken;
    }
    return std::string(s.substr(b, i - b));
}

size_t utf8_floor_boundary(std::string_view s, size_t pos) {
    // The end counts as a boundary, and returning here keeps s[pos] in range. For the two bytes C3
    // A9, pos 1 steps back to 0.
    if (pos >= s.size()) return s.size();
    while (pos > 0 && is_cont(static_cast<unsigned char>(s[pos]))) --pos;
    return pos;
}

std::string utf8_truncate(std::string_view s, size_t max_chars) { return utf8_substr(s, 0, max_chars); }

std::vector<char32_t> utf8_decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = char_len(s, i);
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        if (n == 1) {
            cp = c < 0x80 ? c : 0xFFFD;
        } else {
            // The mask keeps the payload bits of the lead byte, 0x0F for n = 3. E2 82 AC gives
            // 0x2, then 0x82, then 0x20AC.
            cp = c & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool utf8_valid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n;
        unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        // C0 and C1 could only start overlong forms. The narrowed second-byte ranges below exclude
        // overlong forms after E0 and F0, surrogates after ED, and values past U+10FFFF after F4.
        if (c >= 0xC2 && c <= 0xDF) n = 2;
        else if (c == 0xE0) n = 3, lo = 0xA0;
        else if (c == 0xED) n = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) n = 3;
        else if (c == 0xF0) n = 4, lo = 0x90;
        else if (c == 0xF4) n = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) n = 4;
        else return false;
        // Checked before the second byte is read.
        if (i + n > s.size()) return false;
        const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
        if (c1 < lo || c1 > hi) return false;
        for (size_t k = 2; k < n; ++k)
            if (!is_cont(static_cast<unsigned char>(s[i + k]))) return false;
        i += n;
    }
    return true;
}

bool parse_digits(std::string_view s, int64_t& out) {
    const std::string t = trim(s);
    if (t.empty()) return false;
    int64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        n = num::add_sat(num::mul_sat(n, 10), c - '0');
    }
    // Written only after every character has passed, so a failure leaves out untouched.
    out = n;
    return true;
}

std::string utf8_encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the high bits and each following byte six more. 0xE9 becomes C3
        // A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Values past U+10FFFF become the replacement character U+FFFD.
        out += "\xEF\xBF\xBD";
    }
    return out;
}

std::string utf8_encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t c : cps) out += utf8_encode(c);
    return out;
}

std::string trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    // Text made only of whitespace has no first character to keep, and the length arithmetic below
    // needs two real positions.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

std::string to_upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string to_lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string> split(std::string_view s, std::string_view delim, bool allow_empty) {
    std::vector<std::string> out;
    // An empty delimiter would match at every position without moving start, so the whole text
    // becomes one piece.
    if (delim.empty()) {
        if (allow_empty || !s.empty()) out.emplace_back(s);
        return out;
    }
    size_t start = 0;
    while (true) {
        size_t p = s.find(delim, start);
        std::string_view part = s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
        // "a,,b" gives "a", "", "b", or just "a", "b" without allow_empty. A trailing delimiter
        // yields one last empty piece.
        if (allow_empty || !part.empty()) out.emplace_back(part);
        if (p == std::string_view::npos) break;
        start = p + delim.size();
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    // An empty pattern would be found forever at the same place.
    if (from.empty()) return std::string(s);
    std::string out;
    size_t start = 0;
    while (true) {
        size_t p = s.find(from, start);
        if (p == std::string_view::npos) break;
        out.append(s.substr(start, p - start));
        out.append(to);
        // The search goes on after the match in the source, so inserted text isn't searched again.
        // Replacing "a" with "aa" in "aa" gives "aaaa" and ends.
        start = p + from.size();
    }
    out.append(s.substr(start));
    return out;
}

bool begins_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool ends_with(std::string_view s, std::string_view suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a suffix
    // longer than the text.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

namespace {

// The whole trimmed text must be the number; a leading '+' is allowed, which from_chars refuses.
template <class T>
bool parse_number(std::string_view s, T& out) {
    std::string t = trim(s);
    if (t.empty()) return false;
    const char* b = t.data();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), out);
    // from_chars stops at the first character it can't use, so the end position must be checked
    // too. "12x" is refused although 12 was read into out, so use out only when the answer is
    // true.
    return ec == std::errc() && p == t.data() + t.size();
}

}  // namespace

bool parse_int(std::string_view s, int64_t& out) { return parse_number(s, out); }
bool parse_double(std::string_view s, double& out) { return parse_number(s, out); }

std::string double_to_text(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // Without a precision, to_chars writes the shortest form that reads back exactly. A whole
    // value such as 3.0 comes out as "3".
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return std::string(buf, p);
}

}  // namespace engine::str
