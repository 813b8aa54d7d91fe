/*
 * Checks the number rules for skills (cooldown, effect values, formats, cost rows) as plain
 * functions, then the detail popup that shows, unlocks, upgrades, resets and equips a skill. Most
 * popup tests use one skill with known steps and costs, so the numbers shown can be worked out by
 * hand. An upgrade or reset has to reach three separate records of that skill: the catalogue, the
 * learned list and the equipped slot. Payments and refunds are all or nothing, so the refusal
 * tests check that stones, items and levels stay as they were.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/功法详情.h"
#include "game/主界面/功法面板.h"
#include "game/功法数值.h"
#include "game/通用/浮动提示.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Button;
using engine::Dictionary;
using engine::Label;
using engine::Variant;

namespace {

// ---- Numbers by level ------------------------------------------------------------------

Dictionary 冷却功法(double cd, double step, Variant cap, double floor) {
    // A nil cap leaves the key out, so the floored case runs without a cap instead of with a
    // stored empty value.
    Dictionary per{{"cooldown", step}};
    if (!cap.is_nil()) per.set("最大冷却减少等级", cap);
    return Dictionary{{"cooldown", cd}, {"min_cooldown", floor}, {"upgrade", Dictionary{{"per_level", per}}}};
}

// The cooldown is the base plus the step times the level less one, where the level stops counting
// at the cap and the result stops at the floor. Capped: level 5 gives 8 - 4 × 0.5 = 6, and level 8
// stays there. Floored: level 6 would give 3 - 5 × 0.5 = 0.5 and is lifted to 1.5.
TEST(功法数值Test, CooldownFollowsItsStepUpToTheCapAndNeverBelowTheFloor) {
    struct Case {
        Dictionary skill;
        int64_t level;
        double seconds;
    };
    const Dictionary capped = 冷却功法(8, -0.5, 5, 0);
    const Dictionary floored = 冷却功法(3, -0.5, Variant(), 1.5);
    for (const Case& c : std::initializer_list<Case>{
             {capped, 1, 8.0}, {capped, 5, 6.0}, {capped, 8, 6.0}, {floored, 4, 1.5}, {floored, 6, 1.5},
             {floored, 2, 2.5}, {冷却功法(5, 0, Variant(), 0), 9, 5.0}}) {
        EXPECT_DOUBLE_EQ(功法数值::冷却(c.skill, c.level), c.seconds) << c.level;
    }
    // Milestones never touch the cooldown.
    Dictionary m = capped.duplicate(true);
    // The milestone at level 2 would take off 3 more seconds, yet level 3 still gives 8 - 2 × 0.5
    // = 7. 效果值 has to treat the key cooldown in the same way, so that both calls report the same
    // seconds.
    m["upgrade"].dict_ref().set("milestones", Dictionary{{"2", Dictionary{{"cooldown", -3}}}});
    EXPECT_DOUBLE_EQ(功法数值::冷却(m, 3), 7.0);
    EXPECT_DOUBLE_EQ(功法数值::效果值(m, "cooldown", 3), 7.0);
}

// The value is the base, plus the step times the level less one, plus the milestones whose key is
// at most the level. Level 4 gives 1.5 + 3 × 0.1 = 1.8; level 5 gives 1.5 + 4 × 0.1 + 0.5 = 2.4.
// The key x is no number and is passed over. extra_targets has no base and starts from 0, so its
// milestone alone makes 2.
TEST(功法数值Test, EffectValueAddsStepsAndEveryMilestoneReached) {
    const Dictionary s{
        {"effects", Dictionary{{"damage_mult", 1.5}, {"special", "文本"}}},
        {"upgrade", Dictionary{{"per_level", Dictionary{{"damage_mult", 0.1}, {"extra_targets", 1}}},
                               {"milestones", Dictionary{{"1", Dictionary{{"extra_targets", 2}}},
                                                         {"5", Dictionary{{"damage_mult", 0.5}}},
                                                         {"x", Dictionary{{"damage_mult", 9}}}}}}},
    };
    EXPECT_DOUBLE_EQ(功法数值::效果值(s, "damage_mult", 1), 1.5);
    EXPECT_DOUBLE_EQ(功法数值::效果值(s, "damage_mult", 4), 1.8);
    EXPECT_DOUBLE_EQ(功法数值::效果值(s, "damage_mult", 5), 2.4);
    EXPECT_DOUBLE_EQ(功法数值::效果值(s, "extra_targets", 1), 2) << "a milestone keyed 1 holds from level 1";
    EXPECT_DOUBLE_EQ(功法数值::效果值(s, "special", 3), 0) << "a text counts as nothing";
    EXPECT_DOUBLE_EQ(功法数值::基础值(s, "damage_mult"), 1.5);
    // The cooldown sits at the top of the skill record and not in effects, so 基础值 has to look
    // there for this key.
    EXPECT_DOUBLE_EQ(功法数值::基础值(Dictionary{{"cooldown", 4}}, "cooldown"), 4);
}

TEST(功法数值Test, ValueFormatsByKey) {
    struct Case {
        std::string_view key;
        double value;
        std::string_view text;
    };
    // The key picks the unit and the decimals. Whole numbers are cut, not rounded: 3.7 gives 3%
    // and 0.055 gives 5%. 0.29 is the trap, since 0.29 × 100 is slightly below 29 in a double and
    // a bare cut would show 28%. With one decimal, 2.25 and -1.25 are exact ties and go to the
    // even digit, 2.2 and -1.2.
    for (const Case& c : std::initializer_list<Case>{
             {"mp_regen_per_second", 3.7, "3%/秒"},
             {"atk_pct_boost", 0.15, "15%"},
             {"buff_def_percent", 0.29, "29%"},
             {"proc_chance", 0.055, "5%"},
             {"伤害加成", 0.2, "20%"},
             {"summon_damage", 1.25, "125%"},
             {"cooldown", 2, "2.00s"},
             {"hit_interval", 0.333, "0.33s"},
             {"duration", 3, "3.0s"},
             {"summon_duration", 2.25, "2.2s"},
             {"mp_per_second", 4.9, "4/秒"},
             {"damage_mult", 5, "5"},
             {"damage_mult", 2.5, "2.5"},
             {"radius", -1.25, "-1.2"},
         }) {
        EXPECT_EQ(功法数值::格式化效果值(c.key, c.value), c.text) << c.key << " " << c.value;
    }
}

TEST(功法数值Test, WordsAndCostRows) {
    // Unknown input is handled in three ways. A damage type or attribute name comes back as it is,
    // so the player still sees some text; an unknown item id gives an empty name; an unknown
    // category gives slot -1, which must not be used as an index.
    EXPECT_EQ(功法数值::伤害类型文本("lightning"), "雷电");
    EXPECT_EQ(功法数值::伤害类型文本("poison"), "poison");
    EXPECT_EQ(功法数值::效果属性名("chain_count"), "连锁数");
    EXPECT_EQ(功法数值::效果属性名("环射"), "全方位环射");
    EXPECT_EQ(功法数值::效果属性名("残影数量"), "残影数量");
    EXPECT_EQ(功法数值::ID转名称("skill_shard_004"), "特级功法残卷");
    EXPECT_EQ(功法数值::ID转名称("mat_x"), "");
    EXPECT_EQ(功法数值::名称转物品ID("宝石精华"), "gem_essence");
    EXPECT_EQ(功法数值::类别槽位("心法"), 2);
    EXPECT_EQ(功法数值::类别槽位("秘术"), -1);

    // The first row has its level as 2.0, so the match has to be by number and not by type. Level
    // 3 appears twice and the first row wins, 700 and not 999. Level 4 has no row at all, which 有行
    // tells apart from a row that costs nothing.
    const Dictionary s{{"upgrade", Dictionary{{"costs", Array{
                                                   Dictionary{{"level", 2.0}, {"material", "skill_001"}, {"material_count", 3}},
                                                   Dictionary{{"level", 3}, {"gold", 700}},
                                                   Dictionary{{"level", 3}, {"gold", 999}},
                                               }}}}};
    auto two = 功法数值::消耗行(s, 2);
    EXPECT_TRUE(two.有行);
    EXPECT_EQ(two.材料, "skill_001");
    EXPECT_EQ(two.数量, 3);
    EXPECT_EQ(two.灵石, 0);
    auto three = 功法数值::消耗行(s, 3);
    EXPECT_EQ(three.灵石, 700) << "the first row of the level";
    EXPECT_TRUE(three.收费());
    EXPECT_FALSE(three.有材料());
    EXPECT_FALSE(功法数值::消耗行(s, 4).有行);
}

// ---- The popup -----------------------------------------------------------------------

class 功法详情Test : public test::通用Fixture {
protected:
    void SetUp() override {
        test::通用Fixture::SetUp();
        gd()._加载功法数据();
        // Level 50 clears the test skill's required level 20, and the stones cover its cost rows.
        // A test that needs a shortage has to create it.
        gd().设置等级(50);
        gd().增加灵石(50000);
        record_events("功法已升级");
        record_events("功法已装备");
        record_events("功法已解锁");
    }

    // An active skill of our own with three cost rows, in the catalogue.
    Dictionary 测试功法(int64_t level = 1) {
        // The catalogue gets a deep copy and the caller keeps this one, so changes a test makes to
        // the result do not reach the catalogue. Calling it twice adds two catalogue entries with
        // the same id.
        Dictionary s{
            {"id", "test_skill"}, {"name", "测试诀"}, {"quality", "稀有"}, {"desc", "用来测试的功法。"},
            {"category", "主动技能"}, {"level", level}, {"max_level", 6}, {"cooldown", 8.0}, {"min_cooldown", 0.0},
            {"req_level", 20}, {"unlock_materials", Dictionary{{"skill_001", 5}}},
            {"effects", Dictionary{{"attribute", "fire"}, {"damage_mult", 1.2}, {"range", 3}, {"special", "灼烧"},
                                   {"lightning_count", 10}}},
            {"upgrade",
             Dictionary{{"per_level", Dictionary{{"damage_mult", 0.1}, {"cooldown", -0.5}, {"最大冷却减少等级", 5},
                                                 {"lightning_count", 1}}},
                        {"milestones", Dictionary{{"3", Dictionary{{"damage_mult", 0.5}}}}},
                        {"costs", Array{Dictionary{{"level", 2}, {"material", "skill_001"}, {"material_count", 5}, {"gold", 100}},
                                        Dictionary{{"level", 3}, {"material", "skill_001"}, {"material_count", 10}, {"gold", 200}},
                                        Dictionary{{"level", 4}, {"material", "skill_002"}, {"material_count", 3}, {"gold", 500}}}}}},
        };
        gd().全部功法数据.push_back(s.duplicate(true));
        return s;
    }
    // Stores one more separate copy. That is why an upgrade has to write the level in several
    // places, and why the tests read each list on its own.
    void learn(const Dictionary& s) {
        gd().已学习功法.push_back(s.duplicate(true));
        gd().已解锁功法ID.set(s.get_string("id"), true);
    }
    功法详情* open(const Dictionary& s) {
        auto* p = root()->add_child(new 功法详情());
        p->展示功法(s);
        frame();
        return p;
    }
    // The path starts at the popup's card, so two open popups do not get mixed up. A missing node
    // is reported with its path and null is still returned, because gtest's ASSERT macros work
    // only in functions that return void.
    template <class T = Button>
    T* at(功法详情* p, std::string_view path) {
        T* n = p->卡片->get_node_as<T>(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    Button* btn(功法详情* p, std::string_view name) { return at(p, std::string("按钮行/按钮容器/") + std::string(name)); }
    std::string preview(功法详情* p) { return at<engine::RichTextLabel>(p, "下一级详情")->text(); }
    // Returns the text of the first toast among the direct children of host, or an empty string
    // when there is none.
    std::string toast(engine::Node* host) {
        for (engine::Node* n : host->children())
            if (auto* t = dynamic_cast<浮动提示*>(n)) return t->文字()->text();
        return {};
    }
    // Gives the level of the first entry with the test id, or -1 when the list has none. The
    // is_dict check is needed for the equipped list, where a slot may hold no skill.
    int64_t level_in(const Array& list) {
        for (const Variant& v : list)
            if (v.is_dict() && v.dict_ref().get_string("id") == "test_skill") return v.dict_ref().get_int("level");
        return -1;
    }
    // True as soon as the shard exists, whatever it contains.
    bool saved(std::string_view shard) {
        return user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, shard));
    }
};

TEST_F(功法详情Test, ShowsTheSkillsRowsAndAPreviewOfTheNextLevel) {
    Dictionary s = 测试功法(2);
    learn(s);
    auto* p = open(s);
    EXPECT_EQ(at<Label>(p, "名字")->text(), "测试诀");
    EXPECT_EQ(at<Label>(p, "品质行/品质值")->text(), "稀有");
    EXPECT_EQ(at<Label>(p, "等级行/等级值")->text(), "2 / 6");
    EXPECT_EQ(at<Label>(p, "描述内容")->text(), "用来测试的功法。");
    EXPECT_EQ(at<Label>(p, "属性列表/伤害类型行/值")->text(), "火焰");
    EXPECT_EQ(at<Label>(p, "属性列表/伤害倍率行/值")->text(), "1.20 倍") << "the base value at every level";
    EXPECT_EQ(at<Label>(p, "属性列表/作用范围行/值")->text(), "3 格");
    EXPECT_FALSE(at<engine::Control>(p, "属性列表/目标类型行")->is_visible());
    EXPECT_EQ(at<Label>(p, "属性列表/特殊效果行/值")->text(), "灼烧");
    EXPECT_EQ(at<Label>(p, "属性列表/冷却时间行/值")->text(), "7.5 秒");
    // From level 2 to 3 the steps give 1.2 + 0.1 = 1.3 → 1.4, 8 - 0.5 = 7.5 → 7.0 and 10 + 1 = 11
    // → 12. The milestone of level 3 is kept out of the 1.4 and has its own line. 最大冷却减少等级 is
    // stored among the steps but is a limit and no effect, so it gets no line.
    EXPECT_EQ(preview(p),
              "[color=#5cb874]升至 Lv.3：[/color]\n  伤害倍率: 1.3 → 1.4\n  冷却时间: 7.50s → 7.00s\n"
              "  雷电目标数: 11 → 12\n[color=#FFD700]  伤害倍率: +0.5 (里程碑)[/color]");
    // The cost of level 3: ten skill_001 (none held) and 200 stones (the starter stones suffice).
    EXPECT_EQ(at<Label>(p, "按钮行/升级消耗/材料名称")->text(), "初级功法");
    EXPECT_EQ(at<Label>(p, "按钮行/升级消耗/材料数量")->text(), "0/10");
    EXPECT_EQ(at<Label>(p, "按钮行/升级消耗/材料数量")->get_theme_color("font_color"), 功法详情::不足红);
    EXPECT_EQ(at<Label>(p, "按钮行/升级消耗/灵石数量")->get_theme_color("font_color"), 功法详情::足够绿);
    EXPECT_EQ(btn(p, "升级按钮")->text(), "升级");
    // The stones suffice and the material does not; one part being short is enough to disable the
    // button.
    EXPECT_TRUE(btn(p, "升级按钮")->is_disabled());
    EXPECT_TRUE(btn(p, "重置按钮")->is_visible());
    EXPECT_EQ(btn(p, "装备按钮")->text(), "装备功法");
    EXPECT_FALSE(btn(p, "解锁按钮")->is_visible());
    EXPECT_FALSE(at<engine::Control>(p, "解锁材料容器")->is_visible());
    EXPECT_TRUE(logs().contains("[功法详情] 检查材料: 'skill_001' (id=skill_001), 需求: 10, 持有: 0"));
    shot("skill-detail-mid-level");
}

TEST_F(功法详情Test, RowsShowOnlyWhenTheyHaveAValue) {
    Dictionary s = 测试功法();
    s.set("category", "心法");
    // The damage type is read from damage_type here and from attribute in the test skill, so both
    // keys have to work. The record still has its cooldown of 8, but the row stays hidden because
    // the category is now 心法.
    s.set("effects", Dictionary{{"damage_type", "wind"}});
    learn(s);
    auto* p = open(s);
    EXPECT_EQ(at<Label>(p, "属性列表/伤害类型行/值")->text(), "风");
    for (std::string_view row : {"伤害倍率行", "作用范围行", "特殊效果行", "冷却时间行"})
        EXPECT_FALSE(at<engine::Control>(p, std::string("属性列表/") + std::string(row))->is_visible()) << row;
    Dictionary active = 测试功法();
    active.set("cooldown", 0);
    auto* q = open(active);
    EXPECT_FALSE(at<engine::Control>(q, "属性列表/冷却时间行")->is_visible()) << "no cooldown, no row";
}

TEST_F(功法详情Test, FullLevelShowsTheCurrentEffectsWithTheirGains) {
    Dictionary s = 测试功法(6);
    s["upgrade"].dict_ref()["milestones"].dict_ref().set("6", Dictionary{{"summon_count", 2}});
    learn(s);
    auto* p = open(s);
    EXPECT_EQ(btn(p, "升级按钮")->text(), "已满级");
    EXPECT_TRUE(btn(p, "升级按钮")->is_disabled());
    EXPECT_FALSE(at<engine::Control>(p, "按钮行/升级消耗")->is_visible());
    // The gains are measured against the base. Damage is 1.2 + 5 × 0.1 + 0.5 = 2.2, which is +1.
    // The cooldown stops at its cap of level 5, 8 - 4 × 0.5 = 6. Lightning shows the full 10 + 5 =
    // 15 with a note about the limit 12, and the number itself is not cut. summon_count exists in
    // the milestone alone and still gets a line.
    EXPECT_EQ(preview(p),
              "[color=#FFD700]已满级 - 当前效果：[/color]\n  伤害倍率: 2.2 [color=#5cb874](+1)[/color]\n"
              "  冷却时间: 6.00s\n  雷电目标数: 15 [color=#5cb874](+5)[/color] [color=#FFD700](已达上限12)[/color]\n"
              "  分身数量: 2 [color=#5cb874](+2)[/color]");
    shot("skill-detail-full-level");
}

TEST_F(功法详情Test, LockedSkillShowsItsRequirementsAndTheUnlockState) {
    Dictionary s = 测试功法();
    auto* p = open(s);
    // The skill is in the catalogue but was not learned, and that is what makes it locked. Level
    // 50 is enough, so the five missing skill_001 are what blocks the unlock.
    EXPECT_EQ(btn(p, "升级按钮")->text(), "未解锁");
    EXPECT_TRUE(btn(p, "升级按钮")->is_disabled());
    EXPECT_EQ(btn(p, "装备按钮")->text(), "未解锁");
    EXPECT_TRUE(btn(p, "装备按钮")->is_disabled());
    EXPECT_FALSE(btn(p, "重置按钮")->is_visible());
    EXPECT_EQ(preview(p), "");
    EXPECT_TRUE(at<engine::Control>(p, "解锁材料容器")->is_visible());
    EXPECT_EQ(at<Label>(p, "解锁材料容器/要求")->text(), "解锁要求：等级 20");
    EXPECT_EQ(at<Label>(p, "解锁材料容器/材料行/名称")->text(), "初级功法: ");
    EXPECT_EQ(at<Label>(p, "解锁材料容器/材料行/数量")->text(), "0/5");
    EXPECT_EQ(btn(p, "解锁按钮")->text(), "解锁功法（材料不足）");
    EXPECT_TRUE(btn(p, "解锁按钮")->is_disabled());
    shot("skill-detail-locked");

    // Level and material are both short now, and the button names the level, so that check comes
    // first. 展示功法 is called again after each change to work out the texts for the new state.
    gd().设置等级(12);
    p->展示功法(s);
    EXPECT_EQ(btn(p, "解锁按钮")->text(), "需要等级 20 (当前Lv.12)");
    gd().设置等级(50);
    gd().添加物品("skill_001", "初级功法", 5, "功法");
    p->展示功法(s);
    EXPECT_EQ(btn(p, "解锁按钮")->text(), "解锁功法");
    EXPECT_FALSE(btn(p, "解锁按钮")->is_disabled());
    EXPECT_EQ(at<Label>(p, "解锁材料容器/材料行/数量")->text(), "5/5");
    EXPECT_EQ(at<Label>(p, "解锁材料容器/材料行/数量")->get_theme_color("font_color"), 功法详情::足够绿);
}

TEST_F(功法详情Test, UnlockEmitsOnceAndLeavesThePopupOpenWithItsButtonsRefreshed) {
    Dictionary s = 测试功法();
    gd().添加物品("skill_001", "初级功法", 5, "功法");
    auto* p = open(s);
    // The five items held are exactly the price, so the count falls to 0. The popup must then
    // refresh itself from locked to learned, since it stays open and nobody calls 展示功法 again.
    tap(btn(p, "解锁按钮"));
    EXPECT_EQ(event_count("功法已解锁"), 1u);
    EXPECT_TRUE(gd().检查功法解锁("test_skill"));
    EXPECT_EQ(count_of("skill_001"), 0);
    EXPECT_TRUE(logs().contains("[功法] 测试诀 解锁成功"));
    EXPECT_FALSE(p->is_queued_for_deletion());
    EXPECT_FALSE(btn(p, "解锁按钮")->is_visible());
    EXPECT_FALSE(at<engine::Control>(p, "解锁材料容器")->is_visible());
    EXPECT_EQ(btn(p, "升级按钮")->text(), "升级");
    EXPECT_EQ(btn(p, "装备按钮")->text(), "装备功法");
    EXPECT_NE(preview(p), "");
    // A second unlock (a direct call) does nothing.
    p->_解锁();
    EXPECT_EQ(event_count("功法已解锁"), 1u);
}

TEST_F(功法详情Test, UpgradeSpendsTheRowRaisesEveryCopyAndTellsTheGame) {
    Dictionary s = 测试功法();
    learn(s);
    // The slot gets its own copy of the learned record. If the two shared one dictionary, a
    // missing write to the equipped list could not be noticed.
    gd().装备功法(1, gd().已学习功法.back().dict_ref().duplicate(true), true);
    gd().添加物品("skill_001", "初级功法", 7, "功法");
    const int64_t stones = gd().获取灵石();
    auto* p = open(s);
    ASSERT_FALSE(btn(p, "升级按钮")->is_disabled());
    tap(btn(p, "升级按钮"));

    // Going from 1 to 2 is paid from the row of level 2, the level being reached: 7 - 5 = 2 items
    // are left and 100 stones are gone.
    EXPECT_EQ(count_of("skill_001"), 2);
    EXPECT_EQ(gd().获取灵石(), stones - 100);
    EXPECT_EQ(p->当前功法().get_int("level"), 2);
    EXPECT_EQ(level_in(gd().全部功法数据), 2);
    EXPECT_EQ(level_in(gd().已学习功法), 2);
    EXPECT_EQ(level_in(gd().已装备功法), 2);
    EXPECT_EQ(at<Label>(p, "等级行/等级值")->text(), "2 / 6");
    ASSERT_EQ(event_count("功法已升级"), 1u);
    EXPECT_EQ(events("功法已升级")[0].dict_ref().get_int("level"), 2);
    EXPECT_EQ(toast(p), "升级成功！测试诀 → Lv.2");
    ASSERT_FALSE(gd().操作记录列表.empty());
    EXPECT_EQ(gd().操作记录列表.back().dict_ref().get_string("内容"), "测试诀 Lv.1→2（消耗 skill_001×5 + 灵石100）");
    EXPECT_TRUE(saved(SaveManager::分片_背包));
    EXPECT_TRUE(saved(SaveManager::分片_功法));
    EXPECT_TRUE(logs().contains("[功法] 测试诀 升级到 Lv.2"));

    // The next row wants ten: refused with its trace, nothing changes.
    p->_升级();
    // The direct call goes past the button, so the refusal is the method's own check, with 2 held
    // against the 10 that level 3 wants.
    EXPECT_TRUE(logs().contains("[功法] 材料不足: skill_001 需要10 持有2"));
    EXPECT_EQ(p->当前功法().get_int("level"), 2);
    EXPECT_EQ(event_count("功法已升级"), 1u);
}

TEST_F(功法详情Test, UpgradeRaisesNothingWhenTheStonesCannotBeTakenAfterTheMaterial) {
    // The material is the stones themselves: each part is held, both together are not.
    Dictionary s = 测试功法();
    // Each check on its own passes, 30000 out of 50000. Taking the material leaves 20000, which
    // cannot cover the second 30000, so the upgrade has to put the first part back and stop before
    // it raises a level or sends the signal.
    s["upgrade"].dict_ref().set("costs", Array{Dictionary{{"level", 2}, {"material", "stone_001"},
                                                          {"material_count", 30000}, {"gold", 30000}}});
    learn(s);
    ASSERT_EQ(gd().获取灵石(), 50000);
    auto* p = open(s);
    p->_升级();
    EXPECT_EQ(gd().获取灵石(), 50000) << "the material came back";
    EXPECT_EQ(p->当前功法().get_int("level"), 1);
    EXPECT_EQ(event_count("功法已升级"), 0u);

    // Too few stones for the row: refused before anything is taken.
    gd().添加物品("skill_001", "初级功法", 5, "功法");
    Dictionary t = 测试功法();
    t.set("id", "test_skill_2");
    t["upgrade"].dict_ref()["costs"].array_ref()[0].dict_ref().set("gold", 60000);
    learn(t);
    auto* q = open(t);
    // The material would suffice, so the refusal comes from the stones alone. All five items still
    // being there shows that both amounts are checked before the first one is taken.
    q->_升级();
    EXPECT_TRUE(logs().contains("[功法] 灵石不足: 需要60000 持有50000"));
    EXPECT_EQ(count_of("skill_001"), 5);
}

TEST_F(功法详情Test, StonesAloneAreChargedAndAFreeRowCostsNothing) {
    Dictionary s = 测试功法();
    // Three kinds of cost in one list: level 2 takes stones and no material, level 3 has a row
    // with neither, and level 4 has no row. The last two must both be free and must not block the
    // upgrade.
    s["upgrade"].dict_ref().set("costs", Array{Dictionary{{"level", 2}, {"gold", 800}}, Dictionary{{"level", 3}}});
    learn(s);
    auto* p = open(s);
    EXPECT_EQ(btn(p, "升级按钮")->text(), "升级");
    EXPECT_FALSE(btn(p, "升级按钮")->is_disabled());
    EXPECT_TRUE(at<engine::Control>(p, "按钮行/升级消耗")->is_visible());
    EXPECT_FALSE(at<engine::Control>(p, "按钮行/升级消耗/材料名称")->is_visible());
    EXPECT_EQ(at<Label>(p, "按钮行/升级消耗/灵石数量")->text(), "50000/800");
    tap(btn(p, "升级按钮"));
    EXPECT_EQ(gd().获取灵石(), 50000 - 800);
    EXPECT_EQ(gd().操作记录列表.back().dict_ref().get_string("内容"), "测试诀 Lv.1→2（消耗 灵石800）");

    // Level 3 has a row with neither: free, and so is level 4 without a row.
    EXPECT_EQ(btn(p, "升级按钮")->text(), "升级 (Lv.2→3)");
    EXPECT_FALSE(at<engine::Control>(p, "按钮行/升级消耗")->is_visible());
    tap(btn(p, "升级按钮"));
    tap(btn(p, "升级按钮"));
    EXPECT_EQ(p->当前功法().get_int("level"), 4);
    EXPECT_EQ(gd().获取灵石(), 50000 - 800);
    // With nothing paid, the record leaves out the part in brackets.
    EXPECT_EQ(gd().操作记录列表.back().dict_ref().get_string("内容"), "测试诀 Lv.3→4");

    // The reset pays back what was paid: the stones of level 2 only.
    tap(btn(p, "重置按钮"));
    EXPECT_EQ(gd().获取灵石(), 50000);
    EXPECT_EQ(p->当前功法().get_int("level"), 1);

    // Stones short: the button is disabled.
    gd().消耗灵石(49500);
    p->展示功法(p->当前功法());
    EXPECT_TRUE(btn(p, "升级按钮")->is_disabled());
}

TEST_F(功法详情Test, ResetReturnsTheWholeCostAndWritesLevelOneEverywhere) {
    Dictionary s = 测试功法(4);
    learn(s);
    gd().装备功法(1, gd().已学习功法.back().dict_ref().duplicate(true), true);
    const int64_t stones = gd().获取灵石();
    auto* p = open(s);
    tap(btn(p, "重置按钮"));
    // A reset from level 4 adds up the rows of levels 2 to 4: 5 + 10 = 15 skill_001, 3 skill_002
    // and 100 + 200 + 500 = 800 stones. The skill was created at level 4 and nothing was paid
    // here, so the refund follows from the level and the cost rows, not from a record of payments.
    EXPECT_EQ(count_of("skill_001"), 15);
    EXPECT_EQ(count_of("skill_002"), 3);
    EXPECT_EQ(gd().获取灵石(), stones + 800);
    EXPECT_EQ(p->当前功法().get_int("level"), 1);
    EXPECT_EQ(level_in(gd().全部功法数据), 1);
    EXPECT_EQ(level_in(gd().已学习功法), 1);
    EXPECT_EQ(level_in(gd().已装备功法), 1);
    // One signal covers the whole way from level 4 to 1, not one for each level, and it carries
    // the new level.
    ASSERT_EQ(event_count("功法已升级"), 1u);
    EXPECT_EQ(events("功法已升级")[0].dict_ref().get_int("level"), 1);
    EXPECT_EQ(toast(p), "重置成功！已返还材料");
    EXPECT_TRUE(saved(SaveManager::分片_功法));
    EXPECT_TRUE(saved(SaveManager::分片_背包));
    EXPECT_TRUE(logs().contains("[功法重置] 返还 初级功法 (id=skill_001) ×15"));
    EXPECT_TRUE(logs().contains("[功法重置] 返还灵石 800"));
    EXPECT_FALSE(btn(p, "重置按钮")->is_visible());
    EXPECT_EQ(at<Label>(p, "等级行/等级值")->text(), "1 / 6");
}

TEST_F(功法详情Test, ResetWhoseRefundWouldNotFitChangesNothing) {
    Dictionary s = 测试功法(4);
    learn(s);
    gd().添加物品("skill_001", "初级功法", 1, "材料");
    fill_category("材料");
    // The deep copy is needed because the reset works on the bag's own entries. Comparing the
    // whole bag afterwards catches a partial refund too, for example one material added before the
    // next found no room.
    const Array bag = gd().背包物品.duplicate(true);
    auto* p = open(s);
    tap(btn(p, "重置按钮"));
    EXPECT_EQ(gd().背包物品, bag);
    // The level may fall only when the whole refund fits; otherwise the player would lose what was
    // spent.
    EXPECT_EQ(p->当前功法().get_int("level"), 4);
    EXPECT_EQ(level_in(gd().已学习功法), 4);
    EXPECT_EQ(event_count("功法已升级"), 0u);
    EXPECT_EQ(toast(p), "背包已满，无法返还材料");
}

TEST_F(功法详情Test, EquipReplacesTheSlotSavesEverythingAndCloses) {
    Dictionary s = 测试功法(2);
    learn(s);
    Dictionary fireball;
    for (const Variant& v : gd().全部功法数据)
        if (v.dict_ref().get_string("id") == "active_mag_001") fireball = v.dict_ref().duplicate(true);
    gd().已学习功法.push_back(fireball);
    gd().已解锁功法ID.set("active_mag_001", true);
    // 火球术 takes slot 1 first, the slot that 测试诀 also goes to as a 主动技能, so equipping has to
    // replace it.
    gd().装备功法(1, fireball.duplicate(true), true);

    auto* p = open(s);
    tap(btn(p, "装备按钮"));
    ASSERT_NE(gd().槽位功法(1), nullptr);
    EXPECT_EQ(gd().槽位功法(1)->get_string("id"), "test_skill");
    EXPECT_TRUE(gd().检查功法解锁("active_mag_001")) << "the replaced skill stays learned";
    EXPECT_EQ(event_count("功法已装备"), 1u);
    // The 角色 shard holds nothing this test changed, so finding it shows that equipping saves more
    // than the skills.
    EXPECT_TRUE(saved(SaveManager::分片_角色)) << "every shard";
    EXPECT_TRUE(saved(SaveManager::分片_功法));
    // The popup goes away with the frame, so its absence can be checked only after one has run.
    frame();
    EXPECT_EQ(root()->find_child("功法详情", false), nullptr) << "closed";

    auto* again = open(s);
    EXPECT_EQ(btn(again, "装备按钮")->text(), "已装备");
    EXPECT_TRUE(btn(again, "装备按钮")->is_disabled());
}

TEST_F(功法详情Test, BackdropAndCloseCrossClose) {
    Dictionary s = 测试功法();
    // The weak handle turns null when the popup is destroyed, so both checks ask about this very
    // popup and do not search the tree by name.
    engine::Weak<功法详情> p(open(s));
    tap_at({8, 8});
    EXPECT_EQ(p.get(), nullptr);
    engine::Weak<功法详情> q(open(s));
    tap(q.get()->关闭按钮);
    EXPECT_EQ(q.get(), nullptr);
}

TEST_F(功法详情Test, TheSkillsPanelOpensThePopupAtTheRoot) {
    // The panel opens the popup by its scene path, so the factory has to be registered before the
    // item is tapped.
    registry_.add(功法详情::场景路径, [] { return new 功法详情(); });
    auto* panel = root()->add_child(new 功法面板());
    frame();
    // The first item of the 主动技能 group is expected to be active_mag_001, so a change in the
    // catalogue's order would show up here.
    engine::Node* item = panel->分组网格("主动技能")->children().front();
    tap(dynamic_cast<engine::Control*>(item));
    auto* p = dynamic_cast<功法详情*>(root()->find_child("功法详情", false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->当前功法().get_string("id"), "active_mag_001");
    EXPECT_EQ(at<Label>(p, "名字")->text(), "火球术");
}

}  // namespace
