/*
 * Checks the JSON parser and its compact, indented and canonical writers by feeding text in and
 * comparing the text or values that come back. Canonical output must give equal values one
 * spelling, while the other two styles must keep integers and reals apart. The parser is also held
 * to exact error positions and to a nesting limit; the writers have no such limit and must cope
 * with chains far deeper than the call stack could follow.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/SmallStack.h"

using namespace engine;

TEST(Json, CanonicalForm) {
    Variant v = Json::parse_or_nil(R"({"b":[],"a":5.0,"c":{"y":1,"x":2.5}})");
    // An empty list and an empty object share the canonical spelling {}, and a whole real drops
    // its fraction, so 5.0 becomes 5.
    EXPECT_EQ(Json::write_canonical(v), R"({"a":5,"b":{},"c":{"x":2.5,"y":1}})");
    // Sorted by code point, non-ASCII raw.
    Variant w = Json::parse_or_nil(R"({"é":1,"z":9007199254740992.0,"A":"灵石","~":-0.0})");
    EXPECT_EQ(Json::write_canonical(w), R"({"A":"灵石","z":9007199254740992,"~":0,"é":1})");
}

TEST(Json, CanonicalIgnoresKeyOrderAndNumberForm) {
    Variant a = Json::parse_or_nil(R"({"x":[5,{"p":[]}],"y":1})");
    Variant b = Json::parse_or_nil(R"({"y":1.0,"x":[5.0,{"p":{}}]})");
    EXPECT_EQ(Json::write_canonical(a), Json::write_canonical(b));
}

TEST(Json, IntAndFloatSurviveParseAndWrite) {
    Variant v = Json::parse_or_nil(R"([27, 27.0, -3, 1e2, 0.1, 12345678901234567890])");
    ASSERT_TRUE(v.is_array());
    const Array& a = v.array_ref();
    EXPECT_TRUE(a[0].is_int());
    EXPECT_TRUE(a[1].is_float());
    EXPECT_TRUE(a[2].is_int());
    EXPECT_TRUE(a[3].is_float());
    EXPECT_TRUE(a[5].is_float());  // beyond int64
    // The last number is above 9223372036854775807, so it is held as the nearest double. Doubles
    // of that size are 2048 apart, which is why the digits end in 7168 and not 7890. 1e2 stays a
    // real by being written 100.0.
    EXPECT_EQ(Json::write_compact(v), "[27,27.0,-3,100.0,0.1,12345678901234567168.0]");
}

TEST(Json, RealsRoundTripExactly) {
    // Holds the largest finite double and the smallest subnormal, where one digit too few would
    // change the value read back.
    const double values[] = {0.1, 1.0 / 3.0, 123456.789e-300, 1.7976931348623157e308, 5e-324, -2.5};
    for (double d : values) {
        Variant back = Json::parse_or_nil(Json::write_compact(Variant(d)));
        ASSERT_TRUE(back.is_float());
        EXPECT_EQ(back.as_float(), d);
    }
}

TEST(Json, IndentedChineseRoundTripsByteForByte) {
    const std::string text =
        "{\n\t\"玩家\": {\n\t\t\"等级\": 12,\n\t\t\"称号\": \"筑基期\",\n\t\t\"属性\": [\n\t\t\t1.5,\n\t\t\t2\n\t\t],"
        "\n\t\t\"空\": [],\n\t\t\"无\": {}\n\t},\n\t\"引号\": \"a\\\"b\\\\c\\n\"\n}";
    JsonParseResult r = Json::parse(text);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.value.dict_ref().entries().front().first, "玩家");
    EXPECT_EQ(Json::write_indented(r.value), text);
}

TEST(Json, ErrorsReportLineAndColumn) {
    // In the first case the stray bracket is the eighth character of its line. The unclosed list
    // is five characters long and is reported at column 5, not one past its end; empty text
    // reports 1:1.
    struct Case { const char* text; int line; int column; } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": ]\n}", 3, 8},
        {"[1, 2", 1, 5},
        {"", 1, 1},
    };
    for (const auto& c : cases) {
        JsonParseResult r = Json::parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_EQ(r.column, c.column) << c.text;
        EXPECT_FALSE(r.message.empty());
        EXPECT_TRUE(Json::parse_or_nil(c.text).is_nil());
    }
}

TEST(Json, EscapesControlCharacters) {
    Variant v(std::string("a\x01\tb"));
    EXPECT_EQ(Json::write_compact(v), "\"a\\u0001\\tb\"");
    EXPECT_EQ(Json::parse_or_nil(Json::write_compact(v)).as_string(), v.as_string());
}

TEST(Json, NestingPastTheLimitIsRefusedWhereItStarts) {
    const int n = Json::kMaxDepth;
    auto nest = [](int depth, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    struct Case { std::string text; int line; int column; } cases[] = {
        {std::string(30000, '['), 1, n + 1},  // never closed: refused before the parser reaches the end
        {nest(n + 1, "[", "]"), 1, n + 1},
        {nest(n + 1, "{\"k\":", "}"), 1, 5 * n + 1},
        // Brackets inside strings do not count; the position follows line breaks.
        {"[\"[[[{{\\\"\",\n  " + std::string(n, '['), 2, n + 2},
    };
    for (const auto& c : cases) {
        JsonParseResult r = Json::parse(c.text);
        EXPECT_FALSE(r.ok) << c.text.substr(0, 40);
        EXPECT_EQ(r.line, c.line) << c.text.substr(0, 40);
        EXPECT_EQ(r.column, c.column) << c.text.substr(0, 40);
        EXPECT_NE(r.message.find("nesting deeper than 256"), std::string::npos) << r.message;
    }
    // The limit itself still parses and writes back.
    JsonParseResult ok = Json::parse(nest(n, "[", "]"));
    ASSERT_TRUE(ok.ok) << ok.message;
    EXPECT_EQ(Json::write_compact(ok.value), nest(n, "[", "]"));
}

TEST(Json, WritersHandleValuesNestedDeeperThanTheStack) {
    test::on_small_stack([] {
        const size_t deep = 20000;
        for (bool objects : {false, true}) {
            const Variant v = test::deep_chain(deep, objects);
            const std::string compact = Json::write_compact(v);
            const std::string canonical = Json::write_canonical(v);
            if (objects) {
                // Each outer level costs 5 characters to open and 1 to close, the innermost only
                // 2: 6 * (deep - 1) + 2 = 6 * deep - 4.
                EXPECT_EQ(compact.size(), deep * 6 - 4);  // {"k": per level but the innermost "{}"
                EXPECT_EQ(canonical, compact);
            } else {
                EXPECT_EQ(compact, std::string(deep, '[') + std::string(deep, ']'));
                EXPECT_EQ(canonical, std::string(deep - 1, '[') + "{}" + std::string(deep - 1, ']'));
            }
        }
        // Indented text grows with the square of the depth: a smaller chain, checked line by line.
        const size_t lines = 3000;
        const std::string text = Json::write_indented(test::deep_chain(lines));
        size_t pos = 0;
        for (size_t i = 0; i + 1 < lines; ++i) {
            // Step i covers one bracket, one line break and i + 1 tabs, 3 + i characters in all.
            // It must be an ASSERT: after one mismatch pos is off, and the remaining lines would
            // fail too.
            ASSERT_EQ(text.compare(pos, 3 + i, "[\n" + std::string(i + 1, '\t')), 0) << i;
            pos += 3 + i;
        }
        EXPECT_EQ(text.compare(pos, 3, "[]\n"), 0);
    });
}
