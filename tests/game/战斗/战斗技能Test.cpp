/*
 * Checks the numbers the skill module derives from plain records: effects at a level, mana cost,
 * cooldown, gem bonuses and special affix sums, plus the filling of the basic attack slot.
 * SkillNumbersTest calls the module of a scene root directly and feeds it through the global data
 * and the bonus source. Effects and gem values pass through size-limited caches, while the skill
 * index and the affix cache sit on the root and answer only once built. So a test sets gear and
 * tables first, then builds, then reads. The last fixture runs the same chain through a real fight
 * start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/BonusSourceDouble.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/首关战斗Fixture.h"
#include "game/通用/通用Fixture.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特殊词条缓存.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace test {
namespace {

// A fight scene root that is not in the tree (no fight starts), with its skill module.
class SkillNumbersTest : public BonusFixture {
protected:
    void SetUp() override {
        BonusFixture::SetUp();
        root_ = std::make_unique<战斗场景>();
        // Borrowed from root_, not owned. Each test gets a new root and so a module with empty
        // caches, which the exact entry counts in the cache tests rely on.
        skills = root_->技能模块();
        ASSERT_NE(skills, nullptr);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the root goes while the base fixture's data still stands.
        // skills dangles from here on.
        root_.reset();
        BonusFixture::TearDown();
    }
    战斗场景& root() { return *root_; }

    // Builds a gem with a single effect. The growth table is present but empty, so the value is
    // the same at any level. An empty id leaves the field out altogether, which is how the tests
    // get a gem without an instance id.
    static Dictionary gem(std::string_view id, std::string_view key, double value, int64_t level = 1) {
        Dictionary g{{"等级", level}, {"效果", Dictionary{{key, value}}}, {"升级", Dictionary{{"每级", Dictionary()}}}};
        if (!id.empty()) g.set("id", id);
        return g;
    }

    战斗技能* skills = nullptr;

private:
    std::unique_ptr<战斗场景> root_;
};

TEST_F(SkillNumbersTest, EffectsGrowPerLevelAndMilestonesCountFromTheirLevelOn) {
    // radius changes by milestones only and hits by growth only. hits and new_key are missing from
    // effects, so both have to start from 0.
    const Dictionary skill{
        {"id", "s1"},
        {"effects", Dictionary{{"damage_mult", 1.0}, {"radius", 2}, {"shape", "ring"}}},
        {"upgrade", Dictionary{{"per_level", Dictionary{{"damage_mult", 0.1}, {"hits", 1}}},
                               {"milestones", Dictionary{{"3", Dictionary{{"radius", 1}}},
                                                         {"6", Dictionary{{"radius", 2}, {"new_key", 0.5}}},
                                                         {"05", Dictionary{{"radius", 100}}}}}}},
    };
    struct Case {
        int64_t level;
        double damage_mult, radius, hits, new_key;
    };
    // Growth counts level - 1 times, and a milestone is added once when the level reaches it. At
    // level 6: damage_mult 1.0 + 0.1 x 5 = 1.5, radius 2 + 1 + 2 = 5, hits 0 + 1 x 5 = 5.
    const Case cases[] = {
        {2, 1.1, 2, 1, 0},
        {3, 1.2, 3, 2, 0},  // the milestone of level 3 from its level on
        {5, 1.4, 3, 4, 0},  // once, and "05" is not a level
        {6, 1.5, 5, 5, 0.5},
    };
    for (const Case& c : cases) {
        Dictionary s = skill.duplicate(true);
        s.set("level", c.level);
        const Dictionary e = skills->_获取升级后效果(s);
        EXPECT_NEAR(e.get_float("damage_mult"), c.damage_mult, 1e-9) << c.level;
        EXPECT_NEAR(e.get_float("radius"), c.radius, 1e-9) << c.level;
        EXPECT_NEAR(e.get_float("hits"), c.hits, 1e-9) << c.level;
        EXPECT_NEAR(e.get_float("new_key", 0), c.new_key, 1e-9) << c.level;
        EXPECT_EQ(e.get_string("shape"), "ring");
    }
    // Level 1 is exactly the record's effects, types kept.
    Dictionary one = skill.duplicate(true);
    one.set("level", 1);
    // The equality also rules out a hits entry of 0: at level 1 growth must not add keys the
    // record lacks.
    const Dictionary e1 = skills->_解析效果(one);
    EXPECT_EQ(e1, skill.get_dict("effects"));
    EXPECT_TRUE(e1.get("radius").is_int());
}

TEST_F(SkillNumbersTest, ACallerWritingIntoItsEffectsChangesNothingForTheNextCall) {
    const Dictionary effects{{"range", 3}};
    const Dictionary skill{{"id", "chain"}, {"level", 2}, {"effects", effects}};
    // There is no upgrade in this record, so level 2 leaves range at 3. The second call finds the
    // entry cached by the first; it would answer 99 if the stored dictionary itself had been
    // handed out.
    Dictionary first = skills->_获取升级后效果(skill);
    first.set("range", 99);
    first.set("added", true);
    const Dictionary second = skills->_获取升级后效果(skill);
    EXPECT_EQ(second.get_int("range"), 3);
    EXPECT_FALSE(second.has("added"));
    EXPECT_EQ(effects.get_int("range"), 3);  // nor the record's own effects
}

TEST_F(SkillNumbersTest, TheEffectCacheIsKeyedByIdAndLevelAndEmptiedWholeWhenFull) {
    const Dictionary a{{"id", "a"}, {"level", 3}, {"effects", Dictionary{{"x", 1}}}};
    // Differs from a only in its effects, so it tells a cached answer (1) from a computed one
    // (50).
    const Dictionary same{{"id", "a"}, {"level", 3}, {"effects", Dictionary{{"x", 50}}}};
    skills->_获取升级后效果(a);
    // Same id and level: the first record's entry answers for the fight.
    EXPECT_EQ(skills->_获取升级后效果(same).get_int("x"), 1);
    EXPECT_EQ(skills->效果缓存条数(), 1u);
    // 63 levels of "b" join the entry of "a" and reach the limit of 64. A record without effects
    // takes an entry too.
    for (int64_t lv = 1; lv < 64; ++lv) skills->_获取升级后效果(Dictionary{{"id", "b"}, {"level", lv}});
    EXPECT_EQ(skills->效果缓存条数(), 64u);
    // The 65th key finds the cache full: everything is dropped first, then "c" is stored, which
    // leaves one entry.
    skills->_获取升级后效果(Dictionary{{"id", "c"}});
    EXPECT_EQ(skills->效果缓存条数(), 1u);
    EXPECT_EQ(skills->_获取升级后效果(same).get_int("x"), 50);  // the old entries are gone
    // Applying the skills at a fight start drops the cached effects, so a record changed between
    // fights under the same id and level is computed again.
    skills->应用功法效果();
    EXPECT_EQ(skills->效果缓存条数(), 0u);
}

TEST_F(SkillNumbersTest, ManaCost) {
    const Dictionary growth{{"per_level", Dictionary{{"cost", 2}}}};
    const Dictionary capped{{"per_level", Dictionary{{"cost", 2}}}, {"max_cost", 15}};
    const Dictionary mana{{"type", "mana"}, {"value", 10}};
    // The empty dictionary stands for an empty socket and must not disturb the sum.
    const Array one_gem{gem("g1", "灵力消耗降低", 0.2), Dictionary()};
    const Array two_gems{gem("g1", "灵力消耗降低", 0.2), gem("g2", "灵力消耗降低", 0.2)};
    struct Case {
        const char* what;
        Dictionary skill;
        int64_t expected;
    };
    // The order is growth, cap, gems. At level 4: 10 + 2 x 3 = 16, capped to 15, one gem 15 x 0.8
    // = 12, a second 12 x 0.8 = 9.6, cut to 9. A reduction of 1.5 would give -5 and is held at 0.
    // Growth alone makes no cost: without a cost record the result stays 0.
    const Case cases[] = {
        {"growth", {{"id", "s"}, {"level", 4}, {"cost", mana}, {"upgrade", growth}}, 16},
        {"cap", {{"id", "s"}, {"level", 4}, {"cost", mana}, {"upgrade", capped}}, 15},
        {"one gem", {{"id", "s"}, {"level", 4}, {"cost", mana}, {"upgrade", capped}, {"gems", one_gem}}, 12},
        {"two gems, cut after each", {{"id", "s"}, {"level", 4}, {"cost", mana}, {"upgrade", capped}, {"gems", two_gems}}, 9},
        {"gems off",
         {{"id", "s"}, {"level", 4}, {"cost", mana}, {"upgrade", capped}, {"gems", two_gems}, {"can_use_gem", false}},
         15},
        {"level 1 ignores growth", {{"id", "s"}, {"cost", mana}, {"upgrade", growth}}, 10},
        {"type none", {{"id", "s"}, {"level", 4}, {"cost", Dictionary{{"type", "none"}, {"value", 10}}}}, 0},
        {"no type is none", {{"id", "s"}, {"cost", Dictionary{{"value", 10}}}}, 0},
        {"no cost anywhere", {{"id", "unknown"}, {"level", 4}, {"upgrade", growth}}, 0},
        {"never below 0", {{"id", "s"}, {"cost", mana}, {"gems", Array{gem("g3", "灵力消耗降低", 1.5)}}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(skills->获取功法灵力消耗(c.skill), c.expected) << c.what;
}

TEST_F(SkillNumbersTest, CooldownWithItsReductionsInOrder) {
    // The cooldown shrinks by 0.5 a level, but only up to level 6. The base skill of level 11
    // therefore gets five steps, not ten: 8.0 - 0.5 x 5 = 5.5.
    const Dictionary upgrade{{"per_level", Dictionary{{"cooldown", -0.5}, {"最大冷却减少等级", 6}}}};
    const Dictionary base{{"id", "s"}, {"level", 11}, {"cooldown", 8.0}, {"upgrade", upgrade}};
    // Works on a deep copy, so the overrides of one case do not reach base or the next case.
    auto with = [&](std::initializer_list<std::pair<std::string_view, Variant>> extra) {
        Dictionary d = base.duplicate(true);
        for (const auto& [k, v] : extra) d.set(k, v);
        return d;
    };
    const Array cut{gem("cd", "冷却降低", 0.1)};
    struct Case {
        const char* what;
        double reduction;
        Dictionary skill;
        double expected;
    };
    // Equipment comes first, then gems, then the floor: 5.5 x 0.8 = 4.4, x 0.9 = 3.96, raised to
    // 4.0 where min_cooldown asks for it. With 95 % the cut stops at 80 %: 5.5 x 0.2 = 1.1.
    const Case cases[] = {
        {"shrinks up to level 6", 0, base, 5.5},
        {"equipment 20 %", 20, base, 4.4},
        {"then a gem", 20, with({{"gems", cut}}), 3.96},
        {"floor", 20, with({{"gems", cut}, {"min_cooldown", 4.0}}), 4.0},
        {"equipment counts at most 80 %", 95, base, 1.1},
        {"gems off", 20, with({{"gems", cut}, {"can_use_gem", false}}), 4.4},
        {"level 3 still shrinking", 0, with({{"level", 3}}), 7.0},
    };
    for (const Case& c : cases) {
        // Equipment is given in percent points, the gem as a fraction. The id and mostly the level
        // stay the same while the gear changes, so a cooldown remembered by id and level alone
        // would fail here.
        src().装备 = Dictionary{{"冷却缩减_百分比", c.reduction}};
        EXPECT_NEAR(skills->获取功法冷却(c.skill), c.expected, 1e-9) << c.what;
    }
}

TEST_F(SkillNumbersTest, CostAndCooldownMissingFromTheRecordComeFromTheIndex) {
    // Covers a repeated id, an entry without an id and an entry with neither cost nor cooldown.
    gd().全部功法数据 = Array{
        Dictionary{{"id", "fire"}, {"cooldown", 1.0}},
        Dictionary{{"name", "no id"}},
        Dictionary{{"id", "fire"}, {"cooldown", 6.0}, {"cost", Dictionary{{"type", "mana"}, {"value", 30}}}},
        Dictionary{{"id", "bare"}},
    };
    // Before the index exists such a skill is free and has no cooldown.
    EXPECT_EQ(skills->获取功法灵力消耗(Dictionary{{"id", "fire"}}), 0);
    EXPECT_EQ(skills->获取功法冷却(Dictionary{{"id", "fire"}}), 0.0);
    // The zeros answered a moment ago must not stick: the same records now find their values in
    // the index.
    skills->构建功法索引();
    EXPECT_EQ(root()._功法索引.size(), 3u);  // "fire" once, the later entry; "" and "bare"
    EXPECT_EQ(skills->获取功法灵力消耗(Dictionary{{"id", "fire"}}), 30);
    // A negative cooldown counts as missing and falls back to the index, while the 2.5 below is
    // the record's own and wins.
    EXPECT_EQ(skills->获取功法冷却(Dictionary{{"id", "fire"}, {"cooldown", -1}}), 6.0);
    EXPECT_EQ(skills->获取功法冷却(Dictionary{{"id", "fire"}, {"cooldown", 2.5}}), 2.5);
    // Neither the record nor its index entry has a cooldown, so it is 0, yet the floor still lifts
    // it to 0.5.
    EXPECT_EQ(skills->获取功法冷却(Dictionary{{"id", "bare"}, {"min_cooldown", 0.5}}), 0.5);
    // A known id without the field gives a default of the field's kind, a dictionary for cost and
    // 0 for cooldown. Nil is kept for an id the index does not hold.
    EXPECT_TRUE(skills->_从功法索引查字段("bare", "cost").is_dict());
    EXPECT_EQ(skills->_从功法索引查字段("bare", "cooldown"), Variant(0));
    EXPECT_TRUE(skills->_从功法索引查字段("nobody", "cost").is_nil());
    EXPECT_EQ(root()._功法索引.get_dict("").get_string("name"), "no id");
}

TEST_F(SkillNumbersTest, GemValueAtItsLevel) {
    Dictionary g{{"id", "gem_dmg_0000aaaa"},
                 {"等级", 3},
                 {"效果", Dictionary{{"伤害加成", 0.1}}},
                 {"升级", Dictionary{{"每级", Dictionary{{"伤害加成", 0.05}}},
                                     {"里程碑", Dictionary{{"2", Dictionary{{"伤害加成", 0.01}}},
                                                           {"3", Dictionary{{"伤害加成", 0.02}, {"范围加成", 1}}},
                                                           {"4", Dictionary{{"伤害加成", 1.0}}}}}}}};
    EXPECT_NEAR(skills->获取宝石实际加成(g, "伤害加成"), 0.23, 1e-9);  // 0.1 + 0.05 x 2 + 0.01 + 0.02
    // The base effect has no such key; the whole value comes from the milestone of level 3.
    EXPECT_NEAR(skills->获取宝石实际加成(g, "范围加成"), 1.0, 1e-9);
    EXPECT_EQ(skills->获取宝石实际加成(g, "冷却降低"), 0.0);
    EXPECT_EQ(skills->获取宝石实际加成(Dictionary(), "伤害加成"), 0.0);
    Dictionary first = g.duplicate(true);
    // Gem values are cached by id, so each variant gets an id of its own instead of meeting the
    // value stored for g.
    first.set("id", "gem_dmg_0000bbbb");
    first.set("等级", 1);
    EXPECT_NEAR(skills->获取宝石实际加成(first, "伤害加成"), 0.1, 1e-9);
    // Without milestones as a dictionary: growth only.
    Dictionary plain = g.duplicate(true);
    plain.set("id", "gem_dmg_0000cccc");
    // Writes into a nested dictionary, which is why plain has to be a deep copy: a shallow one
    // would change g as well. The result is 0.1 + 0.05 x 2 = 0.2.
    plain.get_dict("升级").set("里程碑", Array{1, 2});
    EXPECT_NEAR(skills->获取宝石实际加成(plain, "伤害加成"), 0.2, 1e-9);
}

TEST_F(SkillNumbersTest, GemsWithoutAnInstanceIdKeepTheirOwnValues) {
    // Restored sockets may lack "id": each is cached by its catalogue id, or not at all.
    Dictionary dmg = gem("", "伤害加成", 0.1, 2);
    dmg.set("编号", "gem_dmg");
    Dictionary cd = gem("", "伤害加成", 0.3, 2);
    cd.set("编号", "gem_cd");
    EXPECT_NEAR(skills->获取宝石实际加成(dmg, "伤害加成"), 0.1, 1e-9);
    EXPECT_NEAR(skills->获取宝石实际加成(cd, "伤害加成"), 0.3, 1e-9);
    // These two have neither id nor catalogue id and differ only in value. Stored under a shared
    // empty key, the second would answer 0.4.
    const Dictionary bare_a = gem("", "伤害加成", 0.4, 2);
    const Dictionary bare_b = gem("", "伤害加成", 0.7, 2);
    EXPECT_NEAR(skills->获取宝石实际加成(bare_a, "伤害加成"), 0.4, 1e-9);
    EXPECT_NEAR(skills->获取宝石实际加成(bare_b, "伤害加成"), 0.7, 1e-9);
    // Only the two gems with a catalogue id were stored.
    EXPECT_EQ(skills->宝石缓存条数(), 2u);
}

TEST_F(SkillNumbersTest, AGemWithoutItsGrowthTakesItFromTheGemTable) {
    gd().宝石配置表 = Dictionary{
        {"gem_dmg", Dictionary{{"编号", "gem_dmg"},
                               {"效果", Dictionary{{"伤害加成", 0.1}}},
                               {"升级", Dictionary{{"每级", Dictionary{{"伤害加成", 0.05}}}}}}},
    };
    // As a reload restores it: its instance id, level and effect, no growth.
    const Dictionary restored{{"id", "gem_dmg_1a2b3c4d"}, {"等级", 5}, {"效果", Dictionary{{"伤害加成", 0.1}}}};
    // The table entry is found from the instance id without its last part. Level 5 gives 0.1 +
    // 0.05 x 4 = 0.3.
    EXPECT_NEAR(skills->获取宝石实际加成(restored, "伤害加成"), 0.3, 1e-9);
    // Carries no effect either, so the base value comes from the table too: 0.1 + 0.05 x 2 = 0.2.
    const Dictionary by_code{{"编号", "gem_dmg"}, {"等级", 3}};
    EXPECT_NEAR(skills->获取宝石实际加成(by_code, "伤害加成"), 0.2, 1e-9);
    // A gem the table does not know counts by its own record.
    const Dictionary unknown{{"id", "gem_zzz_1a2b3c4d"}, {"等级", 5}, {"效果", Dictionary{{"伤害加成", 0.1}}}};
    EXPECT_NEAR(skills->获取宝石实际加成(unknown, "伤害加成"), 0.1, 1e-9);
}

TEST_F(SkillNumbersTest, GemTotalsAndTheGemCacheLimit) {
    // The empty socket and the stray number are skipped: 2 + 1.5 = 3.5.
    const Dictionary skill{{"id", "s"},
                           {"gems", Array{gem("a", "子弹数量", 2), Dictionary(), 7, gem("b", "子弹数量", 1.5)}}};
    EXPECT_NEAR(skills->_获取宝石总加成(skill, "子弹数量"), 3.5, 1e-9);
    EXPECT_EQ(skills->_获取宝石总加成(skill, "环射"), 0.0);
    Dictionary off = skill.duplicate(true);
    off.set("can_use_gem", false);
    EXPECT_EQ(skills->_获取宝石总加成(off, "子弹数量"), 0.0);
    EXPECT_EQ(skills->_获取宝石总加成(Dictionary{{"gems", "none"}}, "子弹数量"), 0.0);

    // The totals above left entries behind; the count to the limit has to start from zero.
    skills->清空数值缓存();
    for (int i = 0; i < 256; ++i) skills->获取宝石实际加成(gem("g" + std::to_string(i), "k", 1), "k");
    EXPECT_EQ(skills->宝石缓存条数(), 256u);
    // As with the effects, the 257th gem empties the full cache and is then stored alone.
    skills->获取宝石实际加成(gem("one more", "k", 1), "k");
    EXPECT_EQ(skills->宝石缓存条数(), 1u);
}

TEST_F(SkillNumbersTest, TheDefaultBasicAttackFillsAnEmptySlot) {
    // The default stands second and at level 7, so the test shows that it is picked by id, not by
    // position, and put into the slot at level 1.
    gd().全部功法数据 = Array{Dictionary{{"id", "atk_002"}, {"name", "雷霆刀法"}},
                             Dictionary{{"id", "atk_001"}, {"name", "烈火刀法"}, {"level", 7},
                                        {"effects", Dictionary{{"damage_mult", 1.0}}}}};
    gd().已装备功法 = Array();
    skills->确保普攻功法已装备();
    ASSERT_EQ(gd().已装备功法.size(), 1u);
    Dictionary slot0 = gd().已装备功法[0].dict_ref();
    EXPECT_EQ(slot0.get_string("id"), "atk_001");
    EXPECT_EQ(slot0.get_int("level"), 1);
    EXPECT_FALSE(slot0.has("gems"));
    EXPECT_TRUE(logs().contains("[战斗场景] 普攻槽位无功法，自动装备: 烈火刀法"));
    slot0.get_dict("effects").set("damage_mult", 9.0);  // a deep copy: the table is untouched
    EXPECT_EQ(gd().全部功法数据[1].dict_ref().get_dict("effects").get_float("damage_mult"), 1.0);
    EXPECT_FALSE(gd().检查功法解锁("atk_001"));  // equipped, not unlocked

    // A filled slot stays as it is.
    gd().已装备功法[0] = Dictionary{{"id", "atk_002"}};
    skills->确保普攻功法已装备();
    EXPECT_EQ(gd().已装备功法[0].dict_ref().get_string("id"), "atk_002");

    // No default in the table: the slot stays empty, with a warning line.
    gd().全部功法数据 = Array{Dictionary{{"id", "atk_002"}}};
    // A record with an empty id counts as an empty slot, just like an empty dictionary.
    gd().已装备功法 = Array{Dictionary{{"id", ""}}, Dictionary()};
    skills->确保普攻功法已装备();
    EXPECT_EQ(gd().已装备功法[0].dict_ref().get_string("id"), "");
    EXPECT_TRUE(logs().contains("[战斗场景] 警告：未找到默认功法 atk_001"));
}

TEST_F(SkillNumbersTest, AModuleWithoutARootHasNoIndexAndNoAffixes) {
    战斗技能 alone;
    gd().全部功法数据 = Array{Dictionary{{"id", "fire"}, {"cooldown", 6.0}}};
    // The index is kept on the root, so without one this builds nothing, and the lookups below
    // behave as for an unknown id.
    alone.构建功法索引();
    EXPECT_TRUE(alone._从功法索引查字段("fire", "cooldown").is_nil());
    EXPECT_EQ(alone.获取功法冷却(Dictionary{{"id", "fire"}}), 0.0);
    gd().已装备栏.set("武器", Dictionary{{"词条", Array{Dictionary{{"final_stats", Dictionary{{"普攻距离", 2}}}}}}});
    alone.缓存特殊词条();
    // The cached way needs the root and answers 0; the direct sum reads the worn gear itself and
    // still finds 2.
    EXPECT_EQ(alone._获取装备特殊词条加成("普攻距离"), 0);
    EXPECT_EQ(alone._计算特殊词条加成("普攻距离"), 2);
}

// ---- Special affixes ----

Dictionary worn(std::initializer_list<Dictionary> affix_stats) {
    // The sums read an item's numbers from final_stats inside each entry of its affix list, so
    // each dictionary given here becomes one affix.
    Array affixes;
    for (const Dictionary& s : affix_stats) affixes.push_back(Dictionary{{"final_stats", s}});
    return Dictionary{{"name", "x"}, {"词条", affixes}};
}

TEST(SpecialAffixSum, WeaponRelicAndTitleValues) {
    struct Case {
        const char* what;
        Dictionary weapon, relic, titles;
        const char* name;
        int64_t expected;
    };
    // Positives add up, but of several negatives only the one nearest 0 counts: -50 with 30 gives
    // -20, and -50 with -20 gives -20 as well, not -70. Fractions round up, so 1.2 becomes 2 and
    // -0.5 becomes 0. A relic carries its value under the name with "_特殊" added.
    const Case cases[] = {
        {"bare and relic keys", worn({{{"火墙范围", 1}}}), worn({{{"火墙范围_特殊", 2}}}), {}, "火墙范围", 3},
        {"two affixes of one weapon", worn({{{"火墙数量", 2}}, {{"火墙数量", 1}, {"攻击力", 50}}}), {}, {}, "火墙数量", 3},
        {"a negative alone", worn({{{"火墙伤害", -50}}}), {}, {}, "火墙伤害", -50},
        {"a negative and a positive", worn({{{"火墙伤害", -50}}}), worn({{{"火墙伤害_特殊", 30}}}), {}, "火墙伤害", -20},
        {"only the mildest negative", worn({{{"火墙伤害", -50}}}), worn({{{"火墙伤害_特殊", -20}}}), {}, "火墙伤害", -20},
        {"rounded up", worn({{{"普攻距离", 1.2}}}), {}, {}, "普攻距离", 2},
        {"a small negative alone", worn({{{"普攻距离", -0.5}}}), {}, {}, "普攻距离", 0},
        {"title by substring", {}, {}, {{"开枪子弹数", 2}}, "开枪子弹", 2},
        {"generic chain title", {}, {}, {{"全技能连锁", 1}}, "闪电链连锁数", 1},
        {"generic chain title elsewhere", {}, {}, {{"全技能连锁", 1}}, "雷霆刀法目标数", 0},
        {"generic range title", worn({{{"闪电链范围", 1}}}), {}, {{"全技能范围", 2}}, "闪电链范围", 3},
        {"text values do not count", worn({{{"火墙范围", "3"}}}), {}, {}, "火墙范围", 0},
        {"no affix list", Dictionary{{"词条", "x"}}, {}, {}, "火墙范围", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(特殊词条缓存::计算(c.name, c.weapon, c.relic, c.titles), c.expected) << c.what;
}

TEST(SpecialAffixSum, AllSkillDamageCountsForTheNineDamageNamesOnly) {
    特殊词条缓存 cache;
    cache.构建({}, {}, Dictionary{{"全技能伤害", 10}});
    int damage_names = 0;
    // Goes through the module's own name list, so a damage name added there changes the count of
    // nine checked below.
    for (std::string_view name : 特殊词条缓存::名称表) {
        const bool damage = name.ends_with("伤害");
        damage_names += damage ? 1 : 0;
        EXPECT_EQ(cache.获取(name), damage ? 10 : 0) << name;
    }
    EXPECT_EQ(damage_names, 9);
    EXPECT_EQ(cache.获取("神罚伤害"), 0);  // outside the list
    cache.清空();
    EXPECT_EQ(cache.获取("火墙伤害"), 0);
}

TEST_F(SkillNumbersTest, TheRootAnswersTheCachedAffixesBuiltAtTheFightStart) {
    gd().已装备栏.set("武器", worn({{{"普攻距离", 1}, {"旋风斩范围", 2}}}));
    gd().已装备栏.set("遗物", worn({{{"普攻距离_特殊", 2}}}));
    // The generic range title reaches the names ending in 范围 but not 普攻距离: that one stays 1 + 2 =
    // 3, while 旋风斩范围 becomes 2 + 1 = 3 and 火墙范围, worn nowhere, becomes 1.
    src().称号 = Dictionary{{"全技能范围", 1}};
    EXPECT_EQ(root()._获取特殊词条缓存("普攻距离"), 0);  // nothing before the fight start
    skills->应用功法效果();
    EXPECT_EQ(root()._获取特殊词条缓存("普攻距离"), 3);
    EXPECT_EQ(root()._获取特殊词条缓存("旋风斩范围"), 3);
    EXPECT_EQ(skills->_获取装备特殊词条加成("火墙范围"), 1);
    EXPECT_EQ(root()._获取特殊词条缓存("不存在"), 0);
    // Gear changed during the fight counts from the next fight on.
    gd().已装备栏.set("武器", Dictionary());
    EXPECT_EQ(root()._获取特殊词条缓存("普攻距离"), 3);
    // The direct sum sees the weapon gone and only the relic's 2 left, while the cache still
    // answers 3.
    EXPECT_EQ(skills->_计算特殊词条加成("普攻距离"), 2);
}

// The real fight start: the module, the default basic attack, the index and the cache that
// the hero reads his attack range from.
class FightStartSkillsTest : public 首关战斗Fixture {
protected:
    FightStartSkillsTest() : 首关战斗Fixture({.倍速档位 = 0, .主界面 = false}) {}
};

TEST_F(FightStartSkillsTest, TheFightStartFillsTheIndexAndTheAffixCacheTheHeroReads) {
    // The index is built from this table, so it must be filled before the fight starts.
    if (gd().全部功法数据.empty()) gd()._加载功法数据();
    // Four empty slots, so the default attack found in slot 0 can only come from the fight start.
    gd().已装备功法 = Array{Dictionary(), Dictionary(), Dictionary(), Dictionary()};
    gd().已装备栏.set("武器", worn({{{"普攻距离", 2}}}));
    auto* s = 开战();
    ASSERT_NE(s, nullptr);
    战斗技能* skills = s->技能模块();
    ASSERT_NE(skills, nullptr);
    // The module is a child node of the scene and can be found by its fixed name as well as
    // through the accessor.
    EXPECT_EQ(s->get_node(战斗技能::节点名), skills);
    EXPECT_EQ(gd().已装备功法[0].dict_ref().get_string("id"), "atk_001");
    EXPECT_FALSE(s->_功法索引.empty());
    EXPECT_TRUE(s->_功法索引.has("atk_001"));
    EXPECT_EQ(s->_获取特殊词条缓存("普攻距离"), 2);
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    // The cached affix of 2 is added on top of the hero's own range, which itself stays unchanged.
    EXPECT_EQ(hero->获取实际攻击范围(), hero->攻击范围 + 2);
}

}  // namespace
}  // namespace test
