/*
 * Drives the equipment detail popup against the shared bag, worn slots and currencies, and checks
 * both what its labels show and what its buttons change. The fixture installs a ten-level
 * enhancement table, puts a piece into the bag and rebuilds the candidate record from that entry.
 * A test opens the popup with a slot name, a worn record and a candidate, where one of the two
 * records may be empty, then presses buttons and reads back global data, logs, events and hints.
 * The enhancement table is cached, so swapping it must also drop the cache.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/装备槽条目.h"
#include "game/主界面/装备详情.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/装备强化.h"
#include "game/通用/浮动提示.h"
#include "game/通用/通用Fixture.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace {

// The chance is a fraction, not a percentage: 0.855 appears on the button as 85%.
Dictionary 行(int64_t level, int64_t stones, int64_t spirit, double chance) {
    return Dictionary{{"等级", level}, {"强化石", stones}, {"灵石", spirit}, {"成功率", chance}};
}

// A piece of equipment; "锁定" and the ids come from the bag entry when it is added.
Dictionary 装备(std::string_view name, std::string_view quality, std::string_view grade = "", int64_t level = 1,
              int64_t plus = 0, int64_t attack = 0) {
    // The slot is fixed to "武器", even for a piece that a test opens under another slot. With no
    // attack given, "base_stats" stays an empty dictionary rather than holding a zero.
    return Dictionary{{"name", name},
                      {"slot", "武器"},
                      {"quality", quality},
                      {"special_quality", grade},
                      {"等级", level},
                      {"强化等级", plus},
                      {"base_stats", attack > 0 ? Dictionary{{"攻击力", attack}} : Dictionary()},
                      {"词条", Array{}}};
}

// Gives a test a level 50 player, a known cost table and helpers that build the records the popup
// takes. Tests that need another table or level override it after this set-up has run.
class 装备详情Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // Red levels 1 to 10: level n costs n stones and n * 1000 spirit stones, always succeeding.
        Array rows;
        for (int64_t n = 1; n <= 10; ++n) rows.push_back(行(n, n, n * 1000, 1.0));
        // The same rows go under "红色" and "太古", so both names lead to the same costs.
        set_table(Dictionary{{"品质", Dictionary{{"红色", Dictionary{{"每级", rows}}}, {"太古", Dictionary{{"每级", rows}}}}}});
        gd().设置等级(50);
    }
    void TearDown() override {
        // The cache is static and would outlive the test, so it is dropped here to keep this table
        // out of the next one.
        装备强化::_清除配置缓存();
        通用Fixture::TearDown();
    }
    void set_table(const Variant& table) {
        // The table is planted as the remote copy for the configuration path. The cache has to go
        // after that, because a table already cached would otherwise still answer.
        remote().设置远程副本(装备强化::强化配置路径, table);
        装备强化::_清除配置缓存();
    }
    // A bag entry for the piece, and the candidate as the equipment bag passes it: the entry's
    // own equipment record with its "锁定", "_背包条目_id" and "id".
    Dictionary bag_candidate(const Dictionary& piece) {
        gd().添加物品("equip_x", piece.get_string("name"), 1, "装备", piece);
        // Relies on the new entry being the last one in the bag, so nothing may be added between
        // these two lines.
        Dictionary entry = gd().背包物品[gd().背包物品.size() - 1].as_dict();
        Dictionary record = entry.get_dict("equip_data");
        // These three values live on the bag entry, not in the piece, so they are written into the
        // equipment record. Tests later read the lock flag through the candidate and the
        // enhancement level through the entry, which works because both refer to the same record.
        record.set("锁定", entry.get_bool("锁定"));
        record.set("_背包条目_id", entry.get_string("_背包条目_id"));
        record.set("id", entry.get_string("id"));
        return record;
    }
    // Overwrites the popup pointer without closing an earlier popup. A test that opens twice first
    // frees the old one, or lets it close and runs a frame.
    装备详情* open(std::string_view slot, const Dictionary& worn, const Dictionary& candidate) {
        popup = root()->add_child(new 装备详情());
        popup->显示装备详情(slot, worn, candidate);
        frame();
        return popup;
    }
    // Hints are children of the popup, so they are read in child order and the newest comes last.
    // The list is empty when nothing has been reported.
    std::vector<std::string> hints() {
        std::vector<std::string> out;
        for (engine::Node* n : popup->children()) {
            if (auto* h = dynamic_cast<浮动提示*>(n)) out.push_back(h->文字()->text());
        }
        return out;
    }
    std::string last_hint() {
        const auto h = hints();
        // An empty string stands for "no hint", so a comparison fails with a readable message
        // instead of calling back() on an empty vector.
        return h.empty() ? std::string() : h.back();
    }
    // Counts entries, not amounts: a stack of 50 stones is one entry.
    int64_t entries_of(std::string_view type) {
        int64_t n = 0;
        for (const Variant& v : gd().背包物品) {
            if (v.is_dict() && v.dict_ref().get_string("type") == type) ++n;
        }
        return n;
    }
    // Not owned: the node tree holds the popup. Once it has closed and a frame has run, this
    // pointer dangles, which is why some tests watch it through a Weak instead.
    装备详情* popup = nullptr;
};

// A piece may be up to ten levels above the player. At level 10, level 20 is accepted, while level
// 21 is refused and the button names the missing level, 21 - 10 = 11.
TEST_F(装备详情Test, TheEquipButtonFollowsThePlayersLevel) {
    gd().设置等级(10);
    open("武器", Dictionary(), bag_candidate(装备("铁剑", "白色", "", 20)));
    EXPECT_TRUE(popup->装备按钮->is_visible());
    EXPECT_FALSE(popup->装备按钮->is_disabled());
    EXPECT_EQ(popup->装备按钮->text(), "装备");
    popup->free();

    open("武器", Dictionary(), bag_candidate(装备("钢剑", "白色", "", 21)));
    EXPECT_TRUE(popup->装备按钮->is_disabled());
    EXPECT_EQ(popup->装备按钮->text(), "需Lv.11");
    // Calls the handler directly because the button is disabled. The handler checks the level
    // again by itself, logs the refusal and leaves the popup open.
    popup->_on_装备按钮();
    frame();
    EXPECT_TRUE(logs().contains("[装备详情] 等级不足：玩家Lv.10 试图装备Lv.21"));
    EXPECT_FALSE(popup->is_queued_for_deletion());
    EXPECT_TRUE(gd().已装备栏.get_dict("武器").empty());
}

TEST_F(装备详情Test, AnEquipThatRaisesThePowerReportsItAfterThePopupIsQueued) {
    const Dictionary candidate = bag_candidate(装备("赤霄", "红色", "", 40, 0, 5000));
    open("武器", Dictionary(), candidate);
    // The popup is gone by the time tap returns, so only a weak handle can be asked about it
    // afterwards.
    const engine::Weak<装备详情> weak(popup);
    std::vector<Dictionary> seen;
    bool queued_and_alive = false;
    // The state is sampled inside the listener, because the moment between queueing the popup and
    // freeing it cannot be seen once tap has returned.
    bus().on("战力变化提示", engine::Callable(nullptr, "watch", [&](Dictionary d) {
                 seen.push_back(d);
                 queued_and_alive = weak.get() != nullptr && weak.get()->is_queued_for_deletion();
             }));
    // Measured before the press, so the reported current power must equal this value plus the
    // reported difference.
    const int64_t before = gd().玩家.计算全部属性().战斗力;
    tap(popup->装备按钮);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(queued_and_alive);
    EXPECT_GT(seen[0].get_int("差值"), 0);
    EXPECT_EQ(seen[0].get_int("当前战力"), before + seen[0].get_int("差值"));
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "赤霄");
    EXPECT_EQ(entries_of("装备"), 0);
    EXPECT_EQ(weak.get(), nullptr) << "freed at the end of the frame";
}

TEST_F(装备详情Test, AWeakerPieceGivesANegativeDifferenceAndAnEqualOneNone) {
    gd().已装备栏.set("武器", 装备("神剑", "红色", "", 40, 0, 9000));
    record_events("战力变化提示");
    open("武器", gd().已装备栏.get_dict("武器"), bag_candidate(装备("木剑", "白色", "", 1, 0, 10)));
    // Both calls reach the handler with no frame between them, so the queued popup still exists
    // for the second one. If that call equipped again, the event would be counted twice.
    popup->_on_装备按钮();
    popup->_on_装备按钮();  // a second press does nothing
    ASSERT_EQ(event_count("战力变化提示"), 1u);
    EXPECT_LT(events("战力变化提示")[0].as_dict().get_int("差值"), 0);
    EXPECT_EQ(entries_of("装备"), 1) << "the old piece went back";
    frame();

    // Has the same stats as the piece that was just put on, so swapping them leaves the power
    // unchanged and no event is due.
    const Dictionary same = 装备("木剑", "白色", "", 1, 0, 10);
    open("武器", gd().已装备栏.get_dict("武器"), bag_candidate(same));
    popup->_on_装备按钮();
    EXPECT_EQ(event_count("战力变化提示"), 1u) << "unchanged power: no event";
}

TEST_F(装备详情Test, ARefusedEquipKeepsThePopupOpenAndChangesNothing) {
    // The player is level 50 and the piece level 40, so the level check passes and the refusal
    // comes from the candidate's entry no longer being in the bag.
    Dictionary candidate = bag_candidate(装备("赤霄", "红色", "", 40, 0, 5000));
    gd().背包物品 = Array();  // the entry went meanwhile (salvaged elsewhere)
    record_events("战力变化提示");
    open("武器", Dictionary(), candidate);
    tap(popup->装备按钮);
    EXPECT_FALSE(popup->is_queued_for_deletion());
    EXPECT_FALSE(popup->装备按钮->is_disabled());
    EXPECT_EQ(last_hint(), "装备失败");
    EXPECT_EQ(event_count("战力变化提示"), 0u);
    EXPECT_TRUE(gd().已装备栏.get_dict("武器").empty());
}

// The area shows for red quality or for a piece with a grade, whichever applies: plain white hides
// it, white with "太古" shows it.
TEST_F(装备详情Test, OnlyRedOrGradedPiecesShowTheEnhancementArea) {
    const struct {
        const char* quality;
        const char* grade;
        bool shown;
    } cases[] = {{"白色", "", false}, {"蓝色", "", false}, {"黄色", "", false}, {"橙色", "", false},
                 {"红色", "", true},  {"白色", "太古", true}, {"蓝色", "先祖", true}};
    for (const auto& c : cases) {
        open("武器", 装备("剑", c.quality, c.grade), Dictionary());
        EXPECT_EQ(popup->强化按钮->is_visible(), c.shown) << c.quality << c.grade;
        EXPECT_EQ(popup->强化材料->is_visible(), c.shown) << c.quality << c.grade;
        EXPECT_EQ(popup->重置强化->is_visible(), c.shown) << c.quality << c.grade;
        // Freed at once rather than queued, so the next case starts without an older popup in the
        // tree.
        popup->free();
    }
}

TEST_F(装备详情Test, TheSuccessRateIsCutAndTheTopLevelIsShown) {
    // A one-level table with a chance of 0.855 tells cutting from rounding: cutting gives 85%,
    // rounding would give 86%.
    set_table(Dictionary{{"品质", Dictionary{{"红色", Dictionary{{"每级", Array{行(1, 2, 300, 0.855)}}}}}}});
    open("武器", 装备("剑", "红色"), Dictionary());
    EXPECT_EQ(popup->强化按钮->text(), "强化 +1 (成功率85%)");
    EXPECT_EQ(popup->强化材料->text(), "强化石需求2  灵石需求300");
    EXPECT_TRUE(popup->重置强化->is_disabled()) << "nothing to reset at +0";
    popup->free();

    SetUp();  // the ten-level table again
    // The step from +9 to +10 costs 10 stones and 10000 spirit stones, which this stock covers.
    gd().添加物品("enhance_stone", "强化石", 50, "装备材料");
    gd().增加灵石(100000);
    gd().已装备栏.set("武器", 装备("剑", "红色", "", 1, 9));
    open("武器", gd().已装备栏.get_dict("武器"), Dictionary());
    EXPECT_EQ(popup->强化按钮->text(), "强化 +10 (成功率100%)");
    record_events("物品更新");
    tap(popup->强化按钮);
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_int("强化等级"), 10) << "the worn record changed in place";
    EXPECT_EQ(popup->强化按钮->text(), "已满级 +10");
    EXPECT_EQ(popup->强化材料->text(), "已满级 +10");
    EXPECT_TRUE(popup->强化按钮->is_disabled());
    EXPECT_EQ(last_hint(), "强化成功！当前 +10");
    EXPECT_EQ(popup->左.名称->text(), "剑 +10");
    EXPECT_GE(event_count("物品更新"), 1u);
    // The newest operation is the last element, and its text carries the cost that was actually
    // paid.
    const Array ops = gd().取出操作记录();
    EXPECT_EQ(ops[ops.size() - 1].as_dict().get_string("内容"), "强化「剑」至 +10（消耗 强化石×10 + 灵石10000）");
}

TEST_F(装备详情Test, AFailedRollKeepsTheCostAndTooFewStonesTakeNothing) {
    // With a chance of 0.0 the first press has to fail, yet it still pays: 3 - 2 = 1 stone and
    // 1000 - 300 = 700 spirit stones remain. The second press needs 2 stones, finds 1 and is
    // refused before anything is taken.
    set_table(Dictionary{{"品质", Dictionary{{"红色", Dictionary{{"每级", Array{行(1, 2, 300, 0.0)}}}}}}});
    gd().添加物品("enhance_stone", "强化石", 3, "装备材料");
    gd().增加灵石(1000);
    gd().已装备栏.set("武器", 装备("剑", "红色"));
    open("武器", gd().已装备栏.get_dict("武器"), Dictionary());
    record_events("物品更新");
    engine::Random::seed(7);
    tap(popup->强化按钮);
    EXPECT_EQ(last_hint(), "强化失败");
    EXPECT_EQ(count_of("enhance_stone"), 1);
    EXPECT_EQ(gd().获取灵石(), 700);
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_int("强化等级"), 0);
    EXPECT_GE(event_count("物品更新"), 1u);

    tap(popup->强化按钮);
    EXPECT_EQ(last_hint(), "强化石不足");
    EXPECT_EQ(count_of("enhance_stone"), 1);
    EXPECT_EQ(gd().获取灵石(), 700);
    EXPECT_EQ(hints().size(), 2u) << "an earlier hint stays";
}

TEST_F(装备详情Test, AResetRefundsHalfOrRefusesWhenTheBagIsFull) {
    gd().已装备栏.set("武器", 装备("剑", "红色", "", 1, 3));
    open("武器", gd().已装备栏.get_dict("武器"), Dictionary());
    // Read before the reset, since the refund is checked as an increase over this balance.
    const int64_t spirit = gd().获取灵石();
    tap(popup->重置强化);
    // Levels 1 to 3 cost 6 stones and 6000 spirit stones: half of each comes back.
    EXPECT_EQ(last_hint(), "强化已重置，返还强化石 x3，返还灵石 x3000");
    EXPECT_EQ(count_of("enhance_stone"), 3);
    EXPECT_EQ(gd().获取灵石(), spirit + 3000);
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_int("强化等级"), 0);
    EXPECT_TRUE(popup->重置强化->is_disabled());
    popup->free();

    // The stones refunded above are dropped before the material category is filled, so the second
    // reset starts from a known bag.
    gd().背包物品 = Array();
    fill_category("材料");
    gd().已装备栏.set("武器", 装备("剑", "红色", "", 1, 3));
    open("武器", gd().已装备栏.get_dict("武器"), Dictionary());
    tap(popup->重置强化);
    EXPECT_EQ(last_hint(), "背包已满，无法返还强化材料");
    // The level is still 3, so a refund that does not fit must be refused before the enhancement
    // is cleared.
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_int("强化等级"), 3);
}

TEST_F(装备详情Test, AffixRowsShowTheEnhancementBonusWhereItApplies) {
    auto affix = [](std::string_view id, std::string_view tier, Dictionary stats) {
        return Dictionary{{"id", id}, {"T级", tier}, {"final_stats", stats}};
    };
    // The multiplier for +4. The bracketed bonus is the value times 0.2, rounded: 24 gives 4.8 and
    // shows as 5, 40 gives 8.
    const double x = 1.2;  // +4
    struct Case {
        Dictionary affix;
        std::string tier;
        std::string text;
    };
    // Whether a bonus appears depends on the affix id, not on the stat: "w_02" and "w_06" both
    // raise attack, but only the first gets a bracket. Values are rounded, so 12.5 shows as 13.
    // "sw_01" shows no tier tag although it has a tier, and "t_09" shows a sentence instead of its
    // number.
    const std::vector<Case> cases{
        {affix("w_02", "T3", Dictionary{{"攻击力_百分比", 24}}), "[T3] ", "攻击力 +24%（+5%）"},
        {affix("w_06", "T3", Dictionary{{"攻击力_百分比", 12.5}}), "[T3] ", "攻击力 +13%"},
        {affix("w_06", "T1", Dictionary{{"攻击力_百分比", 24}}), "[T1] ", "攻击力 +24%"},
        {affix("w_07", "", Dictionary{{"生命偷取_百分比", 3}}), "", "生命偷取 +3%"},
        {affix("sw_01", "T2", Dictionary{{"旋风斩伤害", 30}}), "", "旋风斩伤害 +30%"},
        {affix("a_08", "T2", Dictionary{{"防御力_固定", 30}}), "[T2] ", "防御力 +30"},
        {affix("a_05", "T5", Dictionary{{"生命恢复_固定", 10}}), "[T5] ", "每秒生命再生 +10（+2）"},
        {affix("t_09", "T5", Dictionary{{"药剂自动使用", 1}}), "[T5] ", "生命/灵力过低时自动使用药剂"},
        {affix("t_01", "T4", Dictionary{{"攻击力_固定", 100}, {"暴击率_百分比", 5}}), "[T4] ",
         "攻击力 +100（+20）, 暴击率 +5%（+1%）"},
        {affix("t_02", "T4", Dictionary{{"闪避值", 40}}), "[T4] ", "闪避值 +40%（+8%）"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(装备详情::词条等级标签(c.affix), c.tier) << c.text;
        EXPECT_EQ(装备详情::词条文本(c.affix, x), c.text);
    }
    EXPECT_EQ(装备详情::词条颜色(cases[0].affix), Color(1.0f, 0.45f, 0.2f, 1.0f));
    EXPECT_EQ(装备详情::词条颜色(cases[4].affix), 装备详情::绿色);
    EXPECT_EQ(装备详情::词条颜色(affix("x", "", Dictionary{})), 装备详情::亮色);
    EXPECT_EQ(装备详情::词条文本(affix("x", "T1", Dictionary{}), x), "");
    // The value's type decides the text: a double keeps its decimal, an integer does not.
    EXPECT_EQ(装备详情::基础属性文本("攻击力", Variant(27.0)), "攻击力: 27.0");
    EXPECT_EQ(装备详情::基础属性文本("攻击力", Variant(int64_t(27))), "攻击力: 27");

    // On the popup: the normal rows in the list, the special ones apart under their title.
    Dictionary piece = 装备("剑", "红色", "", 1, 4);
    // One normal and one special affix on a +4 piece. The popup must work out the multiplier
    // itself and arrive at the same "+5%" as the direct call above.
    piece.set("词条", Array{cases[0].affix, cases[4].affix});
    open("武器", piece, Dictionary());
    EXPECT_EQ(装备详情::行文本(popup->左.词条列表), std::vector<std::string>{"[T3] 攻击力 +24%（+5%）"});
    EXPECT_EQ(装备详情::行文本(popup->左.特殊词缀列表), std::vector<std::string>{"旋风斩伤害 +30%"});
    EXPECT_TRUE(popup->左.特殊词缀标题->is_visible());
    popup->free();
    open("武器", 装备("剑", "白色"), Dictionary());
    EXPECT_EQ(装备详情::行文本(popup->左.词条列表), std::vector<std::string>{"无词条"});
    EXPECT_FALSE(popup->左.特殊词缀标题->is_visible());
}

// Opened without a candidate, the popup has no bag entry to lock or salvage. Both buttons stay
// pressable, but their handlers only log, send no update and keep the popup open.
TEST_F(装备详情Test, FromThePanelTheWornPieceStandsAloneAndLockAndSalvageOnlyLog) {
    Dictionary worn = 装备("太古剑", "红色", "太古", 30, 2);
    worn.set("攻击类型", "近战");
    open("武器", worn, Dictionary());
    EXPECT_FALSE(popup->右.面板->is_visible());
    EXPECT_FALSE(popup->中分割线->is_visible());
    EXPECT_FALSE(popup->装备按钮->is_visible());
    EXPECT_EQ(popup->上锁按钮->text(), "上锁");
    EXPECT_FALSE(popup->分解按钮->is_disabled());
    EXPECT_EQ(popup->左.名称->text(), "太古剑 +2");
    // The line joins grade, quality and level; an empty grade is left out, as in "蓝色 · Lv.1".
    EXPECT_EQ(popup->左.品质->text(), "太古 · 红色 · Lv.30");
    EXPECT_EQ(popup->左.名称->get_theme_color("font_color"), Color::from_html("#ff4444"));
    EXPECT_EQ(popup->左.类型信息->text(), "近战");
    record_events("物品更新");
    tap(popup->上锁按钮);
    tap(popup->分解按钮);
    EXPECT_TRUE(logs().contains("[装备详情] 上锁: 背包装备数据为空"));
    EXPECT_TRUE(logs().contains("[装备详情] 分解: 背包装备数据为空"));
    EXPECT_FALSE(popup->is_queued_for_deletion());
    EXPECT_EQ(event_count("物品更新"), 0u);
}

TEST_F(装备详情Test, TheLeftSideShowsItsHintWhenNothingIsWorn) {
    open("护手", Dictionary(), bag_candidate(装备("铁护手", "蓝色")));
    EXPECT_TRUE(popup->左.空提示->is_visible());
    EXPECT_FALSE(popup->左.名称->is_visible());
    EXPECT_TRUE(popup->右.面板->is_visible());
    EXPECT_EQ(popup->右.名称->text(), "铁护手");
    EXPECT_EQ(popup->右.品质->text(), "蓝色 · Lv.1");
    // The record itself says "武器", so this text comes from the slot given to the popup. A piece
    // with an attack type shows that instead.
    EXPECT_EQ(popup->右.类型信息->text(), "护手");
}

TEST_F(装备详情Test, LockingDisablesSalvageAndMarksTheBagEntry) {
    const Dictionary candidate = bag_candidate(装备("赤霄", "红色"));
    open("武器", Dictionary(), candidate);
    tap(popup->上锁按钮);
    EXPECT_EQ(popup->上锁按钮->text(), "已锁");
    EXPECT_TRUE(popup->分解按钮->is_disabled());
    EXPECT_TRUE(gd().背包物品[0].as_dict().get_bool("锁定"));
    EXPECT_TRUE(candidate.get_bool("锁定"));
    EXPECT_TRUE(gd().背包物品[0].as_dict().get_string("id") == candidate.get_string("id")) << "identity untouched";
    // Salvage is disabled while locked, so the handler is called directly. The entry survives, but
    // the popup still closes.
    popup->_on_分解按钮();  // a press that still arrives: the rules refuse the locked piece
    EXPECT_EQ(entries_of("装备"), 1);
    EXPECT_TRUE(popup->is_queued_for_deletion()) << "salvage closes whatever it answers";
    frame();

    // The candidate is still locked from the first round, so the first press now unlocks it and
    // salvage can then remove the entry.
    open("武器", Dictionary(), candidate);
    tap(popup->上锁按钮);
    EXPECT_FALSE(gd().背包物品[0].as_dict().get_bool("锁定"));
    tap(popup->分解按钮);
    EXPECT_EQ(entries_of("装备"), 0);
}

TEST_F(装备详情Test, ABagCandidatesEnhancementLandsInItsEntry) {
    // The stones go in before the piece, because bag_candidate takes the last entry of the bag.
    gd().添加物品("enhance_stone", "强化石", 5, "装备材料");
    gd().增加灵石(5000);
    const Dictionary candidate = bag_candidate(装备("赤霄", "红色"));
    open("武器", 装备("旧剑", "红色"), candidate);
    tap(popup->强化按钮);
    // With both sides filled, the enhancement goes to the candidate. The entry is fetched again
    // after the press, and the type is asserted first so that a stone entry cannot be mistaken for
    // the piece.
    const Dictionary entry = gd().背包物品[gd().背包物品.size() - 1].as_dict();
    ASSERT_EQ(entry.get_string("type"), "装备");
    EXPECT_EQ(entry.get_dict("equip_data").get_int("强化等级"), 1);
    EXPECT_EQ(popup->右.名称->text(), "赤霄 +1");
    EXPECT_EQ(popup->左.名称->text(), "旧剑");
}

TEST_F(装备详情Test, TheRelicSlotTakesTheRelicOffOrStaysOpenWhenTheBagIsFull) {
    gd().已装备栏.set("遗物", Dictionary{{"name", "火灵遗物"}, {"quality", "黄色遗物"}, {"type", "遗物"}});
    // With the relic category full, the relic has nowhere to go, so the first press must leave
    // both the slot and the popup as they are.
    fill_category("遗物");
    open("遗物", gd().已装备栏.get_dict("遗物"), Dictionary());
    EXPECT_TRUE(popup->卸下按钮->is_visible());
    EXPECT_FALSE(popup->上锁按钮->is_visible());
    EXPECT_FALSE(popup->分解按钮->is_visible());
    tap(popup->卸下按钮);
    EXPECT_FALSE(popup->is_queued_for_deletion());
    EXPECT_FALSE(gd().已装备栏.get_dict("遗物").empty());
    gd().背包物品 = Array();
    const engine::Weak<装备详情> weak(popup);
    tap(popup->卸下按钮);
    EXPECT_EQ(weak.get(), nullptr) << "closed";
    EXPECT_TRUE(gd().已装备栏.get_dict("遗物").empty());
    EXPECT_EQ(entries_of("遗物"), 1);
}

TEST_F(装备详情Test, TheCharacterPanelOpensItForAWornPiece) {
    // The panel opens the popup through its scene path, so a factory has to be registered under
    // that path before the slot is tapped.
    registry_.add(装备详情::场景路径, [] { return new 装备详情(); });
    gd().已装备栏.set("武器", 装备("太古剑", "红色", "太古", 30, 2));
    auto* panel = root()->add_child(new 修炼面板());
    frame();
    tap(panel->槽位条目("武器"));
    popup = dynamic_cast<装备详情*>(panel->打开的详情());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->目标槽位, "武器");
    EXPECT_EQ(popup->左.名称->text(), "太古剑 +2");
    tap(popup->关闭按钮);
    // The panel must report no open popup after the close, rather than keep a pointer to a freed
    // one.
    EXPECT_EQ(panel->打开的详情(), nullptr);
}

}  // namespace
