/*
 * Tests the random equipment generators for six slots: base values, affixes, grades, names, icons
 * and the odds behind them. Each test starts from a fixed seed and an empty resource root, because
 * the generators draw from one shared random stream and keep folder listings in a cache that
 * outlives a test. Exact values are compared where a formula gives them. Where chance decides, a
 * test either collects the values seen and compares the set, or measures a rate against a
 * tolerance. Tests that need icon files must add them before the first piece of that slot is made,
 * or the cache would already hold the folder as missing.
 */
#include "game/装备生成器.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/io/Resources.h"
#include "game/词条数据.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;
namespace fs = std::filesystem;

namespace {

using 生成函数 = engine::Dictionary (*)(std::string_view, int64_t, std::string_view);

// The order matters: the icon test pairs this table with its list of defaults by index, and
// several loops pick a slot with i % 6.
const std::pair<const char*, 生成函数> 全部部位[] = {
    {"武器", &装备生成器::生成随机武器}, {"衣服", &装备生成器::生成随机衣服}, {"鞋子", &装备生成器::生成随机鞋子},
    {"头盔", &装备生成器::生成随机头盔}, {"护手", &装备生成器::生成随机护手}, {"饰品", &装备生成器::生成随机饰品},
};

// A packaged-resource root of its own, empty unless a test adds files.
class 装备生成器Test : public ::testing::Test {
protected:
    // The cache must be emptied after the root changes, or listings from an earlier test would
    // decide the icons. Seeding makes the draws repeatable whatever ran before.
    void SetUp() override {
        root_ = test::make_temp_dir("loot");
        engine::Resources::set_root(root_.string());
        装备生成器::_清空图标缓存();
        Random::seed(12345);
    }
    // The root is reset and the cache emptied before the folder is deleted, so nothing still
    // points to it when the next test starts.
    void TearDown() override {
        engine::Resources::reset_root();
        装备生成器::_清空图标缓存();
        fs::remove_all(root_);
    }
    // Only the file name counts in these tests, so three bytes of text serve as an image. u8path
    // is needed because the relative names are UTF-8 Chinese text.
    void add_file(const std::string& rel) {
        fs::path p = root_ / fs::u8path(rel);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "png";
    }
    fs::path root_;
    engine::LogCapture quiet_{false};  // graded pieces log a line each
};

std::vector<std::string> ids(const Dictionary& piece) {
    std::vector<std::string> out;
    for (const Variant& a : piece.get_array("词条")) out.push_back(a.as_dict().get_string("id"));
    return out;
}

std::string rarity_name(const Dictionary& piece) { return piece.get_string("special_quality"); }

// Looks at index 0 only, the one place where a special affix may stand.
// AffixesNeverRepeatAndRespectLevels checks that the rest of the list holds none.
bool has_special(const Dictionary& piece) {
    Array list = piece.get_array("词条");
    return !list.empty() && 词条数据::是特殊编号(list[0].as_dict().get_string("id"));
}

// A proportion check at five standard errors: a fixed seed makes it exact, and a sound
// generator passes it with any seed but once in millions.
void expect_rate(int64_t hits, int64_t n, double p, const std::string& what) {
    // For p = 0.05 and n = 100000 sigma is about 0.00069, so the measured rate may be off by about
    // 0.0034. The tiny extra term keeps the tolerance above zero when p is 0 or 1.
    double sigma = std::sqrt(p * (1 - p) / static_cast<double>(n));
    EXPECT_NEAR(static_cast<double>(hits) / static_cast<double>(n), p, 5 * sigma + 1e-12) << what;
}

}  // namespace

TEST_F(装备生成器Test, WorkedBaseValues) {
    // Weapon: 4 x level + 23, scaled by the grade.
    const std::pair<const char*, int64_t> weapon100[] = {{"", 423}, {"先祖", 507}, {"远古", 592}, {"太古", 676}};
    // The grades multiply 423 by 1.2, 1.4 and 1.6 and round down: 507.6 gives 507, 592.2 gives 592
    // and 676.8 gives 676.
    for (const auto& [grade, atk] : weapon100) {
        Dictionary w = 装备生成器::生成随机武器("红色", 100, grade);
        EXPECT_EQ(w.get_dict("base_stats").get_int("攻击力"), atk) << grade;
        EXPECT_DOUBLE_EQ(w.get_dict("base_stats").get_float("攻击速度"), 1.5);
        EXPECT_TRUE(w.get_dict("base_stats").get("攻击速度").is_float());
    }
    EXPECT_EQ(装备生成器::生成随机武器("白色", 1).get_dict("base_stats").get_int("攻击力"), 27);

    // Armour values vary from draw to draw, so they are collected by level and judged by their
    // smallest and largest members.
    std::set<int64_t> hp1, dv1, hp100, dv100, acc_hp1, acc_hp100;
    std::set<std::string> second_key;
    // Four armour slots over 600 rounds give 2400 draws per level, enough for both ends of each
    // range to turn up.
    for (int i = 0; i < 600; ++i) {
        for (auto gen : {&装备生成器::生成随机衣服, &装备生成器::生成随机鞋子, &装备生成器::生成随机头盔, &装备生成器::生成随机护手}) {
            for (int64_t level : {1, 100}) {
                Dictionary b = gen("白色", level, "").get_dict("base_stats");
                ASSERT_EQ(b.size(), 2u);
                EXPECT_EQ(b.keys()[0].as_string(), "生命值");
                // The second key is itself drawn, either 防御力 or 闪避值, so it is read by position and
                // its values go into one set for both.
                std::string key = b.keys()[1].as_string();
                second_key.insert(key);
                (level == 1 ? hp1 : hp100).insert(b.get_int("生命值"));
                (level == 1 ? dv1 : dv100).insert(b.get_int(key));
            }
        }
        Dictionary a1 = 装备生成器::生成随机饰品("白色", 1).get_dict("base_stats");
        // Mana is not random. It follows 2 x level + 5, which gives 7 at level 1 and 205 at level
        // 100.
        EXPECT_EQ(a1.get_int("最大灵力"), 7);
        acc_hp1.insert(a1.get_int("生命值"));
        Dictionary a100 = 装备生成器::生成随机饰品("白色", 100).get_dict("base_stats");
        EXPECT_EQ(a100.get_int("最大灵力"), 205);
        acc_hp100.insert(a100.get_int("生命值"));
    }
    EXPECT_EQ(second_key, (std::set<std::string>{"防御力", "闪避值"}));
    EXPECT_EQ(*hp1.begin(), 15);
    EXPECT_EQ(*hp1.rbegin(), 19);
    EXPECT_EQ(*dv1.begin(), 14);
    EXPECT_EQ(*dv1.rbegin(), 18);
    EXPECT_EQ(*hp100.begin(), 916);
    EXPECT_EQ(*hp100.rbegin(), 1306);
    EXPECT_EQ(*dv100.begin(), 786);
    EXPECT_EQ(*dv100.rbegin(), 1176);
    EXPECT_EQ(acc_hp1, (std::set<int64_t>{20, 22}));
    EXPECT_EQ(acc_hp100, (std::set<int64_t>{793, 923}));

    // The accessory's mana reaches its limit of 220 at level 108; any grade keeps it there.
    EXPECT_EQ(装备生成器::生成随机饰品("白色", 107).get_dict("base_stats").get_int("最大灵力"), 219);
    // The formula gives 221 here and is cut to 220, while level 107 still gets its full 219.
    EXPECT_EQ(装备生成器::生成随机饰品("白色", 108).get_dict("base_stats").get_int("最大灵力"), 220);
    // 205 x 1.2 = 246 already passes the limit, so the cap has to be applied after the grade
    // multiplier. The mana affix works the other way round.
    for (const char* g : {"先祖", "远古", "太古"})
        EXPECT_EQ(装备生成器::生成随机饰品("红色", 100, g).get_dict("base_stats").get_int("最大灵力"), 220) << g;
    // Armour base stats take the grade multiplier.
    for (int i = 0; i < 200; ++i) {
        // Level 1 health is 15, 16, 18 or 19 before the grade. Times 1.6 and rounded down, that
        // leaves 24, 25, 28 or 30.
        int64_t hp = 装备生成器::生成随机头盔("红色", 1, "太古").get_dict("base_stats").get_int("生命值");
        EXPECT_TRUE(hp == engine::num::floor_to_int(15 * 1.6) || hp == engine::num::floor_to_int(16 * 1.6) ||
                    hp == engine::num::floor_to_int(18 * 1.6) || hp == engine::num::floor_to_int(19 * 1.6))
            << hp;
    }
}

TEST_F(装备生成器Test, RecordShape) {
    Dictionary w = 装备生成器::生成随机武器("橙色", 60);
    Array keys = w.keys();
    std::vector<std::string> names;
    for (const Variant& k : keys) names.push_back(k.as_string());
    // The vector compares order as well as names, so moving a key in the record fails the test.
    // The two weapon keys come last.
    EXPECT_EQ(names, (std::vector<std::string>{"name", "等级", "icon", "slot", "quality", "special_quality", "T级",
                                               "base_stats", "词条", "color", "强化等级", "weapon_type", "攻击类型"}));
    EXPECT_EQ(w.get_int("等级"), 60);
    EXPECT_EQ(w.get_string("slot"), "武器");
    EXPECT_EQ(w.get_string("quality"), "橙色");
    EXPECT_EQ(w.get_int("强化等级"), 0);
    EXPECT_EQ(w.get_string("weapon_type"), "blade");
    EXPECT_EQ(w.get_string("攻击类型"), "近战");
    EXPECT_EQ(w.get_string("color"), "#e67e22");
    for (const Variant& a : w.get_array("词条")) {
        Array k = a.as_dict().keys();
        EXPECT_EQ(k, (Array{Variant("id"), Variant("name"), Variant("desc"), Variant("T级"), Variant("final_stats")}));
    }
    for (const auto& [slot, gen] : 全部部位) {
        Dictionary p = gen("蓝色", 5, "");
        EXPECT_EQ(p.get_string("slot"), slot);
        // Armour and accessories must lack the key altogether; an empty value would not do.
        EXPECT_EQ(p.has("weapon_type"), std::string(slot) == "武器");
    }
}

TEST_F(装备生成器Test, SameSeedSamePiece) {
    for (const auto& [slot, gen] : 全部部位) {
        Random::seed(99);
        Dictionary a = gen("", 350, "");
        // The second piece shows that the first one used up the same number of draws both times,
        // since any difference would shift it.
        Dictionary b = gen("红色", 400, "");
        Random::seed(99);
        EXPECT_EQ(gen("", 350, ""), a) << slot;
        EXPECT_EQ(gen("红色", 400, ""), b) << slot;
    }
}

// 100,000 pieces of random quality: 2/6 white, 2/6 blue, 1/6 yellow, 1/6 orange, no red.
TEST_F(装备生成器Test, QualityRatesOverManyPieces) {
    const int64_t n = 100000;
    std::map<std::string, int64_t> count;
    for (int64_t i = 0; i < n; ++i) {
        const auto& gen = 全部部位[i % 6].second;
        count[gen("", 1 + i % 300, "").get_string("quality")]++;
    }
    // The size must be checked before the lookups below, because operator[] on a map adds a
    // missing key and the count for 红色 would make it five.
    EXPECT_EQ(count.size(), 4u);
    expect_rate(count["白色"], n, 2.0 / 6, "白色");
    expect_rate(count["蓝色"], n, 2.0 / 6, "蓝色");
    expect_rate(count["黄色"], n, 1.0 / 6, "黄色");
    expect_rate(count["橙色"], n, 1.0 / 6, "橙色");
    EXPECT_EQ(count["红色"], 0);
}

// 100,000 red pieces at level 300: 5 % 太古, 7.6 % 远古, 13.11 % 先祖.
TEST_F(装备生成器Test, SpecialGradeRatesOverManyPieces) {
    // The rates fit successive rolls from the best grade down: 0.95 x 0.08 = 0.076 and 0.95 x 0.92
    // x 0.15 = 0.1311. What remains is 0.7429.
    const int64_t n = 100000;
    std::map<std::string, int64_t> count;
    int64_t special_without_grade = 0, no_grade = 0;
    for (int64_t i = 0; i < n; ++i) {
        Dictionary p = 全部部位[i % 6].second("红色", 300, "");
        std::string g = rarity_name(p);
        count[g]++;
        if (g.empty()) {
            // Ungraded pieces get a count of their own because the 35 % holds among them alone.
            // Graded pieces have a special affix by rule and would raise the rate.
            ++no_grade;
            if (has_special(p)) ++special_without_grade;
        } else {
            ASSERT_TRUE(has_special(p));
        }
    }
    expect_rate(count["太古"], n, 0.05, "太古");
    expect_rate(count["远古"], n, 0.076, "远古");
    expect_rate(count["先祖"], n, 0.1311, "先祖");
    expect_rate(count[""], n, 0.7429, "none");
    // An ungraded red piece from level 10 on gets a special affix 35 % of the time.
    expect_rate(special_without_grade, no_grade, 0.35, "red special affix");
}

TEST_F(装备生成器Test, SpecialAffixChanceByQualityAndLevel) {
    const int64_t n = 20000;
    int64_t orange = 0;
    for (int64_t i = 0; i < n; ++i) {
        // The levels run from 10 to 89, starting exactly where special affixes become possible.
        if (has_special(全部部位[i % 6].second("橙色", 10 + i % 80, ""))) ++orange;
    }
    expect_rate(orange, n, 0.15, "orange special affix");
    for (int64_t i = 0; i < 3000; ++i) {
        const auto& gen = 全部部位[i % 6].second;
        // Level 500 is far above the threshold, so only the quality can be what keeps the special
        // affix away.
        for (const char* q : {"白色", "蓝色", "黄色"}) ASSERT_FALSE(has_special(gen(q, 500, ""))) << q;
        // Below level 10 only a given grade brings one (a red piece's own roll needs level 100).
        ASSERT_FALSE(has_special(gen("红色", 9, ""))) << i;
        ASSERT_FALSE(has_special(gen("橙色", 9, ""))) << i;
        ASSERT_EQ(rarity_name(gen("红色", 99, "")), "");
    }
    // A given grade overrides both limits: even an orange piece at level 1 gets its special affix.
    EXPECT_TRUE(has_special(装备生成器::生成随机饰品("橙色", 1, "先祖")));
}

TEST_F(装备生成器Test, GradedPiecesCarryTheirSpecialAffixAndCounts) {
    // The numbers count regular affixes only; the special one at index 0 comes on top.
    const std::pair<const char*, std::set<size_t>> grades[] = {{"先祖", {5}}, {"远古", {5, 6}}, {"太古", {6}}};
    for (const auto& [grade, counts] : grades) {
        std::set<size_t> seen;
        for (int i = 0; i < 300; ++i) {
            for (const auto& [slot, gen] : 全部部位) {
                Dictionary p = gen("红色", 60, grade);
                ASSERT_TRUE(has_special(p)) << slot;
                // The check before this line guarantees at least one affix, without which the
                // unsigned subtraction would wrap around.
                size_t regular = p.get_array("词条").size() - 1;
                seen.insert(regular);
                ASSERT_TRUE(counts.count(regular)) << slot << " " << grade << " " << regular;
                ASSERT_EQ(p.get_string("name").substr(0, 1), "T") << p.get_string("name");
                ASSERT_EQ(p.get_string("special_quality"), grade);
            }
        }
        // Equality also demands that each allowed count occurs, so a 远古 piece that always had 5
        // would fail.
        EXPECT_EQ(seen, counts) << grade;
    }
    // A given grade holds on any quality.
    Dictionary white = 装备生成器::生成随机武器("白色", 100, "先祖");
    // Five regular affixes and one special one make 6. The grade decides the colour and the base
    // value, while the quality field stays as it was passed in.
    EXPECT_EQ(white.get_array("词条").size(), 6u);
    EXPECT_EQ(white.get_string("color"), "#ff69b4");
    EXPECT_EQ(white.get_string("quality"), "白色");
    EXPECT_EQ(white.get_dict("base_stats").get_int("攻击力"), 507);
}

TEST_F(装备生成器Test, GradedPieceLogsItsAffixCounts) {
    engine::LogCapture log;
    装备生成器::生成随机武器("红色", 60, "太古");
    装备生成器::生成随机头盔("红色", 60, "先祖");
    装备生成器::生成随机饰品("白色", 60, "远古");
    // At level 60 a red piece cannot roll a grade by itself, so this one must stay silent and the
    // total remains 3.
    装备生成器::生成随机衣服("红色", 60, "");
    EXPECT_TRUE(log.contains(engine::LogChannel::PRINT, "[装备生成] 生成太古武器 词缀6~6条 + 特殊词缀1条"));
    EXPECT_TRUE(log.contains(engine::LogChannel::PRINT, "[装备生成] 生成先祖头盔 词缀5~5条 + 特殊词缀1条"));
    EXPECT_TRUE(log.contains(engine::LogChannel::PRINT, "[装备生成] 生成远古饰品 词缀5~6条 + 特殊词缀1条"));
    EXPECT_EQ(log.count("[装备生成]"), 3u);
}

TEST_F(装备生成器Test, AffixesNeverRepeatAndRespectLevels) {
    for (int i = 0; i < 4000; ++i) {
        for (const auto& [slot, gen] : 全部部位) {
            // Steps of 7 visit the levels 1, 8, 15 and so on up to 694, which covers both sides of
            // the limits at 50 and 500.
            int64_t level = 1 + (i * 7) % 700;
            // Half of the rounds are graded. 太古 falls on even rounds with random quality and 远古 on
            // odd rounds with red.
            const char* grade = i % 4 == 0 ? "太古" : (i % 4 == 1 ? "远古" : "");
            Dictionary p = gen(i % 2 ? "红色" : "", level, grade);
            std::vector<std::string> list = ids(p);
            // The set drops repeated ids, so a smaller size than the list reveals a duplicate.
            std::set<std::string> unique(list.begin(), list.end());
            ASSERT_EQ(unique.size(), list.size()) << slot;
            for (size_t k = 0; k < list.size(); ++k) {
                bool special = 词条数据::是特殊编号(list[k]);
                // Only index 0 may be special.
                ASSERT_EQ(special, k == 0 && has_special(p)) << list[k];
                if (level < 50) { ASSERT_NE(list[k], "w_06"); }
                if (level < 500) {
                    ASSERT_TRUE(list[k] != "gs_05" && list[k] != "gs_06") << list[k];
                }
            }
        }
    }
}

TEST_F(装备生成器Test, RegularCountFollowsQuality) {
    const std::pair<const char*, std::set<size_t>> cases[] = {
        {"白色", {1, 2}}, {"蓝色", {1, 2}}, {"黄色", {2, 3}}, {"橙色", {3, 4}}, {"红色", {4, 5}}, {"紫色", {1}}};
    for (const auto& [q, expected] : cases) {
        std::set<size_t> seen;
        for (int i = 0; i < 300; ++i) {
            // Level 5 is too low for a special affix on an ungraded piece, so the list length
            // equals the regular count.
            Dictionary p = 装备生成器::生成随机护手(q, 5, "");
            seen.insert(p.get_array("词条").size());
        }
        EXPECT_EQ(seen, expected) << q;
    }
    // A quality outside the five: one affix, never a special one of its own accord, white.
    for (int i = 0; i < 300; ++i) {
        // Level 800 rules out the level limits as the reason why no special affix or grade
        // appears.
        Dictionary p = 装备生成器::生成随机武器("紫色", 800, "");
        ASSERT_EQ(p.get_array("词条").size(), 1u);
        ASSERT_EQ(p.get_string("color"), "#FFFFFF");
        ASSERT_EQ(p.get_string("special_quality"), "");
    }
}

TEST_F(装备生成器Test, PieceTierIsTheBestOfAll) {
    for (int i = 0; i < 2000; ++i) {
        int64_t level = 1 + i % 600;
        Dictionary p = 全部部位[i % 6].second("红色", level, i % 3 ? "" : "远古");
        std::string tier = p.get_string("T级");
        // Tiers compare as text, which works because each is a T and one digit. A smaller string
        // is a better tier, T0 being the best, so the piece's own may not be greater than any
        // affix's.
        for (const Variant& a : p.get_array("词条")) ASSERT_LE(tier, a.as_dict().get_string("T级"));
        // The tier must also be one that the level allows, so a piece cannot claim a better one
        // than its affixes could have.
        Array candidates = 词条数据::获取等级T级候选(level);
        ASSERT_TRUE(candidates.has(Variant(tier))) << level << " " << tier;
        if (level >= 451) { ASSERT_TRUE(tier == "T2" || tier == "T1" || tier == "T0"); }
    }
}

// Flat affix values take the grade's multiplier; percent and special values do not.
TEST_F(装备生成器Test, SpecialGradeScalesFlatAffixes) {
    // a_01 at level 100: 1204 x the tier multiplier (T7, T6 or T5), then x 1.6 for 太古.
    std::set<int64_t> expected_plain, expected_graded;
    for (double m : {0.6, 0.7, 0.8}) {
        int64_t v = engine::num::floor_to_int(1204 * m);
        expected_plain.insert(v);
        // The value is rounded down twice, before and after the grade. For 0.7 that is 842.8 to
        // 842, then 1347.2 to 1347; one rounding at the end would give 1348.
        expected_graded.insert(engine::num::floor_to_int(static_cast<double>(v) * 1.6));
    }
    std::set<int64_t> plain, graded;
    for (int i = 0; i < 3000; ++i) {
        // Even rounds give plain white pieces and odd rounds 太古 red ones, so the same parity later
        // picks the set for the value.
        Dictionary p = 装备生成器::生成随机头盔(i % 2 ? "红色" : "白色", 100, i % 2 ? "太古" : "");
        for (const Variant& a : p.get_array("词条")) {
            Dictionary s = a.as_dict().get_dict("final_stats");
            if (a.as_dict().get_string("id") == "a_01") (i % 2 ? graded : plain).insert(s.get_int("防御力_固定"));
            // The limit of 30 holds for graded pieces too, as a percent value scaled by 1.6 could
            // go past it.
            if (a.as_dict().get_string("id") == "a_02") { ASSERT_LE(s.get_int("防御力_百分比"), 30); }
        }
    }
    EXPECT_EQ(plain, expected_plain);
    EXPECT_EQ(graded, expected_graded);

    // The accessory's mana affix is capped at 220 first, then takes the capped-stat multiplier.
    const std::pair<const char*, int64_t> mana[] = {{"先祖", 264}, {"远古", 308}, {"太古", 330}};
    for (const auto& [grade, value] : mana) {
        std::set<int64_t> seen;
        for (int i = 0; i < 300; ++i)
            for (const Variant& a : 装备生成器::生成随机饰品("红色", 200, grade).get_array("词条"))
                if (a.as_dict().get_string("id") == "t_01") seen.insert(a.as_dict().get_dict("final_stats").get_int("最大灵力_固定"));
        // One value in the set means that the cap was reached on each occurrence at level 200, and
        // that the affix did turn up.
        EXPECT_EQ(seen, (std::set<int64_t>{value})) << grade;
    }
    // Weapon: flat affixes scale, the base attack speed stays.
    for (int i = 0; i < 300; ++i) {
        Dictionary w = 装备生成器::生成随机武器("红色", 100, "太古");
        EXPECT_DOUBLE_EQ(w.get_dict("base_stats").get_float("攻击速度"), 1.5);
        for (const Variant& a : w.get_array("词条")) {
            Dictionary s = a.as_dict().get_dict("final_stats");
            if (a.as_dict().get_string("id") == "w_01") {
                int64_t v = s.get_int("攻击力_固定");
                // The plain range of 181 to 323 becomes 289 to 516 after the multiplier and
                // rounding down.
                ASSERT_GE(v, engine::num::floor_to_int(181 * 1.6));
                ASSERT_LE(v, engine::num::floor_to_int(323 * 1.6));
            }
            if (a.as_dict().get_string("id") == "w_02") { ASSERT_LE(s.get_int("攻击力_百分比"), 40); }
        }
    }
}

TEST_F(装备生成器Test, ShortNamesOfSpecialAffixes) {
    const std::pair<const char*, const char*> cases[] = {
        {"旋风增伤", "旋斩"}, {"闪电范围", "电域"}, {"枪械增伤", "枪伤"}, {"神罚增伤", "神罚"},
        {"近战庇护", "近战"}, {"活力", "活力"},     {"长臂", "长臂"},     {"悟", "悟"},
        {"", ""},             {"分身援助", "援助"}, {"烈火专注", "专火"}, {"神罚连锁", "神罚"}};
    // A short name is not simply the first two characters: 旋风增伤 becomes 旋斩 and 分身援助 becomes 援助.
    // Names of one or two characters come back unchanged, and an empty name stays empty.
    for (const auto& [name, short_name] : cases) EXPECT_EQ(装备生成器::_获取特殊词缀简称(name), short_name) << name;
    EXPECT_EQ(装备生成器::特殊词缀简称映射().size(), 20u);
}

TEST_F(装备生成器Test, NamesFollowTheRules) {
    add_file("资源/装备图标/武器/武器1.png");
    add_file("资源/装备图标/武器/武器2.png");
    add_file("资源/装备图标/武器/武器3.png");
    add_file("资源/装备图标/武器/武器4.png");
    add_file("资源/装备图标/武器/弓.png");
    // The drawn icon file decides the weapon's base name. 弓.png has no name of its own and takes
    // 之剑, like 武器1.png.
    const std::map<std::string, std::string> base = {
        {"武器1.png", "之剑"}, {"武器2.png", "之刀"}, {"武器3.png", "之杖"}, {"武器4.png", "之斧"}, {"弓.png", "之剑"}};
    std::set<std::string> icons;
    for (int i = 0; i < 600; ++i) {
        Dictionary w = 装备生成器::生成随机武器("白色", 1);
        std::string icon = w.get_string("icon");
        icons.insert(icon);
        std::string file = icon.substr(std::string("资源/装备图标/武器/").size());
        ASSERT_TRUE(base.count(file)) << icon;
        Array list = w.get_array("词条");
        ASSERT_FALSE(list.empty());
        // A white piece has no special affix, so index 0 holds its first regular one and the full
        // affix name is used.
        ASSERT_EQ(w.get_string("name"), list[0].as_dict().get_string("name") + base.at(file));
    }
    // All five files must be drawn at least once, so a pick that ignored part of the folder would
    // fail.
    EXPECT_EQ(icons.size(), 5u);

    for (int i = 0; i < 300; ++i) {
        Dictionary h = 装备生成器::生成随机头盔("黄色", 30);
        ASSERT_EQ(h.get_string("name"), h.get_array("词条")[0].as_dict().get_string("name") + "头盔");
        Dictionary a = 装备生成器::生成随机饰品("蓝色", 30);
        ASSERT_EQ(a.get_string("name"), a.get_array("词条")[0].as_dict().get_string("name") + "饰品");
        // A given grade puts a special affix at index 0, which switches the name to T and the
        // short form.
        Dictionary s = 装备生成器::生成随机鞋子("红色", 20, "远古");
        std::string special = s.get_array("词条")[0].as_dict().get_string("name");
        ASSERT_EQ(s.get_string("name"), "T" + 装备生成器::_获取特殊词缀简称(special) + "鞋子");
    }
}

TEST_F(装备生成器Test, IconsWithoutPackagedFolders) {
    // These paths lie directly under 装备图标, not in a slot folder. They are returned although the
    // empty root holds no such file.
    const std::pair<const char*, const char*> defaults[] = {
        {"武器", "资源/装备图标/武器1.png"}, {"衣服", "资源/装备图标/衣服.png"}, {"鞋子", "资源/装备图标/鞋子.png"},
        {"头盔", "资源/装备图标/头盔.png"}, {"护手", "资源/装备图标/护手.png"}, {"饰品", "资源/装备图标/饰品.png"}};
    for (size_t i = 0; i < 6; ++i) {
        Dictionary p = 全部部位[i].second("红色", 300, "");
        EXPECT_EQ(p.get_string("icon"), defaults[i].second) << defaults[i].first;
    }
    // The default weapon icon's file gives the sword base name.
    Dictionary w = 装备生成器::生成随机武器("白色", 1);
    EXPECT_TRUE(engine::str::ends_with(w.get_string("name"), "之剑")) << w.get_string("name");
}

TEST_F(装备生成器Test, HelmetAndGlovesIconsMatchGradeAndQuality) {
    for (const char* f : {"通用.png", "红色.png", "太古.png"}) {
        add_file(std::string("资源/装备图标/头盔/") + f);
        add_file(std::string("资源/装备图标/护手/") + f);
    }
    struct Case {
        const char* quality;
        const char* grade;
        const char* file;
    };
    // The grade is looked at before the quality, so a white 太古 piece takes 太古.png. Level 50 keeps
    // a red piece from rolling a grade, which makes 红色.png certain.
    const Case cases[] = {{"红色", "", "红色.png"}, {"红色", "太古", "太古.png"}, {"白色", "太古", "太古.png"},
                          {"白色", "", "通用.png"}, {"蓝色", "", "通用.png"},     {"黄色", "", "通用.png"},
                          {"橙色", "", "通用.png"}};
    for (const Case& c : cases) {
        EXPECT_EQ(装备生成器::生成随机头盔(c.quality, 50, c.grade).get_string("icon"), std::string("资源/装备图标/头盔/") + c.file);
        EXPECT_EQ(装备生成器::生成随机护手(c.quality, 50, c.grade).get_string("icon"), std::string("资源/装备图标/护手/") + c.file);
    }
    // A grade whose file is missing falls back to the slot's default icon.
    EXPECT_EQ(装备生成器::生成随机头盔("红色", 50, "先祖").get_string("icon"), "资源/装备图标/头盔.png");
    // 通用.png is in the folder but is not used for a missing grade file; it serves only ungraded
    // pieces that are not red.
    EXPECT_EQ(装备生成器::生成随机护手("红色", 50, "远古").get_string("icon"), "资源/装备图标/护手.png");
}

TEST_F(装备生成器Test, FolderListingIsCachedOnceOpened) {
    add_file("资源/装备图标/衣服/衣服1.png");
    add_file("资源/装备图标/衣服/说明.txt");
    add_file("资源/装备图标/衣服/子目录/衣服9.png");
    // The listing gives bare file names, leaves out other extensions and does not go into
    // subfolders.
    EXPECT_EQ(装备生成器::_列出文件夹中的PNG("资源/装备图标/衣服/"), (std::vector<std::string>{"衣服1.png"}));
    add_file("资源/装备图标/衣服/衣服2.png");
    // Served from the cache for the life of the process.
    EXPECT_EQ(装备生成器::_列出文件夹中的PNG("资源/装备图标/衣服/"), (std::vector<std::string>{"衣服1.png"}));
    // With a single cached name each draw must return it; 衣服2.png would appear sooner or later if
    // the folder were read again.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(装备生成器::生成随机衣服("白色", 3).get_string("icon"), "资源/装备图标/衣服/衣服1.png");

    // A missing folder is remembered as empty too, so pieces never touch the file system again.
    EXPECT_TRUE(装备生成器::_列出文件夹中的PNG("资源/装备图标/鞋子/").empty());
    add_file("资源/装备图标/鞋子/鞋子3.png");
    EXPECT_TRUE(装备生成器::_列出文件夹中的PNG("资源/装备图标/鞋子/").empty());
    EXPECT_EQ(装备生成器::生成随机鞋子("白色", 3).get_string("icon"), "资源/装备图标/鞋子.png");
    // Emptying the cache is what makes the new file visible, for missing folders as well as for
    // listed ones.
    装备生成器::_清空图标缓存();
    EXPECT_EQ(装备生成器::_列出文件夹中的PNG("资源/装备图标/鞋子/"), (std::vector<std::string>{"鞋子3.png"}));

    // An open folder without images keeps the default icon.
    fs::create_directories(root_ / fs::u8path("资源/装备图标/饰品"));
    EXPECT_EQ(装备生成器::生成随机饰品("白色", 3).get_string("icon"), "资源/装备图标/饰品.png");
}

// The names the rules give, by the examples: a special affix's short name after "T", else the
// first regular affix's name, then the base name.
TEST_F(装备生成器Test, NameExamples) {
    struct Case {
        生成函数 gen;
        const char* quality;
        int64_t level;
        const char* grade;
        const char* first_id;  // the affix at index 0 that the example needs
        const char* name;
    };
    // The resource root is empty here, so weapons keep the default 武器1.png and end in 之剑. gs_05
    // needs level 500, hence 600 in its row.
    const Case cases[] = {
        {&装备生成器::生成随机武器, "红色", 100, "先祖", "sw_04", "T旋斩之剑"},
        {&装备生成器::生成随机头盔, "红色", 100, "先祖", "gs_01", "T活力头盔"},
        {&装备生成器::生成随机衣服, "红色", 600, "远古", "gs_05", "T近战衣服"},
        {&装备生成器::生成随机武器, "白色", 1, "", "w_01", "锋利之剑"},
        {&装备生成器::生成随机头盔, "白色", 1, "", "a_01", "坚韧头盔"},
        {&装备生成器::生成随机饰品, "白色", 1, "", "t_01", "聚灵饰品"},
    };
    for (const Case& c : cases) {
        bool found = false;
        // The first affix cannot be requested, so pieces are drawn until the wanted id stands at
        // index 0, at most 5000 times.
        for (int i = 0; i < 5000 && !found; ++i) {
            Dictionary p = c.gen(c.quality, c.level, c.grade);
            if (p.get_array("词条")[0].as_dict().get_string("id") != c.first_id) continue;
            found = true;
            EXPECT_EQ(p.get_string("name"), c.name);
        }
        // Without this check an id that never turned up would skip the name comparison and let the
        // case pass.
        EXPECT_TRUE(found) << c.name;
    }
}
