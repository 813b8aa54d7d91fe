/*
 * Turns a printf-style format and an array of Variants into text. One loop copies plain text,
 * reads each conversion into flags, width and precision, then hands the next argument to an
 * integer, real, character or text writer. Arguments are taken strictly from left to right, so a
 * '*' width or precision uses one up before the value does. Values that can't be read as numbers
 * still print, as padded text. The text paths end in one padding helper that counts characters,
 * while the number paths do their own padding. Output is appended, so what the caller already has
 * in the buffer stays.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"

namespace engine {

namespace {

// Keeps a typo like "%999999999d" from asking for gigabytes.
constexpr int kMaxWidth = 1024;

// Filled in text order by vformat_to, which keeps width within 0..kMaxWidth and precision within
// -1..kMaxWidth; the casts to size_t further down rely on that.
struct Conversion {
    bool left = false, plus = false, space = false, zero = false, alt = false;
    int width = 0;
    int precision = -1;  // -1: not given
};

// Same width and side, nothing else: for text printed in place of a number.
Conversion plain(const Conversion& cv) { return Conversion{cv.left, false, false, false, false, cv.width, -1}; }

// Width counts characters, not bytes: a two-byte "é" with width 3 gets two spaces.
void pad_to(std::string& out, std::string_view body, const Conversion& cv) {
    size_t len = str::utf8_length(body);
    // Comparing before subtracting matters, because the lengths are unsigned and a body longer
    // than the width would wrap to a huge fill.
    size_t fill = cv.width > 0 && static_cast<size_t>(cv.width) > len ? cv.width - len : 0;
    if (!cv.left) out.append(fill, ' ');
    out.append(body);
    if (cv.left) out.append(fill, ' ');
}

// Text argument with precision cutting it to that many whole characters.
void put_text(std::string& out, std::string_view text, const Conversion& cv) {
    if (cv.precision >= 0) {
        pad_to(out, str::utf8_truncate(text, static_cast<size_t>(cv.precision)), cv);
    } else {
        pad_to(out, text, cv);
    }
}

// Takes sign and magnitude apart, so the whole uint64_t range and INT64_MIN both fit. The output
// is built from four pieces: head (sign and 0x), fill, precision zeros and digits.
void put_integer(std::string& out, bool negative, uint64_t magnitude, int base, bool upper, const Conversion& cv) {
    const char* digits_set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits and sign in fixed buffers: numbers are formatted every frame.
    char buf[72];
    size_t n = 0;
    // Digits come out lowest first and are reversed below. The do-while makes zero yield one '0'.
    do {
        buf[n++] = digits_set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    std::reverse(buf, buf + n);
    const bool zero_value = n == 1 && buf[0] == '0';
    size_t lead = 0;  // zeros the precision asks for
    if (cv.precision >= 0) {
        // As in C, "%.0d" of 0 prints no digits, though sign and padding remain.
        if (cv.precision == 0 && zero_value) n = 0;
        // "%.3d" of 7 has n = 1, so lead = 2 and the result is 007.
        if (n < static_cast<size_t>(cv.precision)) lead = static_cast<size_t>(cv.precision) - n;
    }
    char head[4];
    size_t h = 0;
    if (negative) head[h++] = '-';
    else if (cv.plus) head[h++] = '+';
    else if (cv.space) head[h++] = ' ';
    // Zero gets no 0x prefix, as in C.
    if (cv.alt && base == 16 && !zero_value) {
        head[h++] = '0';
        head[h++] = upper ? 'X' : 'x';
    }
    const size_t len = h + lead + n;
    const size_t fill = static_cast<size_t>(cv.width) > len ? cv.width - len : 0;
    auto body = [&] {
        out.append(lead, '0');
        out.append(buf, n);
    };
    if (cv.left) {
        out.append(head, h);
        body();
        out.append(fill, ' ');
    } else if (cv.zero && cv.precision < 0) {
        // Zeros go between head and digits: "%05d" of -42 has len 3 and fill 2, giving -0042. A
        // given precision turns this off, and left alignment is tested first, so it wins too.
        out.append(head, h);
        out.append(fill, '0');
        body();
    } else {
        out.append(fill, ' ');
        out.append(head, h);
        body();
    }
}

// Rebuilds the conversion for snprintf, with width and precision passed as ints through the two
// '*'.
void put_real(std::string& out, double v, char conv, const Conversion& cv) {
    // The cv is built here from parsed fields only, never from caller text.
    char fmt[32];
    size_t k = 0;
    fmt[k++] = '%';
    if (cv.left) fmt[k++] = '-';
    if (cv.plus) fmt[k++] = '+';
    if (cv.space) fmt[k++] = ' ';
    if (cv.zero) fmt[k++] = '0';
    if (cv.alt) fmt[k++] = '#';
    fmt[k++] = '*';
    fmt[k++] = '.';
    fmt[k++] = '*';
    fmt[k++] = conv;
    fmt[k] = '\0';
    // Six digits is C's own default when no precision is given.
    int precision = cv.precision >= 0 ? cv.precision : 6;
    char small[128];
    int n = std::snprintf(small, sizeof small, fmt, cv.width, precision, v);
    if (n < 0) return;
    // snprintf returns the length without the terminator, so n equal to the buffer size already
    // means the text was cut.
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    // The extra byte holds the terminator snprintf writes; the resize below drops it again.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, cv.width, precision, v);
    big.resize(static_cast<size_t>(n));
    out += big;
}

struct Numeric {
    bool is_real = false;
    int64_t i = 0;
    double f = 0;
};

// Numeric view of an argument: numbers as they are, BOOL as 0/1, numeric text parsed.
// Answers false for anything else, having printed its display form instead.
bool numeric_or_text(std::string& out, const Variant& v, const Conversion& cv, Numeric& n) {
    switch (v.type()) {
        case VariantType::INT: n.i = v.as_int(); return true;
        case VariantType::BOOL: n.i = v.as_bool() ? 1 : 0; return true;
        case VariantType::FLOAT: n.is_real = true; n.f = v.as_float(); return true;
        case VariantType::STRING: {
            std::string t = str::trim(v.as_string());
            // Whole numbers are tried first, so a long one in text keeps all its digits instead of
            // being rounded to a double.
            if (str::parse_int(t, n.i)) return true;
            if (str::parse_double(t, n.f)) { n.is_real = true; return true; }
            break;
        }
        default: break;
    }
    // Zero fill and precision are dropped here: "%05.1f" of "abc" prints two spaces and abc.
    put_text(out, v.to_text(), plain(cv));
    return false;
}

void put_int_conv(std::string& out, const Variant& arg, char conv, const Conversion& cv) {
    Numeric n;
    if (!numeric_or_text(out, arg, cv, n)) return;
    int64_t i = n.i;
    if (n.is_real) {
        double f = n.f;
        // These have no integer value, so they must be caught before the truncation and are
        // printed as words.
        if (std::isnan(f) || std::isinf(f)) {
            put_text(out, std::isnan(f) ? "nan" : (f < 0 ? "-inf" : "inf"), plain(cv));
            return;
        }
        i = num::trunc_to_int(f);
    }
    // A negative value shows its two's complement: -1 prints as 18446744073709551615.
    if (conv == 'u') {
        put_integer(out, false, static_cast<uint64_t>(i), 10, false, cv);
        return;
    }
    bool negative = i < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN defined; its magnitude is 2^63. Hex prints
    // the magnitude behind a sign, so "%x" of -255 gives -ff.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
    int base = (conv == 'x' || conv == 'X') ? 16 : 10;
    put_integer(out, negative, mag, base, conv == 'X', cv);
}

void put_real_conv(std::string& out, const Variant& arg, char conv, const Conversion& cv) {
    Numeric n;
    if (!numeric_or_text(out, arg, cv, n)) return;
    put_real(out, n.is_real ? n.f : static_cast<double>(n.i), conv, cv);
}

// A string gives its first character and a number is taken as a code point; precision and zero
// fill play no part.
void put_char_conv(std::string& out, const Variant& arg, const Conversion& cv) {
    Conversion text_spec = plain(cv);
    if (arg.is_string()) {
        put_text(out, str::utf8_truncate(arg.as_string(), 1), text_spec);
        return;
    }
    if (arg.is_number() || arg.is_bool()) {
        int64_t cp = arg.as_int();
        // Negative values, surrogates and values past U+10FFFF are not characters, so U+FFFD, the
        // replacement character, stands in.
        if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        put_text(out, str::utf8_encode(static_cast<char32_t>(cp)), text_spec);
        return;
    }
    put_text(out, arg.to_text(), text_spec);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits of a width or precision, capped.
int read_count(const char*& p) {
    int n = 0;
    while (is_digit(*p)) {
        n = n * 10 + (*p - '0');
        // Capping inside the loop keeps n at 1024 or less before each multiplication, so it can't
        // overflow, while the remaining digits are still consumed.
        if (n > kMaxWidth) n = kMaxWidth;
        ++p;
    }
    return n;
}

}  // namespace

std::string vformat(const char* fmt, const Variant* args, size_t count) {
    std::string out;
    vformat_to(out, fmt, args, count);
    return out;
}

void vformat_to(std::string& out, const char* fmt, const Variant* args, size_t count) {
    if (!fmt) return;
    size_t next = 0;
    const Variant& missing = nil_variant();
    // Hands out arguments by reference. Past the end it sets had to false and leaves next alone,
    // so later conversions also count as missing.
    auto take = [&](bool& had) -> const Variant& {
        had = next < count;
        return had ? args[next++] : missing;
    };

    const char* p = fmt;
    while (*p) {
        if (*p != '%') {
            const char* start = p;
            while (*p && *p != '%') ++p;
            out.append(start, static_cast<size_t>(p - start));
            continue;
        }
        const char* spec_start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        Conversion cv;
        // Flags may come in any order or repeat. A '0' counts as a flag only before the width
        // starts: "%05d" has zero fill, "%10d" has not.
        for (;; ++p) {
            if (*p == '-') cv.left = true;
            else if (*p == '+') cv.plus = true;
            else if (*p == ' ') cv.space = true;
            else if (*p == '0') cv.zero = true;
            else if (*p == '#') cv.alt = true;
            else break;
        }
        bool had = false;
        if (*p == '*') {
            // Width from the next argument, as in C; a negative one means left-aligned.
            int64_t w = take(had).as_int();
            if (w < 0) {
                cv.left = true;
                // INT64_MIN has no positive counterpart, so it goes straight to the cap.
                w = w == INT64_MIN ? kMaxWidth : -w;
            }
            cv.width = static_cast<int>(w > kMaxWidth ? kMaxWidth : w);
            ++p;
        } else {
            cv.width = read_count(p);
        }
        if (*p == '.') {
            ++p;
            // A dot without digits means precision 0, as in C.
            cv.precision = 0;
            if (*p == '*') {
                int64_t pr = take(had).as_int();
                // A negative precision from an argument counts as not given, as in C.
                cv.precision = pr < 0 ? -1 : static_cast<int>(pr > kMaxWidth ? kMaxWidth : pr);
                ++p;
            } else {
                cv.precision = read_count(p);
            }
        }
        // C length modifiers carry no meaning here; accept them so "%ld" still works.
        while (*p == 'l' || *p == 'h' || *p == 'z' || *p == 'j' || *p == 't' || *p == 'L') ++p;
        char conv = *p;
        // Takes the conversion's argument; a missing one prints as blank padding.
        auto put_arg = [&](auto put) {
            const Variant& a = take(had);
            if (had) put(a);
            else pad_to(out, "", cv);
            // Steps over the conversion letter; the default case below moves p by itself.
            ++p;
        };
        switch (conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X': put_arg([&](const Variant& a) { put_int_conv(out, a, conv, cv); }); break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G': put_arg([&](const Variant& a) { put_real_conv(out, a, conv, cv); }); break;
            case 's':
                put_arg([&](const Variant& a) {
                    // Text as it is stored, without a copy.
                    if (a.is_string()) put_text(out, a.as_string(), cv);
                    else put_text(out, a.to_text(), cv);
                });
                break;
            case 'c': put_arg([&](const Variant& a) { put_char_conv(out, a, cv); }); break;
            default:
                // Unknown or cut-off conversion: keep the text as written.
                if (conv == '\0') {
                    // p stays on the terminating NUL here, so the outer loop ends; stepping on
                    // would read past the string.
                    out.append(spec_start, static_cast<size_t>(p - spec_start));
                } else {
                    ++p;
                    // Copy the whole character after the cv, not a broken byte of it.
                    while ((static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
                    out.append(spec_start, static_cast<size_t>(p - spec_start));
                }
                break;
        }
    }
}

}  // namespace engine
