/*
 * Checks the character stat sheet as formatted text, then the popup that displays it. The first
 * fixture edits the global data and computes the sheet afresh on each sheet() call, so a test can
 * change one source and read the strings again. The popup tests mostly pass hand-made dictionaries
 * to 刷新属性, which keeps display checks apart from the calculation. The last test joins both halves:
 * a tap on the panel's button must open a popup holding the same text the calculation gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "game/主界面/人物属性弹框.h"
#include "game/主界面/人物属性表.h"
#include "game/主界面/修炼面板.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Variant;

namespace {

// Builds one breakdown row in the shape 刷新属性 takes, with the bonus already formatted as text.
Dictionary 行(std::string_view source, std::string_view bonus) { return Dictionary{{"来源", source}, {"加成", bonus}}; }

// Joins source and bonus with a space, so a whole breakdown, its order included, compares as plain
// strings.
std::vector<std::string> rows_of(const Array& rows) {
    std::vector<std::string> out;
    for (const Variant& v : rows) out.push_back(v.as_dict().get_string("来源") + " " + v.as_dict().get_string("加成"));
    return out;
}

class 人物属性Test : public test::通用Fixture {
protected:
    // A skill table entry and the loadout entry wearing it in a slot.
    void wear_skill(size_t slot, const Dictionary& entry, int64_t level) {
        // The loadout entry carries just id and level; the effects are found in this table by id,
        // so a test needs both halves.
        gd().全部功法数据.push_back(entry);
        while (gd().已装备功法.size() <= slot) gd().已装备功法.push_back(Dictionary());
        // The loop above pads the loadout with empty dictionaries up to this slot, which makes the
        // index valid. A skill already in the slot is replaced.
        gd().已装备功法[slot] = Variant(Dictionary{{"id", entry.get_string("id")}, {"level", level}});
    }
    Dictionary sheet() { return 人物属性表::_计算属性值(gd()); }
};

TEST_F(人物属性Test, DefenceReductionIsCappedAt85Percent) {
    const struct {
        double defence;
        const char* shown;
    } cases[] = {{0, "0.0%"}, {-50, "0.0%"}, {88000, "50.0%"}, {1e9, "85.0%"}};
    for (const auto& c : cases) {
        // Comparing at one decimal, as the sheet prints it, avoids depending on the last bits of
        // the division.
        EXPECT_EQ(engine::format("%.1f%%", 人物属性表::防御值减伤(c.defence, GlobalData::减伤系数)), c.shown) << c.defence;
    }
    gd().玩家.基础防御 = 88000;
    EXPECT_EQ(gd().玩家.获取防御力(), 88000) << "no other defence source in this fixture";
    EXPECT_EQ(sheet().get_string("防御值减伤"), "50.0%");
    // Large values are shown in units of 万 (10000): 88000 / 10000 = 8.8.
    EXPECT_EQ(sheet().get_string("防御"), "8.8万");
}

TEST_F(人物属性Test, SkillDamageReductionAddsUncappedToTheCappedPart) {
    // Growth counts from level 1, so level 3 gives 10 + 2 × (3 - 1) = 14.
    wear_skill(1, Dictionary{{"id", "s_guard"},
                             {"effects", Dictionary{{"damage_reduction", 10}}},
                             {"upgrade", Dictionary{{"per_level", Dictionary{{"damage_reduction", 2}}}}}},
               3);
    // This skill has no damage_reduction key, so even at level 9 it must leave the sum at 14.
    wear_skill(2, Dictionary{{"id", "s_plain"}, {"effects", Dictionary{{"atk", 5}}}}, 9);
    EXPECT_DOUBLE_EQ(人物属性表::_计算功法减伤(gd()), 14.0);
    gd().已装备功法[1] = Variant(Dictionary{{"id", "s_guard"}, {"level", 0}});
    EXPECT_DOUBLE_EQ(人物属性表::_计算功法减伤(gd()), 10.0) << "level 0 counts as 1";
    gd().已装备功法[1] = Variant(Dictionary{{"id", "s_guard"}});
    EXPECT_DOUBLE_EQ(人物属性表::_计算功法减伤(gd()), 10.0) << "no level counts as 1";
    gd().已装备功法[0] = Variant(Dictionary{{"id", "s_unknown"}, {"level", 4}});
    EXPECT_DOUBLE_EQ(人物属性表::_计算功法减伤(gd()), 10.0) << "a skill missing from the table adds nothing";

    gd().已装备功法[1] = Variant(Dictionary{{"id", "s_guard"}, {"level", 50}});  // 108 %, beyond any cap
    // Read after the loadout change, so both sides of the comparison see the same state. Level 50
    // gives 10 + 2 × 49 = 108, and the sheet adds that in full on top of this figure.
    const double capped = gd().玩家.获取伤害减免();
    const Dictionary s = sheet();
    EXPECT_EQ(s.get_string("功法减伤"), "108%");
    EXPECT_EQ(s.get_string("伤害减免"), engine::format("%.1f%%", capped + 108.0));
}

TEST_F(人物属性Test, TheAuraSummaryFollowsTheSkillTable) {
    EXPECT_EQ(sheet().get_string("光环加成"), "未装备光环") << "no aura";
    Dictionary aura{{"id", "aura_atk"},
                    {"effects", Dictionary{{"type", "aura"}, {"atk_boost_aura", 100}}},
                    {"upgrade", Dictionary{{"per_level", Dictionary{{"atk_boost_aura", 10}, {"def_pct_boost", 0.5}}}}}};
    // At level 3 the attack bonus is 100 + 10 × 2 = 120. def_pct_boost has a per-level step but no
    // entry in effects, so no defence part may appear.
    wear_skill(3, aura, 3);
    EXPECT_EQ(sheet().get_string("光环加成"), "攻击+120") << "growth without a base key gives nothing";

    // The table entry shares its storage with this dictionary, so edits made here reach the next
    // sheet() without wearing the skill again.
    aura.get_dict("effects").set("type", "passive");
    EXPECT_EQ(sheet().get_string("光环加成"), "未装备光环");

    // A self_buff is summarised like an aura, whereas passive above was not.
    aura.get_dict("effects").set("type", "self_buff");
    aura.get_dict("effects").set("atk_pct_boost", 0.1);
    aura.get_dict("effects").set("def_boost_aura", 30);
    aura.get_dict("effects").set("hp_pct_boost", 0.05);
    aura.get_dict("effects").set("dodge_pct_boost", 0.5);
    // Fractions print as percentages. Flat and percentage parts of one stat are joined by a space,
    // different stats by a bar, and keys without a per-level step keep their base value at level
    // 3.
    EXPECT_EQ(sheet().get_string("光环加成"), "攻击+120 攻击+10% | 防御+30 | 生命+5% | 闪避+50%");
}

TEST_F(人物属性Test, TheDodgeValueMultipliesItsSources) {
    gd().已装备栏.set("鞋子", Dictionary{{"name", "踏风靴"},
                                         {"slot", "鞋子"},
                                         {"quality", "蓝色"},
                                         {"base_stats", Dictionary{{"闪避值", 20000}}},
                                         {"词条", Array{Dictionary{{"id", "a_05"}, {"final_stats", Dictionary{{"闪避值_百分比", 50}}}}}}});
    const Dictionary bonus = gd().玩家._获取外在加成();
    // Stops here if the piece is not counted at all; the figures below would otherwise fail for an
    // unrelated reason.
    ASSERT_DOUBLE_EQ(bonus.get_float("闪避值_固定"), 20000) << "the fixture's piece gives its base stats";
    // 20000 × (1 + 50 %) = 30000, shown without a decimal part.
    EXPECT_EQ(sheet().get_string("闪避值"), "3万");
    wear_skill(3, Dictionary{{"id", "aura_d"}, {"effects", Dictionary{{"type", "aura"}, {"dodge_pct_boost", 0.1}}}}, 1);
    // 30000 × 1.1 = 33000. Adding the two percentages instead would give 20000 × 1.6 = 32000, or
    // 3.2万, so this value tells the two formulas apart.
    EXPECT_EQ(sheet().get_string("闪避值"), "3.3万");
}

TEST_F(人物属性Test, TheExperienceBreakdownRows) {
    using V = std::vector<std::string>;
    // The last argument is the level: protection gives 100 % at 99, 50 % at 150 and nothing at
    // 200.
    EXPECT_EQ(rows_of(人物属性表::_构建经验加成明细(0, 0, 0, 0, 0, 150)), V{"新手保护 +50%"});
    EXPECT_EQ(rows_of(人物属性表::_构建经验加成明细(0, 0, 0, 0, 0, 99)), V{"新手保护 +100%"});
    // With no source left, a placeholder row stands in, so the list is not empty.
    EXPECT_EQ(rows_of(人物属性表::_构建经验加成明细(0, 0, 0, 0, 0, 200)), V{"暂无经验加成 —"});
    // A penalty counts as a source too: non-zero is what matters, not positive.
    EXPECT_EQ(rows_of(人物属性表::_构建经验加成明细(0, 0, 0, 0, -5, 300)), V{"地图天赋 -5%"});
    EXPECT_EQ(rows_of(人物属性表::_构建经验加成明细(10, 5, 0, 0, 0, 300)), V{"装备/遗物 +10% +5"});
    // Equipment shares one row for its percentage and flat parts. The percentage is printed even
    // at 0, the flat part is left out at 0, and fractions are cut off: 7.9 becomes 7.
    EXPECT_EQ(rows_of(人物属性表::_构建经验加成明细(0, 7.9, 0, 0, 0, 300)), V{"装备/遗物 +0% +7"});
    EXPECT_EQ(rows_of(人物属性表::_构建经验加成明细(12.7, 0, 20, 15, 3.5, 120)),
              (V{"装备/遗物 +12%", "天赋 +20%", "转生 +15%", "地图天赋 +3%", "新手保护 +50%"}));
}

TEST_F(人物属性Test, TheSheetHasEveryRowAndItsBreakdown) {
    gd().设置等级(150);
    const Dictionary s = sheet();
    // Ties the popup's row table to the sheet's keys. A key missing from the sheet would otherwise
    // just show as "0" in the popup.
    for (const auto& row : 人物属性弹框::属性行) EXPECT_TRUE(s.has(row.键)) << row.键;
    EXPECT_EQ(rows_of(s.get_array("经验加成明细")), std::vector<std::string>{"新手保护 +50%"});
    EXPECT_EQ(s.get_string("生命恢复"), "0.0/s");
    EXPECT_NE(s.get_string("攻击").find('-'), std::string::npos);
}

// ---- The popup --------------------------------------------------------------------------------

class 人物属性弹框Test : public test::通用Fixture {
protected:
    人物属性弹框* open() {
        popup = root()->add_child(new 人物属性弹框());
        frame();
        return popup;
    }
    // Returns the label texts in child order, two per row: source, then bonus. Labels queued for
    // deletion remain children for a while after a rebuild, so they are skipped.
    std::vector<std::string> breakdown() {
        std::vector<std::string> out;
        for (engine::Node* n : popup->加成明细网格->children()) {
            if (!n->is_queued_for_deletion()) out.push_back(static_cast<Label*>(n)->text());
        }
        return out;
    }
    人物属性弹框* popup = nullptr;
};

TEST_F(人物属性弹框Test, NineteenRowsFilledFromTheSheetAndZeroWhereItLacksAKey) {
    open();
    // A caption and a value label for each of the 19 rows.
    EXPECT_EQ(popup->属性详情网格->child_count(), 38u);
    EXPECT_FALSE(popup->is_visible()) << "shown by 打开";
    popup->刷新属性(Dictionary{{"生命", "8.8万"}, {"光环加成", "攻击+120"}, {"无此行", "x"}});
    popup->打开();
    EXPECT_TRUE(popup->is_visible());
    EXPECT_EQ(popup->数值标签("生命")->text(), "8.8万");
    EXPECT_EQ(popup->数值标签("光环加成")->text(), "攻击+120");
    EXPECT_EQ(popup->数值标签("灵力")->text(), "0");
    // A sheet key without a row is ignored; no label is created for it.
    EXPECT_EQ(popup->数值标签("无此行"), nullptr);
    auto* caption = popup->属性详情网格->get_node_as<Label>("伤害减免标签");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "百分比减伤");
}

TEST_F(人物属性弹框Test, TheBreakdownIsRebuiltOnlyWhenTheSheetHasOne) {
    open();
    popup->刷新属性(Dictionary{{"经验加成明细", Array{行("装备/遗物", "+10% +5"), 行("地图天赋", "-5%")}}});
    EXPECT_EQ(breakdown(), (std::vector<std::string>{"装备/遗物", "+10% +5", "地图天赋", "-5%"}));
    // Bonus labels sit at the odd positions: 1 belongs to the first row, 3 to the second.
    auto colour = [this](size_t i) {
        return static_cast<Label*>(popup->加成明细网格->child(static_cast<int64_t>(i)))->get_theme_color("font_color");
    };
    EXPECT_EQ(colour(1), Color(0.9f, 0.7f, 1.0f, 1.0f));
    // A bonus starting with a minus sign gets the red tone.
    EXPECT_EQ(colour(3), Color(0.95f, 0.4f, 0.4f, 1.0f));

    popup->刷新属性(Dictionary{{"经验加成明细", Array{行("暂无经验加成", "—")}}});
    EXPECT_EQ(breakdown(), (std::vector<std::string>{"暂无经验加成", "—"}));
    // The placeholder's bonus is a long dash, not a minus sign, so the normal colour is expected.
    EXPECT_EQ(colour(1), Color(0.9f, 0.7f, 1.0f, 1.0f));
    // A sheet without the key leaves the old rows alone, while an empty array passed directly
    // clears them.
    popup->刷新属性(Dictionary{{"生命", "1"}});
    EXPECT_EQ(breakdown(), (std::vector<std::string>{"暂无经验加成", "—"})) << "no breakdown in the sheet";
    popup->刷新经验加成明细(Array{});
    EXPECT_TRUE(breakdown().empty());
}

TEST_F(人物属性弹框Test, CloseHidesSignalsAndFreesIt) {
    open();
    popup->打开();
    int closed = 0;
    popup->关闭弹框.connect(engine::Callable(nullptr, "closed", [&closed] { ++closed; }));
    // The raw popup pointer dangles once the node is freed, so the last check goes through a weak
    // reference.
    const engine::Weak<人物属性弹框> weak(popup);
    tap(popup->关闭按钮);
    EXPECT_EQ(closed, 1);
    frame();
    EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(人物属性弹框Test, TheStatsButtonShowsTheSheetAndOpensANewPopupAfterAClose) {
    // Must precede the tap, since the panel's popup comes from the scene registered under this
    // path.
    registry_.add(人物属性弹框::场景路径, [] { return new 人物属性弹框(); });
    gd().设置等级(150);
    auto* panel = root()->add_child(new 修炼面板());
    frame();
    tap(panel->属性按钮);
    auto* shown = dynamic_cast<人物属性弹框*>(panel->打开的属性弹框());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->is_visible());
    EXPECT_EQ(shown->数值标签("生命")->text(), 人物属性表::_计算属性值(gd()).get_string("生命"));
    // Level 150 yields the single protection row, which is two labels.
    EXPECT_EQ(shown->加成明细网格->child_count(), 2u);
    // Ids are never handed out twice; an address may be, once the first popup is freed.
    const engine::ObjectId first = shown->id();
    tap(shown->关闭按钮);
    EXPECT_EQ(panel->打开的属性弹框(), nullptr) << "forgotten on 关闭弹框";
    tap(panel->属性按钮);
    ASSERT_NE(panel->打开的属性弹框(), nullptr);
    EXPECT_NE(panel->打开的属性弹框()->id().value, first.value);
}

}  // namespace
