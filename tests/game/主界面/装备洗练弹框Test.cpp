/*
 * Tests the popup that rerolls one random affix of a worn piece, and the blacksmith menu that
 * leads to it. A roll is paid at once and raises the next price, but its result is only a preview
 * until it is kept or discarded. Keeping writes the affix into the piece and from then on only
 * that position can be rolled. The paid count and the kept position are stored on the piece
 * itself, so tests read them back from the worn slot. Most tests wear a piece, add stones, open
 * the popup on a slot and tap row buttons.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Canvas.h"
#include "engine/ui/AcceptDialog.h"
#include "game/主界面/装备洗练弹框.h"
#include "game/主界面/铁匠弹框.h"
#include "game/通用/替身图.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Button;
using engine::Dictionary;
using engine::Label;
using engine::Variant;

namespace {

// The special affixes in these tests pass an empty tier.
Dictionary 词条(std::string_view id, std::string_view name, std::string_view tier, Dictionary stats) {
    return Dictionary{{"id", id}, {"name", name}, {"desc", ""}, {"T级", tier}, {"final_stats", stats}};
}

// A level-60 red weapon: two random affixes around one special affix.
Dictionary 武器(int64_t level = 60) {
    // The special affix sits in the middle on purpose: listed row 2 then stands for affix index 2,
    // not 1, so mixing up rows and indexes shows.
    return Dictionary{
        {"name", "赤霄剑"},
        {"等级", level},
        {"quality", "红色"},
        {"slot", "武器"},
        {"icon", ""},
        {"base_stats", Dictionary{{"攻击力", 120}, {"攻击速度", 1.456}}},
        {"词条", Array{词条("w_01", "锋锐", "T6", Dictionary{{"攻击力_固定", 30}}),
                       词条("sw_06", "火球增伤", "", Dictionary{{"火球术伤害", 20}}),
                       词条("w_03", "迅捷", "T5", Dictionary{{"攻击速度_百分比", 8}})}},
    };
}

class 装备洗练弹框Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // Needed where the popup is opened by its scene path, as the blacksmith does; open() below
        // creates it directly.
        registry_.add(装备洗练弹框::场景路径, [] { return new 装备洗练弹框(); });
    }
    // Writes the slot directly, so a piece worn before is replaced and does not go back to the
    // bag.
    void wear(std::string_view slot, Dictionary piece) { gd().已装备栏.set(slot, piece); }
    // Adds to what is already held and skips an amount of zero or less, so a test can top up one
    // of the two alone.
    void pay(int64_t stones, int64_t spirit) {
        if (stones > 0) gd().添加物品("refine_stone", "洗练石", stones, "装备材料");
        if (spirit > 0) gd().增加灵石(spirit);
    }
    // Picks the slot through the selection list as a player would. An empty slot name leaves the
    // popup with nothing chosen.
    装备洗练弹框* open(std::string_view slot = "武器") {
        auto* p = root()->add_child(new 装备洗练弹框());
        frame();
        if (!slot.empty()) {
            tap(p->选择装备按钮);
            tap(entry(p, slot));
        }
        return p;
    }
    static Button* entry(装备洗练弹框* p, std::string_view slot) {
        return dynamic_cast<Button*>(p->选择容器->get_node(std::string("条目_") + std::string(slot)));
    }
    // Rows are numbered from 1 in the order listed. The matching affix index is found in _显示索引映射.
    static engine::Node* row(装备洗练弹框* p, int n) { return p->词缀容器->get_node("词缀" + std::to_string(n)); }
    // Null when the row or the button is missing. Tests use that to check which buttons a row
    // offers, since a row with a preview has no "洗练按钮".
    static Button* button(装备洗练弹框* p, int n, std::string_view name = "洗练按钮") {
        engine::Node* r = row(p, n);
        return r ? dynamic_cast<Button*>(r->find_child(name)) : nullptr;
    }
    // The caption and the price line of a two-line button.
    static std::string caption(Button* b) { return b->get_node_as<Label>("文字/标签")->text(); }
    static std::string price(Button* b) {
        auto* l = b->get_node_as<Label>("文字/消耗");
        return l ? l->text() : std::string();
    }
    static std::string text_of(engine::Node* r, std::string_view name) {
        auto* l = r ? dynamic_cast<Label*>(r->find_child(name)) : nullptr;
        return l ? l->text() : std::string("<none>");
    }
    Dictionary worn(std::string_view slot = "武器") { return gd().已装备栏.get_dict(slot); }
    // A hidden panel counts as no hint, even if its label still holds an old text.
    std::string hint(装备洗练弹框* p) { return p->提示面板->is_visible() ? p->提示文本->text() : std::string(); }
    // Roll on a listed row and discard the result.
    void roll_and_discard(装备洗练弹框* p, int n) {
        tap(button(p, n));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(button(p, n, "遗弃按钮"), nullptr) << hint(p);
        tap(button(p, n, "遗弃按钮"));
    }
};

TEST_F(装备洗练弹框Test, CostRisesWithPaidRollsUpToItsCap) {
    // The price is one stone and 100000 spirit stones times the paid rolls plus one, with a factor
    // of at most 5. Four rolls and nine rolls both cost 5, and a negative count is treated as 0.
    struct Case {
        int64_t rolls, stones, spirit;
    } cases[] = {{0, 1, 100000}, {1, 2, 200000}, {3, 4, 400000}, {4, 5, 500000}, {9, 5, 500000}, {-3, 1, 100000}};
    for (const Case& c : cases) {
        const Dictionary cost = 装备洗练弹框::_计算洗练消耗(c.rolls);
        EXPECT_EQ(cost.get_int("洗练石"), c.stones) << c.rolls;
        EXPECT_EQ(cost.get_int("灵石"), c.spirit) << c.rolls;
    }
    EXPECT_EQ(装备洗练弹框::消耗文本(装备洗练弹框::_计算洗练消耗(0)), "1洗练石 10w");
    // The short form counts in units of 10000 and drops the rest, so 259999 reads 25w.
    EXPECT_EQ(装备洗练弹框::消耗文本(Dictionary{{"洗练石", 3}, {"灵石", 259999}}), "3洗练石 25w");
}

TEST_F(装备洗练弹框Test, ButtonsShowTheCostThatFollowsThePaidRolls) {
    wear("武器", 武器());
    pay(100, 10000000);
    auto* p = open();
    // Two random affixes listed; the special one is not.
    EXPECT_NE(row(p, 1), nullptr);
    EXPECT_NE(row(p, 2), nullptr);
    EXPECT_EQ(row(p, 3), nullptr);
    EXPECT_EQ(p->_显示索引映射, (std::vector<int64_t>{0, 2}));
    for (int n : {1, 2}) {
        EXPECT_EQ(caption(button(p, n)), "洗练");
        EXPECT_EQ(price(button(p, n)), "1洗练石 10w");
    }

    // Discarding after the first roll: every random affix can still be rolled, at the new price.
    roll_and_discard(p, 1);
    for (int n : {1, 2}) {
        EXPECT_FALSE(button(p, n)->is_disabled());
        EXPECT_EQ(caption(button(p, n)), "洗练");
        EXPECT_EQ(price(button(p, n)), "2洗练石 20w");
    }
    // These three cost 2, 3 and 4 stones after the first roll's 1, which makes four paid rolls.
    // The fifth costs 5, and the price then stays there.
    for (int i = 0; i < 3; ++i) roll_and_discard(p, 2);
    EXPECT_EQ(worn().get_int("洗练次数"), 4);
    EXPECT_EQ(price(button(p, 1)), "5洗练石 50w");
    roll_and_discard(p, 1);
    EXPECT_EQ(price(button(p, 1)), "5洗练石 50w");
    EXPECT_EQ(worn().get_int("洗练次数"), 5);
    EXPECT_EQ(count_of("refine_stone"), 100 - (1 + 2 + 3 + 4 + 5));
    EXPECT_EQ(gd().获取灵石(), 10000000 - 1500000);
    // Discards change nothing on the piece.
    EXPECT_EQ(worn().get_array("词条"), 武器().get_array("词条"));
    // The key must be absent, not 0, because 0 is the index of a real affix.
    EXPECT_FALSE(worn().has("已洗练词条索引"));
}

TEST_F(装备洗练弹框Test, ShortagesPayNothingAndAPaidRollSaysWhatItCost) {
    wear("武器", 武器());
    pay(0, 5000000);
    auto* p = open();
    tap(button(p, 1));
    EXPECT_EQ(hint(p), "材料不足：需要 洗练石 × 1，当前仅有 0");
    EXPECT_EQ(p->提示文本->get_theme_color("font_color"), 装备洗练弹框::不足色);
    EXPECT_EQ(gd().获取灵石(), 5000000);
    EXPECT_FALSE(worn().has("洗练次数"));
    // -1 means that no preview is pending.
    EXPECT_EQ(p->_预览真实索引, -1);
    EXPECT_EQ(button(p, 1, "保留按钮"), nullptr);

    // Stones enough, spirit stones short: the stones stay.
    gd().消耗灵石(5000000 - 5000);
    pay(3, 0);
    tap(button(p, 2));
    EXPECT_EQ(hint(p), "材料不足：需要 灵石 × 100000，当前仅有 5000");
    EXPECT_EQ(count_of("refine_stone"), 3);
    EXPECT_FALSE(worn().has("洗练次数"));

    // 5000 + 195000 makes 200000: enough for this roll at 100000, but not for a second one at
    // twice the price.
    gd().增加灵石(195000);
    record_events("灵石消耗");
    tap(button(p, 2));
    EXPECT_EQ(hint(p), "洗练成功：花费 1 洗练石，100000 灵石");
    EXPECT_EQ(p->提示文本->get_theme_color("font_color"), 装备洗练弹框::成功色);
    EXPECT_EQ(count_of("refine_stone"), 2);
    EXPECT_EQ(gd().获取灵石(), 100000);
    EXPECT_EQ(p->持有标签->text(), "持有  洗练石 2    灵石 100,000");
    EXPECT_EQ(event_count("灵石消耗"), 1u);
    EXPECT_EQ(worn().get_int("洗练次数"), 1);
    EXPECT_EQ(p->_预览真实索引, 2);
    // Paying touches both the bag and the character data, so both save parts must have been
    // written already at the preview.
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包)));
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_角色)));

    // The hint goes after 2 s; a new one starts its own 2 s.
    advance(1.5);
    EXPECT_TRUE(p->提示面板->is_visible());
    tap(button(p, 1));  // 200000 needed, 100000 held: a new (shortage) hint
    EXPECT_EQ(hint(p), "材料不足：需要 灵石 × 200000，当前仅有 100000");
    // 3.0 s have passed since the first hint but only 1.5 s since the second. If the old timer
    // were still running, the panel would be hidden by now.
    advance(1.5);
    EXPECT_TRUE(p->提示面板->is_visible());
    advance(0.6);
    EXPECT_FALSE(p->提示面板->is_visible());
}

TEST_F(装备洗练弹框Test, StonesComeBackWhenTheSpiritStonesCannotBeTaken) {
    wear("武器", 武器());
    pay(2, 0);
    // Counted as spirit stones by the holding, but not takeable by the spirit-stone road.
    gd().背包物品.push_back(Dictionary{{"id", "odd"}, {"name", "stone_001"}, {"count", 300000}, {"type", "材料"}});
    // The entry was pushed past the normal road, so the bag's index has to be dropped before the
    // holding is counted.
    gd().背包索引失效();
    ASSERT_EQ(gd().获取灵石(), 300000);
    auto* p = open();
    tap(button(p, 1));
    // The roll takes the refine stones first and the spirit stones second. When the second step
    // fails, the first has to be undone, and no roll is counted.
    EXPECT_EQ(count_of("refine_stone"), 2);
    EXPECT_EQ(gd().获取灵石(), 300000);
    EXPECT_FALSE(worn().has("洗练次数"));
    EXPECT_EQ(p->_预览真实索引, -1);
    EXPECT_EQ(p->提示文本->get_theme_color("font_color"), 装备洗练弹框::不足色);
}

TEST_F(装备洗练弹框Test, KeepReplacesInPlaceAndOnlyThatPositionStaysReforgeable) {
    wear("武器", 武器());
    pay(100, 10000000);
    auto* p = open();
    tap(button(p, 2));
    // A deep copy, because the popup's own preview does not outlast the keep and is compared with
    // the piece afterwards.
    const Dictionary preview = p->_预览词条.duplicate(true);
    ASSERT_FALSE(preview.empty());
    engine::Node* r2 = row(p, 2);
    EXPECT_EQ(text_of(r2, "预览标题"), "── 预览新词缀 ──");
    EXPECT_EQ(text_of(r2, "预览名称"), "[" + preview.get_string("T级") + "] " + preview.get_string("name"));
    EXPECT_EQ(button(p, 2), nullptr) << "a pending row shows keep, again and discard instead";
    // Nothing changes before the keep.
    EXPECT_EQ(worn().get_array("词条")[2], 武器().get_array("词条")[2]);

    tap(button(p, 2, "保留按钮"));
    const Array affixes = worn().get_array("词条");
    ASSERT_EQ(affixes.size(), 3u);
    // The kept affix takes the old one's place, so the special affix and the first one keep their
    // positions.
    EXPECT_EQ(affixes[2], Variant(preview));
    EXPECT_EQ(affixes[0], 武器().get_array("词条")[0]);
    EXPECT_EQ(affixes[1], 武器().get_array("词条")[1]);
    EXPECT_EQ(worn().get_int("已洗练词条索引"), 2);
    EXPECT_EQ(worn().get_int("洗练次数"), 1);
    EXPECT_EQ(worn().get_string("name"), "赤霄剑");
    EXPECT_EQ(text_of(row(p, 2), "标记"), "✦ 已洗练");
    EXPECT_EQ(caption(button(p, 2)), "再次洗练");
    EXPECT_EQ(price(button(p, 2)), "2洗练石 20w");
    EXPECT_EQ(caption(button(p, 1)), "不可洗练");
    EXPECT_TRUE(button(p, 1)->is_disabled());
    EXPECT_EQ(text_of(row(p, 1), "标记"), "<none>");

    // A request for another position is ignored: nothing paid.
    const int64_t stones = count_of("refine_stone");
    // Called directly, since a disabled or unlisted row cannot be tapped. Index 0 is random but
    // not the kept one, 1 is special and 7 lies past the end.
    p->_执行洗练(0);
    p->_执行洗练(1);  // the special affix
    p->_执行洗练(7);
    EXPECT_EQ(count_of("refine_stone"), stones);
    EXPECT_EQ(p->_预览真实索引, -1);

    // The kept position rolls again; the preview hides the marker until it is settled.
    tap(button(p, 2));
    // One roll was paid before, so this one costs two stones. Discarding it leaves the affix kept
    // earlier, not the weapon's first one.
    EXPECT_EQ(count_of("refine_stone"), stones - 2);
    EXPECT_EQ(text_of(row(p, 2), "标记"), "<none>");
    tap(button(p, 2, "遗弃按钮"));
    EXPECT_EQ(text_of(row(p, 2), "标记"), "✦ 已洗练");
    EXPECT_EQ(worn().get_array("词条")[2], Variant(preview));
}

TEST_F(装备洗练弹框Test, RollAgainAndAnotherRowPayAgainAndMoveOrReplaceThePreview) {
    wear("武器", 武器());
    pay(100, 10000000);
    auto* p = open();
    tap(button(p, 1));
    EXPECT_EQ(p->_预览真实索引, 0);
    // Roll again from the preview: paid at the raised price, same position.
    Button* again = button(p, 1, "再次洗练按钮");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(price(again), "2洗练石 20w");
    tap(again);
    EXPECT_EQ(count_of("refine_stone"), 100 - 1 - 2);
    EXPECT_EQ(p->_预览真实索引, 0);
    EXPECT_EQ(worn().get_int("洗练次数"), 2);
    EXPECT_EQ(hint(p), "洗练成功：花费 2 洗练石，200000 灵石");

    // Nothing kept yet: the other row can be rolled, which pays and moves the preview.
    ASSERT_NE(button(p, 2), nullptr);
    tap(button(p, 2));
    // The price follows the piece and not the row: the third roll costs 3 although row 2 is rolled
    // for the first time.
    EXPECT_EQ(count_of("refine_stone"), 100 - 1 - 2 - 3);
    EXPECT_EQ(p->_预览真实索引, 2);
    EXPECT_EQ(button(p, 1, "保留按钮"), nullptr);
    EXPECT_NE(button(p, 2, "保留按钮"), nullptr);

    // A refused roll-again leaves the pending preview as it was.
    const Dictionary pending = p->_预览词条.duplicate(true);
    // Takes all the stones, so the fourth roll is refused. The pending preview was already paid
    // for and must not be lost with it.
    gd().消耗物品("refine_stone", count_of("refine_stone"));
    tap(button(p, 2, "再次洗练按钮"));
    EXPECT_EQ(hint(p), "材料不足：需要 洗练石 × 4，当前仅有 0");
    EXPECT_EQ(p->_预览词条, pending);
    EXPECT_EQ(p->_预览真实索引, 2);
    EXPECT_EQ(worn().get_int("洗练次数"), 3);
}

TEST_F(装备洗练弹框Test, CountAndKeptPositionTravelWithThePieceThroughBagAndSaves) {
    wear("武器", 武器(5));
    pay(100, 10000000);
    auto* p = open();
    // Two paid rolls on row 1, the first kept and the second discarded. The piece should therefore
    // carry a count of 2 and kept index 0, with the affix from the first roll.
    tap(button(p, 1));
    tap(button(p, 1, "保留按钮"));
    tap(button(p, 1));
    tap(button(p, 1, "遗弃按钮"));
    const Array affixes = worn().get_array("词条");
    tap(p->关闭按钮);
    frame();

    // Another sword takes the slot: the reforged one goes to the bag whole.
    Dictionary other = 武器(5);
    other.set("name", "青锋剑");
    // Equipping over a worn piece moves the old one into the bag, where its full record sits under
    // "equip_data".
    ASSERT_TRUE(gd().装备物品("武器", other));
    save().保存全部(SaveManager::当前槽位);
    // After the restart the state can only come from the files written just above.
    restart();
    save().加载全部(SaveManager::当前槽位);
    std::string id;
    Dictionary data;
    for (const Variant& v : gd().背包物品) {
        if (v.dict_ref().get_dict("equip_data").get_string("name") == "赤霄剑") {
            id = v.dict_ref().get_string("id");
            data = v.dict_ref().get_dict("equip_data");
        }
    }
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(data.get_int("洗练次数"), 2);
    EXPECT_EQ(data.get_int("已洗练词条索引"), 0);
    // The bag id goes along with the data to say which entry is being worn.
    ASSERT_TRUE(gd().装备物品("武器", data, id));
    EXPECT_EQ(worn().get_int("洗练次数"), 2);
    EXPECT_EQ(worn().get_array("词条"), affixes);

    // And the popup reads it as before.
    engine::InputRouter::shared().reset();
    engine::Canvas::set_screen_size({720, 1280});
    auto* again = open();
    EXPECT_EQ(caption(button(again, 1)), "再次洗练");
    EXPECT_EQ(price(button(again, 1)), "3洗练石 30w");
    EXPECT_EQ(caption(button(again, 2)), "不可洗练");
}

TEST_F(装备洗练弹框Test, NewAffixesComeFromTheSlotPoolWithinTheLevel) {
    auto ids_drawn = [&](int64_t level) {
        wear("武器", 武器(level));
        auto* p = open();
        std::set<std::string> ids;
        // 300 draws against a pool of six or seven make it very unlikely that an affix is missed,
        // and the fixed seed below makes the outcome repeatable.
        for (int i = 0; i < 300; ++i) {
            const Dictionary a = p->_从词条池随机选一个();
            ids.insert(a.get_string("id"));
            EXPECT_TRUE(a.has("T级") && a.has("final_stats") && a.has("desc"));
        }
        // Freed at once, so no popup from the first level is left when the next one opens.
        p->free();
        return ids;
    };
    engine::Random::seed(5);
    // Level 50 is the threshold for w_06: absent at 49, present at 50. The prefix check after it
    // also shows that no special "sw_" affix is drawn.
    const std::set<std::string> at49 = ids_drawn(49);
    EXPECT_FALSE(at49.count("w_06"));
    EXPECT_EQ(at49.size(), 6u) << "every other weapon affix, the ones already worn included";
    EXPECT_TRUE(at49.count("w_01") && at49.count("w_03"));
    const std::set<std::string> at50 = ids_drawn(50);
    EXPECT_TRUE(at50.count("w_06"));
    for (const std::string& id : at50) EXPECT_EQ(id.rfind("w_", 0), 0u) << id;

    // Tiers are rolled anew from the level's band (1 to 50: T8, T7, T6).
    wear("武器", 武器(40));
    auto* p = open();
    for (int i = 0; i < 50; ++i) {
        const std::string t = p->_从词条池随机选一个().get_string("T级");
        EXPECT_TRUE(t == "T8" || t == "T7" || t == "T6") << t;
    }
}

TEST_F(装备洗练弹框Test, ItemViewAndSelectionList) {
    wear("武器", 武器());
    Dictionary shoes{{"name", "踏云靴"}, {"等级", 12}, {"quality", "蓝色"}, {"slot", "鞋子"},
                     {"词条", Array{词条("sw_02", "旋风增伤", "", Dictionary{{"旋风伤害", 10}})}}};
    wear("鞋子", shoes);
    wear("头盔", Dictionary{{"name", "布帽"}, {"等级", 3}});
    // Potions and relics are worn too but cannot be reforged, so neither may appear in the
    // selection list.
    wear("药剂1", Dictionary{{"name", "回春丹"}, {"quality", "白色"}});
    wear("遗物", Dictionary{{"name", "古镜遗物"}, {"quality", "橙色遗物"}});
    auto* p = root()->add_child(new 装备洗练弹框());
    frame();
    EXPECT_TRUE(p->空提示->is_visible());
    EXPECT_FALSE(p->装备信息区->is_visible());
    EXPECT_FALSE(p->装备选择弹框->is_visible());

    tap(p->选择装备按钮);
    EXPECT_TRUE(p->装备选择弹框->is_visible());
    std::vector<std::string> names;
    for (engine::Node* c : p->选择容器->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"条目_武器", "条目_鞋子", "条目_头盔"}));
    auto* first = p->选择容器->get_node_as<Label>("条目_武器/行/文字/名称");
    EXPECT_EQ(first->text(), "赤霄剑  Lv.60");
    EXPECT_EQ(first->get_theme_color("font_color"), 装备洗练弹框::品质色("红色"));
    EXPECT_EQ(p->选择容器->get_node_as<Label>("条目_武器/行/文字/说明")->text(), "武器  红色");
    // The helmet has no quality, and the list shows it as white.
    EXPECT_EQ(p->选择容器->get_node_as<Label>("条目_头盔/行/文字/说明")->text(), "头盔  白色");
    shot("reforge-pick");
    tap(p->取消选择);
    EXPECT_FALSE(p->装备选择弹框->is_visible());

    tap(p->选择装备按钮);
    tap(entry(p, "武器"));
    EXPECT_FALSE(p->装备选择弹框->is_visible());
    EXPECT_FALSE(p->空提示->is_visible());
    EXPECT_EQ(p->装备名->text(), "赤霄剑");
    EXPECT_EQ(p->装备品质->text(), "红色  Lv.60");
    EXPECT_EQ(p->装备名->get_theme_color("font_color"), engine::Color::from_html("#e74c3c"));
    std::vector<std::string> stats;
    for (engine::Node* c : p->装备基础属性->children()) stats.push_back(dynamic_cast<Label*>(c)->text());
    // 1.456 is rounded to two decimals, while a whole number shows none.
    EXPECT_EQ(stats, (std::vector<std::string>{"攻击力: 120", "攻击速度: 1.46"}));
    EXPECT_EQ(text_of(row(p, 1), "名称"), "[T6] 锋锐");
    EXPECT_EQ(text_of(row(p, 1), "序号"), "1.");
    EXPECT_EQ(text_of(row(p, 1), "效果"), "攻击力: 30");
    EXPECT_EQ(text_of(row(p, 2), "效果"), "攻击速度: 8%");
    EXPECT_FALSE(p->装备图标->有图片());
    shot("reforge-item");
    tap(button(p, 1));  // no stones: refused, hint only
    pay(5, 1000000);
    tap(button(p, 1));
    shot("reforge-preview");

    // Only special affixes: nothing to reforge.
    tap(p->选择装备按钮);
    tap(entry(p, "鞋子"));
    EXPECT_EQ(p->_预览真实索引, -1) << "a new choice drops the preview";
    EXPECT_EQ(text_of(p->词缀容器, "无随机词缀"), "此装备没有随机词缀");
    EXPECT_EQ(row(p, 1), nullptr);
    // The helmet has no affix list at all, which must read the same as the shoes with only a
    // special affix.
    tap(p->选择装备按钮);
    tap(entry(p, "头盔"));
    EXPECT_EQ(text_of(p->词缀容器, "无随机词缀"), "此装备没有随机词缀");
    EXPECT_EQ(p->装备品质->text(), "白色  Lv.3");
}

TEST_F(装备洗练弹框Test, NothingWornAndTheBackdrop) {
    auto* p = open("");
    tap(p->选择装备按钮);
    EXPECT_EQ(text_of(p->选择容器, "无装备"), "当前没有已装备的装备");
    engine::Weak<装备洗练弹框> alive(p);
    // Above the panel but within its width: nothing.
    const engine::Rect2 r = p->面板->screen_rect();
    // The taps at x = 5 below only hit the backdrop if the panel starts further in, so this is
    // checked first.
    ASSERT_GT(r.position.x, 10);
    tap_at({r.center().x, 5});
    EXPECT_TRUE(p->装备选择弹框->is_visible());
    // Beside it: the open selection goes first, then the popup.
    tap_at({5, 640});
    EXPECT_FALSE(p->装备选择弹框->is_visible());
    ASSERT_TRUE(alive.get());
    // Only this second tap closes the popup; the first one was used up by the open selection list.
    tap_at({715, 640});
    frame();
    EXPECT_FALSE(alive.get());

    for (const char* close : {"关闭按钮", "底部关闭"}) {
        auto* q = open("");
        engine::Weak<装备洗练弹框> w(q);
        tap(dynamic_cast<Button*>(q->find_child(close)));
        frame();
        EXPECT_FALSE(w.get()) << close;
    }
}

TEST_F(装备洗练弹框Test, BlacksmithOffersReforgeAndANoticeForDecryption) {
    auto* b = root()->add_child(new 铁匠弹框());
    frame();
    EXPECT_EQ(b->name(), "铁匠弹框");
    engine::Weak<铁匠弹框> smith(b);

    tap(b->装备解密按钮);
    auto* notice = dynamic_cast<engine::AcceptDialog*>(b->find_child("装备解密弹框"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title_label()->text(), "装备解密");
    EXPECT_EQ(notice->text_label()->text(), "此功能暂未开放，敬请期待！");
    EXPECT_EQ(notice->ok_button()->text(), "知道了");
    EXPECT_EQ(notice->button_row()->child_count(), 1u);
    EXPECT_EQ(root()->get_node("装备洗练弹框"), nullptr);
    shot("blacksmith-notice");
    tap(notice->ok_button());
    frame();
    EXPECT_EQ(b->find_child("装备解密弹框"), nullptr);
    EXPECT_TRUE(smith.get());

    // Without its scene the reforge cannot open: a warning, and the menu stays.
    registry_.remove(装备洗练弹框::场景路径);
    tap(b->装备洗练按钮);
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[铁匠弹框] 装备洗练场景加载失败"));
    frame();
    EXPECT_TRUE(smith.get());

    registry_.add(装备洗练弹框::场景路径, [] { return new 装备洗练弹框(); });
    tap(b->装备洗练按钮);
    frame();
    // Once the reforge popup has opened, the menu closes itself.
    EXPECT_FALSE(smith.get());
    EXPECT_NE(root()->get_node_as<装备洗练弹框>("装备洗练弹框"), nullptr);

    // The backdrop beside it and the cross close it.
    auto* b2 = root()->add_child(new 铁匠弹框());
    engine::Weak<铁匠弹框> w2(b2);
    frame();
    // A tap above the panel but within its width does not close the menu, just as with the reforge
    // popup; only the strip beside it does.
    tap_at({b2->面板->screen_rect().center().x, 5});
    EXPECT_TRUE(w2.get());
    tap_at({3, 640});
    frame();
    EXPECT_FALSE(w2.get());
    auto* b3 = root()->add_child(new 铁匠弹框());
    engine::Weak<铁匠弹框> w3(b3);
    frame();
    tap(b3->关闭按钮);
    frame();
    EXPECT_FALSE(w3.get());
}

}  // namespace
