/*
 * Checks the gem rules as plain functions on dictionaries, then drives the popup that changes a
 * skill's gems with simulated taps and keys. The popup tests share one path: put gems in the bag,
 * equip a skill into a slot, open the popup on that slot's own record, act, and then look at the
 * record, the gem memory, the signals and the saved shard. Choosing a gem changes the live record
 * at once, while the signals and the shard wait for save, gem removal or unequip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/功法修改弹框.h"
#include "game/主界面/功法面板.h"
#include "game/宝石规则.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::LogChannel;
using engine::Variant;

namespace {

// ---- The gem rules ---------------------------------------------------------------------

TEST(宝石规则Test, CatalogueIdOfAGemRecord) {
    struct Case {
        Dictionary gem;
        std::string_view id;
    };
    // A non-empty 编号 wins. Otherwise the id loses its instance tail, which is either _inst_ with
    // what follows or an underscore with eight hex digits. The near misses guard that pattern:
    // 0a1b2c3 has seven digits and 0a1b2c3g ends in a letter that is no hex digit, so both ids
    // stay whole.
    for (const Case& c : std::initializer_list<Case>{
             {Dictionary{{"编号", "gem_cd_1"}, {"id", "gem_damage_1_0badf00d"}}, "gem_cd_1"},
             {Dictionary{{"编号", ""}, {"id", "gem_cd_1_inst_1735689600_3"}}, "gem_cd_1"},
             {Dictionary{{"id", "gem_cd_1_0a1b2c3d"}}, "gem_cd_1"},
             {Dictionary{{"id", "gem_cd_1_0a1b2c3"}}, "gem_cd_1_0a1b2c3"},
             {Dictionary{{"id", "gem_cd_1_0a1b2c3g"}}, "gem_cd_1_0a1b2c3g"},
             {Dictionary{{"id", "gem_cd_1"}}, "gem_cd_1"},
             {Dictionary{}, ""},
         })
        EXPECT_EQ(宝石规则::目录ID(c.gem), c.id) << c.gem.get_string("id");
}

// The value is the base plus 每级 times the level less one, plus the milestones from level 2 up to
// the current level. At level 3 that is 0.1 + 2 × 0.02 + 0.05 = 0.19 for 伤害加成 and 0 + 2 × 0.01 =
// 0.02 for 冷却降低. A gem with no level key counts as level 1.
TEST(宝石规则Test, EffectAtALevelUsesTheGemsOwnGrowth) {
    Dictionary gem{{"效果", Dictionary{{"伤害加成", 0.1}}},
                   {"升级", Dictionary{{"每级", Dictionary{{"伤害加成", 0.02}, {"冷却降低", 0.01}}},
                                       {"里程碑", Dictionary{{"1", Dictionary{{"环射", 1}}},
                                                             {"3", Dictionary{{"伤害加成", 0.05}, {"子弹数量", 1}}}}}}}};
    Dictionary at1 = 宝石规则::实际效果(gem);
    EXPECT_EQ(at1.keys(), (Array{"伤害加成", "冷却降低"})) << "a 每级 key the effect lacks is there at 0";
    EXPECT_DOUBLE_EQ(at1.get_float("伤害加成"), 0.1);
    EXPECT_DOUBLE_EQ(at1.get_float("冷却降低"), 0.0);
    gem.set("level", 3);
    Dictionary at3 = 宝石规则::实际效果(gem);
    EXPECT_DOUBLE_EQ(at3.get_float("伤害加成"), 0.19);
    EXPECT_DOUBLE_EQ(at3.get_float("冷却降低"), 0.02);
    EXPECT_DOUBLE_EQ(at3.get_float("子弹数量"), 1);
    EXPECT_FALSE(at3.has("环射")) << "milestones count from level 2 here";
    // Both level keys are now set, 等级 to 2 and level to 3. The result 0.1 + 0.02 = 0.12 lacks the
    // milestone of level 3, so 等级 was the one read.
    gem.set("等级", 2);
    EXPECT_DOUBLE_EQ(宝石规则::实际效果(gem).get_float("伤害加成"), 0.12) << "等级 before level";
}

TEST(宝石规则Test, SummaryAddsTheTableDefinitionsAndReadsInItsForms) {
    const Array table{
        Dictionary{{"编号", "g_a"}, {"效果", Dictionary{{"伤害加成", 0.1}, {"范围加成", 1}}},
                   {"升级", Dictionary{{"每级", Dictionary{{"伤害加成", 0.02}, {"冷却降低", 0.5}}},
                                       {"里程碑", Dictionary{{"1", Dictionary{{"环射", 1}}}, {"4", Dictionary{{"范围加成", 1}}}}}}}},
        Dictionary{{"编号", "g_b"}, {"效果", Dictionary{{"目标加成", 2}, {"子弹数量", 1.7}}}},
    };
    // Empty dictionaries stand for empty sockets and add nothing, and so does a gem whose 编号 is
    // not in the table, such as g_x.
    EXPECT_EQ(宝石规则::汇总文本(宝石规则::加成汇总(Array{Dictionary(), Dictionary()}, table)), "当前加成效果: 无");
    EXPECT_EQ(宝石规则::汇总文本(宝石规则::加成汇总(Array{Dictionary{{"编号", "g_a"}}}, Array())), "当前加成效果: 无")
        << "no gem table, no summary";
    EXPECT_EQ(宝石规则::汇总文本(宝石规则::加成汇总(Array{Dictionary{{"编号", "g_x"}}}, table)), "当前加成效果: 无");

    // Level 1: the milestone keyed "1" counts; 每级 keys the effect lacks add nothing.
    EXPECT_EQ(宝石规则::汇总文本(宝石规则::加成汇总(Array{Dictionary{{"编号", "g_a"}}}, table)),
              "当前加成效果: 伤害 +10%  范围 +1  全方位环射");
    // Three sockets count, each at its level.
    const Array sockets{Dictionary{{"编号", "g_a"}, {"等级", 4}}, Dictionary{{"编号", "g_b"}},
                        Dictionary{{"编号", "g_b"}, {"level", 2}}};
    // g_a at level 4 gives 0.1 + 3 × 0.02 = 16% damage and, with its milestone, 1 + 1 = 2 range.
    // The two g_b gems are summed before the number is made whole: 1.7 + 1.7 = 3.4 reads as +3,
    // where cutting each one first would give 2.
    EXPECT_EQ(宝石规则::汇总文本(宝石规则::加成汇总(sockets, table)),
              "当前加成效果: 伤害 +16%  范围 +2  全方位环射  目标加成 +4.0  子弹 +3");
}

// Either the type 宝石 or a gem's id or 编号 is enough, so a gem filed under 材料 still counts.
// gem_essence is the exception: it is refused even when its type says 宝石.
TEST(宝石规则Test, WhatIsAGemAndWhereItFits) {
    EXPECT_TRUE(宝石规则::是宝石(Dictionary{{"id", "x_1"}, {"type", "宝石"}}));
    EXPECT_TRUE(宝石规则::是宝石(Dictionary{{"id", "gem_cd_1_inst_9_1"}, {"type", "材料"}}));
    EXPECT_TRUE(宝石规则::是宝石(Dictionary{{"编号", "gem_cd_1"}}));
    EXPECT_FALSE(宝石规则::是宝石(Dictionary{{"id", "gem_essence"}, {"type", "宝石材料"}}));
    EXPECT_FALSE(宝石规则::是宝石(Dictionary{{"id", "gem_essence"}, {"type", "宝石"}}));
    EXPECT_FALSE(宝石规则::是宝石(Dictionary{{"id", "skill_001"}, {"type", "功法"}}));

    using F = 宝石规则::适配;
    const Dictionary basic{{"id", "atk_001"}, {"category", "普通攻击功法"}};
    const Dictionary active{{"id", "active_mag_004"}, {"category", "主动技能"}};
    const Dictionary passive{{"id", "passive_001"}, {"category", "心法"}};
    const Dictionary aura{{"id", "aura_001"}, {"category", "光环功法"}};
    auto gem = [](std::string_view use) {
        Dictionary g{{"编号", "gem_t"}};
        if (!use.empty()) g.set("适用类型", use);
        return g;
    };
    struct Case {
        std::string_view use;
        const Dictionary* skill;
        F fit;
    };
    // mana_skill takes active, passive and aura skills and refuses the basic attack, while
    // basic_attack refuses the aura. A skill id as 适用类型 ties the gem to that one skill, and a gem
    // with no 适用类型 is treated like all. Each kind of mismatch has its own result, and the picker
    // logs a separate reason for each.
    for (const Case& c : std::initializer_list<Case>{
             {"mana_skill", &basic, F::不适配普通攻击}, {"mana_skill", &active, F::通过},
             {"mana_skill", &passive, F::通过}, {"mana_skill", &aura, F::通过},
             {"basic_attack", &basic, F::通过}, {"basic_attack", &aura, F::不适配技能},
             {"active_mag_004", &active, F::通过}, {"active_mag_004", &passive, F::专属不适配},
             {"all", &basic, F::通过}, {"", &passive, F::通过},
         })
        EXPECT_EQ(宝石规则::检查适配(gem(c.use), *c.skill, ""), c.fit) << c.use << " " << c.skill->get_string("id");
    // The last argument is the catalogue id held by the other socket. An equal id is refused
    // although all would fit the skill, which keeps two gems of one kind from being chosen for the
    // same skill.
    EXPECT_EQ(宝石规则::检查适配(gem("all"), basic, "gem_t"), F::同槽位);
    EXPECT_EQ(宝石规则::类型颜色("急速"), Color::from_html("#1abc9c"));
    EXPECT_EQ(宝石规则::类型颜色("未知"), Color(1, 1, 1));
}

TEST(宝石规则Test, CompletionFillsOnlyWhatIsMissingOrEmpty) {
    const Dictionary def{{"编号", "g"}, {"名称", "表名"}, {"类型", "增伤"}, {"效果", Dictionary{{"伤害加成", 0.1}}},
                         {"升级", Dictionary{{"每级", Dictionary{{"伤害加成", 0.01}}}}}, {"最大等级", 8}};
    // Empty text, an empty dictionary and 0 count as missing, so name, 效果 and 最大等级 are filled,
    // while 类型 keeps 急速 against the table's 增伤. 适用类型 is in neither record and falls back to all.
    Dictionary gem{{"name", ""}, {"类型", "急速"}, {"效果", Dictionary()}, {"最大等级", 0}};
    宝石规则::补全(gem, def);
    EXPECT_EQ(gem.get_string("name"), "表名");
    EXPECT_EQ(gem.get_string("类型"), "急速");
    EXPECT_EQ(gem.get_string("适用类型"), "all");
    EXPECT_DOUBLE_EQ(gem.get_dict("效果").get_float("伤害加成"), 0.1);
    EXPECT_EQ(gem.get_int("最大等级"), 8);
    // same compares identity, not content. With a shared dictionary, a later change to this gem's
    // 效果 would also change the table.
    EXPECT_FALSE(gem.get_dict("效果").same(def.get_dict("效果"))) << "a deep copy";
}

// ---- The popup -----------------------------------------------------------------------

class 功法修改弹框Test : public test::通用Fixture {
protected:
    void SetUp() override {
        test::通用Fixture::SetUp();
        gd()._加载功法数据();
        record_events("功法已装备");
        record_events("物品更新");
        // Both callbacks push to one list, which is what lets a test compare the order of two
        // different signals.
        bus().on("功法已装备", engine::Callable(nullptr, "order", [this](const Variant&) { order_.push_back("功法已装备"); }));
        bus().on("物品更新", engine::Callable(nullptr, "order", [this](const Variant&) { order_.push_back("物品更新"); }));
    }
    // The catalogue record is deep-copied and the learned list gets a further copy, so a test can
    // change the slot without touching either. The result is a handle on the slot's record and no
    // snapshot: later writes by the popup show through it. An unknown id fails the test and yields
    // an empty dictionary.
    Dictionary equip(int64_t slot, std::string_view id, const Array& gems = Array()) {
        for (const Variant& v : gd().全部功法数据) {
            if (v.dict_ref().get_string("id") != id) continue;
            Dictionary s = v.dict_ref().duplicate(true);
            s.set("gems", gems);
            gd().已学习功法.push_back(s.duplicate(true));
            gd().已解锁功法ID.set(id, true);
            gd().装备功法(slot, s, true);
            return gd().已装备功法[static_cast<size_t>(slot)].dict_ref();
        }
        ADD_FAILURE() << id;
        return Dictionary();
    }
    // A bag gem of the catalogue (made by the bag, completed from the table).
    Dictionary gem(std::string_view code) {
        // back() relies on the new entry being the last one in the bag. The result is a handle on
        // that entry, so setting 等级 on it raises the gem in the bag itself. The code doubles as
        // the item name, which is why these gems show names such as gem_damage_1.
        gd().添加物品(code, code, 1, "宝石");
        return gd().背包物品.back().dict_ref();
    }
    // The popup gets the slot's own dictionary, because its edits must reach the equipped record.
    // The slot has to be filled through equip first, as an empty one has no dictionary to hand
    // over.
    功法修改弹框* open(int64_t slot) {
        auto* p = root()->add_child(new 功法修改弹框());
        p->展示功法(gd().已装备功法[static_cast<size_t>(slot)].dict_ref(), slot);
        frame();
        order_.clear();  // what the set-up emitted
        return p;
    }
    // n counts from 1, as the node names do. 插槽() and _打开宝石选择 count from 0, so socket 2 on the
    // screen is index 1 there.
    Label* socket_label(功法修改弹框* p, int n) {
        return p->get_node_as<Label>(engine::format("居中/面板/内容/宝石槽行/宝石槽%d/名称", n));
    }
    engine::PanelContainer* socket(功法修改弹框* p, int n) {
        return p->get_node_as<engine::PanelContainer>(engine::format("居中/面板/内容/宝石槽行/宝石槽%d", n));
    }
    // Names come in list order. A child without the title label is skipped, so the 无宝石 note would
    // leave the result empty.
    std::vector<std::string> offered(功法修改弹框* p) {
        std::vector<std::string> out;
        for (engine::Node* n : p->宝石列表()->children())
            if (auto* l = n->get_node_as<Label>("行/文字/标题行/名称")) out.push_back(l->text());
        return out;
    }
    // i is the position in the offer, from 0. The cast gives null for a child that is no Button.
    engine::Button* entry(功法修改弹框* p, size_t i) { return dynamic_cast<engine::Button*>(p->宝石列表()->children()[i]); }
    // Looks at whether the shard exists, not at what it holds, so true means that some save has
    // happened by now, not necessarily the latest step.
    bool shard_written() { return user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_功法)); }
    // Signal names in the order they fired since the last open() or clear().
    std::vector<std::string> order_;
};

// The first socket holds a full copy of a bag gem, the second a bare record. The first keeps the
// name gem_damage_1 it came with, because completion leaves a non-empty name alone. The cooldown
// part reads 7% at level 3, against 5% for the same kind of gem at level 1 in the picker, so
// growth is counted.
TEST_F(功法修改弹框Test, ShowsTheSkillAndItsSocketsCompletedFromTheTable) {
    Dictionary g = gem("gem_damage_1");
    Dictionary bare{{"id", "gem_cd_1_0a0b0c0d"}, {"编号", "gem_cd_1"}, {"等级", 3}};
    equip(1, "active_mag_001", Array{g.duplicate(true), bare});
    auto* p = open(1);
    EXPECT_EQ(p->get_node_as<Label>("居中/面板/内容/功法行/功法信息/功法名称")->text(), "火球术");
    EXPECT_EQ(p->get_node_as<Label>("居中/面板/内容/功法行/功法信息/功法品质")->text(), "品质: 普通");
    EXPECT_EQ(p->get_node_as<Label>("居中/面板/内容/功法行/功法信息/功法等级")->text(), "等级: 1 / 20");
    EXPECT_EQ(socket_label(p, 1)->text(), "gem_damage_1 Lv.1");
    EXPECT_EQ(socket_label(p, 1)->get_theme_color("font_color"), Color::from_html("#e74c3c"));
    EXPECT_EQ(socket_label(p, 2)->text(), "急速宝石 Lv.3") << "the name comes from the table";
    EXPECT_EQ(p->插槽()[1].dict_ref().get_string("适用类型"), "mana_skill");
    auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(socket(p, 1)->get_theme_stylebox("panel"));
    EXPECT_EQ(style->border_color(), Color(0.788, 0.655, 0.361, 0.8));
    EXPECT_EQ(style->bg_color(), Color(0.1, 0.17, 0.28));
    EXPECT_EQ(p->加成汇总()->text(), "当前加成效果: 伤害 +10%  冷却 +7%");
    EXPECT_TRUE(p->卸下宝石按钮->is_visible());
    shot("skill-modify-two-sockets");
}

TEST_F(功法修改弹框Test, FewerSocketsShowEmptyAndMoreAreAllCounted) {
    equip(0, "atk_001", Array{Dictionary{{"编号", "gem_range_1"}}});
    auto* p = open(0);
    // The single stored gem is padded with an empty dictionary, so both sockets can be addressed
    // by index. The other direction is not symmetric: a record with three gems keeps all three,
    // and each adds 1 to 范围, hence +3 further down.
    EXPECT_EQ(p->插槽().size(), 2u);
    EXPECT_EQ(socket_label(p, 2)->text(), "空");
    EXPECT_EQ(socket_label(p, 2)->get_theme_color("font_color"), Color(0.604, 0.549, 0.478));
    auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(socket(p, 2)->get_theme_stylebox("panel"));
    EXPECT_EQ(style->border_width(engine::SIDE_TOP), 1);
    EXPECT_EQ(style->border_color(), Color(0.545, 0.451, 0.251, 0.4));

    equip(1, "active_mag_001",
          Array{Dictionary{{"编号", "gem_range_1"}}, Dictionary{{"编号", "gem_range_1"}}, Dictionary{{"编号", "gem_range_1"}}});
    auto* q = open(1);
    EXPECT_EQ(q->插槽().size(), 3u);
    EXPECT_EQ(q->加成汇总()->text(), "当前加成效果: 范围 +3");
}

TEST_F(功法修改弹框Test, NoGemAreaForASkillThatTakesNoGems) {
    // This is a reference into the catalogue itself. The flag has to be set before equip, which
    // copies the record; set afterwards, it would not reach the slot.
    Dictionary& s = gd().全部功法数据[0].dict_ref();
    s.set("can_use_gem", false);
    equip(0, s.get_string("id"));
    auto* p = open(0);
    EXPECT_FALSE(p->get_node_as<engine::Control>("居中/面板/内容/宝石标题")->is_visible());
    EXPECT_FALSE(p->get_node_as<engine::Control>("居中/面板/内容/宝石槽行")->is_visible());
    EXPECT_FALSE(p->加成汇总()->is_visible());
    EXPECT_FALSE(p->卸下宝石按钮->is_visible());
    EXPECT_TRUE(p->卸下按钮->is_visible());
}

TEST_F(功法修改弹框Test, PickerOffersWhatFitsThisSkillAndLogsEachDecision) {
    gem("gem_damage_1");                      // all
    gem("gem_prob_1");                        // basic attack only
    gem("gem_cd_1");                          // mana skills
    gem("gem_punish_1");                      // active_mag_004 only
    gd().添加物品("gem_essence", "宝石精华", 5, "宝石材料");
    Dictionary held = gem("gem_range_1");     // also socketed in another skill
    // The gem is copied into slot 0, so it is in the bag and in use at once. Slot 2 must still
    // offer it, since the rule against doubles looks at the other socket of the same skill and not
    // at other slots.
    equip(0, "atk_001", Array{held.duplicate(true), Dictionary()});
    equip(2, "passive_001");
    auto* p = open(2);
    // Cleared after opening, so that the three passes counted below belong to this one picker.
    logs().clear();
    tap(socket(p, 1));
    ASSERT_TRUE(p->选择层()->is_visible());
    EXPECT_EQ(p->选择中插槽(), 0);
    EXPECT_EQ(offered(p), (std::vector<std::string>{"gem_damage_1", "gem_cd_1", "gem_range_1"}))
        << "a passive method takes mana-skill gems; a gem socketed elsewhere is offered";
    const std::vector<std::string> lines = logs().texts(LogChannel::PRINT);
    auto has = [&](std::string_view l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("[宝石选择] 槽位=0, 另一个槽宝石编号="));
    EXPECT_TRUE(has("[宝石选择] 背包宝石列表数量=5")) << "gem_essence is no gem";
    EXPECT_TRUE(has("[宝石选择] 检查宝石: 编号=gem_prob_1, name=gem_prob_1"));
    EXPECT_TRUE(has("[宝石选择]   跳过：不适配技能"));
    EXPECT_TRUE(has("[宝石选择]   跳过：专属宝石，不适配此功法"));
    EXPECT_EQ(logs().count("[宝石选择]   通过，添加到列表"), 3u);
    // An entry at level 1: its effect, and a zero for a 每级 key the effect lacks.
    engine::Node* cd = p->宝石列表()->children()[1];
    EXPECT_EQ(cd->get_node_as<Label>("行/文字/标题行/等级")->text(), "Lv.1");
    EXPECT_EQ(cd->get_node_as<Label>("行/文字/标题行/类型")->text(), "【急速】");
    EXPECT_EQ(cd->get_node_as<Label>("行/文字/效果行/效果")->text(), "+5% 冷却降低");
    shot("skill-modify-picker");

    // The basic attack: its own gems and "all", never two of one catalogue id.
    p->_关闭宝石选择();
    auto* b = open(0);
    // Index 1 is the empty socket and index 0 holds gem_range_1, so that id is refused here. When
    // the picker is opened for index 0 below, the other socket is the empty one and the same gem
    // passes.
    b->_打开宝石选择(1);
    EXPECT_EQ(offered(b), (std::vector<std::string>{"gem_damage_1", "gem_prob_1"}));
    EXPECT_TRUE(logs().contains("[宝石选择]   跳过：同槽位已装备"));
    EXPECT_TRUE(logs().contains("[宝石选择]   跳过：不适配普通攻击"));
    b->_打开宝石选择(0);
    EXPECT_EQ(offered(b), (std::vector<std::string>{"gem_damage_1", "gem_prob_1", "gem_range_1"}))
        << "the gem already in this socket is offered";
}

TEST_F(功法修改弹框Test, EmptyOfferShowsANote) {
    gem("gem_prob_1");
    equip(3, "aura_001");
    auto* p = open(3);
    // An aura refuses gem_prob_1, which leaves nothing to offer. The note then has to be the sole
    // child of the list.
    p->_打开宝石选择(0);
    ASSERT_EQ(p->宝石列表()->child_count(), 1u);
    EXPECT_EQ(p->宝石列表()->get_node_as<Label>("无宝石")->text(), "没有符合条件的宝石");
}

TEST_F(功法修改弹框Test, SocketingWritesTheLiveRecordAndTheMemoryButSavesNothing) {
    Dictionary bag_gem = gem("gem_damage_1");
    // bag_gem is a handle on the bag entry, so a deep copy is needed to prove at the end that the
    // entry did not change.
    const Dictionary before = bag_gem.duplicate(true);
    Dictionary live = equip(1, "active_mag_001");
    auto* p = open(1);
    p->_打开宝石选择(1);
    tap(entry(p, 0));
    EXPECT_FALSE(p->选择层()->is_visible());
    EXPECT_EQ(p->选择中插槽(), -1);
    ASSERT_TRUE(live.get_array("gems").same(p->插槽())) << "this very list is the record's gems";
    EXPECT_EQ(live.get_array("gems")[1].dict_ref().get_string("id"), bag_gem.get_string("id"));
    // The key is the slot number, an underscore and the skill id, so one skill has a separate
    // memory for each slot. find gives null for a missing key, hence the ASSERT before the pointer
    // is used.
    const Variant* memory = gd().槽位宝石记忆.find("1_active_mag_001");
    ASSERT_NE(memory, nullptr);
    EXPECT_FALSE(memory->array_ref().same(p->插槽())) << "a deep copy";
    EXPECT_EQ(memory->array_ref()[1].dict_ref().get_string("id"), bag_gem.get_string("id"));
    EXPECT_EQ(socket_label(p, 2)->text(), "gem_damage_1 Lv.1");
    // Up to here the choice lives in memory: no signal has fired and no shard exists. Both come
    // with 保存按钮.
    EXPECT_TRUE(order_.empty());
    EXPECT_FALSE(shard_written());
    EXPECT_TRUE(logs().contains("[镶嵌宝石] 已同步到 GlobalData.已装备功法[1]"));

    // Saving keeps the bag entry as it was, now socketed.
    tap(p->保存按钮);
    EXPECT_EQ(order_, (std::vector<std::string>{"功法已装备", "物品更新"}));
    EXPECT_TRUE(shard_written());
    // The socket holds a copy and the bag entry carries no mark of being in use, so 宝石是否已装备 has to
    // work that out from the equipped records.
    EXPECT_EQ(bag_gem, before);
    EXPECT_TRUE(gd().宝石是否已装备(bag_gem));
    EXPECT_EQ(root()->find_child("功法修改弹框", false), nullptr);
}

TEST_F(功法修改弹框Test, RemoveGemsSavesEvenWithTwoEmptySockets) {
    equip(1, "active_mag_001", Array{Dictionary{{"编号", "gem_cd_1"}, {"id", "gem_cd_1_00000001"}}, Dictionary()});
    auto* p = open(1);
    tap(p->卸下宝石按钮);
    // The sockets are emptied, not removed: the array keeps two empty dictionaries, one for each
    // socket.
    EXPECT_EQ(gd().槽位功法(1)->get_array("gems"), (Array{Dictionary(), Dictionary()}));
    EXPECT_EQ(order_, (std::vector<std::string>{"功法已装备", "物品更新"}));
    EXPECT_TRUE(logs().contains("[功法修改] 卸下所有宝石"));

    order_.clear();
    auto* q = open(1);
    // Nothing is left to take out, yet the button runs the same path: both signals fire again and
    // the popup closes.
    tap(q->卸下宝石按钮);
    EXPECT_EQ(order_, (std::vector<std::string>{"功法已装备", "物品更新"}));
    EXPECT_TRUE(shard_written());
    EXPECT_EQ(root()->find_child("功法修改弹框", false), nullptr);
}

TEST_F(功法修改弹框Test, UnequipEmptiesTheSlotAndThePanelShowsIt) {
    equip(1, "active_mag_001");
    // The panel creates the popup from its scene path, so the factory must be registered before
    // the slot is tapped. Node 槽2 is slot index 1, the one filled above.
    registry_.add(功法修改弹框::场景路径, [] { return new 功法修改弹框(); });
    auto* panel = root()->add_child(new 功法面板());
    frame();
    tap(panel->get_node_as<engine::Control>("功法装备卡片/装备容器/槽2"));
    order_.clear();
    auto* p = dynamic_cast<功法修改弹框*>(root()->find_child("功法修改弹框", false));
    ASSERT_NE(p, nullptr);
    tap(p->卸下按钮);
    EXPECT_EQ(gd().槽位功法(1), nullptr);
    // Unequip fires 物品更新 first, the reverse of the order when saving.
    EXPECT_EQ(order_, (std::vector<std::string>{"物品更新", "功法已装备"}));
    EXPECT_TRUE(shard_written());
    EXPECT_TRUE(logs().contains("[功法修改] 卸下槽位1的功法: 火球术"));
    EXPECT_EQ(panel->get_node_as<Label>("功法装备卡片/装备容器/槽2/名称")->text(), "未装备");
}

TEST_F(功法修改弹框Test, CloseCrossAndBackdropOnlyClose) {
    equip(1, "active_mag_001");
    // A weak handle turns null once the popup is destroyed, so the test can ask whether it is gone
    // without touching a dead pointer.
    engine::Weak<功法修改弹框> p(open(1));
    tap(p.get()->关闭按钮);
    EXPECT_EQ(p.get(), nullptr);
    engine::Weak<功法修改弹框> q(open(1));
    q.get()->_打开宝石选择(0);
    frame();
    // The same point is tapped twice. The picker lies on top and takes the first tap; the popup's
    // own backdrop gets the second.
    tap_at({8, 8});
    ASSERT_NE(q.get(), nullptr) << "the picker's backdrop closes the picker only";
    EXPECT_FALSE(q.get()->选择层()->is_visible());
    tap_at({8, 8});
    EXPECT_EQ(q.get(), nullptr);
    EXPECT_TRUE(order_.empty());
    EXPECT_FALSE(shard_written());
}

TEST_F(功法修改弹框Test, EscapeClosesTheOpenPickerFirstThenThePopup) {
    gem("gem_damage_1");
    equip(1, "active_mag_001");
    engine::Weak<功法修改弹框> p(open(1));
    tap(socket(p.get(), 1));
    ASSERT_TRUE(p.get()->选择层()->is_visible());
    key(engine::Key::ESCAPE);
    ASSERT_NE(p.get(), nullptr) << "one Escape takes away only the layer on top";
    EXPECT_FALSE(p.get()->选择层()->is_visible());
    // -1 means that no socket is being chosen. Escape has to reset it as picking a gem does, or
    // the popup would still hold a target after its picker is gone.
    EXPECT_EQ(p.get()->选择中插槽(), -1);
    key(engine::Key::ESCAPE);
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_FALSE(shard_written());
}

TEST_F(功法修改弹框Test, IconsAreAskedOncePerCatalogueId) {
    gem("gem_damage_1");
    gem("gem_damage_1");
    gem("gem_cd_1");
    equip(1, "active_mag_001");
    auto* p = open(1);
    // With their icon emptied, the entries need a lookup by catalogue id. Three gems share two ids
    // and the picker opens twice, yet two lookups are enough. Below, gem_cd_1 comes from the cache
    // and the two calls for gem_none add one: 2 + 1 = 3.
    for (Variant& v : gd().背包物品) v.dict_ref().set("icon", "");
    p->_打开宝石选择(0);
    p->_打开宝石选择(1);
    EXPECT_EQ(p->图标查询次数(), 2);
    EXPECT_EQ(p->_获取宝石图标("gem_cd_1"), "资源/宝石/急速宝石.png");
    EXPECT_EQ(p->_获取宝石图标("gem_none"), "");
    EXPECT_EQ(p->_获取宝石图标("gem_none"), "");
    EXPECT_EQ(p->图标查询次数(), 3) << "a failed lookup is cached too";
}

// ---- The gem memory keeps the bag link -------------------------------------------------

TEST_F(功法修改弹框Test, RememberedGemKeepsItsIdAndGrowthAcrossAReload) {
    Dictionary bag_gem = gem("gem_damage_1");
    // Level 6 goes through the handle into the bag entry, so the socketed copy carries it. At
    // level 1 the comparison at the end could not tell kept growth from lost growth.
    bag_gem.set("等级", 6);
    equip(1, "active_mag_001");
    auto* p = open(1);
    p->_打开宝石选择(0);
    tap(entry(p, 0));
    const Dictionary effect = 宝石规则::实际效果(gd().槽位功法(1)->get_array("gems")[0].dict_ref());
    tap(p->保存按钮);

    restart();
    gd()._加载物品名称表();
    gd()._加载功法数据();
    save().加载全部(SaveManager::当前槽位);
    EXPECT_FALSE(logs().contains(LogChannel::WARNING, "功法分片"));
    // Equipped again without its sockets: the memory puts the gem back.
    Dictionary fireball = gd().槽位功法(1)->duplicate(true);
    // With no gems in the record, the memory has to supply them. Its key holds the slot and the
    // skill id, so the skill must go back into slot 1.
    fireball.erase("gems");
    gd().装备功法(1, fireball);
    const Dictionary restored = gd().槽位功法(1)->get_array("gems")[0].dict_ref();
    EXPECT_EQ(restored.get_string("id"), bag_gem.get_string("id"));
    EXPECT_TRUE(restored.has("升级"));
    Dictionary bag_after;
    // The entry has to be found again by id, because bag_gem still refers to the dictionary from
    // before the restart. With no match, bag_after stays empty.
    for (const Variant& v : gd().背包物品)
        if (v.dict_ref().get_string("id") == bag_gem.get_string("id")) bag_after = v.dict_ref();
    EXPECT_TRUE(gd().宝石是否已装备(bag_after));
    EXPECT_EQ(宝石规则::实际效果(restored), effect);
}

TEST_F(功法修改弹框Test, OlderMemoryWithoutIdsLoadsWithoutWarnings) {
    equip(1, "active_mag_001");
    // These records have neither id nor 升级. Loading must take them as they are and not make up an
    // id, since an invented one would match no gem in the bag.
    gd().槽位宝石记忆.set("1_active_mag_001",
                          Array{Dictionary{{"编号", "gem_cd_1"}, {"名称", "急速宝石"}, {"类型", "急速"}, {"适用技能", ""},
                                           {"效果", Dictionary{{"冷却降低", 0.05}}}, {"等级", 2}},
                                Dictionary()});
    ASSERT_TRUE(save().保存全部(SaveManager::当前槽位));
    restart();
    gd()._加载功法数据();
    save().加载全部(SaveManager::当前槽位);
    EXPECT_FALSE(logs().contains(LogChannel::WARNING, "功法分片"));
    const Variant* m = gd().槽位宝石记忆.find("1_active_mag_001");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->array_ref()[0].dict_ref().has("id"));
    EXPECT_EQ(m->array_ref()[0].dict_ref().get_int("等级"), 2);
}

}  // namespace
