/*
 * Checks the Variant value type with its Array and Dictionary, and the number and UTF-8 text
 * helpers. Copying a container shares its contents, and only duplicate() splits them, so many
 * checks change one handle and look through another. Dictionaries must keep insertion order
 * whatever happens to their lookup index. The last test repeats freeing, copying and comparing on
 * very long chains, where one function call per level would exhaust the small stack.
 */
#include <gtest/gtest.h>

#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/core/Variant.h"
#include "support/SmallStack.h"

using namespace engine;

TEST(Variant, TypeNamesAreCapitalised) {
    struct Case { Variant v; const char* name; } cases[] = {
        {Variant(), "NIL"}, {Variant(true), "BOOL"}, {Variant(3), "INT"}, {Variant(2.5), "FLOAT"},
        {Variant("x"), "STRING"}, {Variant(Array()), "ARRAY"}, {Variant(Dictionary()), "DICTIONARY"},
        {Variant(ObjectId{7}), "OBJECT"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.v.type_name(), c.name);
}

TEST(Variant, ContainersShareOnCopyAndSplitOnDuplicate) {
    Dictionary inner{{"hp", 10}};
    Dictionary rec{{"stats", inner}, {"tags", Array{1, 2}}};
    Variant a(rec);
    Variant b = a;  // shares
    // The write goes through b, yet rec sees it, since b, a and rec are handles to one dictionary.
    b.dict_ref().get_dict("stats").set("hp", 20);
    EXPECT_EQ(rec.get_dict("stats").get_int("hp"), 20);

    Dictionary shallow = rec.duplicate(false);
    Dictionary deep = rec.duplicate(true);
    // Both copies were taken while hp was 20. The shallow one has its own key table but the same
    // inner dictionary, so it sees 30 and not the new name; the deep one keeps 20.
    rec.get_dict("stats").set("hp", 30);
    rec.set("name", "new");
    EXPECT_EQ(shallow.get_dict("stats").get_int("hp"), 30);  // inner still shared
    EXPECT_FALSE(shallow.has("name"));
    EXPECT_EQ(deep.get_dict("stats").get_int("hp"), 20);
    EXPECT_TRUE(deep.get_array("tags").same(deep.get_array("tags")));
    EXPECT_FALSE(deep.get_array("tags").same(rec.get_array("tags")));
}

TEST(Variant, DictionaryKeepsInsertionOrderAcrossIndexGrowthAndErase) {
    Dictionary d;
    // Keys run opposite to positions: k1999 is at 0, k1000 at 999 and k999 at 1000.
    for (int i = 0; i < 2000; ++i) d.set("k" + std::to_string(1999 - i), i);
    ASSERT_EQ(d.size(), 2000u);
    EXPECT_EQ(d.entries().front().first, "k1999");
    EXPECT_EQ(d.get_int("k0"), 1999);
    EXPECT_TRUE(d.erase("k1000"));
    EXPECT_FALSE(d.erase("k1000"));
    EXPECT_FALSE(d.has("k1000"));
    EXPECT_EQ(d.get_int("k999"), 1000);
    // Erasing k1000 closed the gap at 999, so k999 moved down from 1000. The index has to follow
    // such shifts, or the lookup above would give the wrong entry.
    EXPECT_EQ(d.entries()[999].first, "k999");
    d.set("k1999", -1);  // overwrite keeps position
    EXPECT_EQ(d.entries().front().first, "k1999");
    EXPECT_EQ(d.get_int("k1999"), -1);
    d.set("late", 1);
    EXPECT_EQ(d.entries().back().first, "late");
    // 2000 keys, less one erased, plus "late"; the overwrite added none.
    EXPECT_EQ(d.keys().size(), 2000u);
}

TEST(Variant, TypedGettersFallBackOnWrongTypes) {
    Dictionary d{{"i", 3}, {"f", 3.9}, {"s", "txt"}, {"b", true}, {"neg", -2.7}};
    EXPECT_EQ(d.get_int("i"), 3);
    EXPECT_EQ(d.get_int("f"), 3);     // cut toward zero
    EXPECT_EQ(d.get_int("neg"), -2);
    EXPECT_EQ(d.get_int("s", 9), 9);  // text is not a number
    EXPECT_EQ(d.get_int("missing", 5), 5);
    EXPECT_DOUBLE_EQ(d.get_float("i"), 3.0);
    // A number is not turned into text here; the fallback is returned.
    EXPECT_EQ(d.get_string("i", "def"), "def");
    EXPECT_EQ(d.get_string("s"), "txt");
    EXPECT_TRUE(d.get_bool("b"));
    EXPECT_TRUE(d.get_array("s").empty());
    EXPECT_FALSE(d.has("missing"));  // reads never insert
}

TEST(Variant, EqualityIsDeepAndNumeric) {
    EXPECT_EQ(Variant(5), Variant(5.0));
    EXPECT_NE(Variant(5), Variant("5"));
    EXPECT_NE(Variant(), Variant(false));
    Dictionary a{{"x", Array{1, Dictionary{{"y", 2}}}}};
    Dictionary b{{"x", Array{1.0, Dictionary{{"y", 2}}}}};
    EXPECT_EQ(Variant(a), Variant(b));
    // get_array() hands back a shared handle, so the push changes b itself.
    b.get_array("x").push_back(3);
    EXPECT_NE(Variant(a), Variant(b));
}

TEST(Variant, TextFormAndPreviewCutAtWholeCharacter) {
    EXPECT_EQ(Variant(27).to_text(), "27");
    EXPECT_EQ(Variant(27.0).to_text(), "27.0");
    EXPECT_EQ(Variant(0.1).to_text(), "0.1");
    EXPECT_EQ(Variant(Dictionary{{"名", "剑"}, {"n", Array{1, true}}}).to_text(), "{\"名\": \"剑\", \"n\": [1, true]}");
    // The limit counts characters, not bytes: each of these takes three bytes, and a byte cut
    // could split one.
    EXPECT_EQ(Variant("修为丹药").preview(3), "修为丹");
    EXPECT_EQ(Variant("ab").preview(10), "ab");
}

TEST(Variant, SelfAssignmentThroughContainerIsSafe) {
    Array a{Array{1, 2}};
    Variant v(a);
    v = v.array_ref()[0];  // the source lives inside the value being replaced
    ASSERT_TRUE(v.is_array());
    EXPECT_EQ(v.array_ref().size(), 2u);
}

TEST(Numbers, Coercions) {
    // The negative halves tell the rules apart: -2.5 is cut to -2, but floors and rounds away from
    // zero to -3. Values beyond int64 stop at its end, as converting them directly would be
    // undefined.
    struct Case { double v; int64_t trunc, floor, round; } cases[] = {
        {2.5, 2, 2, 3}, {-2.5, -2, -3, -3}, {2.49, 2, 2, 2}, {-0.5, 0, -1, -1}, {1e30, INT64_MAX, INT64_MAX, INT64_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num::trunc_to_int(c.v), c.trunc) << c.v;
        EXPECT_EQ(num::floor_to_int(c.v), c.floor) << c.v;
        EXPECT_EQ(num::round_half_away(c.v), c.round) << c.v;
    }
}

TEST(Strings, Utf8ValidTakesWhatJsonReadersTake) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"abc", true},
        {"筑基期", true},
        {"\xF0\x9F\x98\x80", true},        // U+1F600
        {"\xF4\x8F\xBF\xBF", true},        // U+10FFFF
        {"\xEF\xBF\xBD", true},            // U+FFFD itself
        {"\xff", false},
        {"\x80", false},                    // a lone continuation byte
        {"\xC0\x80", false},                // overlong NUL
        {"\xE0\x81\x81", false},            // overlong 'A'
        {"\xF0\x8F\xBF\xBF", false},        // overlong U+FFFF
        {"\xED\xA0\x80", false},            // surrogate U+D800
        {"\xF4\x90\x80\x80", false},        // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE4\xBF", false},                // cut short
        {"\xE4\xBFx", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(str::utf8_valid(text), ok) << text;
}

TEST(Strings, Utf8Helpers) {
    EXPECT_EQ(str::utf8_length("灵石x"), 3u);
    EXPECT_EQ(str::utf8_substr("筑基期修士", 1, 2), "基期");
    // A start past the end gives empty text, not an error.
    EXPECT_EQ(str::utf8_substr("abc", 5), "");
    EXPECT_EQ(str::trim("  \t装备 \n"), "装备");
    EXPECT_EQ(str::to_upper_ascii("ab装c"), "AB装C");
    EXPECT_EQ(str::split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(str::split("a,,b", ",", false), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(str::replace_all("x_x_x", "_", "--"), "x--x--x");
    EXPECT_TRUE(str::begins_with("hjs_001", "hjs_"));
    EXPECT_TRUE(str::ends_with("a.json", ".json"));
    EXPECT_TRUE(str::contains("攻击力", "击"));
    int64_t n = 0;
    EXPECT_TRUE(str::parse_int(" 42 ", n));
    EXPECT_EQ(n, 42);
    // Trailing characters make the whole parse fail; surrounding spaces, as above, do not.
    EXPECT_FALSE(str::parse_int("4x", n));
    std::string cut = "修为";
    // Each character takes three bytes, so offset 4 falls inside the second one and moves back to
    // 3, where it begins.
    EXPECT_EQ(str::utf8_floor_boundary(cut, 4), 3u);
}

TEST(Variant, DeepNestingFreesCopiesAndComparesWithoutRecursion) {
    test::on_small_stack([] {
        const size_t deep = 100000;
        for (bool objects : {false, true}) {
            Variant a = test::deep_chain(deep, objects);
            Variant b = a.duplicate(true);
            // The copy must not share even its outermost container with the original.
            EXPECT_FALSE(b.is_array() ? b.array_ref().same(a.array_ref()) : b.dict_ref().same(a.dict_ref()));
            EXPECT_EQ(a, b);
            EXPECT_EQ(a, test::deep_chain(deep, objects));
            // One change at the bottom of the copy tells them apart, and only the copy has it.
            Variant cur = b;
            // Walks down by shared handles, one level per step, so the change below lands in b's
            // own innermost container.
            while (!(objects ? cur.dict_ref().empty() : cur.array_ref().empty()))
                cur = objects ? cur.dict_ref().get("k") : cur.array_ref()[0];
            if (objects) cur.dict_ref().set("x", 1);
            else cur.array_ref().push_back(1);
            EXPECT_NE(a, b);
            // One level less must also count as different, not just different contents at the
            // bottom.
            EXPECT_NE(a, test::deep_chain(deep - 1, objects));
            // The display form stops at a depth instead of following the chain.
            EXPECT_NE(a.to_text().find(objects ? "{...}" : "[...]"), std::string::npos);
        }
        // Freeing the last handle of each chain happened above; a chain shared halfway down
        // keeps its lower half alive and intact.
        Variant top = test::deep_chain(deep);
        Variant half = top;
        // Builds a temporary handle to the child before letting go of the parent. After 50000
        // steps, half stands at the middle of the chain.
        for (size_t i = 0; i < deep / 2; ++i) half = Variant(half.array_ref()[0]);
        // Drops the upper half of the chain; the lower levels live on through half alone.
        top = Variant();
        // Starts at 1 because the loop counts steps between levels, not the level it begins on:
        // 100000 - 50000 = 50000 levels remain.
        size_t left = 1;
        for (Variant cur = half; !cur.array_ref().empty(); cur = Variant(cur.array_ref()[0])) ++left;
        EXPECT_EQ(left, deep - deep / 2);
    });
}
