/*
 * Checks the popup that holds the automatic salvage switches against the choices kept in
 * GlobalData and the settings shard on disk. A tap travels from the switch to the dictionary in
 * memory, the hint text and the saved file, and the tests read all three ends. Other tests restart
 * the game to reload the choices, close the popup in three ways and find its scene in the start-up
 * registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/Label.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/io/UserDir.h"
#include "game/主界面/一键分解弹框.h"
#include "game/主界面/启动场景.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/通用Fixture.h"

using engine::Dictionary;
using engine::Variant;

namespace {

class 一键分解弹框Test : public test::通用Fixture {
protected:
    一键分解弹框* 打开弹框() {
        auto* d = new 一键分解弹框();
        tree().add_popup(d);
        frame();
        return d;
    }
    // Reads slot 0's settings shard from disk, not from memory, so a toggle that was not written
    // shows up as a missing or old value.
    Dictionary 设置分片() {
        return engine::Json::parse_or_nil(read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置))).as_dict();
    }
};

TEST_F(一键分解弹框Test, NineSwitchesInThreeGroupsStartFromTheStoredChoices) {
    // One case each of on, off, a value that is not a bool and an id with no switch; the other ids
    // are left out and must read as off.
    gd().一键分解勾选状态 = Dictionary{{"equip_red", true}, {"potion_wb", false}, {"relic_wb", "yes"}, {"旧选项", true}};
    一键分解弹框* d = 打开弹框();
    const std::vector<std::string> headers = {"— 装备自动分解 —", "— 药剂自动分解 —", "— 遗物自动分解 —"};
    const std::vector<std::vector<std::string>> groups = {{"equip_wby", "equip_orange", "equip_red"},
                                                          {"potion_wb", "potion_yellow", "potion_orange"},
                                                          {"relic_wb", "relic_yellow", "relic_orange"}};
    ASSERT_EQ(d->选项网格->child_count(), 6u) << "a header and a grid per group";
    for (size_t g = 0; g < 3; ++g) {
        // Headers and grids alternate among the children: group 1 has its header at index 2 and
        // its grid at index 3.
        auto* header = dynamic_cast<engine::Label*>(d->选项网格->child(2 * g));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), headers[g]);
        engine::Node* grid = d->选项网格->child(2 * g + 1);
        ASSERT_EQ(grid->child_count(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            auto* sw = dynamic_cast<engine::CheckButton*>(grid->child(i));
            ASSERT_NE(sw, nullptr);
            EXPECT_EQ(std::string(sw->name()), groups[g][i]);
            EXPECT_EQ(sw->text(), 一键分解弹框::选项文字(groups[g][i]));
            EXPECT_EQ(sw->get_theme_color("font_color"), header->get_theme_color("font_color")) << "one colour a group";
        }
    }
    EXPECT_EQ(d->开关("equip_wby")->text(), "自动分解白蓝黄装备");
    EXPECT_EQ(d->开关("relic_orange")->text(), "自动分解橙色遗物");
    EXPECT_TRUE(d->开关("equip_red")->is_pressed());
    EXPECT_FALSE(d->开关("potion_wb")->is_pressed());
    EXPECT_FALSE(d->开关("relic_wb")->is_pressed()) << "only true is on";
    EXPECT_FALSE(d->开关("equip_wby")->is_pressed()) << "absent is off";
    EXPECT_EQ(d->开关("旧选项"), nullptr);
    // The unknown id is true in the dictionary as well, yet the hint counts 1: it covers the
    // switches on show, not every stored entry.
    EXPECT_EQ(d->提示标签->text(), "已开启 1 项自动分解（开启后获得对应物品将自动分解）");
    shot("一键分解弹框");
}

TEST_F(一键分解弹框Test, EachToggleIsStoredCountedAndSavedAtOnce) {
    gd().一键分解勾选状态 = Dictionary{{"旧选项", true}};
    一键分解弹框* d = 打开弹框();
    EXPECT_EQ(d->提示标签->text(), 一键分解弹框::提示文字(0));
    int on = 0;
    // Taps the switches in the order of the game's own rule table and checks the file after each
    // tap, so a save put off until closing would fail at the first one.
    for (const GlobalData::自动分解选项& rule : GlobalData::自动分解规则) {
        tap(d->开关(rule.id));
        ++on;
        EXPECT_EQ(gd().一键分解勾选状态.get(rule.id), Variant(true)) << rule.id;
        EXPECT_EQ(d->提示标签->text(), 一键分解弹框::提示文字(on));
        EXPECT_EQ(设置分片().get_dict("decompose_selections").get(rule.id), Variant(true)) << "saved at once";
    }
    tap(d->开关("equip_orange"));
    EXPECT_EQ(gd().一键分解勾选状态.get("equip_orange"), Variant(false));
    // Nine switches are on after the loop; turning one off leaves 8. The stored value becomes
    // false and the key stays in the dictionary.
    EXPECT_EQ(d->提示标签->text(), 一键分解弹框::提示文字(8));
    const Dictionary saved = 设置分片().get_dict("decompose_selections");
    EXPECT_EQ(saved.get("equip_orange"), Variant(false));
    EXPECT_EQ(saved.get("旧选项"), Variant(true)) << "ids beyond the nine are kept";

    // The switches come back after a restart.
    重启进程();
    // The restart builds new singletons, so the choices come from the shards loaded here and not
    // from memory.
    save().加载全部(0);
    EXPECT_EQ(gd().一键分解勾选状态.get("equip_red"), Variant(true));
    EXPECT_EQ(gd().一键分解勾选状态.get("equip_orange"), Variant(false));
    d = 打开弹框();
    EXPECT_TRUE(d->开关("equip_red")->is_pressed());
    EXPECT_FALSE(d->开关("equip_orange")->is_pressed());
}

TEST_F(一键分解弹框Test, TheCrossTheBackdropAndEscapeCloseWithoutASave) {
    for (int way = 0; way < 3; ++way) {
        一键分解弹框* d = 打开弹框();
        const engine::Weak<一键分解弹框> alive(d);
        // Every toggle saved already: closing writes nothing more.
        save().等待写入();
        // With the shard deleted, any save made while closing would bring the file back, which the
        // last check of the round would see.
        engine::UserDir::remove_file(SaveManager::分片路径(0, SaveManager::分片_设置));
        if (way == 0) tap(d->关闭按钮);
        if (way == 1) tap_at({20, 20});  // beside the panel
        if (way == 2) key(engine::Key::ESCAPE);
        frame();
        EXPECT_FALSE(alive.valid()) << way;
        EXPECT_FALSE(user_file_exists(SaveManager::分片路径(0, SaveManager::分片_设置))) << way;
    }
}

TEST_F(一键分解弹框Test, TheSceneIsRegisteredUnderItsPath) {
    engine::SceneRegistry registry;
    启动场景::注册(registry);
    ASSERT_TRUE(registry.has(一键分解弹框::场景路径));
    // This node is put in no tree, so the test owns it and deletes it itself.
    engine::Node* made = registry.instantiate(一键分解弹框::场景路径);
    EXPECT_NE(dynamic_cast<一键分解弹框*>(made), nullptr);
    delete made;
}

}  // namespace
