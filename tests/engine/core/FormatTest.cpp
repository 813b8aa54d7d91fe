/*
 * Pins the printf-style formatter to exact texts. The table tests send format, arguments and
 * wanted text through run(), which formats once into a new string and once onto a buffer that
 * already holds text, and requires both to agree. The other tests call format, vformat and
 * format_to directly for missing arguments, values that look like formats, huge widths and buffer
 * reuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Format.h"

using namespace engine;

namespace {
struct Case {
    const char* fmt;
    std::vector<Variant> args;
    const char* want;
};

// Both forms: a fresh text, and appended to a buffer that already holds text (as a caller
// that keeps its buffer formats).
std::string run(const Case& c) {
    const std::string fresh = vformat(c.fmt, c.args.data(), c.args.size());
    std::string kept = "前文";
    vformat_to(kept, c.fmt, c.args.data(), c.args.size());
    EXPECT_EQ(kept, "前文" + fresh) << "appended: " << c.fmt;
    return fresh;
}
}  // namespace

TEST(Format, Conversions) {
    // An integer precision is a minimum digit count, so %.3d of 7 gives 007 and %.0d of 0 gives
    // nothing. %u reads -1 as 64 bits, while %x writes sign and magnitude: -255 is -ff. 2.25 is an
    // exact tie and rounds to even, 2.2; the double nearest 0.05 lies just above it and gives 0.1.
    // %4s pads 灵石 by two because width counts its two characters, not its six bytes.
    const Case cases[] = {
        {"%d", {42}, "42"},
        {"%i", {-7}, "-7"},
        {"%02d:%02d", {5, 7}, "05:07"},
        {"%+d %+d", {3, -3}, "+3 -3"},
        {"% d|% d", {3, -3}, " 3|-3"},
        {"%5d|%-5d|%05d", {42, 42, -42}, "   42|42   |-0042"},
        {"%.3d|%6.3d", {7, -7}, "007|  -007"},
        {"%.0d", {0}, ""},
        {"%u", {123}, "123"},
        {"%u", {-1}, "18446744073709551615"},
        {"%x %X %#x %#X %#x", {255, 255, 255, 255, 0}, "ff FF 0xff 0XFF 0"},
        {"%x", {-255}, "-ff"},
        {"%08x", {0xBEEF}, "0000beef"},
        {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"%f", {1.5}, "1.500000"},
        {"%.1f", {2.25}, "2.2"},
        {"%.1f", {0.05}, "0.1"},
        {"%.0f%%", {99.6}, "100%"},
        {"%8.2f|%-8.2f|%08.2f", {3.14159, 3.14159, -3.14159}, "    3.14|3.14    |-0003.14"},
        {"%+.1f", {2.0}, "+2.0"},
        {"%e", {12345.678}, "1.234568e+04"},
        {"%.2E", {0.000123}, "1.23E-04"},
        {"%g %g %g", {100000.0, 1e-5, 0.5}, "100000 1e-05 0.5"},
        {"%s", {"文本"}, "文本"},
        {"%s|%s|%s|%s", {true, 12, 2.5, Variant()}, "true|12|2.5|null"},
        {"%5s|%-5s|", {"ab", "ab"}, "   ab|ab   |"},
        {"%4s|", {"灵石"}, "  灵石|"},
        {"%.2s|%.1s", {"修为境界", "abc"}, "修为|a"},
        {"%c%c%c", {65, "灵石", 0x4E2D}, "A灵中"},
        {"100%%", {}, "100%"},
        {"%*d|%-*d|", {4, 7, 3, 7}, "   7|7  |"},
        {"%.*f", {2, 3.14159}, "3.14"},
        {"%ld %lld %zu %lu", {1, 2, 3, 4}, "1 2 3 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c), c.want) << "format: " << c.fmt;
}

TEST(Format, ArgumentCoercions) {
    // %d cuts the fraction toward zero and clamps, so -2.9 gives -2 and 1e300 the largest int64.
    // Text is read as a number where it can be and otherwise printed as it is; null, nan and
    // infinities print as words.
    const Case cases[] = {
        {"%d", {2.9}, "2"},
        {"%d", {-2.9}, "-2"},
        {"%02d", {5.99}, "05"},
        {"%d", {1e300}, "9223372036854775807"},
        {"%d", {true}, "1"},
        {"%d", {"12"}, "12"},
        {"%d", {" 7.8 "}, "7"},
        {"%.1f", {3}, "3.0"},
        {"%.1f", {"2.25"}, "2.2"},
        {"%x", {255.9}, "ff"},
        {"%d", {"abc"}, "abc"},
        {"%4d|", {Variant()}, "null|"},
        {"%.2f", {Array{1, 2}}, "[1, 2]"},
        {"%d", {std::nan("")}, "nan"},
        {"%d", {-INFINITY}, "-inf"},
        {"%f", {INFINITY}, "inf"},
    };
    for (const Case& c : cases) {
        // Display forms of containers belong to Variant; only check that they come through.
        if (c.args[0].is_array()) {
            EXPECT_EQ(run(c), c.args[0].to_text()) << c.fmt;
            continue;
        }
        EXPECT_EQ(run(c), c.want) << "format: " << c.fmt << " arg " << c.args[0].to_text();
    }
}

TEST(Format, BadOrIncompleteConversionsAreKeptLiterally) {
    // An unknown conversion takes no argument: after %q is copied, %d still gets the 1.
    const Case cases[] = {
        {"50%", {}, "50%"},
        {"%", {1}, "%"},
        {"%5", {1}, "%5"},
        {"%-08.3", {1}, "%-08.3"},
        {"%q %d", {1}, "%q 1"},
        {"%y", {}, "%y"},
        {"a %灵 b", {}, "a %灵 b"},
        {"%5%", {}, "%5%"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c), c.want) << "format: " << c.fmt;
}

TEST(Format, MissingAndExtraArguments) {
    EXPECT_EQ(format("%s and %s", "one"), "one and ");
    // A missing argument prints as empty text, but the width still pads it.
    EXPECT_EQ(format("[%3d][%s]"), "[   ][]");
    EXPECT_EQ(format("%d", 1, 2, 3), "1");
    EXPECT_EQ(vformat(nullptr, nullptr, 0), "");
}

TEST(Format, DataIsNeverAFormat) {
    // A value that looks like a format is printed as it is.
    EXPECT_EQ(format("[玩家] %s", "%s%d%n%%"), "[玩家] %s%d%n%%");
    EXPECT_EQ(format("%d项", std::string("%x")), "%x项");
}

TEST(Format, HugeWidthIsCapped) {
    std::string s = format("%999999999d", 1);
    // Only an upper bound is checked, so the cap may change below it.
    EXPECT_LE(s.size(), 2048u);
    EXPECT_EQ(s.back(), '1');
}

TEST(Format, FormatToReplacesTheBuffersText) {
    std::string line = "一行很长很长的旧文字，比新的长得多";
    // This integer is above 2^53, so a detour through double would change its last digits.
    format_to(line, "伤害=%d 类型=%s 减伤=%.1f%%", 1234567890123456789LL, "远程", 12.25);
    EXPECT_EQ(line, "伤害=1234567890123456789 类型=远程 减伤=12.2%");
    format_to(line, "无参数");
    EXPECT_EQ(line, "无参数");
}
