/*
 * Checks the generator of random relics: the quality picked for a level, the number and kind of
 * affixes, the rolled values and texts, the icon and the finished record. Random results are
 * tested by drawing many relics and comparing rates, or by requiring that the lowest and highest
 * values seen match a range exactly. The random source is seeded before each test, so a run can be
 * repeated. Icons are looked up in a temporary resource folder that starts empty, so a test
 * decides which images exist by adding files.
 */
#include "game/遗物生成器.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "game/图标缓存.h"
#include "game/遗物词条数据.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;
namespace fs = std::filesystem;

namespace {

// A test that expects a particular icon must add its file first. log_ captures for the whole test,
// so messages from earlier calls in the same test are still in it.
class 遗物生成器Test : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::make_temp_dir("relic");
        engine::Resources::set_root(root_.string());
        // The icon cache is process-wide and may hold answers found under another root, so it is
        // emptied whenever the root changes.
        图标缓存::清空();
        Random::seed(2024);
    }
    // The root is put back before the folder is deleted, so no later lookup points into a folder
    // that is gone.
    void TearDown() override {
        engine::Resources::reset_root();
        图标缓存::清空();
        fs::remove_all(root_);
    }
    // The content is not a real image; for these lookups it is enough that the file exists. The
    // cache is cleared after each file because an earlier miss on the same path may be remembered.
    void add_file(const std::string& rel) {
        fs::path p = root_ / fs::u8path(rel);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "png";
        图标缓存::清空();
    }
    // Every image the icon table names, the default and the fallback.
    void add_all_icons() {
        for (const auto& [key, path] : 遗物生成器::遗物图标映射()) add_file(path.as_string());
        add_file(std::string(遗物生成器::默认遗物图标));
    }
    fs::path root_;
    engine::LogCapture log_{false};
};

// Labels in affix order, so index i here and in ids() refers to the same affix.
std::vector<std::string> labels(const Dictionary& relic) {
    std::vector<std::string> out;
    for (const Variant& a : relic.get_array("词条")) out.push_back(a.as_dict().get_string("品质"));
    return out;
}

std::vector<std::string> ids(const Dictionary& relic) {
    std::vector<std::string> out;
    for (const Variant& a : relic.get_array("词条")) out.push_back(a.as_dict().get_string("编号"));
    return out;
}

// 普攻功法 and 长臂 are special groups of skill affixes, so all three labels are accepted where just a
// skill is required.
bool is_skill_label(const std::string& l) { return l == "技能" || l == "普攻功法" || l == "长臂"; }

// Allows five standard deviations. For p = 0.5 and n = 5000, sigma is about 0.0071, so the rate
// may differ by about 0.035. For p = 0 or 1 sigma is zero and only 1e-12 remains: a single wrong
// quality fails the check.
void expect_rate(int64_t hits, int64_t n, double p, const std::string& what) {
    double sigma = std::sqrt(p * (1 - p) / static_cast<double>(n));
    EXPECT_NEAR(static_cast<double>(hits) / static_cast<double>(n), p, 5 * sigma + 1e-12) << what;
}

// -9999 lies outside the ranges tested here, so a missing key cannot pass for a roll.
int64_t stat(const Dictionary& relic, size_t i, const std::string& key) {
    return relic.get_array("词条")[i].as_dict().get_dict("final_stats").get_int(key, -9999);
}

}  // namespace

TEST_F(遗物生成器Test, QualityByLevelAroundEachCutPoint) {
    add_all_icons();
    const int n = 5000;
    struct Case {
        int64_t level;
        double white, blue, yellow, orange;
    };
    // Each band is tested at both ends: 100 to 499, 500 to 999, 1000 to 1999, and 2000 upward. The
    // four rates in a row add up to 1, for example 0.35 + 0.55 + 0.1 at level 1000.
    const Case cases[] = {{100, 1, 0, 0, 0},          {499, 1, 0, 0, 0},           {500, 0.5, 0.5, 0, 0},
                          {999, 0.5, 0.5, 0, 0},      {1000, 0.35, 0.55, 0.1, 0},  {1999, 0.35, 0.55, 0.1, 0},
                          {2000, 0.3, 0.55, 0.1, 0.05}, {50000, 0.3, 0.55, 0.1, 0.05}};
    // Below level 100 a call without a given quality returns an empty record, which callers must
    // expect.
    for (int64_t below : {-1, 0, 1, 99}) EXPECT_TRUE(遗物生成器::生成遗物(below).empty()) << below;
    for (const Case& c : cases) {
        std::map<std::string, int64_t> count;
        for (int i = 0; i < n; ++i) count[遗物生成器::生成遗物(c.level).get_string("quality")]++;
        // operator[] creates a zero entry for a quality that was never drawn, so its expected rate
        // of 0 is really tested.
        expect_rate(count["白色遗物"], n, c.white, "white L" + std::to_string(c.level));
        expect_rate(count["蓝色遗物"], n, c.blue, "blue L" + std::to_string(c.level));
        expect_rate(count["黄色遗物"], n, c.yellow, "yellow L" + std::to_string(c.level));
        expect_rate(count["橙色遗物"], n, c.orange, "orange L" + std::to_string(c.level));
    }
    // A given quality holds at any level.
    EXPECT_EQ(遗物生成器::生成遗物(99, "白色遗物").get_string("quality"), "白色遗物");
    EXPECT_EQ(遗物生成器::生成遗物(1, "橙色遗物").get_string("quality"), "橙色遗物");
}

TEST_F(遗物生成器Test, CompositionWithoutAGivenAffix) {
    struct Case {
        const char* quality;
        std::vector<size_t> sizes;
        // Lowest and highest base value; both ends must turn up.
        int64_t base_lo, base_hi;
    };
    const Case cases[] = {{"白色遗物", {1}, 5, 15}, {"蓝色遗物", {2}, 15, 30}, {"黄色遗物", {3}, 25, 50}, {"橙色遗物", {4, 5}, 35, 70}};
    for (const Case& c : cases) {
        std::set<size_t> sizes;
        // Both start outside the possible values, so the first relic replaces them.
        int64_t lo = 1000, hi = -1;
        // 600 draws are ample for the widest range: 35 to 70 has 36 values, and if they are
        // equally likely the chance of missing one given end is (35/36)^600, about 5 in 100
        // million.
        for (int i = 0; i < 600; ++i) {
            Dictionary r = 遗物生成器::生成遗物(300, c.quality);
            std::vector<std::string> l = labels(r);
            sizes.insert(l.size());
            // Slot 0 is always a general affix, and the slots after it hold skill affixes.
            ASSERT_EQ(l[0], "通用") << c.quality;
            ASSERT_TRUE(ids(r)[0].rfind("rw_", 0) == 0);
            for (size_t k = 1; k < l.size(); ++k) ASSERT_TRUE(is_skill_label(l[k])) << l[k];
            // The fourth slot is drawn from the 普攻功法 group alone, and a fifth can only be rb_32.
            if (l.size() >= 4) { ASSERT_EQ(l[3], "普攻功法"); }
            if (l.size() == 5) {
                ASSERT_EQ(l[4], "长臂");
                ASSERT_EQ(ids(r)[4], "rb_32");
            }
            int64_t base = r.get_int("基础效果值");
            lo = std::min(lo, base);
            hi = std::max(hi, base);
        }
        // The sets must be equal, so orange has to show both 4 and 5 affixes and no other count.
        EXPECT_EQ(std::set<size_t>(c.sizes.begin(), c.sizes.end()), sizes) << c.quality;
        EXPECT_EQ(lo, c.base_lo) << c.quality;
        EXPECT_EQ(hi, c.base_hi) << c.quality;
    }
    // Any other quality: no affix, base 5.
    Dictionary odd = 遗物生成器::生成遗物(300, "紫色遗物");
    // An unknown quality is no error: the caller gets a complete record with neutral names, the
    // white colour and no affixes.
    EXPECT_TRUE(odd.get_array("词条").empty());
    EXPECT_EQ(odd.get_string("name"), "未知遗物");
    EXPECT_EQ(odd.get_string("基础效果名称"), "未知");
    EXPECT_EQ(odd.get_int("基础效果值"), 5);
    EXPECT_EQ(odd.get_string("color"), "#FFFFFF");
    EXPECT_EQ(odd.get_string("icon"), "资源/遗物/默认遗物.png");  // no load test without affixes
    EXPECT_EQ(odd.get_string("效果描述"), "");
}

TEST_F(遗物生成器Test, CompositionWithAGivenAffix) {
    // One skill affix and one general affix, because the generator places the two kinds
    // differently.
    Dictionary skill = 遗物词条数据::获取词条ById("rb_24");
    Dictionary general = 遗物词条数据::获取词条ById("rw_02");
    struct Case {
        const char* quality;
        const Dictionary* given;
        // The index at which the given affix must land.
        size_t given_at;
        std::vector<size_t> sizes;
        int64_t base_lo, base_hi;
    };
    // A given skill affix takes slot 1 behind a random general one, except on a white relic, which
    // has only slot 0. A given general affix leaves a blue relic with that single affix, but on a
    // yellow one it sits in slot 1. An unknown quality carries the given affix alone and uses the
    // base range 15 to 30 instead of the fixed 5.
    const Case cases[] = {
        {"白色遗物", &skill, 0, {1}, 5, 15},     {"蓝色遗物", &skill, 1, {2}, 15, 30},
        {"蓝色遗物", &general, 0, {1}, 15, 30},  {"黄色遗物", &skill, 1, {3}, 25, 50},
        {"黄色遗物", &general, 1, {3}, 25, 50},  {"橙色遗物", &skill, 1, {4, 5}, 35, 70},
        {"紫色遗物", &skill, 0, {1}, 15, 30},
    };
    for (const Case& c : cases) {
        std::string given_id = c.given->get_string("编号");
        SCOPED_TRACE(std::string(c.quality) + " " + given_id);
        std::set<size_t> sizes;
        int64_t lo = 1000, hi = -1;
        for (int i = 0; i < 600; ++i) {
            Dictionary r = 遗物生成器::生成遗物(300, c.quality, *c.given);
            std::vector<std::string> id = ids(r);
            sizes.insert(id.size());
            ASSERT_EQ(id[c.given_at], given_id);
            // Holds for both kinds: even when the given affix is a general one, slot 0 still gets
            // a general affix of its own.
            if (c.given_at == 1) { ASSERT_TRUE(id[0].rfind("rw_", 0) == 0); }
            if (id.size() >= 3) { ASSERT_TRUE(id[2].rfind("rb_", 0) == 0); }
            if (id.size() >= 4) { ASSERT_EQ(labels(r)[3], "普攻功法"); }
            if (id.size() == 5) { ASSERT_EQ(id[4], "rb_32"); }
            lo = std::min(lo, r.get_int("基础效果值"));
            hi = std::max(hi, r.get_int("基础效果值"));
        }
        EXPECT_EQ(std::set<size_t>(c.sizes.begin(), c.sizes.end()), sizes);
        EXPECT_EQ(lo, c.base_lo);
        EXPECT_EQ(hi, c.base_hi);
    }
    // The given affix itself is never changed.
    EXPECT_EQ(skill, 遗物词条数据::获取词条ById("rb_24"));
}

TEST_F(遗物生成器Test, FifthAffixChance) {
    for (int i = 0; i < 500; ++i) {
        // With 0.9 as the whole chance, 500 fives in a row would be hopeless (0.9^500 is about
        // 1e-23). So the loop shows that the argument comes on top of the default chance measured
        // below.
        Dictionary r = 遗物生成器::生成遗物(3000, "橙色遗物", Dictionary(), 0.9);
        ASSERT_EQ(r.get_array("词条").size(), 5u);
        ASSERT_EQ(labels(r)[4], "长臂");
    }
    const int n = 10000;
    int five = 0;
    // The comparison adds 0 or 1. About 1000 of 10000 are expected, and the tolerance of five
    // sigma, 0.015, accepts 850 to 1150.
    for (int i = 0; i < n; ++i) five += 遗物生成器::生成遗物(3000, "橙色遗物").get_array("词条").size() == 5;
    expect_rate(five, n, 0.1, "fifth affix");
    // A negative bonus outweighs the default chance, so the fifth affix never comes.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(遗物生成器::生成遗物(3000, "橙色遗物", Dictionary(), -1.0).get_array("词条").size(), 4u);
}

TEST_F(遗物生成器Test, SkillAffixesMayRepeat) {
    bool yellow_twice = false, orange_thrice = false;
    // Stops as soon as both repeats have been seen; 20000 is only the upper limit before the test
    // gives up.
    for (int i = 0; i < 20000 && !(yellow_twice && orange_thrice); ++i) {
        std::vector<std::string> y = ids(遗物生成器::生成遗物(300, "黄色遗物"));
        // Slot 0 holds a general affix, so the repeat is looked for among the skill slots.
        if (y[1] == y[2]) yellow_twice = true;
        std::vector<std::string> o = ids(遗物生成器::生成遗物(300, "橙色遗物"));
        // Slot 3 draws only from the 普攻功法 group, so a triple needs slots 1 and 2 to hit that same
        // group. This is the rarer of the two events and the reason for the high limit.
        if (o[1] == o[2] && o[2] == o[3]) orange_thrice = true;
    }
    EXPECT_TRUE(yellow_twice);
    EXPECT_TRUE(orange_thrice);
}

// Each row: affix, level, stat key, the values the roll must give (both ends seen).
TEST_F(遗物生成器Test, ValueRollByLevelBand) {
    struct Case {
        const char* id;
        int64_t level;
        const char* key;
        int64_t lo, hi;
    };
    // Keys are the attribute's name, an underscore and its type. A band narrows the base range:
    // rb_31 rolls 1 to 5 by default, 2 to 3 at level 250 and 3 to 5 at level 600.
    const Case cases[] = {
        {"rb_01", 150, "旋风斩范围_特殊", 1, 2},   {"rb_01", 99, "旋风斩范围_特殊", 1, 1},
        {"rb_01", 1000, "旋风斩范围_特殊", 1, 3},  // past the last band: the base range
        {"rb_31", 1000, "神罚目标数_特殊", 1, 5},  {"rb_31", 600, "神罚目标数_特殊", 3, 5},
        {"rb_31", 250, "神罚目标数_特殊", 2, 3},   {"rb_29", 1000, "开枪伤害_特殊", 10, 30},
        {"rb_29", 40, "开枪伤害_特殊", 10, 20},    {"rb_21", 600, "快来帮忙分身数_特殊", 1, 1},
        {"rb_21", 60, "快来帮忙分身数_特殊", 1, 2}, {"rb_16", 250, "分身攻击目标数_特殊", 1, 3},
        {"rb_02", 1, "旋风斩伤害_特殊", 10, 30},   {"rw_03", 5000, "最大生命_百分比", 10, 50},
        {"rw_01", 1, "攻击力_百分比", 5, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " L" + std::to_string(c.level));
        // Start values far outside the ranges, so the first roll sets both.
        int64_t lo = 1 << 30, hi = -(1 << 30);
        for (int i = 0; i < 400; ++i) {
            // Fetched anew for each roll, because the function writes final_stats and the new text
            // into the Dictionary it is given.
            Dictionary a = 遗物词条数据::获取词条ById(c.id);
            遗物生成器::_随机化词缀数值(a, c.level);
            Dictionary s = a.get_dict("final_stats");
            ASSERT_EQ(s.size(), 1u);
            // A missing key yields -9999, which pulls lo down and fails the comparison below.
            lo = std::min(lo, s.get_int(c.key, -9999));
            hi = std::max(hi, s.get_int(c.key, -9999));
        }
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
    // A blue relic at level 99 rolls its skill affix in the "1-99" band.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(stat(遗物生成器::生成遗物(99, "蓝色遗物", 遗物词条数据::获取词条ById("rb_27")), 1, "开枪范围_特殊"), 1);
}

TEST_F(遗物生成器Test, DescriptionRewrite) {
    // Returns a rolled affix, so the text and the stat compared below come from the same roll.
    auto rolled = [](const char* id, int64_t level) {
        Dictionary a = 遗物词条数据::获取词条ById(id);
        遗物生成器::_随机化词缀数值(a, level);
        return a;
    };
    for (int i = 0; i < 50; ++i) {
        Dictionary a = rolled("rb_01", 300);
        // The number in the text must be the rolled one: a roll of 2 reads 旋风斩范围+2.
        EXPECT_EQ(a.get_string("描述"), "旋风斩范围+" + std::to_string(a.get_dict("final_stats").get_int("旋风斩范围_特殊")));
        Dictionary b = rolled("rb_08", 1);
        // Damage texts also get a percent sign, so a roll of 15 reads 火墙伤害+15%.
        EXPECT_EQ(b.get_string("描述"), "火墙伤害+" + std::to_string(b.get_dict("final_stats").get_int("火墙伤害_特殊")) + "%");
        Dictionary c = rolled("rb_19", 1);
        EXPECT_EQ(c.get_string("描述"),
                  "我发飙了伤害+" + std::to_string(c.get_dict("final_stats").get_int("我发飙了伤害_特殊")) + "%10-30%");
    }
    // This text has none of the phrases that are replaced by a number, so it stays as the table
    // has it although a value was rolled.
    EXPECT_EQ(rolled("rb_03", 1).get_string("描述"), "火球术命中更多目标");
    EXPECT_EQ(rolled("rw_01", 1).get_string("描述"), "攻击力提升");  // percent kind replaces only "额外提升"
    Dictionary twin = rolled("rb_09", 700);
    EXPECT_EQ(twin.get_string("描述"), "火墙数量额外+1,火墙伤害-50%");
    EXPECT_EQ(twin.get_dict("final_stats"), (Dictionary{{"火墙数量_特殊", Variant(2)}, {"火墙伤害_特殊", Variant(-50)}}));

    // The flat and percent kinds, and the rewrite order across attributes.
    Dictionary custom{{"编号", Variant("x")},
                      {"描述", Variant("范围扩大，伤害提升，防御额外提升")},
                      {"属性列表", Array{Variant(Dictionary{{"名称", Variant("甲")},
                                                            {"类型", Variant("固定")},
                                                            {"基础数值范围", Array{Variant(7), Variant(7)}}}),
                                         Variant(Dictionary{{"名称", Variant("乙")},
                                                            {"基础数值范围", Array{Variant(9), Variant(9)}}})}}};
    // Both ranges have equal ends, so the rolls are fixed at 7 and 9. The flat attribute comes
    // first and replaces all three phrases with +7; the second finds no phrase left, and its 9
    // appears only in the stats.
    遗物生成器::_随机化词缀数值(custom, 10);
    EXPECT_EQ(custom.get_string("描述"), "范围+7，伤害+7，防御额外+7");
    // 乙 names no type and is stored under 百分比, the default.
    EXPECT_EQ(custom.get_dict("final_stats"), (Dictionary{{"甲_固定", Variant(7)}, {"乙_百分比", Variant(9)}}));

    // A missing base range rolls in [1, 10]; a malformed one gives 1 instead of failing.
    Dictionary loose{{"属性列表", Array{Variant(Dictionary{{"名称", Variant("丙")}, {"类型", Variant("特殊")}})}}};
    std::set<int64_t> seen;
    for (int i = 0; i < 400; ++i) {
        // A deep copy, so each pass rolls from the untouched affix and not from the last result.
        Dictionary d = loose.duplicate(true);
        遗物生成器::_随机化词缀数值(d, 10);
        seen.insert(d.get_dict("final_stats").get_int("丙_特殊"));
    }
    // 400 rolls make it practically certain that each of the ten values appears.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 1);
    Dictionary broken{{"属性列表", Array{Variant(Dictionary{{"名称", Variant("丁")},
                                                            {"类型", Variant("特殊")},
                                                            {"基础数值范围", Array{Variant(4)}},
                                                            {"等级数值范围", Dictionary{{"1-5", Variant("x")}}}})}}};
    // Level 3 lies inside the band 1-5, whose value is a string, and the base range has one
    // element. The affix is therefore malformed in both places and must still give 1.
    遗物生成器::_随机化词缀数值(broken, 3);
    EXPECT_EQ(broken.get_dict("final_stats").get_int("丁_特殊"), 1);
}

TEST_F(遗物生成器Test, NamesAndMainAffix) {
    add_all_icons();
    Dictionary blue = 遗物生成器::生成遗物(100, "蓝色遗物", 遗物词条数据::获取词条ById("rw_02"));
    // A blue relic given a general affix has no skill affix, so it is named after that general
    // one.
    EXPECT_EQ(ids(blue), (std::vector<std::string>{"rw_02"}));
    EXPECT_EQ(blue.get_string("name"), "攻速强化遗物");

    Dictionary yellow = 遗物生成器::生成遗物(100, "黄色遗物", 遗物词条数据::获取词条ById("rb_24"));
    // The main affix is the one in slot 1, here the given one; its name plus 遗物 makes the relic's
    // name.
    EXPECT_EQ(yellow.get_string("name"), "闪电连锁遗物");
    EXPECT_EQ(yellow.get_string("基础效果名称"), "闪电连锁");
    EXPECT_EQ(yellow.get_string("icon"), "资源/功法/闪电链.png");
    // The keyword in the message is the name of the affix's attribute, which matched although the
    // affix's own name is 闪电连锁.
    EXPECT_TRUE(log_.contains("[遗物图标] 匹配成功(遗物): 闪电连锁 -> 资源/功法/闪电链.png (关键词=闪电链连锁数)"));

    for (int i = 0; i < 100; ++i) {
        // Odd passes make a blue relic and even ones an orange relic, so slot 1 always exists.
        Dictionary r = 遗物生成器::生成遗物(300, i % 2 ? "蓝色遗物" : "橙色遗物");
        Dictionary main = r.get_array("词条")[1].as_dict();
        ASSERT_EQ(r.get_string("name"), main.get_string("名称") + "遗物");
        // Every skill affix finds its skill's image.
        ASSERT_NE(r.get_string("icon"), "");
        ASSERT_NE(r.get_string("icon"), "资源/遗物/默认遗物.png");
    }
    // A white relic is named after its only affix.
    Dictionary white = 遗物生成器::生成遗物(100, "白色遗物", 遗物词条数据::获取词条ById("rw_03"));
    EXPECT_EQ(white.get_string("name"), "持久遗物");
    // rw_03 matches no key in the icon table, so even with all images present it gets the default.
    // The general affixes checked below do have a match.
    EXPECT_EQ(white.get_string("icon"), "资源/遗物/默认遗物.png");
    EXPECT_TRUE(log_.contains("[遗物图标] 使用默认图标: 资源/遗物/默认遗物.png"));
    EXPECT_EQ(遗物生成器::生成遗物(100, "白色遗物", 遗物词条数据::获取词条ById("rw_04")).get_string("icon"),
              "资源/装备图标/衣服/衣服1.png");
    EXPECT_EQ(遗物生成器::生成遗物(100, "白色遗物", 遗物词条数据::获取词条ById("rw_06")).get_string("icon"),
              "资源/buff图标/经验加成.png");
    EXPECT_EQ(遗物生成器::生成遗物(100, "白色遗物", 遗物词条数据::获取词条ById("rb_32")).get_string("icon"),
              "资源/功法/旋风斩.png");
}

TEST_F(遗物生成器Test, IconFallbackChain) {
    Dictionary fire = 遗物词条数据::获取词条ById("rb_04");  // "火球术伤害"
    // No image at all: every step logs and the icon is empty.
    Dictionary r = 遗物生成器::生成遗物(100, "白色遗物", fire);
    // The folder is still empty, so a relic may end up without any icon, and users of the record
    // must cope with an empty path.
    EXPECT_EQ(r.get_string("icon"), "");
    EXPECT_TRUE(log_.contains(engine::LogChannel::WARNING, "[遗物图标] 加载失败: 资源/功法/火球术.png"));
    EXPECT_TRUE(log_.contains("[遗物图标] 未匹配到图标: 火球增伤"));
    EXPECT_TRUE(log_.contains(engine::LogChannel::WARNING, "[遗物图标] 所有图标加载失败！"));

    // From here each added file moves the result one step up the chain: first the last-resort
    // image, then the default, then a real match.
    add_file("资源/装备图标/饰品/饰品1.png");
    EXPECT_EQ(遗物生成器::生成遗物(100, "白色遗物", fire).get_string("icon"), "资源/装备图标/饰品/饰品1.png");
    EXPECT_TRUE(log_.contains("[遗物图标] 使用兜底图标: 资源/装备图标/饰品/饰品1.png"));
    add_file("资源/遗物/默认遗物.png");
    EXPECT_EQ(遗物生成器::生成遗物(100, "白色遗物", fire).get_string("icon"), "资源/遗物/默认遗物.png");

    // With two affixes the second is matched first, then the first.
    add_file("资源/功法/神罚.png");
    // The given rb_30 is in slot 1, which is tried first, and its image now exists.
    Dictionary yellow = 遗物生成器::生成遗物(100, "黄色遗物", 遗物词条数据::获取词条ById("rb_30"));
    EXPECT_EQ(yellow.get_string("icon"), "资源/功法/神罚.png");
    add_file("资源/装备图标/衣服/衣服1.png");
    Dictionary blue = 遗物生成器::生成遗物(100, "蓝色遗物", 遗物词条数据::获取词条ById("rb_04"));
    // Second affix (火球) has no image, so the first one, a general affix, decides if it can.
    std::string first = ids(blue)[0];
    // The first affix is random. Of the images present, only the clothes one belongs to a general
    // affix, rw_04; with another general affix the default is used.
    EXPECT_EQ(blue.get_string("icon"), first == "rw_04" ? "资源/装备图标/衣服/衣服1.png" : "资源/遗物/默认遗物.png") << first;
}

TEST_F(遗物生成器Test, IconMatchingTakesTheFirstTableKey) {
    add_all_icons();
    // A capture of its own, so the keyword check sees only messages from the calls in this test.
    engine::LogCapture log(false);
    // "火球术" comes before "火球" and "普攻" before "普攻距离".
    EXPECT_EQ(遗物生成器::_匹配词缀图标(遗物词条数据::获取词条ById("rb_03")), "资源/功法/火球术.png");
    // The keyword is 普攻距离, but the shorter key 普攻 stands earlier in the table and wins. Reordering
    // the table would change icons.
    EXPECT_EQ(遗物生成器::_匹配词缀图标(遗物词条数据::获取词条ById("rb_32")), "资源/功法/旋风斩.png");
    EXPECT_TRUE(log.contains("(关键词=普攻距离)"));
    // No match gives an empty string here; choosing a default is left to the caller.
    EXPECT_EQ(遗物生成器::_匹配词缀图标(遗物词条数据::获取词条ById("rw_01")), "");
    // Keywords: the attribute names first, then the affix's own name.
    Dictionary own{{"名称", Variant("MP5狂热")}, {"属性列表", Array{Variant(Dictionary{{"名称", Variant("无关")}})}}};
    // The attribute 无关 matches no key, so the search goes on to the affix's own name, where MP5 is
    // found.
    EXPECT_EQ(遗物生成器::_匹配词缀图标(own), "资源/功法/mp5.png");
}

TEST_F(遗物生成器Test, GroupLabels) {
    std::map<std::string, std::vector<std::string>> groups;
    for (const Variant& e : 遗物词条数据::获取所有词条())
        groups[遗物生成器::_获取分组标签(e.as_dict())].push_back(e.as_dict().get_string("编号"));
    // Comparing vectors fixes the table order as well as the members, so moving an affix in the
    // table fails here too.
    EXPECT_EQ(groups["通用"], (std::vector<std::string>{"rw_01", "rw_02", "rw_03", "rw_04", "rw_05", "rw_06"}));
    EXPECT_EQ(groups["长臂"], (std::vector<std::string>{"rb_32"}));
    // The five basic-attack methods own 13 affixes; the remaining 16 are plain skill affixes.
    EXPECT_EQ(groups["普攻功法"], (std::vector<std::string>{"rb_10", "rb_11", "rb_12", "rb_13", "rb_16", "rb_17", "rb_18",
                                                          "rb_21", "rb_22", "rb_23", "rb_27", "rb_28", "rb_29"}));
    EXPECT_EQ(groups["技能"].size(), 16u);
    // Its skill name is 普攻, yet its label is 长臂, so this affix is labelled apart from its skill's
    // group.
    EXPECT_EQ(遗物生成器::_提取技能名(遗物词条数据::获取词条ById("rb_32")), "普攻");
    EXPECT_EQ(遗物生成器::_提取技能名(遗物词条数据::获取词条ById("rw_01")), "");
    // An affix without attributes has no skill name and must not fail.
    EXPECT_EQ(遗物生成器::_提取技能名(Dictionary()), "");
}

TEST_F(遗物生成器Test, RecordShapeAndCopies) {
    Dictionary r = 遗物生成器::生成遗物(2500, "橙色遗物");
    std::vector<std::string> keys;
    for (const Variant& k : r.keys()) keys.push_back(k.as_string());
    // The order of the keys is checked too, not only their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "type", "category", "quality", "等级", "T级", "效果类型", "效果描述",
                                              "基础效果名称", "基础效果类型", "基础效果值", "基础持续时间", "词条", "icon", "color"}));
    std::string id = r.get_string("id");
    // Six characters for relic_ and five digits, as in relic_10000.
    ASSERT_EQ(id.size(), 11u);
    EXPECT_EQ(id.substr(0, 6), "relic_");
    int64_t number = std::stoll(id.substr(6));
    EXPECT_GE(number, 10000);
    EXPECT_LE(number, 99999);
    EXPECT_EQ(r.get_string("type"), "遗物");
    EXPECT_EQ(r.get_string("category"), "遗物");
    EXPECT_EQ(r.get_int("等级"), 1);
    EXPECT_EQ(r.get_string("T级"), "");
    EXPECT_EQ(r.get_string("效果类型"), "被动");
    EXPECT_EQ(r.get_string("基础效果类型"), "数值");
    // It must be stored as a float, since a Variant keeps integers and floats apart.
    EXPECT_TRUE(r.get("基础持续时间").is_float());
    EXPECT_EQ(r.get_string("color"), "#FF8C00");

    std::vector<std::string> parts;
    for (const Variant& a : r.get_array("词条")) {
        Dictionary d = a.as_dict();
        Array k = d.keys();
        // The first four keys come from the table, final_stats from the roll, and 品质 is added
        // last.
        EXPECT_EQ(k, (Array{Variant("编号"), Variant("名称"), Variant("描述"), Variant("属性列表"), Variant("final_stats"),
                            Variant("品质")}));
        parts.push_back(d.get_string("描述"));
        // Copies: changing the record never reaches the tables.
        d.get_array("属性列表")[0].dict_ref().set("名称", Variant("改"));
    }
    // The relic's text is the affix texts after rolling, joined in slot order: parts A and B give
    // A + B.
    std::string joined;
    for (const std::string& p : parts) joined += (joined.empty() ? "" : " + ") + p;
    EXPECT_EQ(r.get_string("效果描述"), joined);
    for (const Variant& e : 遗物词条数据::获取所有词条())
        EXPECT_NE(e.as_dict().get_array("属性列表")[0].as_dict().get_string("名称"), "改");

    const std::pair<const char*, const char*> colours[] = {
        {"白色遗物", "#CCCCCC"}, {"蓝色遗物", "#4A90D9"}, {"黄色遗物", "#FFD700"}, {"橙色遗物", "#FF8C00"}};
    // Level 1 works here because a given quality skips the minimum level.
    for (const auto& [q, c] : colours) EXPECT_EQ(遗物生成器::生成遗物(1, q).get_string("color"), c);

    EXPECT_EQ(遗物生成器::获取掉落配置(), (Dictionary{{"掉落概率", Variant(0.05)}, {"掉落等级范围", Array{Variant(1), Variant(99)}}}));
}

TEST_F(遗物生成器Test, SameSeedSameRelic) {
    // The two relics are drawn one after the other from a single random stream, so the second
    // depends on how many numbers the first used up.
    Random::seed(5);
    Dictionary a = 遗物生成器::生成遗物(2500);
    Dictionary b = 遗物生成器::生成遗物(800, "黄色遗物", 遗物词条数据::获取词条ById("rb_10"), 0.2);
    Random::seed(5);
    // The comparison covers the whole record, the random id included, so the id has to come from
    // the seeded source as well. The calls must be repeated in the same order as above.
    EXPECT_EQ(遗物生成器::生成遗物(2500), a);
    EXPECT_EQ(遗物生成器::生成遗物(800, "黄色遗物", 遗物词条数据::获取词条ById("rb_10"), 0.2), b);
}
