// Values read from a file and held to the range the game holds: the nearest end is taken, a
// value in range is left exactly as it is, and one file tells all its clamps in one line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/自动加载/分片字段.h"

using engine::Dictionary;
using engine::LogCapture;
using engine::LogChannel;
using engine::Variant;
using 字段 = 分片字段;

namespace {

TEST(分片字段Test, ValuesOutOfRangeTakeTheNearestEndAndValuesInRangeStay) {
    struct Case {
        const char* what;
        Variant value;
        int64_t want;
        // Whether a warning is expected. Cutting 7.9 to 7 gives none, since the value was in
        // range.
        bool told;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting 1e300, -1e19, infinity or NaN straight to int64_t is undefined in C++, so these
    // rows need the range settled on the real value first. NaN has no nearest end and takes the
    // lower one.
    const Case cases[] = {
        {"in range", Variant(int64_t{42}), 42, false},
        {"the top itself", Variant(int64_t{1000}), 1000, false},
        {"int64's end", Variant(INT64_MAX), 1000, true},
        {"int64's other end", Variant(INT64_MIN), 0, true},
        {"a huge real", Variant(1e300), 1000, true},
        {"a huge negative real", Variant(-1e19), 0, true},
        {"a real in range is cut", Variant(7.9), 7, false},
        {"not a number", Variant(nan), 0, true},
        {"infinity", Variant(std::numeric_limits<double>::infinity()), 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps one row's warning from counting for the next.
        LogCapture cap;
        EXPECT_EQ(字段::限制(c.value, 0, 1000, "x"), c.want);
        // With no record open, a clamp is told at once. This is read before the in-place call
        // below, which works on the same capture.
        EXPECT_EQ(!cap.texts(LogChannel::WARNING).empty(), c.told);
        // In place: a value in range keeps its own form (a real stays a real).
        Dictionary d{{"x", c.value}};
        字段::限制字段(d, "x", 0, 1000, "x");
        if (c.told) EXPECT_EQ(d.get("x"), Variant(c.want));
        else if (!std::isnan(c.value.as_float())) EXPECT_EQ(d.get("x"), c.value);
    }
}

TEST(分片字段Test, OneFileTellsItsClampsInOneLine) {
    LogCapture cap;
    {
        // The record gathers the clamps made while it lives and writes its line when it is
        // destroyed, hence the inner block.
        字段::越界记录 file("save_0/player.json");
        const Dictionary d{{"reborn_count", INT64_MAX}, {"level", 5}, {"exp", -3}};
        EXPECT_EQ(字段::范围整数(d, "reborn_count", 0, 0, 字段::转生次数上限, "角色分片"), 字段::转生次数上限);
        EXPECT_EQ(字段::范围整数(d, "level", 1, 1, 100, "角色分片"), 5);
        EXPECT_EQ(字段::范围整数(d, "exp", 0, 0, 100, "角色分片"), 0);
        // A missing key gives the default, 9, and is not counted. Of the four reads, reborn_count
        // and exp are clamped, which makes the 2 in the line.
        EXPECT_EQ(字段::范围整数(d, "missing", 9, 0, 100, "角色分片"), 9);
        EXPECT_TRUE(cap.texts(LogChannel::WARNING).empty()) << "told when the file is done";
    }
    const auto lines = cap.texts(LogChannel::WARNING);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[SaveManager] save_0/player.json 有 2 个数值超出可用范围，已限制：reborn_count "
                            "9223372036854775807→1000000, exp -3→0"),
              std::string::npos)
        << lines[0];
}

TEST(分片字段Test, AFileDamagedAllOverStillMakesAShortLine) {
    LogCapture cap;
    {
        字段::越界记录 file("f.json");
        // The calls are not handed the record, yet their clamps land in it. The name takes 30
        // bytes in UTF-8, so listing it 100000 times would need 3 MB; the count must go on after
        // the listing stops.
        for (int i = 0; i < 100000; ++i) (void)字段::限制(Variant(INT64_MAX), 0, 1, "很长的名字很长的名字");
    }
    const auto lines = cap.texts(LogChannel::WARNING);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(lines[0].size(), 1000u);
    EXPECT_NE(lines[0].find("有 100000 个"), std::string::npos);
}

}  // namespace
