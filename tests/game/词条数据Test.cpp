/*
 * Rolls equipment affixes and reads their tables, then compares the results with literal expected
 * values. Where chance is involved, a fixed Random::seed makes the run repeatable and many rolls
 * are gathered, so that the values seen reach both ends of the allowed range. An entry is fetched
 * by id or built by hand as a dictionary, passed to 计算词条最终属性 by observe, and judged by the lowest
 * value, the highest value or the counts. The random generator is shared, so the draws made after
 * a seed shift the numbers that later checks in the same test receive.
 */
#include "game/词条数据.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;

namespace {

// Returns the first match. ADD_FAILURE marks the test failed without ending it, so after a miss
// the caller goes on with an empty dictionary and may report further failures; the first message
// is the one to read.
Dictionary entry_by_id(const Array& pool, std::string_view id) {
    for (const Variant& e : pool)
        if (e.as_dict().get_string("编号") == id) return e.as_dict();
    ADD_FAILURE() << "no entry " << id;
    return Dictionary();
}

// Searches slot by slot, the regular pool before the special one, so an id present in several
// pools yields the entry of the first slot listed.
Dictionary find_any(std::string_view id) {
    for (const char* slot : {"武器", "衣服", "鞋子", "头盔", "护手", "饰品"}) {
        for (const Array& pool : {词条数据::获取词条池(slot), 词条数据::获取特殊词条池(slot)})
            for (const Variant& e : pool)
                if (e.as_dict().get_string("编号") == id) return e.as_dict();
    }
    ADD_FAILURE() << "no entry " << id;
    return Dictionary();
}

// The extremes start reversed, so the first roll replaces both. With zero rolls they would keep
// these start values.
struct 观测 {
    int64_t 最小 = INT64_MAX;
    int64_t 最大 = INT64_MIN;
    std::map<int64_t, int> 次数;
};

// The extremes seen equal the ends of the rule only if there are enough rolls. For an even spread
// over 10 to 30, which is 21 values, 400 rolls miss a given end with probability (20/21)^400,
// about 3 in a billion. Callers pass fewer rolls where one value is possible and more where
// frequencies are measured.
观测 observe(const Dictionary& def, int64_t level, const char* tier, const std::string& key, int rolls = 400) {
    观测 o;
    for (int i = 0; i < rolls; ++i) {
        Dictionary s = 词条数据::计算词条最终属性(def, level, tier);
        EXPECT_TRUE(s.has(key)) << key;
        int64_t v = s.get_int(key);
        o.最小 = std::min(o.最小, v);
        o.最大 = std::max(o.最大, v);
        o.次数[v]++;
    }
    return o;
}

}  // namespace

// A level selects three neighbouring tiers, from the band's own tier towards T0.
TEST(词条数据Test, TierCandidatesFollowTheLevelBands) {
    struct Case {
        int64_t level;
        const char* first;
    };
    // The levels sit on both sides of every band edge: 50 still starts at T8 and 51 starts at T7.
    // Zero and negative levels count as the lowest band, and 100000 stays in the highest.
    const Case cases[] = {{-5, "T8"},  {0, "T8"},   {1, "T8"},   {50, "T8"},  {51, "T7"},   {110, "T7"},
                          {111, "T6"}, {180, "T6"}, {181, "T5"}, {260, "T5"}, {261, "T4"},  {350, "T4"},
                          {351, "T3"}, {450, "T3"}, {451, "T2"}, {999, "T2"}, {100000, "T2"}};
    const std::vector<std::string> order = {"T8", "T7", "T6", "T5", "T4", "T3", "T2", "T1", "T0"};
    for (const Case& c : cases) {
        Array got = 词条数据::获取等级T级候选(c.level);
        // Must stop the test on a wrong size, because the loop below indexes three elements.
        ASSERT_EQ(got.size(), 3u) << c.level;
        // The latest start is T2 at index 6, so start + 2 reaches at most index 8, the last
        // element of order.
        size_t start = std::find(order.begin(), order.end(), c.first) - order.begin();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i].as_string(), order[start + i]) << "level " << c.level;
    }
}

TEST(词条数据Test, TierRollPicksEachCandidate) {
    Random::seed(7);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) seen[词条数据::随机T级(451)]++;
    // Comes before the loop because seen[t] would insert a missing tier with a count of 0.
    ASSERT_EQ(seen.size(), 3u);
    // Even odds give 3000 / 3 = 1000 per tier with a standard deviation of about 26, so a
    // tolerance of 150 is nearly six deviations.
    for (const char* t : {"T2", "T1", "T0"}) EXPECT_NEAR(seen[t], 1000, 150) << t;
}

// Names outside the table, the empty one and lower case included, give the neutral 1.0. T9
// returning 1.0 could also come from a stored entry; the size of 9 shows that only T8 to T0 are
// held.
TEST(词条数据Test, TierMultipliers) {
    const std::pair<const char*, double> cases[] = {{"T8", 0.5}, {"T7", 0.6}, {"T6", 0.7}, {"T5", 0.8},
                                                    {"T4", 0.9}, {"T3", 1.0}, {"T2", 1.1}, {"T1", 1.2},
                                                    {"T0", 1.3}, {"T9", 1.0}, {"", 1.0},   {"t3", 1.0}};
    for (const auto& [t, m] : cases) EXPECT_DOUBLE_EQ(词条数据::获取T级倍率(t), m) << t;
    EXPECT_EQ(词条数据::T级倍率().size(), 9u);
}

// Each level adds 4 to the base: 23 + 100 * 4 = 423 and 23 + 1 * 4 = 27. With the T0 multiplier of
// 1.3 the second result would be about 35.
TEST(词条数据Test, WeaponBaseAttackIgnoresTier) {
    EXPECT_EQ(词条数据::获取武器基础攻击(23, 100), 423);
    EXPECT_EQ(词条数据::获取武器基础攻击(23, 1, "T0"), 27);
    EXPECT_EQ(词条数据::获取武器基础攻击(10, 0), 10);
}

// Each row: affix, level, tier, key, and the exact set of values the rules allow.
TEST(词条数据Test, ValueRulesOfTheTables) {
    struct Case {
        const char* id;
        int64_t level;
        const char* tier;
        const char* key;
        int64_t lo;
        int64_t hi;
    };
    // Both bounds are inclusive and must actually be rolled. At level 1, t_02 gives 5 + 1 * 1 = 6
    // up to 10 + 1 * 2 = 12. At level 150 even its lowest roll, 10 + 150 * 1 = 160, passes the cap
    // of 30, and the result is 30 at T0, so the cap acts after the multiplier; the other order
    // would give 30 * 1.3 = 39.
    const Case cases[] = {
        {"w_01", 100, "T3", "攻击力_固定", 302, 404},       // flat: (r + L*g) * m
        {"w_01", 100, "T8", "攻击力_固定", 151, 202},
        {"w_01", 1, "T8", "攻击力_固定", 5, 5},             // below 5 is raised to 5
        {"w_02", 49, "T3", "攻击力_百分比", 10, 30},         // scaled, band 1-49
        {"w_02", 50, "T3", "攻击力_百分比", 30, 50},
        {"w_02", 1000, "T3", "攻击力_百分比", 30, 50},       // above every band: the top band
        {"w_02", 50, "T8", "攻击力_百分比", 15, 25},         // 30..50 halved
        {"w_03", 1, "T8", "攻击速度_百分比", 5, 15},         // scaled, at least 5
        {"w_06", 60, "T8", "生命偷取_百分比", 5, 9},          // as rolled
        {"w_07", 100, "T8", "破甲_百分比", 20, 30},
        {"a_10", 100, "T8", "闪避值_百分比", 20, 30},
        {"a_10", 100, "T0", "闪避值_百分比", 20, 30},
        {"a_06", 500, "T0", "生命恢复_百分比", 5, 5},         // always five
        {"a_06", 1, "T8", "生命恢复_百分比", 5, 5},
        {"t_06", 300, "T3", "灵力恢复_百分比", 5, 5},
        {"t_05", 1, "T8", "暴击率_百分比", 5, 5},
        {"t_05", 1, "T2", "暴击率_百分比", 5, 5},
        {"t_05", 1, "T1", "暴击率_百分比", 5, 6},
        {"t_05", 1, "T0", "暴击率_百分比", 5, 6},
        {"t_01", 500, "T0", "最大灵力_固定", 220, 220},      // cap
        {"t_02", 150, "T0", "灵力恢复_固定", 30, 30},
        {"t_02", 1, "T3", "灵力恢复_固定", 6, 12},           // band 1-19: 5..10, growth 1..2
        {"a_01", 100, "T3", "防御力_固定", 1204, 1204},
        {"gs_01", 100, "T8", "生命值_百分比", 10, 30},        // special: no tier multiplier
        {"gs_05", 600, "T0", "近战减伤_百分比", 10, 20},
        {"ts_01", 100, "T8", "经验获取_百分比", 10, 30},
        {"sw_01", 150, "T8", "旋风斩范围", 1, 2},             // weighted, bare key
        {"sw_01", 50, "T0", "旋风斩范围", 1, 1},
        {"sw_04", 1, "T8", "旋风斩伤害", 10, 30},
        {"sw_18", 600, "T3", "快来帮忙分身数", 1, 2},         // above the last band: the top band
    };
    // Seeded once for the whole table, so adding, removing or moving a row changes the random
    // numbers that the rows after it receive.
    Random::seed(11);
    for (const Case& c : cases) {
        // The two comparisons below show numbers only; the trace tells which row they belong to.
        SCOPED_TRACE(std::string(c.id) + " L" + std::to_string(c.level) + " " + c.tier);
        观测 o = observe(find_any(c.id), c.level, c.tier, c.key);
        EXPECT_EQ(o.最小, c.lo);
        EXPECT_EQ(o.最大, c.hi);
    }
}

// Both attributes land in one dictionary under their bare names. At T0 the -50 is neither
// multiplied by 1.3, which would give -65, nor raised to the minimum of 5. Comparing whole
// dictionaries also fails on an extra key.
TEST(词条数据Test, TwoAttributeSpecialAffix) {
    Dictionary s = 词条数据::计算词条最终属性(find_any("sw_12"), 300, "T0");
    EXPECT_EQ(s, (Dictionary{{"火墙数量", Variant(2)}, {"火墙伤害", Variant(-50)}}));
}

// Three values are possible here, 3, 4 and 5. The expected shares match weights of 3, 1 and 1: 3 /
// 5 = 0.6 and 1 / 5 = 0.2. Over 20000 rolls the standard deviation of a share is below 0.004, so
// 0.02 leaves ample room.
TEST(词条数据Test, WeightedRollFavoursValuesBelowFour) {
    Random::seed(3);
    观测 o = observe(find_any("sw_30"), 600, "T3", "神罚目标数", 20000);
    ASSERT_EQ(o.次数.size(), 3u);
    EXPECT_NEAR(o.次数[3] / 20000.0, 0.6, 0.02);
    EXPECT_NEAR(o.次数[4] / 20000.0, 0.2, 0.02);
    EXPECT_NEAR(o.次数[5] / 20000.0, 0.2, 0.02);
}

// The typed rows the generator uses and the dictionaries screens pass in give the same values.
TEST(词条数据Test, TypedRowsAndDictionariesAgree) {
    for (词条数据::部位 p : {词条数据::部位::武器, 词条数据::部位::衣服, 词条数据::部位::护手, 词条数据::部位::饰品}) {
        for (auto pools : {词条数据::常规池行(p), 词条数据::特殊池行(p)}) {
            for (const 词条数据::词条行* row : pools) {
                for (int64_t level : {1, 77, 300, 2000}) {
                    // The same seed is set before each of the two calculations. They agree only if
                    // both draw the same random numbers in the same order, so an additional draw
                    // in one path can show up here as differing values.
                    Random::seed(static_cast<uint64_t>(level) * 31 + row->编号.size());
                    Dictionary a = 词条数据::计算词条最终属性(词条数据::行转字典(*row), level, "T4");
                    Random::seed(static_cast<uint64_t>(level) * 31 + row->编号.size());
                    Dictionary b;
                    // This form takes the multiplier itself instead of a tier name. The 0.9 has to
                    // stay equal to the value of T4 used for the dictionary above. The result is
                    // written into b.
                    词条数据::计算行属性(*row, level, 0.9, b);
                    EXPECT_EQ(a, b) << row->编号 << " L" << level;
                }
            }
        }
    }
}

TEST(词条数据Test, DictionaryRangeRules) {
    Random::seed(5);
    // Wraps one attribute in an entry whose id does not count as special, so the tier multiplier
    // applies. Passing T3, which is 1.0, leaves the range under test unscaled.
    auto def = [](Dictionary attr) {
        return Dictionary{{"编号", Variant("x_01")}, {"属性列表", Array{Variant(attr)}}};
    };
    // Stepped range: base level 10, step 5: level 30 gives 4 steps.
    Dictionary stepped{{"名称", Variant("攻击力")},
                       {"类型", Variant("百分比")},
                       {"等级成长配置", Dictionary{{"最小值基础", Variant(10)},
                                                  {"最大值基础", Variant(20)},
                                                  {"每步最小值增量", Variant(5)},
                                                  {"每步最大值增量", Variant(10)},
                                                  {"最大值上限", Variant(55)}}},
                       {"基础数值范围", Array{Variant(1), Variant(1)}}};
    // No 步长 is given, so the default of 5 applies: (30 - 10) / 5 = 4 steps, and the lower end is
    // 10 + 4 * 5 = 30. The growth settings win over 基础数值范围, whose 1 to 1 would otherwise decide
    // the result.
    观测 o = observe(def(stepped), 30, "T3", "攻击力_百分比");
    EXPECT_EQ(o.最小, 30);
    EXPECT_EQ(o.最大, 55);  // 20 + 4*10 = 60, lowered to the cap
    // Below the base level there are no steps.
    o = observe(def(stepped), 1, "T3", "攻击力_百分比");
    EXPECT_EQ(o.最小, 10);
    EXPECT_EQ(o.最大, 20);

    // A step of 0 (or less) counts as one level per step instead of dividing by zero.
    for (double step : {0.0, -3.0}) {
        // The nested settings are edited in place through dict_ref, so each round works on a deep
        // copy and stepped keeps its own cap of 55.
        Dictionary zero = stepped.duplicate(true);
        zero["等级成长配置"].dict_ref().set("步长", Variant(step));
        // Lifts the cap out of the way. Level 12 then gives 10 + 2 * 5 = 20 and 20 + 2 * 10 = 40.
        zero["等级成长配置"].dict_ref().set("最大值上限", Variant(999));
        o = observe(def(zero), 12, "T3", "攻击力_百分比");  // 2 steps
        EXPECT_EQ(o.最小, 20);
        EXPECT_EQ(o.最大, 40);
    }

    // A min above the capped max is lowered to the max.
    Dictionary crossing{{"名称", Variant("攻击力")},
                        {"类型", Variant("百分比")},
                        {"等级成长配置", Dictionary{{"最小值基础", Variant(100)},
                                                   {"最大值基础", Variant(20)},
                                                   {"最大值上限", Variant(8)}}}};
    // The maximum is capped first, 20 to 8, and the minimum of 100 then follows it down to 8.
    // Fitting the minimum before capping would leave it at 20, above the maximum.
    o = observe(def(crossing), 1, "T3", "攻击力_百分比", 20);
    EXPECT_EQ(o.最小, 8);
    EXPECT_EQ(o.最大, 8);

    // Unusable band keys fall through to the base range; a level below every band takes the
    // band with the highest top.
    Dictionary bands{{"名称", Variant("破甲")},
                     {"类型", Variant("百分比")},
                     {"等级数值范围", Dictionary{{"10-20", Array{Variant(1), Variant(1)}},
                                                {"21-30", Array{Variant(2), Variant(2)}}}}};
    // Level 5 is below both bands, and 21-30 has the higher top, so its value of 2 is used. It
    // stays at 2 because the raise to 5 does not reach this attribute.
    o = observe(def(bands), 5, "T3", "破甲_百分比", 20);
    EXPECT_EQ(o.最小, 2);
    EXPECT_EQ(o.最大, 2);
    Dictionary bad = bands.duplicate(true);
    // One key holds no numbers and the other has three parts. Neither is read as a band, so the
    // range of 7 to 7 decides.
    bad.set("等级数值范围", Dictionary{{"abc", Array{Variant(1), Variant(1)}}, {"1-2-3", Array{Variant(1), Variant(1)}}});
    bad.set("基础数值范围", Array{Variant(7), Variant(7)});
    o = observe(def(bad), 5, "T3", "破甲_百分比", 20);
    EXPECT_EQ(o.最小, 7);
    EXPECT_EQ(o.最大, 7);

    // No range key: the default value; no kind: flat.
    Dictionary bare{{"名称", Variant("闪避值")}, {"默认值", Variant(50)}};
    // Without 每级成长范围 a flat attribute grows by 0.2 per level.
    o = observe(def(bare), 10, "T3", "闪避值_固定", 20);
    EXPECT_EQ(o.最小, 52);  // 50 + 10 * 0.2
    EXPECT_EQ(o.最大, 52);

    // "id" wins over "编号" when telling special affixes apart.
    Dictionary scaled{{"名称", Variant("攻击力")}, {"类型", Variant("百分比")}, {"基础数值范围", Array{Variant(20), Variant(20)}}};
    // The two entries differ only in the extra id. With gs_99 the value stays 20 at T8; with x_01
    // it becomes 20 * 0.5 = 10.
    Dictionary with_id = def(scaled);
    with_id.set("id", Variant("gs_99"));
    EXPECT_EQ(词条数据::计算词条最终属性(with_id, 1, "T8").get_int("攻击力_百分比"), 20);
    EXPECT_EQ(词条数据::计算词条最终属性(def(scaled), 1, "T8").get_int("攻击力_百分比"), 10);

    // The id is not looked up in the tables: an entry without 属性列表 yields no attributes, even
    // under a known id.
    EXPECT_TRUE(词条数据::计算词条最终属性(Dictionary{{"编号", Variant("w_01")}}, 10).empty());
}

TEST(词条数据Test, QualityTables) {
    Random::seed(9);
    std::map<std::string, std::set<int64_t>> counts;
    for (int i = 0; i < 400; ++i)
        for (const char* q : {"白色", "蓝色", "黄色", "橙色", "红色", "紫色"}) counts[q].insert(词条数据::获取品质词条数(q));
    // Set equality asks for both counts to appear and for nothing else to appear. 紫色, a quality
    // without a row, gives one affix.
    EXPECT_EQ(counts["白色"], (std::set<int64_t>{1, 2}));
    EXPECT_EQ(counts["蓝色"], (std::set<int64_t>{1, 2}));
    EXPECT_EQ(counts["黄色"], (std::set<int64_t>{2, 3}));
    EXPECT_EQ(counts["橙色"], (std::set<int64_t>{3, 4}));
    EXPECT_EQ(counts["红色"], (std::set<int64_t>{4, 5}));
    EXPECT_EQ(counts["紫色"], (std::set<int64_t>{1}));

    EXPECT_EQ(词条数据::获取特殊品质词条范围("先祖"), (Array{Variant(5), Variant(5)}));
    EXPECT_EQ(词条数据::获取特殊品质词条范围("远古"), (Array{Variant(5), Variant(6)}));
    EXPECT_EQ(词条数据::获取特殊品质词条范围("太古"), (Array{Variant(6), Variant(6)}));
    // An empty or unknown grade gives an empty array, so a caller has to check the size before
    // reading the two bounds.
    EXPECT_TRUE(词条数据::获取特殊品质词条范围("").empty());
    EXPECT_TRUE(词条数据::获取特殊品质词条范围("神话").empty());

    // The attribute name can lower the multiplier: 太古 gives 1.5 for 最大灵力 but 1.6 for 生命值.
    EXPECT_DOUBLE_EQ(词条数据::获取特殊品质倍率("太古", "最大灵力"), 1.5);
    EXPECT_DOUBLE_EQ(词条数据::获取特殊品质倍率("太古", "生命值"), 1.6);
    EXPECT_DOUBLE_EQ(词条数据::获取特殊品质倍率("远古"), 1.4);
    EXPECT_DOUBLE_EQ(词条数据::获取特殊品质倍率("先祖", "最大灵力"), 1.2);
    EXPECT_DOUBLE_EQ(词条数据::获取特殊品质倍率("", "最大灵力"), 1.0);
    EXPECT_DOUBLE_EQ(词条数据::获取特殊品质倍率("神话"), 1.0);

    // Each row holds quality, grade and colour. A known grade overrides the quality's colour, an
    // unknown one such as 神话 falls back to it, and an unknown quality gives white. Colours are
    // compared as text, so the case of the hex digits counts.
    const std::tuple<const char*, const char*, const char*> colours[] = {
        {"红色", "太古", "#ffd700"}, {"红色", "", "#e74c3c"},       {"蓝色", "神话", "#3498db"},
        {"紫色", "", "#FFFFFF"},     {"白色", "先祖", "#ff69b4"},   {"黄色", "远古", "#9b59b6"},
        {"白色", "", "#FFFFFF"},     {"黄色", "", "#f1c40f"},       {"橙色", "", "#e67e22"},
        {"白色遗物", "", "#CCCCCC"}, {"蓝色遗物", "", "#4A90D9"},   {"黄色遗物", "", "#FFD700"},
        {"橙色遗物", "", "#FF8C00"}};
    for (const auto& [q, g, c] : colours) EXPECT_EQ(词条数据::获取品质显示色(q, g), c) << q << "/" << g;

    // These are two separate draws, so the checks hold only while every draw can give nothing but
    // this weapon.
    EXPECT_EQ(词条数据::随机武器类型().get_string("编号"), "blade");
    EXPECT_EQ(词条数据::随机武器类型().get_int("基础攻击力"), 23);
    EXPECT_DOUBLE_EQ(词条数据::基础攻击速度, 1.5);
}

TEST(词条数据Test, SpecialGradeOnlyForRed) {
    Random::seed(13);
    for (int i = 0; i < 2000; ++i) {
        // ASSERT ends the test at the first wrong grade instead of repeating the message for up to
        // 12000 calls.
        for (const char* q : {"白色", "蓝色", "黄色", "橙色", ""}) ASSERT_EQ(词条数据::尝试生成特殊品质(q, 1000), "");
        ASSERT_EQ(词条数据::尝试生成特殊品质("红色", 99), "");
    }
    std::set<std::string> at150, at250;
    for (int i = 0; i < 2000; ++i) {
        at150.insert(词条数据::尝试生成特殊品质("红色", 150));
        at250.insert(词条数据::尝试生成特殊品质("红色", 250));
    }
    // The empty string must appear too: reaching the level makes a grade possible, not certain. 远古
    // joins by level 250, while 太古 is still absent there.
    EXPECT_EQ(at150, (std::set<std::string>{"", "先祖"}));
    EXPECT_EQ(at250, (std::set<std::string>{"", "先祖", "远古"}));
}

TEST(词条数据Test, PoolsBySlot) {
    // Each row holds slot, regular size and special size. A name that is not an equipment slot
    // gives two empty pools rather than an error.
    const std::tuple<const char*, size_t, size_t> sizes[] = {{"武器", 7, 30}, {"衣服", 8, 6}, {"鞋子", 8, 6}, {"头盔", 7, 6},
                                                            {"护手", 9, 6}, {"饰品", 8, 5}, {"药剂1", 0, 0}, {"", 0, 0}};
    for (const auto& [slot, regular, special] : sizes) {
        Array r = 词条数据::获取词条池(slot);
        Array s = 词条数据::获取特殊词条池(slot);
        EXPECT_EQ(r.size(), regular) << slot;
        EXPECT_EQ(s.size(), special) << slot;
        // The id alone decides whether the tier multiplier is skipped, so a regular entry with a
        // special id would lose its scaling.
        for (const Variant& e : r) EXPECT_FALSE(词条数据::是特殊编号(e.as_dict().get_string("编号"))) << slot;
        for (const Variant& e : s) EXPECT_TRUE(词条数据::是特殊编号(e.as_dict().get_string("编号"))) << slot;
        // The typed rows hold the same entries in the same order.
        auto rows = 词条数据::常规池行(词条数据::解析部位(slot));
        ASSERT_EQ(rows.size(), r.size());
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(r[i].as_dict().get_string("编号"), rows[i]->编号);
    }
    std::vector<std::string> gloves;
    for (const Variant& e : 词条数据::获取词条池("护手")) gloves.push_back(e.as_dict().get_string("编号"));
    // Order is part of the check, and it is not the order of the ids: a_09 and a_10 stand before
    // a_03.
    EXPECT_EQ(gloves, (std::vector<std::string>{"a_01", "a_02", "a_09", "a_10", "a_03", "a_04", "a_07", "g_01", "g_02"}));
    std::vector<std::string> clothes_special;
    for (const Variant& e : 词条数据::获取特殊词条池("衣服")) clothes_special.push_back(e.as_dict().get_string("编号"));
    EXPECT_EQ(clothes_special, (std::vector<std::string>{"gs_01", "gs_02", "gs_03", "gs_04", "gs_05", "gs_06"}));

    // Weapon, helmet and accessory pools are the tables themselves; the others are new lists.
    EXPECT_TRUE(词条数据::获取词条池("武器").same(词条数据::武器词条()));
    EXPECT_TRUE(词条数据::获取词条池("头盔").same(词条数据::护甲词条()));
    EXPECT_TRUE(词条数据::获取特殊词条池("武器").same(词条数据::特殊词条()));
    // same() asks whether two arrays are one object, not whether their contents match. Clothes get
    // a new list on each call, so the element pushed below must not show up in the next one.
    EXPECT_FALSE(词条数据::获取词条池("衣服").same(词条数据::获取词条池("衣服")));
    Array clothes = 词条数据::获取词条池("衣服");
    clothes.push_back(Variant(1));
    EXPECT_EQ(词条数据::获取词条池("衣服").size(), 8u);
    // This table holds nothing itself, although the special pool for clothes has six entries.
    EXPECT_TRUE(词条数据::衣服特殊词条().empty());
}

TEST(词条数据Test, DictionaryFormOfTheRows) {
    Dictionary w06 = entry_by_id(词条数据::武器词条(), "w_06");
    EXPECT_EQ(w06.get_int("最低等级"), 50);
    // An optional field that is not set is left out of the dictionary instead of being stored as
    // 0, so has() can tell the two apart.
    EXPECT_FALSE(entry_by_id(词条数据::武器词条(), "w_01").has("最低等级"));
    EXPECT_EQ(entry_by_id(词条数据::护甲特殊词条(), "gs_05").get_int("最低等级"), 500);

    Dictionary t02 = entry_by_id(词条数据::饰品词条(), "t_02");
    EXPECT_EQ(t02.get_string("名称"), "回灵");
    EXPECT_EQ(t02.get_string("描述"), "战斗时灵力持续恢复");
    Dictionary attr = t02.get_array("属性列表")[0].as_dict();
    EXPECT_EQ(attr.get_string("名称"), "灵力恢复");
    EXPECT_EQ(attr.get_string("类型"), "固定");
    // Bands become text keys of the form low-high, each with an array of minimum and maximum.
    EXPECT_EQ(attr.get_dict("等级数值范围"),
              (Dictionary{{"1-19", Array{Variant(5), Variant(10)}}, {"20-99", Array{Variant(10), Variant(20)}}}));
    EXPECT_EQ(attr.get_array("每级成长范围"), (Array{Variant(1), Variant(2)}));
    EXPECT_EQ(attr.get_int("最大值上限"), 30);

    Dictionary sw30 = entry_by_id(词条数据::特殊词条(), "sw_30").get_array("属性列表")[0].as_dict();
    EXPECT_EQ(sw30.get_string("类型"), "特殊");
    // keys() is compared as an array, so the bands must also keep their ascending order.
    EXPECT_EQ(sw30.get_dict("等级数值范围").keys(),
              (Array{Variant("1-99"), Variant("100-199"), Variant("200-299"), Variant("300-499"), Variant("500-999")}));
    EXPECT_EQ(entry_by_id(词条数据::特殊词条(), "sw_12").get_array("属性列表").size(), 2u);
    EXPECT_EQ(词条数据::特殊词条()[0].as_dict().get_string("编号"), "sw_01");
    EXPECT_EQ(词条数据::特殊词条()[29].as_dict().get_string("编号"), "sw_30");
}
