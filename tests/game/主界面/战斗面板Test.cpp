/*
 * Checks the battle panel from the map table to the launch: which maps are listed, how records are
 * completed, paging, the custom level, and the stones put into the three slots. The fixture
 * supplies tables as remote copies and sets up GlobalData, and the panel reads both when it opens.
 * A launch writes the chosen map, the effects and the stone ids back to GlobalData and changes the
 * scene a little later. Settings that must survive are checked in the text of the saved settings
 * shard. Tests often call the panel's handlers directly to get past a disabled button.
 */
#include "game/主界面/战斗面板.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/SpinBox.h"
#include "engine/ui/DimOverlay.h"
#include "game/主界面/换界石列表.h"
#include "game/通用/替身图.h"
#include "game/主界面/换界石格子.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/通用Fixture.h"
#include "platform/RemoteConfig.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace {

// The monster counts differ by stage, starting at 10, 11, 12, so that a test can tell which stage
// a copy came from.
Dictionary map_entry(int64_t number, std::string_view name, int64_t lo, int64_t hi, int stages = 1,
                     bool special = false) {
    Array list;
    for (int i = 0; i < stages; ++i) list.push_back(Dictionary{{"怪物数量", Array{10 + i, 20 + i}}});
    Dictionary e{{"编号", number}, {"名称", name}, {"等级下限", lo}, {"等级上限", hi}, {"阶段", list}};
    if (special) {
        e.set("特殊地图", true);
        e.set("允许自定义等级", true);
    }
    return e;
}

class 战斗面板Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        offer_keyboard();
        tree().scenes().add(战斗面板::战斗场景路径, [] { return new engine::Control("战斗场景替身"); });
        tree().scenes().add(战斗面板::战斗主城路径, [] { return new engine::Control("战斗主城替身"); });
        // Tier 5 with no offset, opening maps 1, 2 and 15.
        gd().难度Buff表 = Dictionary{{"5", Dictionary{{"开放地图", Array{1, 2, 15}}, {"等级偏移", 0}}}};
        // The tier picks the row of the table above, and both must be set before a panel opens.
        gd().难度档位 = 5;
        use_table(Array{map_entry(1, "青云山脚", 1, 12), map_entry(2, "落霞林", 10, 32, 7),
                        map_entry(15, "鸿蒙秘境", 1000, 99999, 1, true)});
    }
    // A remote copy stored under the table's path is what the panel reads in place of the file.
    void use_table(const Array& maps) { remote().设置远程副本(战斗面板::关卡JSON路径, Variant(maps)); }
    战斗面板* open() {
        auto* p = root()->add_child(new 战斗面板());
        frame();
        return p;
    }
    // Reads the settings shard of slot 0 from disk, which shows that a change was saved and not
    // merely held in memory.
    std::string shard_writes() { return read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置)); }
    static std::vector<std::string> names(const 战斗面板* p) {
        std::vector<std::string> out;
        for (const Variant& m : p->所有关卡) out.push_back(m.dict_ref().get_string("名称"));
        return out;
    }
};

TEST_F(战斗面板Test, TheLastMapNeedsALevelAboveAThousandAndTierFive) {
    struct Case { int64_t level, tier; bool shown; } cases[] = {
        {1000, 5, false}, {1001, 5, true}, {1001, 4, false}, {5000, 6, true},
    };
    // Tiers 4 and 6 get the same open maps as tier 5, so a missing last map can be blamed on the
    // level and tier rule alone.
    gd().难度Buff表.set("4", gd().难度Buff表.get("5"));
    gd().难度Buff表.set("6", gd().难度Buff表.get("5"));
    for (const auto& c : cases) {
        gd().玩家.设置等级(c.level);
        gd().难度档位 = c.tier;
        auto* p = open();
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{"青云山脚", "落霞林", "鸿蒙秘境"} : std::vector<std::string>{"青云山脚", "落霞林"};
        EXPECT_EQ(names(p), expected) << c.level << " / " << c.tier;
        // The list is built at opening, so a new panel is needed for the next level and tier.
        p->free();
    }
}

TEST_F(战斗面板Test, MapsThatTheTierDoesNotOpenOrThatAreNoRecordsAreSkipped) {
    // Map 3 is not among the tier's open maps, and the bare string is not a record; neither may
    // stop the valid entry after them from loading.
    use_table(Array{map_entry(3, "古剑遗迹", 30, 65), "坏条目", map_entry(2, "落霞林", 10, 32)});
    EXPECT_EQ(names(open()), std::vector<std::string>{"落霞林"});
}

TEST_F(战斗面板Test, MapRecordsHaveDefaultsEnemyIdsAndExactlyFiveStages) {
    for (int given : {1, 3, 5, 7}) {
        const Dictionary r = 战斗面板::构建地图记录(map_entry(1, "m", 1, 12, given));
        const Array stages = r.get_array("阶段");
        ASSERT_EQ(stages.size(), 5u) << given;
        for (size_t i = 0; i < 5; ++i) {
            // Short lists repeat their last stage and long ones are cut: three stages give counts
            // 10, 11, 12, 12, 12, while seven give 10 to 14.
            const int64_t from = std::min<int64_t>(static_cast<int64_t>(i), given - 1);
            EXPECT_EQ(stages[i].dict_ref().get_array("怪物数量")[0].as_int(), 10 + from) << given << "/" << i;
        }
        // Repeated stages must not share one dictionary, or a change to one stage of a fight would
        // appear in the others.
        EXPECT_FALSE(stages[0].dict_ref().same(stages[1].dict_ref())) << "deep copies";
    }
    // With no stage to repeat, the list stays empty instead of being filled up to five.
    EXPECT_TRUE(战斗面板::构建地图记录(Dictionary{{"编号", 1}}).get_array("阶段").empty());
    const Dictionary r = 战斗面板::构建地图记录(
        Dictionary{{"敌人", Array{Dictionary{{"模板编号", 7}}, Dictionary()}}, {"奖励", Dictionary{{"灵石", 5}}}});
    // An enemy without a template number counts as template 1.
    EXPECT_EQ(r.get("enemy_ids"), Variant(Array{7, 1}));
    EXPECT_EQ(r.get_int("等级上限"), 10);
    EXPECT_EQ(r.get_string("地形"), "地穴");
    EXPECT_TRUE(r.get_bool("允许首领"));
    EXPECT_EQ(r.get_dict("奖励_raw").get_int("灵石"), 5);
}

TEST_F(战斗面板Test, PagingFollowsTheListFromTheLastChosenPage) {
    // The hero's level keeps the third map off the list, so the stale index 99 falls back to index
    // 1, the last of two.
    gd().上次选择地图索引 = 99;
    auto* p = open();
    EXPECT_EQ(p->当前地图索引, 1) << "beyond the list: the last page";
    EXPECT_EQ(p->关卡名称->text(), "落霞林");
    EXPECT_TRUE(p->下一页按钮->is_disabled());
    EXPECT_FALSE(p->上一页按钮->is_disabled());
    EXPECT_EQ(p->页码指示器->child_count(), 2);
    tap(p->上一页按钮);
    EXPECT_EQ(p->关卡名称->text(), "青云山脚");
    EXPECT_EQ(p->推荐等级->text(), "推荐等级：1-12");
    EXPECT_TRUE(p->上一页按钮->is_disabled());
    // The button is disabled on the first page, so the handler is called directly to show that it
    // stops at index 0 by itself.
    p->_上一页();
    EXPECT_EQ(p->当前地图索引, 0);
    // The page dots are rebuilt on paging; leftovers from the previous page would raise the count
    // above two.
    EXPECT_EQ(p->页码指示器->child_count(), 2);
    EXPECT_EQ(p->get_node("背景板/地图选择区/内容/关卡名称"), p->关卡名称);
}

TEST_F(战斗面板Test, DifficultyLineNamesTheTierAndItsMultipliers) {
    // The offset is added to both ends of the map's range: 1–12 becomes 21–32.
    gd().难度Buff表.set("5", Dictionary{{"开放地图", Array{1}}, {"等级偏移", 20}, {"怪物生命倍率", 2.5},
                                       {"经验倍率", 1.0}, {"金币倍率", 1.5}});
    auto* p = open();
    EXPECT_EQ(p->地图大小->text(), "难度：吊炸天  怪物×2.5  奖励×1.5");
    EXPECT_EQ(p->地图大小->get_theme_color("font_color"), 战斗面板::难度颜色(5));
    EXPECT_EQ(p->推荐等级->text(), "推荐等级：21-32");
    // Tiers and levels past the last colour step keep the colour of that step.
    EXPECT_EQ(战斗面板::难度颜色(42), 战斗面板::难度颜色(9));
    EXPECT_EQ(战斗面板::等级颜色(49), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(战斗面板::等级颜色(999), 战斗面板::等级颜色(250));
    gd().难度名称列表 = Array();
    EXPECT_EQ(gd().获取难度名称(), "?");
}

TEST_F(战斗面板Test, CustomLevelRangeFollowsTheHeroAndTheLaunchNeedsThatLevel) {
    // Index 2 is the special map, which is on the list because the hero is above level 1000.
    gd().上次选择地图索引 = 2;
    gd().玩家.设置等级(1200);
    auto* p = open();
    ASSERT_EQ(p->关卡名称->text(), "鸿蒙秘境");
    EXPECT_TRUE(p->自定义等级容器->is_visible());
    EXPECT_EQ(p->自定义等级输入框->min_value(), 1200);
    // The range runs from the hero's level to 100 above it, so one step of 100 from 1200 lands
    // exactly on the maximum.
    EXPECT_EQ(p->自定义等级输入框->max_value(), 1300);
    EXPECT_EQ(p->自定义等级输入框->value(), 1200);

    tap(p->加号按钮100);
    EXPECT_EQ(gd().自定义怪物等级, 1300);
    EXPECT_TRUE(gd().使用自定义等级);
    EXPECT_EQ(p->推荐等级->text(), "怪物等级：1300");
    // Levels above the hero's may be picked but not launched: 1300 needs a hero of level 1300, and
    // the tooltip says so.
    EXPECT_TRUE(p->进入游戏按钮->is_disabled());
    EXPECT_EQ(p->进入游戏按钮->tooltip_text(), "等级不足（需Lv.1300）");
    tap(p->减号按钮100);
    EXPECT_EQ(gd().自定义怪物等级, 1200);
    EXPECT_FALSE(p->进入游戏按钮->is_disabled()) << "a level equal to the hero's";
    EXPECT_EQ(p->进入游戏按钮->tooltip_text(), "进入游戏");
    // The flag is already on disk here, with no launch in between.
    EXPECT_NE(shard_writes().find("\"use_custom_level\": true"), std::string::npos);

    // Paging on to an ordinary map turns the custom level off and saves it so.
    tap(p->上一页按钮);
    EXPECT_FALSE(p->自定义等级容器->is_visible());
    EXPECT_FALSE(gd().使用自定义等级);
    EXPECT_NE(shard_writes().find("\"use_custom_level\": false"), std::string::npos);

    // At level 500 the special map is not listed, and the level field stands at 1000 instead of
    // following the hero down.
    gd().玩家.设置等级(500);
    auto* low = open();
    low->_下一页();
    low->_下一页();
    EXPECT_EQ(low->自定义等级输入框->value(), 1000);
}

TEST_F(战斗面板Test, TypedLevelsAreReadAsDigitsOnly) {
    gd().上次选择地图索引 = 2;
    gd().玩家.设置等级(1200);
    auto* p = open();
    engine::LineEdit* field = p->自定义等级输入框->line_edit();
    // The rows build on each other, since refused text puts the last accepted value back. Signs,
    // ranges, decimals and an empty field are refused and spaces are trimmed. Plain digits outside
    // 1200–1300 are clamped, so the overlong number ends at 1300 and 1 at 1200.
    const std::pair<std::string, double> cases[] = {
        {"1250", 1250}, {"abc", 1250}, {"-5", 1250},   {"1000-1100", 1250}, {"12.5", 1250},
        {" 1260 ", 1260}, {"", 1260}, {"9999999999999999999999999", 1300}, {"1", 1200},
    };
    for (const auto& [typed, expected] : cases) {
        field->set_text(typed);
        // apply_text stands for finishing the entry; set_text alone changes just the text in the
        // field.
        p->自定义等级输入框->apply_text();
        EXPECT_EQ(p->自定义等级输入框->value(), expected) << typed;
        EXPECT_EQ(field->text(), std::to_string(static_cast<int64_t>(expected))) << typed;
        EXPECT_EQ(gd().自定义怪物等级, static_cast<int64_t>(expected)) << typed;
    }
}

TEST_F(战斗面板Test, TheKeyboardOpensOnTheLevelFieldInNumberMode) {
    gd().上次选择地图索引 = 2;
    gd().玩家.设置等级(1200);
    gd().开启软键盘 = false;  // the panel's keyboard opens whatever the setting says
    auto* p = open();
    ASSERT_NE(p->软键盘(), nullptr);
    EXPECT_FALSE(p->软键盘()->是否打开());
    tap(p->自定义等级输入框->line_edit());
    ASSERT_TRUE(p->软键盘()->是否打开());
    EXPECT_EQ(p->软键盘()->模式(), "number");
}

TEST_F(战斗面板Test, LastClearShowsNothingOrTheMapAndItsTime) {
    auto* p = open();
    EXPECT_EQ(p->通关时间->text(), "暂无通关记录");
    EXPECT_EQ(p->通关时间->get_theme_color("font_color"), engine::Color(0.5, 0.5, 0.5, 1.0));
    gd().设置上次通关地图("落霞林");
    // Seconds are cut, not rounded, so 59.9 reads as 59; from a minute on they are split, 125 =
    // 2·60 + 5.
    for (const auto& [seconds, text] : {std::pair<double, std::string>{59.9, "59秒"}, {125.0, "2分5秒"}}) {
        gd().设置上次通关用时(seconds);
        // The label is filled in again by hand because the new time is set after the panel opened.
        p->_显示通关时间();
        EXPECT_EQ(p->通关时间->text(), "通关：落霞林  " + text);
    }
}

TEST_F(战斗面板Test, LaunchWritesTheFightSetUpAndSwitchesTwoFramesLater) {
    gd().上次选择地图索引 = 1;
    gd().玩家.设置等级(40);
    // The three settings below are chosen so that the launch has something to change: the save
    // switch makes it store the slots, while the dummy mode and the custom level are leftovers it
    // must clear.
    gd().修饰器保存开关 = true;
    gd().木桩测试模式 = true;
    gd().使用自定义等级 = true;
    auto* p = open();
    logs().clear();
    tap(p->进入游戏按钮);
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_FALSE(gd().使用自定义等级);
    EXPECT_EQ(gd().当前地图索引, 1);
    EXPECT_EQ(gd().当前关卡序号, 1);
    EXPECT_EQ(gd().当前战斗关卡.get_string("名称"), "落霞林");
    // The table gives this map seven stages; the fight receives the five of the completed record.
    EXPECT_EQ(gd().当前战斗关卡.get_array("阶段").size(), 5u);
    EXPECT_TRUE(gd().当前地图修饰器.empty());
    EXPECT_EQ(gd().当前修饰器石头ID, (Array{"", "", ""}));
    // Empty slots are stored too, which keeps the saved positions in line with the slots.
    EXPECT_EQ(gd().已保存修饰器槽位.size(), 3u);
    EXPECT_EQ(gd().上次选择地图索引, 1);
    EXPECT_TRUE(logs().contains("[换界石消耗] 进入地图=落霞林 开始消耗换界石"));
    EXPECT_TRUE(logs().contains("[换界石消耗] 地图=落霞林 消耗完成"));
    EXPECT_NE(shard_writes().find("\"last_map_index\": 1"), std::string::npos);
    // The loading screen is up at once, while the scene itself changes during the next two frames.
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "进入 落霞林 第1关...");
    frame(2);
    EXPECT_EQ(场景路径(), 战斗面板::战斗场景路径);
    EXPECT_EQ(root()->get_node("战斗面板"), nullptr);
}

TEST_F(战斗面板Test, ALaunchShortOfLevelOnlyClearsTheDummyMode) {
    gd().上次选择地图索引 = 1;  // 落霞林 needs level 10
    gd().木桩测试模式 = true;
    gd().木桩强度等级 = 3;
    gd().当前关卡序号 = 4;
    auto* p = open();
    logs().clear();
    // Called directly, because the hero is at level 1 and the handler must check the level on its
    // own.
    p->_进入游戏();
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_EQ(gd().木桩强度等级, 0);
    // The stage number set above is untouched, so the refusal came before any of the fight was set
    // up.
    EXPECT_EQ(gd().当前关卡序号, 4);
    EXPECT_TRUE(logs().contains("[战斗面板] 等级不足：当前1级，需要10级"));
    EXPECT_FALSE(logs().contains("[换界石消耗]"));
    // A launch needs two frames to replace the panel; after three, its presence proves that none
    // was started.
    frame(3);
    EXPECT_NE(root()->get_node("战斗面板"), nullptr);
}

TEST_F(战斗面板Test, HubAndClose) {
    auto* p = open();
    tap(p->关闭按钮);
    EXPECT_EQ(root()->get_node("战斗面板"), nullptr);
    p = open();
    tap(p->进入主城按钮);
    EXPECT_EQ(loading().加载提示()->text(), "进入主城...");
    frame(2);
    EXPECT_EQ(场景路径(), 战斗面板::战斗主城路径);
}

// ---- Stone slots ------------------------------------------------------------------------------

class 战斗面板石头Test : public 战斗面板Test {
protected:
    // The base set-up comes first because it provides the map table and scenes that a panel needs.
    // Effects and icons sit in two separate tables, and just the first stone has an icon entry.
    // Level 40 is above the 20 and 30 at which the second and third slots open.
    void SetUp() override {
        战斗面板Test::SetUp();
        tree().scenes().add(战斗面板::换界石列表场景, [] { return new 换界石列表(); });
        remote().设置远程副本(战斗面板::修饰器JSON路径,
                              Variant(Array{stone("hjs_00001", "普通怪物石", Dictionary{{"额外怪物数_白色", Array{4, 8}}}),
                                            stone("hjs_00002", "金币石", Dictionary{{"金币倍率", 0.5}})}));
        remote().设置远程副本(战斗面板::换界石JSON路径, Variant(Array{Dictionary{{"编号", "hjs_00001"}, {"图标", "x.png"}}}));
        gd().玩家.设置等级(40);
    }
    static Dictionary stone(std::string_view id, std::string_view name, const Dictionary& effects) {
        return Dictionary{{"编号", id}, {"名称", name}, {"颜色代码", "#3498db"}, {"槽位类型", "怪物"}, {"效果", effects}};
    }
    void hold(std::string_view id, int64_t n) { ASSERT_TRUE(gd().添加物品(id, "石", n, "换界石")); }
    // An empty slot has no config, and the lookups then end in an empty string, so "" means that
    // nothing is placed.
    static std::string slot_id(const 战斗面板* p, int i) {
        return p->已放入修饰器[static_cast<size_t>(i)].as_dict().get_dict("config").get_string("编号");
    }
};

TEST_F(战斗面板石头Test, SlotsUnlockAtTheirLevelsAndTheSwitchIsSaved) {
    gd().玩家.设置等级(19);
    auto* p = open();
    const char* slots[] = {"怪物槽位", "地图槽位", "资源槽位"};
    const char* texts[] = {"1槽", "2槽 · 地图\n20级解锁", "3槽 · 资源\n30级解锁"};
    for (int i = 0; i < 3; ++i) {
        auto* b = p->get_node_as<engine::Button>(std::string("背景板/地图修饰器区域/修饰器/") + slots[i]);
        ASSERT_EQ(b, p->修饰器槽[i]) << slots[i];
        EXPECT_EQ(p->修饰器槽文字[i]->text(), texts[i]);
        EXPECT_EQ(b->is_disabled(), i > 0) << i;
    }
    // A level change does not reach an open panel by itself here; the slots are refreshed by the
    // call that follows.
    gd().玩家.设置等级(20);
    p->_刷新修饰器槽位显示();
    EXPECT_EQ(p->修饰器槽文字[1]->text(), "2槽");
    EXPECT_FALSE(p->修饰器槽[1]->is_disabled());
    EXPECT_TRUE(p->修饰器槽[2]->is_disabled());

    ASSERT_EQ(p->get_node_as<engine::CheckBox>("背景板/地图修饰器区域/记录按钮"), p->保存开关);
    tap(p->保存开关);
    EXPECT_TRUE(gd().修饰器保存开关);
    EXPECT_NE(shard_writes().find("\"modifier_save_enabled\": true"), std::string::npos);
}

TEST_F(战斗面板石头Test, RangedEffectsRollWholeNumbersAnewEachTime) {
    // The four effects cover a whole-number range, a fractional range, a text and a single number.
    // The last two must come through unchanged.
    const Dictionary s = stone("s", "s", Dictionary{{"a", Array{2, 5}}, {"b", Array{1.5, 2.9}}, {"c", "沙漠"}, {"d", 0.25}});
    std::set<int64_t> as, bs;
    // Two hundred draws make a missing value practically impossible: with four equally likely
    // results, the chance is about 4·0.75^200.
    for (int i = 0; i < 200; ++i) {
        const Dictionary r = 战斗面板::_随机化修饰器配置(s).get_dict("效果");
        as.insert(r.get_int("a"));
        bs.insert(r.get_int("b"));
        EXPECT_TRUE(r.get("a").is_int());
        EXPECT_EQ(r.get_string("c"), "沙漠");
        EXPECT_EQ(r.get_float("d"), 0.25);
    }
    EXPECT_EQ(as, (std::set<int64_t>{2, 3, 4, 5}));
    // Fractional bounds lose their decimals before the draw, so 1.5 to 2.9 gives 1 or 2, and never
    // 3.
    EXPECT_EQ(bs, (std::set<int64_t>{1, 2}));
    // The roll works on a copy; otherwise the first result would replace the range and later rolls
    // would have nothing to draw from.
    EXPECT_EQ(s.get_dict("效果").get("a"), Variant(Array{2, 5})) << "the record itself stays as it was";
}

TEST_F(战斗面板石头Test, AStoneHeldOnceFillsOneSlotAndEmptyingLeavesTheBag) {
    hold("hjs_00001", 1);
    auto* p = open();
    // Placing a stone reserves it without taking it from the bag, which is why the log still
    // counts one.
    p->_on_选择修饰器(0, stone("hjs_00001", "普通怪物石", Dictionary{{"额外怪物数_白色", Array{4, 8}}}));
    EXPECT_EQ(p->修饰器槽文字[0]->text(), "普通怪物石\n(点击卸下)");
    EXPECT_TRUE(logs().contains("[换界石] 放入槽位 普通怪物石(hjs_00001) 槽位[0] | 背包当前数量=1"));
    // The same stone in a second slot would need a second piece, so the slot stays empty.
    p->_on_选择修饰器(1, stone("hjs_00001", "普通怪物石", Dictionary()));
    EXPECT_EQ(slot_id(p, 1), "") << "held once: one slot only";

    // The picker of another slot offers it no more: its hint shows.
    auto* picker = dynamic_cast<换界石列表*>(p->_on_修饰器槽位按下(1));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->标题标签->text(), "选择换界石 [地图槽]");
    EXPECT_TRUE(picker->空提示->is_visible());
    EXPECT_EQ(picker->空提示->text(), "背包中没有[地图槽]类型的换界石\n击败怪物有概率掉落");
    tap(picker->关闭按钮);
    EXPECT_EQ(root()->get_node("换界石列表"), nullptr);

    // Pressing a filled slot empties it instead of opening the picker, and the bag count does not
    // change.
    tap(p->修饰器槽[0]);
    EXPECT_EQ(slot_id(p, 0), "");
    EXPECT_EQ(p->修饰器槽文字[0]->text(), "1槽");
    EXPECT_TRUE(logs().contains("[战斗面板] 卸下换界石: 普通怪物石 (槽位1)"));
    EXPECT_EQ(gd().获取物品数量("hjs_00001"), 1);
}

TEST_F(战斗面板石头Test, ThePickerListsHeldStonesAndItsChoiceFillsTheSlot) {
    hold("hjs_00001", 3);
    auto* p = open();
    auto* picker = dynamic_cast<换界石列表*>(p->_on_修饰器槽位按下(0));
    ASSERT_NE(picker, nullptr);
    frame();
    EXPECT_FALSE(picker->空提示->is_visible());
    std::vector<换界石格子*> cells;
    // The container may hold other children, so cells are picked out by type before they are
    // counted.
    for (engine::Node* n : picker->石头列表容器->children())
        if (auto* c = dynamic_cast<换界石格子*>(n)) cells.push_back(c);
    ASSERT_EQ(cells.size(), 1u) << "金币石 is not held";
    EXPECT_EQ(cells[0]->名称标签->text(), "普通怪物石");
    EXPECT_EQ(cells[0]->数量标签->text(), "x3");
    // No picture behind "x.png": the bag's stand-in for the stone, and the warning.
    EXPECT_FALSE(cells[0]->图标->有图片());
    EXPECT_EQ(cells[0]->图标->标签(), "普");
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[换界石格子] 图标资源不存在: x.png"));
    // The picker dims the panel beneath it.
    EXPECT_NE(dynamic_cast<engine::DimOverlay*>(picker->get_node("遮罩")), nullptr);
    EXPECT_EQ(picker->get_node("内容容器/滚动区域/石头列表容器"), picker->石头列表容器);
    tap(cells[0]->按钮);
    EXPECT_EQ(slot_id(p, 0), "hjs_00001");
    // The picked record has no icon of its own; the panel's config receives it from the stone
    // table under the same id.
    EXPECT_EQ(p->已放入修饰器[0].as_dict().get_dict("config").get_string("图标"), "x.png") << "icon from the stone list";
    EXPECT_EQ(root()->get_node("换界石列表"), nullptr);

    // A choice after the panel has gone only closes the picker.
    picker = dynamic_cast<换界石列表*>(p->_on_修饰器槽位按下(1));
    p->free();
    picker->_选择(stone("hjs_00001", "普通怪物石", Dictionary()));
    frame();
    EXPECT_EQ(root()->get_node("换界石列表"), nullptr);
}

TEST_F(战斗面板石头Test, RememberedStonesComeBackWhileTheBagHoldsThem) {
    hold("hjs_00002", 1);
    gd().修饰器保存开关 = true;
    // Saved slots come in two forms, a record with a stone_id and a bare id, and both are read.
    // The first stone is not in the bag and is dropped with a log line, without moving the second
    // into its place.
    gd().已保存修饰器槽位 = Array{Dictionary{{"stone_id", "hjs_00001"}}, "hjs_00002", Dictionary{{"stone_id", ""}}};
    auto* p = open();
    EXPECT_EQ(slot_id(p, 0), "");
    EXPECT_TRUE(logs().contains("[战斗面板] 恢复修饰器 hjs_00001 失败：背包无货"));
    EXPECT_EQ(slot_id(p, 1), "hjs_00002");
    EXPECT_EQ(slot_id(p, 2), "");
}

TEST_F(战斗面板石头Test, ALaunchSendsOnlyTheStonesTheBagCovers) {
    hold("hjs_00002", 2);
    gd().修饰器保存开关 = true;
    auto* p = open();
    p->_on_选择修饰器(0, stone("hjs_00002", "金币石", Dictionary{{"金币倍率", 0.5}}));
    p->_on_选择修饰器(2, stone("hjs_00002", "金币石", Dictionary{{"金币倍率", 0.5}}));
    ASSERT_EQ(slot_id(p, 2), "hjs_00002");
    // Two stones were placed while two were held. Taking one now means the launch must count again
    // instead of relying on the check made at placing.
    ASSERT_TRUE(gd().消耗物品("hjs_00002", 1));  // the bag lost one meanwhile
    logs().clear();
    p->_进入游戏();
    // Slots are served in order, so slot 1 gets the remaining stone and slot 3 has no effect. The
    // effects list holds just the working stones, while the id list keeps three positions with
    // blanks.
    EXPECT_EQ(gd().当前地图修饰器, (Array{Dictionary{{"金币倍率", 0.5}}}));
    EXPECT_EQ(gd().当前修饰器石头ID, (Array{"hjs_00002", "", ""}));
    EXPECT_TRUE(logs().contains("槽位3 不生效"));
    EXPECT_EQ(gd().获取物品数量("hjs_00002"), 0) << "one stone taken";
    // What is remembered is the player's choice, so slot 3 keeps its stone for the next visit even
    // though it did not count this time.
    EXPECT_EQ(gd().已保存修饰器槽位,
              (Array{Dictionary{{"stone_id", "hjs_00002"}}, Dictionary{{"stone_id", ""}}, Dictionary{{"stone_id", "hjs_00002"}}}));
}

TEST_F(战斗面板Test, AnUnreadableTableLogsWhyAndLeavesNoMaps) {
    test::TempUserDir res;  // a resource root of the test's own
    engine::Resources::set_root(res.path());
    // A remote copy would be read in place of the file, so it has to go before the file errors can
    // show.
    remote().清除远程副本();
    const std::string path(战斗面板::关卡JSON路径);
    ASSERT_TRUE(engine::FileSystem::make_dirs(res.path() + "/数据"));
    // The cases build on each other in the same folder: first nothing at the path, then a
    // directory in the file's place, then that directory replaced by broken JSON. They cannot be
    // reordered.
    struct Case { std::function<void()> make; const char* line; } cases[] = {
        {[] {}, "[战斗面板] JSON 文件不存在: 数据/关卡配置.json"},
        {[&] { engine::FileSystem::make_dirs(res.path() + "/" + path); }, "[战斗面板] 无法打开 JSON: 数据/关卡配置.json"},
        {[&] {
             engine::FileSystem::remove_all(res.path() + "/" + path);
             engine::FileSystem::write_atomic(res.path() + "/" + path, "[{");
         },
         "[战斗面板] JSON 解析失败: 数据/关卡配置.json"},
    };
    for (const auto& c : cases) {
        c.make();
        logs().clear();
        auto* p = open();
        EXPECT_TRUE(logs().contains(LogChannel::ERROR, c.line)) << c.line;
        EXPECT_TRUE(p->所有关卡.empty());
        // With no maps there is nothing to launch: the handler returns without raising the loading
        // screen.
        p->_进入游戏();
        EXPECT_FALSE(loading().是否显示中());
        p->free();
    }
    // The resource root is shared by the whole process, so it is put back before the temporary
    // folder goes away.
    engine::Resources::reset_root();
}

}  // namespace
