// The streaming JSON writer: pieces written one by one give the text of the same value
// written whole, in every style, and the buffer tricks never show in the text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/JsonWriter.h"

using namespace engine;

namespace {

struct Streamed {
    const char* what;
    std::function<void(JsonWriter&)> write;
    Variant same;  // the value written whole
};

TEST(JsonWriterTest, StreamedPiecesGiveTheTextOfTheWholeValue) {
    const Variant nested(Dictionary{{"列表", Array{1, 2.5, "文", Dictionary()}}, {"空", Array()}, {"真", true}});
    const Streamed cases[] = {
        {"empty object", [](JsonWriter& w) { w.begin_object(); w.end_object(); }, Variant(Dictionary())},
        {"empty list", [](JsonWriter& w) { w.begin_array(); w.end_array(); }, Variant(Array())},
        {"scalar at the top", [](JsonWriter& w) { w.value(int64_t{-42}); }, Variant(-42)},
        {"object of every scalar",
         [](JsonWriter& w) {
             w.begin_object();
             w.key("i");
             w.value(7);
             w.key("f");
             w.value(3.0);
             w.key("s");
             w.value("引号\"\\\n\x01");
             w.key("b");
             w.value(false);
             w.key("n");
             w.value(Variant());
             w.end_object();
         },
         Variant(Dictionary{{"i", 7}, {"f", 3.0}, {"s", "引号\"\\\n\x01"}, {"b", false}, {"n", Variant()}})},
        {"whole values inside streamed levels",
         [&nested](JsonWriter& w) {
             w.begin_array();
             w.value(nested);
             w.begin_object();
             w.key("内");
             w.value(nested);
             w.key("空对象");
             w.begin_object();
             w.end_object();
             w.end_object();
             w.value(Variant(Array()));
             w.end_array();
         },
         Variant(Array{nested, Dictionary{{"内", nested}, {"空对象", Dictionary()}}, Array()})},
    };
    for (const Streamed& c : cases) {
        SCOPED_TRACE(c.what);
        std::string indented, compact;
        {
            JsonWriter w(indented);
            c.write(w);
        }
        {
            JsonWriter w(compact, JsonWriter::Style::Compact);
            c.write(w);
        }
        EXPECT_EQ(indented, Json::write_indented(c.same));
        EXPECT_EQ(compact, Json::write_compact(c.same));
    }
}

// Text long enough to grow the buffer several times, escapes at every growth step included,
// written after what the string already held.
TEST(JsonWriterTest, GrowingTheBufferKeepsEveryByte) {
    std::string s;
    for (int i = 0; i < 40000; ++i) s += (i % 7 == 0) ? "\"\x1f" : "字a";
    const Variant v(Dictionary{{"长", s}, {"列表", Array{s, 1.0e300, -0.0, 1e-7}}});
    std::string out = "前缀";
    JsonWriter(out).value(v);
    EXPECT_EQ(out, "前缀" + Json::write_indented(v));
    const JsonParseResult back = Json::parse(out.substr(std::string("前缀").size()));
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_EQ(back.value, v);

    // A buffer reused for a smaller document holds that document only.
    Json::write_indented_into(Variant(Array{1}), out);
    EXPECT_EQ(out, "[\n\t1\n]");
}

// Reals are written as std::to_chars writes them (a whole value keeps a ".0"): the plain form
// for short decimals, the exponent form where that is shorter, at the edges of every rule.
TEST(JsonWriterTest, RealsAreWrittenAsToCharsWritesThem) {
    auto expected = [](double d) {
        char buf[40];
        std::string t(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
        if (t.find_first_of(".eEn") == std::string::npos) t += ".0";  // n: inf and nan never get here
        return t;
    };
    std::vector<double> values = {0.0,     -0.0,     0.1,      0.3,     0.05,    -12.5,   2.675,    1.0 / 3,
                                  100.0,   10000.0,  100000.0, 1e6,     1234567.0, 0.001, 0.0001,   0.00015,
                                  1e-5,    999999999.9999, 999999999.99999, 1e9,  -1e9,  123456789.0, 5e-324,
                                  1e300,   93.5,     3.25,     12.5e3,  7e8,     7.5e8,   0.0012,   99999.5};
    std::mt19937_64 rng(20250101);
    for (int i = 0; i < 100000; ++i) {
        const int k = static_cast<int>(rng() % 7);
        const int64_t m = static_cast<int64_t>(rng() % 2000000000000ULL) - 1000000000000LL;
        values.push_back(static_cast<double>(m % (int64_t{1} << (rng() % 40))) / std::pow(10.0, k));
        values.push_back(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 80)));
    }
    for (double d : values) {
        std::string out;
        JsonWriter(out, JsonWriter::Style::Compact).value(d);
        ASSERT_EQ(out, expected(d)) << d;
    }
}

TEST(JsonWriterTest, CanonicalSortsKeysOfWholeValues) {
    const Variant v(Dictionary{{"b", 2.0}, {"a", Array()}, {"c", Dictionary{{"z", 1}, {"y", 0.5}}}});
    std::string out;
    JsonWriter(out, JsonWriter::Style::Canonical).value(v);
    EXPECT_EQ(out, "{\"a\":{},\"b\":2,\"c\":{\"y\":0.5,\"z\":1}}");
    EXPECT_EQ(out, Json::write_canonical(v));
}

}  // namespace
