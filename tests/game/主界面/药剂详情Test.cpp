/*
 * Tests the potion popup: the slot a potion kind goes to, the texts shown, and how equipping,
 * unequipping and salvaging move potions between the bag and the worn slots. A test places a
 * potion, opens the popup, fills it with 显示 for a bag entry or 显示已装备 for a worn one, and then taps
 * a button. A finished action frees the popup and a refused one leaves it open, which the tests
 * tell apart with a weak reference after a frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Resources.h"
#include "game/主界面/药剂详情.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class 药剂详情Test : public test::通用Fixture {
protected:
    // A potion in the bag; answers its entry.
    Dictionary bag_potion(std::string_view name, std::string_view type, std::string_view quality = "白色",
                          int64_t base = 30, const Array& affixes = Array()) {
        // An ASSERT cannot be used here, since it returns without a value. A failed addition is
        // reported, but back() would then read some other entry.
        EXPECT_TRUE(gd().添加物品("pot_x", name, 1, "药剂", Dictionary(), affixes, type, base, "", quality, "百分比", base,
                                   "生命值"));
        return gd().背包物品.back().as_dict();
    }
    // The id differs from the bag potion's, so a returned potion can be told from its old worn
    // record.
    Dictionary worn(std::string_view name, std::string_view type) {
        return Dictionary{{"id", "pot_worn"}, {"name", name}, {"效果类型", type}, {"quality", "蓝色"},
                          {"基础效果值", 25},  {"词条", Array()}};
    }
    药剂详情* open() {
        auto* p = root()->add_child(new 药剂详情());
        frame();
        return p;
    }
    size_t potions() {
        size_t n = 0;
        // Adds one for each entry that is a potion; stack sizes do not matter.
        for (const Variant& v : gd().背包物品) n += v.dict_ref().get_string("type") == "药剂";
        return n;
    }
};

TEST_F(药剂详情Test, TheSlotFollowsThePotionKind) {
    // The effect type decides first and the name can tip an unclear one: "buff_x" goes to 药剂2 for
    // 灵力散 but to 药剂1 for 奇药. "extra_MP" shows that letter case is ignored. With no hint at all the
    // answer is 药剂1.
    struct Case {
        const char* name;
        const char* type;
        const char* slot;
    } cases[] = {
        {"回春丹", "heal_hp", "药剂1"},   {"聚灵丹", "restore_mp", "药剂2"}, {"万象丹", "heal_both", "药剂1"},
        {"灵力散", "buff_x", "药剂2"},    {"奇药", "extra_MP", "药剂2"},     {"奇药", "buff_x", "药剂1"},
        {"无名", "", "药剂1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(药剂详情::_目标槽位(Dictionary{{"name", c.name}, {"效果类型", c.type}}), c.slot) << c.name << c.type;
    }
}

TEST_F(药剂详情Test, EquipTakesTheKindsSlotAndReturnsItsPotionAsANewEntry) {
    gd().已装备栏.set("药剂2", worn("旧灵丹", "restore_mp"));
    const Dictionary shown = bag_potion("聚灵丹", "restore_mp");
    ASSERT_EQ(potions(), 1u);
    record_events("物品更新");
    auto* p = open();
    engine::Weak<药剂详情> alive(p);
    p->显示(shown);
    EXPECT_TRUE(p->装备按钮->is_visible());
    EXPECT_TRUE(p->分解药剂->is_visible());
    EXPECT_FALSE(p->卸下按钮->is_visible());
    tap(p->装备按钮);
    frame();
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(gd().已装备栏.get_dict("药剂2").get_string("name"), "聚灵丹");
    EXPECT_TRUE(gd().已装备栏.get_dict("药剂1").empty()) << "药剂1 was free, but the kind decides";
    // One potion leaves the bag and the replaced one comes in, so the count stays at 1.
    ASSERT_EQ(potions(), 1u);
    const Dictionary back = gd().背包物品.back().as_dict();
    EXPECT_EQ(back.get_string("name"), "旧灵丹");
    // Finding the prefix at position 0 means the id starts with it: the potion comes back under a
    // new id, not as "pot_worn".
    EXPECT_EQ(back.get_string("id").rfind("pot_return_inst_", 0), 0u);
    EXPECT_EQ(back.get_string("效果类型"), "restore_mp");
    EXPECT_EQ(back.get_string("quality"), "蓝色");
    EXPECT_GE(event_count("物品更新"), 1u);
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包)));
}

TEST_F(药剂详情Test, APotionWhoseEntryIsGoneIsNotWornTwice) {
    const Dictionary shown = bag_potion("回春丹", "heal_hp");
    record_events("提示信息");
    auto* p = open();
    p->显示(shown);
    // The popup keeps showing a potion that has left the bag. The tap has to look the entry up
    // again, or the potion would be worn without being taken from anywhere.
    gd().背包物品.clear();
    tap(p->装备按钮);
    EXPECT_TRUE(gd().已装备栏.get_dict("药剂1").empty());
    ASSERT_EQ(event_count("提示信息"), 1u);
    EXPECT_EQ(events("提示信息")[0].as_dict().get_string("text"), "该药剂已不在背包中");
}

TEST_F(药剂详情Test, DescriptionAndQualityLine) {
    auto* p = open();
    // Affix values lose their fraction, so 3.7 shows as +3. The key's ending decides the form:
    // _百分比 adds a percent sign and _固定 does not. An affix without a name shows "?".
    const Array affixes{Dictionary{{"name", "回春"}, {"final_stats", Dictionary{{"生命恢复_百分比", 3.7}}}},
                        Dictionary{{"final_stats", Dictionary{{"灵力值_固定", 40}, {"攻击_百分比", 2}}}}};
    // A base value of 0 counts as not given, so the text falls back to the default of 20.
    p->显示(Dictionary{{"name", "回春丹"}, {"效果类型", "heal_hp"}, {"基础效果值", 0}, {"quality", "橙色"}, {"词条", affixes}});
    EXPECT_EQ(p->描述标签->text(),
              "基础效果：\n• 立即回复 20% 生命值\n\n额外效果：\n  • 回春 +3%\n  • ? +40 +2%\n\n装备后可在战斗中使用。");
    EXPECT_EQ(p->品质等级->text(), "[橙色]  生命药剂");
    EXPECT_EQ(p->品质等级->get_theme_color("font_color"), engine::Color(1, 1, 1, 1)) << "orange shows white";

    // The same popup is filled again, so the texts and the buttons must all switch over. The name
    // is given only under "名称" here and is still found.
    p->显示已装备(Dictionary{{"名称", "万象丹"}, {"效果类型", "heal_both"}, {"等级", 30}, {"T级", "T5"},
                            {"quality", "蓝色"}},
                  "药剂1");
    EXPECT_EQ(p->名称标签->text(), "万象丹");
    EXPECT_EQ(p->品质等级->text(), "[蓝色] Lv.30 T5  功能药剂");
    EXPECT_EQ(p->品质等级->get_theme_color("font_color"), engine::Color(0.3, 0.55, 1.0, 1));
    EXPECT_EQ(p->描述标签->text(), "基础效果：\n• 随机增益效果\n\n已装备，可在战斗中使用（有冷却时间）。");
    EXPECT_FALSE(p->装备按钮->is_visible());
    EXPECT_TRUE(p->卸下按钮->is_visible());

    // No "基础效果值": the old "恢复值" stands in; an unknown kind names its effect.
    p->显示(Dictionary{{"效果类型", "odd"}, {"恢复值", 12}, {"基础效果名称", "护盾"}});
    EXPECT_EQ(p->名称标签->text(), "未知药剂");
    EXPECT_EQ(p->品质等级->text(), "[白色]  药剂");
    EXPECT_EQ(p->描述标签->text(), "基础效果：\n• 恢复 12 点护盾\n\n装备后可在战斗中使用。");
    // Neither value key is present, so the default of 20 is used again, and "level" is read where
    // "等级" is missing.
    p->显示(Dictionary{{"效果类型", "restore_mp"}, {"level", 2}, {"quality", "黄色"}});
    EXPECT_EQ(p->品质等级->text(), "[黄色] Lv.2  灵力药剂");
    EXPECT_NE(p->描述标签->text().find("• 立即回复 20% 灵力值"), std::string::npos);
}

TEST_F(药剂详情Test, DefaultValueIsTheMidpointOfTheLowGradeRange) {
    EXPECT_EQ(药剂详情::_获取药剂默认效果值(), 20) << "the shipped table keeps [15, 25]";
    const std::string res = test::make_temp_dir("res");
    const std::filesystem::path data = std::filesystem::path(res) / "数据";
    std::filesystem::create_directories(data);
    auto write = [&](std::string_view text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the table is read.
        std::ofstream(data / "药剂配置.json") << text;
    };
    // The resource root is shared state. It has to be reset before the folder is removed, or later
    // tests would look for their data in a deleted place.
    engine::Resources::set_root(res);
    struct Case {
        const char* table;
        int64_t value;
    } cases[] = {
        {R"({"药剂等级": {"低级": {"基础回复量范围": [15, 26]}}})", 20},
        {R"({"药剂等级": {"低级": {"基础回复量范围": [30, 41]}}})", 35},
        {R"({"药剂等级": {"中级": {}}})", 20},
        {R"({"药剂等级": {}})", 20},
        {R"({"别的": 1})", 20},
        {"not json", 20},
    };
    for (const Case& c : cases) {
        write(c.table);
        EXPECT_EQ(药剂详情::_获取药剂默认效果值(), c.value) << c.table;
    }
    std::filesystem::remove(data / "药剂配置.json");
    EXPECT_EQ(药剂详情::_获取药剂默认效果值(), 20) << "missing table";
    engine::Resources::reset_root();
    std::filesystem::remove_all(res);
}

TEST_F(药剂详情Test, SalvageRemovesTheEntryAndPaysNothing) {
    bag_potion("甲", "heal_hp");
    const Dictionary shown = bag_potion("乙", "heal_hp");
    const size_t before = gd().背包物品.size();
    auto* p = open();
    p->显示(shown);
    tap(p->分解药剂);
    frame();
    EXPECT_EQ(gd().背包物品.size(), before - 1);
    // Both potions were added under one id, yet only the one shown may go.
    EXPECT_EQ(gd().背包物品.back().as_dict().get_string("name"), "甲");
    EXPECT_EQ(gd().获取灵石(), 0);
    // Salvaging a potion asks no question first.
    EXPECT_EQ(root()->get_node("确认弹框"), nullptr);
}

TEST_F(药剂详情Test, UnequipReturnsThePotionUnlessThePotionBagIsFull) {
    gd().已装备栏.set("药剂1", worn("回春丹", "heal_hp"));
    fill_category("药剂");
    record_events("提示信息");
    auto* p = open();
    engine::Weak<药剂详情> alive(p);
    p->显示已装备(gd().已装备栏.get_dict("药剂1"), "药剂1");
    tap(p->卸下按钮);
    frame();
    EXPECT_TRUE(alive.get()) << "refused: the popup stays";
    EXPECT_EQ(gd().已装备栏.get_dict("药剂1").get_string("name"), "回春丹");
    ASSERT_EQ(event_count("提示信息"), 1u);
    EXPECT_EQ(events("提示信息")[0].as_dict().get_string("text"), "药剂背包已满，无法卸下药剂");

    // Frees one place in the potion category, so the same tap on the same popup now succeeds.
    gd().背包物品.pop_back();
    tap(p->卸下按钮);
    frame();
    EXPECT_FALSE(alive.get());
    EXPECT_TRUE(gd().已装备栏.get_dict("药剂1").empty());
    EXPECT_EQ(gd().背包物品.back().as_dict().get_string("name"), "回春丹");

    // An empty slot: nothing to do, the popup stays.
    auto* q = open();
    engine::Weak<药剂详情> w(q);
    // 药剂1 was emptied by the step before. The record passed here is only for display; the slot
    // itself decides whether there is something to return.
    q->显示已装备(Dictionary{{"name", "回春丹"}}, "药剂1");
    tap(q->卸下按钮);
    frame();
    EXPECT_TRUE(w.get());
}

TEST_F(药剂详情Test, AReturnedPotionPassesTheAutomaticSalvage) {
    // With this choice ticked, a white potion that enters the bag is salvaged automatically, and
    // one coming back from a slot is no exception. The slot must still end up empty.
    gd().一键分解勾选状态.set("potion_wb", true);
    gd().已装备栏.set("药剂1", Dictionary{{"id", "p1"}, {"name", "白丹"}, {"效果类型", "heal_hp"}, {"quality", "白色"}});
    auto* p = open();
    p->显示已装备(gd().已装备栏.get_dict("药剂1"), "药剂1");
    tap(p->卸下按钮);
    frame(2);
    EXPECT_TRUE(gd().已装备栏.get_dict("药剂1").empty());
    EXPECT_EQ(potions(), 0u) << "salvaged at the end of the frame it came back";
}

TEST_F(药剂详情Test, CloseControls) {
    for (const char* which : {"关闭按钮", "关闭区域"}) {
        // Each way of closing frees the popup, so every pass opens a new one.
        auto* p = open();
        p->显示(Dictionary{{"name", "回春丹"}, {"效果类型", "heal_hp"}});
        engine::Weak<药剂详情> w(p);
        if (std::string_view(which) == "关闭区域") tap_at({10, 10});
        else tap(p->关闭按钮);
        frame();
        EXPECT_FALSE(w.get()) << which;
    }
    auto* p = open();
    p->显示(Dictionary{{"name", "回春丹"}});
    engine::Weak<药剂详情> w(p);
    tap(p->名称标签);  // a press on the panel itself does not close
    frame();
    EXPECT_TRUE(w.get());
    EXPECT_NE(p->get_node("遮罩/主面板"), nullptr);
    EXPECT_NE(p->get_node("遮罩/关闭区域"), nullptr);
}

}  // namespace
