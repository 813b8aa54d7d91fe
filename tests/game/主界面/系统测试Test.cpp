/*
 * Drives the debug panel by tapping its list entries and checks what an action leaves behind: bag
 * contents, player state, log lines, events and the save shards it asked for. The fixture installs
 * a listener that collects shard names, opens the panel and clears the log, so its tests begin
 * with an open panel and a clean record. Tests that run several entries in a row clear or
 * re-measure these records between rounds. The wipe test uses a derived fixture with a whole
 * start-up, because it needs a real slot and newbie marker on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/BuildInfo.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ItemList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popups.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/系统测试.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/广告管理器.h"
#include "game/装备生成器.h"
#include "game/词条数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/成长外部操作.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::ItemList;
using engine::LogChannel;

namespace {

class 系统测试Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // Collects the shard names in the order the saves are asked for, so a test can tell one
        // save from two and see which part was saved.
        成长外部操作::设置保存监听([this](std::string_view shard) { saves.emplace_back(shard); });
        // A bare node takes the place of the battle scene, so the scene switch can be checked
        // without running a fight.
        registry_.add(系统测试::战斗场景路径, [] { return new engine::Node2D("战斗场景"); });
        panel = new 系统测试();
        engine::Popups::add_to_root(panel);
        frame();
        // Drops what start-up and opening the panel logged, so later checks see the lines of the
        // tapped action.
        logs().clear();
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed; a later save would otherwise call into a dead object.
        成长外部操作::设置保存监听(nullptr);
        通用Fixture::TearDown();
    }

    // Taps the entry with that text, as a player would.
    void 点(std::string_view text) {
        ItemList* list = panel->功能列表();
        const int i = panel->条目索引(text);
        // An unknown text gives a negative index. The ASSERT then ends this helper without a tap,
        // and the calling test goes on.
        ASSERT_GE(i, 0) << text;
        const engine::Rect2 r = list->item_rect(i);
        // The row's rectangle is in the list's own coordinates, so its middle is converted before
        // the tap. A row at (0, 40) of size (300, 20) is tapped at (150, 50) within the list.
        tap_at(list->to_global(r.position + r.size * 0.5));
    }
    // Matches by the front of the id, since generated pieces carry an instance tail that is not
    // known beforehand. rfind with start 0 can match at the very front and nowhere else, which
    // makes it a starts-with test.
    std::vector<Dictionary> 装备(std::string_view prefix) {
        std::vector<Dictionary> out;
        for (const engine::Variant& v : gd().背包物品) {
            if (!v.is_dict()) continue;
            if (v.dict_ref().get_string("id").rfind(std::string(prefix), 0) == 0) out.push_back(v.dict_ref());
        }
        return out;
    }

    // The empty-payload 物品更新 that the actions emit, beside the ones of 添加物品 itself.
    size_t 空更新数() {
        size_t n = 0;
        for (const engine::Variant& v : events("物品更新"))
            if (v.is_dict() && v.dict_ref().empty()) ++n;
        return n;
    }

    // Not owned here: the panel hangs under the root and its close button frees it, after which
    // this pointer must not be used.
    系统测试* panel = nullptr;
    std::vector<std::string> saves;
};

TEST_F(系统测试Test, HeadersAreGoldAndCannotBeSelected) {
    ItemList* list = panel->功能列表();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(panel->get_node("面板/功能列表"), list);
    EXPECT_EQ(panel->get_node("面板/关闭按钮"), panel->关闭按钮());
    const std::vector<std::string> headers = {"📦 材料", "📈 角色成长", "⚔️ 装备测试", "🛠 其他", "⚡ 战斗测试"};
    for (const std::string& h : headers) {
        const int i = panel->条目索引(h);
        ASSERT_GE(i, 0) << h;
        EXPECT_TRUE(list->is_item_disabled(i)) << h;
    }
    EXPECT_EQ(panel->条目索引("📦 材料"), 0);
    const auto bag = gd().背包物品;
    点("📦 材料");
    点("⚡ 战斗测试");
    // -1 means that no row is selected, so the taps on the headers did not leave a selection
    // behind.
    EXPECT_EQ(list->selected(), -1);
    EXPECT_EQ(gd().背包物品, bag);
    EXPECT_TRUE(saves.empty());
}

TEST_F(系统测试Test, EachGrantAddsItsItemsSavesTheBagAndLogs) {
    struct Case {
        const char* entry;
        std::vector<std::pair<const char*, int64_t>> items;
        const char* log;
    };
    const Case cases[] = {
        {"🧪 添加测试材料",
         {{"skill_001", 1000}, {"skill_004", 1000}, {"gem_essence", 100000}, {"enhance_stone", 100000}},
         "[测试] 已添加测试材料"},
        {"🔮 添加换界石", {{"hjs_00001", 1000}, {"hjs_00004", 1000}}, "[测试] 已添加换界石"},
        {"⬆ 生成升级卡", {{"upgrade_card", 10}}, "[测试] 已生成升级卡 ×10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        saves.clear();
        点(c.entry);
        for (const auto& [id, n] : c.items) EXPECT_EQ(count_of(id), n) << id;
        // Comparing the whole list also catches extra saves: the first entry adds four kinds of
        // material and still asks for one save.
        EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
        EXPECT_TRUE(logs().contains(c.log));
    }
    const int64_t stones = gd().获取灵石();
    点("💰 加1000w灵石");
    // Compared with the amount held before, so the starting wealth does not matter. 1000w is 1000
    // times 10,000, hence 10,000,000.
    EXPECT_EQ(gd().获取灵石(), stones + 10000000);
    EXPECT_TRUE(logs().contains("[测试] 灵石 +1000w"));

    // The grants above left items in the bag, so clearing it has something to remove.
    saves.clear();
    点("🗑 清除背包");
    EXPECT_TRUE(gd().背包物品.empty());
    EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
    EXPECT_TRUE(logs().contains("[测试] 背包已清除"));
}

TEST_F(系统测试Test, TheGemActionAddsOneOfEachSupportGem) {
    点("💎 添加辅助宝石");
    // Without this check the loop below would pass without testing anything when no gem was added.
    EXPECT_FALSE(装备("gem_").empty()) << "the packaged gem table has support gems";
    for (const Dictionary& g : 装备("gem_")) EXPECT_EQ(g.get_string("type"), "宝石");
    EXPECT_TRUE(logs().contains("[测试] 已添加所有辅助宝石"));
}

TEST_F(系统测试Test, LevelsRiseWithinTheCapAndStillSaveAndLogThere) {
    gd().玩家.设置等级(5);
    record_events("物品更新");
    点("⬆ 升10级");
    EXPECT_EQ(gd().玩家.等级(), 15);
    // The screens that show the level and the combat power hear of it, as after a fight.
    EXPECT_EQ(event_count("物品更新"), 1u);
    EXPECT_TRUE(logs().contains("[测试] 等级 +10，当前等级: 15"));
    const int64_t cap = gd().玩家.获取等级上限();
    // Starting at the cap, neither entry can raise the level, yet both still save and log.
    gd().玩家.设置等级(cap);
    saves.clear();
    logs().clear();
    点("⬆⬆ 升100级");
    点("⬆ 升10级");
    EXPECT_EQ(gd().玩家.等级(), cap);
    EXPECT_EQ(saves, (std::vector<std::string>{"player", "player"}));
    // The log names the step that was asked for, 100, beside the level really reached, which is
    // still the cap.
    EXPECT_TRUE(logs().contains(engine::format("[测试] 等级 +100，当前等级: %d", cap)));
    EXPECT_TRUE(logs().contains(engine::format("[测试] 等级 +10，当前等级: %d", cap)));
}

TEST_F(系统测试Test, TheWhirlwindWeaponHasItsFixedNumbersAndAffix) {
    点("⚔️ 生成旋风斩武器");
    const auto found = 装备("test_xuanfeng_weapon");
    ASSERT_EQ(found.size(), 1u);
    Dictionary w = found[0].get_dict("equip_data");
    // The weapon's fields may sit under equip_data or directly in the item; an empty equip_data
    // falls back to the item itself.
    if (w.empty()) w = found[0];
    EXPECT_EQ(w.get_int("等级"), 60);
    EXPECT_EQ(w.get_dict("base_stats").get_int("攻击力"), 190);
    const Array affixes = w.get_array("词条");
    ASSERT_EQ(affixes.size(), 1u);
    EXPECT_EQ(affixes[0].dict_ref().get_string("id"), "sw_99");
    EXPECT_EQ(affixes[0].dict_ref().get_dict("final_stats").get_int("旋风斩范围_固定"), 5);
    const std::string name = w.get_string("name");
    EXPECT_NE(name.find("·旋风·"), std::string::npos) << name;
    EXPECT_TRUE(logs().contains("[测试] 已生成旋风斩专属武器：" + name));
    EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
}

TEST_F(系统测试Test, TheArmourSetAddsSixteenNumberedPiecesAndGoesOnPastAFullCategory) {
    点("🎽 生成护甲装备全套");
    std::vector<std::string> ids;
    for (const Dictionary& d : 装备("test_")) {
        const std::string id = d.get_string("id");
        // Cuts the id before its instance tail. An id without the tail would be kept whole,
        // because find then gives npos and substr takes everything.
        ids.push_back(id.substr(0, id.find("_inst_")));  // each piece gets its own instance tail
    }
    ASSERT_EQ(ids.size(), 16u);
    EXPECT_EQ(ids.front(), "test_helmet_红色_0");
    // The number runs through the four qualities within one slot before moving to the next slot.
    // For 5, 5 / 4 = 1 picks the glove and 5 % 4 = 1 picks 先祖; for 15, both give 3, the shoes and
    // 太古.
    EXPECT_EQ(ids[5], "test_glove_先祖_5");
    EXPECT_EQ(ids.back(), "test_shoes_太古_15");
    EXPECT_TRUE(logs().contains(
        "[测试] 已生成护甲装备全套：头盔/护手/衣服/鞋子 × 红色/先祖/远古/太古，共16件，等级=100"));

    gd().背包物品 = Array();
    // With the equipment category full, no piece gets in, but the action still runs to its end:
    // one save and the same log line naming 16 pieces.
    fill_category("装备");
    saves.clear();
    logs().clear();
    点("🎽 生成护甲装备全套");
    EXPECT_TRUE(装备("test_").empty());
    EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
    EXPECT_TRUE(logs().contains(
        "[测试] 已生成护甲装备全套：头盔/护手/衣服/鞋子 × 红色/先祖/远古/太古，共16件，等级=100"));
}

TEST_F(系统测试Test, TheWorldBossTestSetsTheModeAndSwitchesAFrameLater) {
    // The three values start out as the opposite of what is expected, so the action has to change
    // all of them for the checks to pass.
    gd().木桩测试模式 = true;
    gd().世界Boss模式 = false;
    gd().当前世界Boss配置 = Dictionary{{"a", 1}};
    点("🌍 进入世界Boss测试");
    EXPECT_TRUE(gd().世界Boss模式);
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_TRUE(gd().当前世界Boss配置.empty());
    // The mode and the loading screen are in place at once, while the scene changes later; that is
    // why the path is checked after two more frames.
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "进入世界Boss战...");
    frame(2);
    EXPECT_EQ(场景路径(), 系统测试::战斗场景路径);
}

TEST_F(系统测试Test, TheCloseButtonFreesThePanel) {
    tap(panel->关闭按钮());
    // Looked up by name under the root, because the pointer held by the fixture may no longer be
    // followed.
    EXPECT_EQ(engine::Popups::root_child("系统测试"), nullptr);
}

// The generated pieces: ids, slots, qualities, the asked grade and the level of each.
TEST_F(系统测试Test, OrangeRedAndSpecialGradePiecesComeWithTheirIdsGradesAndLevel) {
    record_events("物品更新");
    // The orange and red pieces take the player's level, 7 here, while the pieces with a special
    // grade come at 100 whatever the player's level is.
    gd().玩家.设置等级(7);
    struct Piece {
        const char* id;
        const char* slot;
        const char* quality;
        const char* grade;  // nullptr: the generator may roll one
    };
    struct Case {
        const char* entry;
        int64_t level;
        std::vector<Piece> pieces;
        const char* log;
    };
    const Case cases[] = {
        {"🟠🔴 生成橙/红装备各1件",
         7,
         {{"test_orange_weapon", "武器", "橙色", nullptr},
          {"test_red_weapon", "武器", "红色", nullptr},
          {"test_orange_armor", "衣服", "橙色", nullptr},
          {"test_red_acc", "饰品", "红色", nullptr}},
         "[测试] 已生成橙色武器+衣服，红色武器+饰品，等级=7"},
        {"💎 生成先祖/远古/太古各1件",
         100,
         {{"test_ancestral", "武器", "红色", "先祖"},
          {"test_ancient", "衣服", "红色", "远古"},
          {"test_primal", "武器", "红色", "太古"},
          {"test_primal_acc", "饰品", "红色", "太古"}},
         "[测试] 已生成先祖武器、远古衣服、太古武器+饰品，等级=100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Starts with an empty bag, so the count of pieces below is exactly what this entry made.
        gd().背包物品 = Array();
        saves.clear();
        // Recorded events pile up over the rounds, so the update is counted from here and not from
        // zero.
        const size_t updates = 空更新数();
        点(c.entry);
        EXPECT_EQ(装备("test_").size(), c.pieces.size());
        for (const Piece& p : c.pieces) {
            SCOPED_TRACE(p.id);
            // The tail belongs to the search text: test_primal alone would also find
            // test_primal_acc and break the count of one.
            const auto found = 装备(std::string(p.id) + "_inst_");
            ASSERT_EQ(found.size(), 1u);
            const Dictionary piece = found[0].get_dict("equip_data");
            EXPECT_EQ(found[0].get_string("type"), "装备");
            // The name is held twice, in the bag item and in its equipment data, and the two must
            // agree.
            EXPECT_EQ(found[0].get_string("name"), piece.get_string("name"));
            EXPECT_EQ(piece.get_string("slot"), p.slot);
            EXPECT_EQ(piece.get_string("quality"), p.quality);
            // Without an asked grade nothing is checked, since a rolled grade is allowed there.
            if (p.grade != nullptr) {
                EXPECT_EQ(piece.get_string("special_quality"), p.grade);
            }
            EXPECT_EQ(piece.get_int("等级"), c.level);
        }
        EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
        EXPECT_EQ(空更新数(), updates + 1);
        EXPECT_TRUE(logs().contains(c.log));
    }
}

TEST_F(系统测试Test, TheAffixPickerListsThePoolAndCancelOnlyCloses) {
    const Array pool = 词条数据::获取特殊词条池("武器");
    // The pool must hold an entry, because its first one is read below to check the text of the
    // first row.
    ASSERT_FALSE(pool.empty());
    点("⚔️ 选择特殊词条生成武器");
    engine::AcceptDialog* dialog = panel->词条选择弹框();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), panel);
    EXPECT_EQ(dialog->title_label()->text(), "选择特殊词条");
    EXPECT_EQ(dialog->text_label()->text(), "请选择要生成的武器特殊词条：");
    // The dialog's built-in confirm button serves as the cancel button here; a choice is made by
    // tapping a row.
    EXPECT_EQ(dialog->ok_button()->text(), "取消");
    auto* scroll = dialog->find_child("词条列表");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(static_cast<engine::Control*>(scroll)->size(), engine::Vec2(360, 400));
    auto* rows = static_cast<engine::VBoxContainer*>(scroll->get_node("行"));
    // There is one row for each pool entry, which lets the picking test use the same index for
    // both.
    ASSERT_EQ(rows->child_count(), pool.size());
    EXPECT_EQ(rows->separation(), 8);
    const Dictionary& first = pool[0].dict_ref();
    auto* b = static_cast<engine::Button*>(rows->child(0));
    EXPECT_EQ(b->text(), first.get_string("名称") + "：" + first.get_string("编号") + "\n    " +
                             first.get_string("描述"));
    EXPECT_EQ(b->size().y, 56);
    EXPECT_EQ(b->get_theme_font_size(), 16);
    EXPECT_EQ(b->alignment(), engine::HAlign::LEFT);
    shot("系统测试_特殊词条选择");

    const Array bag = gd().背包物品;
    // Cancelling must leave no trace: the dialog is gone a frame later, the bag is as before and
    // no save was asked for.
    tap(dialog->ok_button());
    frame();
    EXPECT_EQ(panel->词条选择弹框(), nullptr);
    EXPECT_EQ(gd().背包物品, bag);
    EXPECT_TRUE(saves.empty());
}

TEST_F(系统测试Test, PickingAnAffixPutsItInFrontOfARedWeaponAndRenamesIt) {
    record_events("物品更新");
    // Level 5 lies below the weapon's minimum, so the level checked below comes from that minimum:
    // the greater of 5 and 20 is 20.
    gd().玩家.设置等级(5);
    const Array pool = 词条数据::获取特殊词条池("武器");
    点("⚔️ 选择特殊词条生成武器");
    engine::AcceptDialog* dialog = panel->词条选择弹框();
    ASSERT_NE(dialog, nullptr);
    // A row other than the first, so an action that took the first pool entry regardless of the
    // tapped row would fail.
    const int k = 3;
    ASSERT_GT(int(pool.size()), k);
    const Dictionary& entry = pool[size_t(k)].dict_ref();
    tap(static_cast<engine::Control*>(dialog->find_child("词条列表")->get_node("行")->child(k)));
    frame();
    EXPECT_EQ(panel->词条选择弹框(), nullptr) << "the picker closes on a choice";

    const auto found = 装备("test_special_word_weapon");
    // The fixed id may occur once: one tap on a row makes one weapon.
    ASSERT_EQ(found.size(), 1u);
    const Dictionary w = found[0].get_dict("equip_data");
    EXPECT_EQ(w.get_string("quality"), "红色");
    EXPECT_EQ(w.get_int("等级"), 20) << "at least level 20";
    const Array affixes = w.get_array("词条");
    ASSERT_GE(affixes.size(), 2u) << "the weapon's own affixes stay behind the chosen one";
    // The chosen affix is at index 0, and its id, name and description come from the 编号, 名称 and 描述
    // of the pool entry.
    const Dictionary& a = affixes[0].dict_ref();
    EXPECT_EQ(a.get_string("id"), entry.get_string("编号"));
    EXPECT_EQ(a.get_string("name"), entry.get_string("名称"));
    EXPECT_EQ(a.get_string("desc"), entry.get_string("描述"));
    EXPECT_EQ(a.get_string("T级"), "T3");
    EXPECT_FALSE(a.get_dict("final_stats").empty());
    const std::string name = w.get_string("name");
    // The expected front of the name is built with the generator's own short name for the affix,
    // so the test needs no second copy of that wording.
    const std::string prefix = "T" + 装备生成器::_获取特殊词缀简称(entry.get_string("名称"));
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(found[0].get_string("name"), name);
    EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
    EXPECT_EQ(空更新数(), 1u);
    EXPECT_TRUE(logs().contains("[测试] 已生成特殊词条武器：" + name + "（词条=" + entry.get_string("名称") + "）"));
}

TEST(系统测试BaseName, TheWeaponsBaseNameDropsItsSpecialPrefixOrWhatStandsBeforeTheLastSeparator) {
    // This affix decides the first two cases: with it, T旋斩 is taken off the front and 长剑 remains;
    // without it, the same name stays whole.
    const Dictionary whirl{{"name", "旋风增伤"}};
    struct Case {
        const char* name;
        Array affixes;
        const char* base;
    };
    // The cut falls after the last separator of whichever kind: 甲-乙的丙 and 甲的乙-丙 both leave 丙, and
    // T3·旋风·长刀 loses both of its leading parts.
    const Case cases[] = {
        {"T旋斩长剑", Array{whirl}, "长剑"},
        {"T旋斩长剑", Array{}, "T旋斩长剑"},  // no affixes: no separator either
        {"T雷霆长剑", Array{whirl}, "T雷霆长剑"},  // a name without that short name keeps it
        {"烈焰的长剑", Array{}, "长剑"},
        {"T3·旋风·长刀", Array{}, "长刀"},
        {"甲-乙的丙", Array{}, "丙"},
        {"甲的乙-丙", Array{}, "丙"},
        {"锋利长剑", Array{whirl}, "锋利长剑"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(系统测试::_武器基础名(Dictionary{{"name", c.name}, {"词条", c.affixes}}), c.base) << c.name;
    }
}

// The simulation's report agrees with what reached the bag, trial by trial.
TEST_F(系统测试Test, TheBossSimulationReportsTenTrialsAndBagsWhatDropped) {
    gd().玩家.设置等级(50);
    // The simulation runs once with an empty bag and once with no room for equipment; relics are
    // expected to get in both times.
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full bag" : "room in the bag");
        gd().背包物品 = Array();
        if (full) fill_category("装备");
        // Measured after the filling, so the fillers do not count as drops.
        const size_t bag_before = gd().背包物品.size();
        saves.clear();
        logs().clear();
        // Remembers the panel's child count, to show afterwards that nodes the simulation added
        // have been removed again.
        const size_t children = panel->child_count();
        点("👑 模拟击败Boss x10");

        // The number of drops is not known beforehand, so it is counted from the log lines and
        // then held against the summary line and the bag.
        int trials = 0, dropped = 0, relics = 0, pieces = 0;
        for (const std::string& line : logs().texts(LogChannel::PRINT)) {
            if (line.rfind("  第", 0) == 0) {
                ++trials;
                // The counter has already been raised, so the lines must be numbered 1 to 10 in
                // order, without a gap or a repeat.
                EXPECT_EQ(line.rfind(engine::format("  第%d次: 装备=", trials), 0), 0u) << line;
                if (line.find("装备=无掉落") == std::string::npos) {
                    ++dropped;
                    EXPECT_EQ(line.find("(Lv.0)"), std::string::npos) << line;
                } else {
                    // A trial without a drop still prints a level, and that level is 0; a real
                    // piece must never show 0.
                    EXPECT_NE(line.find("(Lv.0)"), std::string::npos) << line;
                }
            }
            if (line.rfind("    装备: ", 0) == 0) {
                ++pieces;
                // Compares two truth values, so it fails both when the mark is missing with a full
                // bag and when it appears while there is room.
                EXPECT_EQ(line.find("[背包已满]") != std::string::npos, full) << line;
            }
            if (line.rfind("    ★ 遗物: ", 0) == 0) ++relics;
        }
        EXPECT_EQ(trials, 10);
        EXPECT_EQ(pieces, dropped) << "a refused piece is still reported";
        EXPECT_TRUE(logs().contains("等级 50"));
        EXPECT_TRUE(logs().contains(engine::format("  合计: 装备 %d/10，遗物 %d/10", dropped, relics)));
        EXPECT_EQ(int64_t(装备("equip_").size()), full ? 0 : dropped);
        EXPECT_EQ(int64_t(装备("relic_").size()), relics);
        // With 6 pieces and 2 relics, for example, an empty bag grows by 8 and a full one by 2,
        // because only the relics get in.
        EXPECT_EQ(gd().背包物品.size(), bag_before + size_t(full ? relics : dropped + relics));
        EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
        EXPECT_TRUE(logs().contains("[系统测试] Boss掉落已加入背包"));
        EXPECT_EQ(panel->child_count(), children) << "the simulated boss and its manager are gone";
    }
}

TEST_F(系统测试Test, EachRelicEntryAddsOneRelicOfItsQuality) {
    record_events("物品更新");
    struct Case {
        const char* entry;
        const char* quality;
        const char* id;
        const char* log;
    };
    const Case cases[] = {
        {"🔵 生成蓝色遗物×1", "蓝色遗物", "test_blue_", "[测试] 已生成 1 个蓝色遗物: "},
        {"🟡 生成黄色遗物×1", "黄色遗物", "test_yellow_", "[测试] 已生成 1 个黄色遗物: "},
        {"🟠 生成橙色遗物×1", "橙色遗物", "test_orange_", "[测试] 已生成 1 个橙色遗物: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gd().背包物品 = Array();
        saves.clear();
        const size_t updates = 空更新数();
        点(c.entry);
        // The search text ends before the number, which differs from run to run within the range
        // checked below.
        const auto found = 装备(c.id);
        ASSERT_EQ(found.size(), 1u);
        const std::string id = found[0].get_string("id");
        // Reads the four characters after the fixed front. For test_blue_, which is 10 long, these
        // are positions 10 to 13.
        const int64_t n = std::stoll(id.substr(std::string(c.id).size(), 4));
        EXPECT_GE(n, 1000);
        EXPECT_LE(n, 9999);
        EXPECT_EQ(found[0].get_string("type"), "遗物");
        EXPECT_EQ(found[0].get_string("quality"), c.quality);
        EXPECT_TRUE(logs().contains(c.log + found[0].get_string("name")));
        EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
        // One more than before the tap, so the action announces its change once, whatever earlier
        // rounds recorded.
        EXPECT_EQ(空更新数(), updates + 1);
    }
}

TEST_F(系统测试Test, TheAdTestPaysHundredStonesHalfASecondLaterAndSavesNothing) {
    record_events("提示信息");
    const int64_t stones = gd().获取灵石();
    点("📺 广告测试");
    // Without the manager in the tree the action reports this and does not go on to load a video.
    EXPECT_TRUE(logs().contains("[广告测试] AdManager 未加载"));
    EXPECT_FALSE(logs().contains("[广告测试] 正在加载激励视频..."));

    // From here the manager can be found under its node name, so the same entry now takes the
    // other path.
    tree().add_singleton(new AdManager(), AdManager::节点名);
    logs().clear();
    点("📺 广告测试");
    EXPECT_TRUE(logs().contains("[广告测试] 正在加载激励视频..."));
    EXPECT_TRUE(logs().contains("[广告管理器] 激励视频待接入: " + std::string(AdManager::激励视频广告位ID)));
    // The panel may be closed meanwhile: the watched video still pays.
    tap(panel->关闭按钮());
    // The payment is due after half a second: at 0.3 nothing has come yet, and the next 0.3 brings
    // the total to 0.6, past that point.
    advance(0.3);
    EXPECT_EQ(gd().获取灵石(), stones);
    advance(0.3);
    EXPECT_EQ(gd().获取灵石(), stones + 100);
    ASSERT_EQ(event_count("提示信息"), 1u);
    EXPECT_EQ(events("提示信息")[0].as_dict().get_string("text"), "获得 100 灵石！");
    EXPECT_TRUE(logs().contains("[广告测试] 激励视频完成，奖励 100 灵石"));
    // Covers the whole test: neither the tap nor the payment asks for a save.
    EXPECT_TRUE(saves.empty());
}

// A whole start-up, so the newbie grant and its marker are real.
class 系统测试清理Test : public 系统测试Test {
protected:
    // Switches the base fixture to a whole start-up, without which the marker checked at the
    // beginning of the test would not be there.
    bool full_start_up() const override { return true; }
};

TEST_F(系统测试清理Test, TheWipeEmptiesTheStateDeletesTheSlotAndQuitsWithNothingWrittenBack) {
    const std::string marker = GlobalData::新手标记路径(SaveManager::当前槽位);
    ASSERT_TRUE(user_file_exists(marker)) << "the newbie grant ran at start-up";
    // From here on, the parts of the state that the wipe has to reset get contents, so that an
    // untouched field shows up below.
    gd().添加物品("enhance_stone", "强化石", 10, "装备材料");
    gd().已装备栏.set("武器", Dictionary{{"name", "剑"}});
    gd().已学习功法 = Array{Dictionary{{"id", "x"}}};
    gd().已解锁功法ID.set("x", true);
    gd().槽位宝石记忆.set("1_x", Array{"a", "b"});
    gd().玩家.设置等级(40);
    gd().玩家.当前经验 = 99;
    gd().玩家.当前生命值 = 1;
    // Waits for the write to finish, so the slot directory is really on disk before the wipe has
    // to delete it.
    ASSERT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));
    ASSERT_TRUE(user_file_exists(SaveManager::槽位目录(SaveManager::当前槽位)));
    record_events("物品更新");

    点("💀 清理存档并退出");
    EXPECT_TRUE(gd().背包物品.empty());
    const std::vector<std::string> slots = {"头盔", "护手", "武器", "衣服", "鞋子", "饰品", "药剂1", "药剂2", "遗物"};
    // The slots remain as keys with empty dictionaries. The size together with the has checks
    // means that exactly these nine are there.
    EXPECT_EQ(gd().已装备栏.size(), slots.size());
    for (const std::string& s : slots) {
        ASSERT_TRUE(gd().已装备栏.has(s)) << s;
        EXPECT_TRUE(gd().已装备栏.get_dict(s).empty()) << s;
    }
    // The worn skills likewise keep four places, all of them empty dictionaries, and do not shrink
    // to an empty array.
    ASSERT_EQ(gd().已装备功法.size(), 4u);
    for (const engine::Variant& v : gd().已装备功法) EXPECT_TRUE(v.is_dict() && v.dict_ref().empty());
    EXPECT_TRUE(gd().已学习功法.empty());
    EXPECT_TRUE(gd().已解锁功法ID.empty());
    EXPECT_TRUE(gd().槽位宝石记忆.empty());
    EXPECT_EQ(gd().玩家.等级(), 1);
    EXPECT_EQ(gd().玩家.当前经验, 0);
    // Life was set to 1 above, so this shows that it is refilled to the maximum of the reset
    // player.
    EXPECT_EQ(gd().玩家.当前生命值, gd().玩家.获取最大生命());
    EXPECT_EQ(gd().玩家.当前灵力(), gd().玩家.获取灵力上限());
    EXPECT_EQ(event_count("物品更新"), 1u);
    EXPECT_TRUE(logs().contains("[存档] 已清理所有存档数据，即将退出"));
    EXPECT_FALSE(user_file_exists(SaveManager::槽位目录(SaveManager::当前槽位)));
    EXPECT_TRUE(user_file_exists("account.json")) << "the account file stays";

    // Saves asked for during the half second write nothing.
    成长外部操作::保存分片("inventory");
    save().保存全部(SaveManager::当前槽位);
    gd()._已初始化 = true;
    // The quit comes after half a second: it must not have happened at 0.4, and the later 0.15
    // brings the total to 0.55.
    advance(0.4);
    EXPECT_FALSE(tree().quit_requested());
    save().保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
    gd()._检测新手开局();  // as a region switch would ask
    EXPECT_TRUE(logs().contains("[新手开局] 存档已清理，下次启动再发放初始物资"));
    advance(0.15);
    EXPECT_TRUE(tree().quit_requested());
    EXPECT_EQ(tree().exit_code(), 0);
    // Checked again after the quit, since the saves asked for in between could have brought the
    // directory back.
    EXPECT_FALSE(user_file_exists(SaveManager::槽位目录(SaveManager::当前槽位)));
    // The marker must be gone too, or the next start would not hand out the newbie items.
    EXPECT_FALSE(user_file_exists(marker));

    logs().clear();
    // The block on saving and granting lasts as long as the process: after a restart the grant
    // runs again and writes its marker. The log was cleared before, so the line belongs to this
    // start.
    重启进程();
    EXPECT_TRUE(logs().contains("[新手开局] 检测到新存档，发放初始物资"));
    EXPECT_TRUE(user_file_exists(marker));
}

TEST(系统测试Registration, OnlyADebugBuildRegistersThePanel) {
    for (bool debug : {false, true}) {
        engine::build::set_debug_override(debug);
        // A fresh registry for each round, so a scene registered in one round cannot be seen in
        // the other.
        engine::SceneRegistry reg;
        系统测试::注册场景(reg);
        EXPECT_EQ(reg.has(系统测试::场景路径), debug);
    }
    // The override is not tied to this test's objects, so it is taken back here; otherwise later
    // tests would run with the last forced value.
    engine::build::reset_debug_override();
}

}  // namespace
