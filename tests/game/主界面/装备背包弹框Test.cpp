/*
 * Drives the bag popup the way a player would: tests put entries into the global data, open the
 * popup under the root, tap cells, tabs and buttons, run frames, then read back widgets, logs,
 * events and the saved settings. Recording doubles registered under the detail scene paths stand
 * in for the detail popups, and a GlobalData subclass notes each bag save. Both write to
 * file-level vectors that SetUp empties, so one test never sees the calls of another. Rebuilds,
 * frees and some salvage runs are deferred, so the place of each frame() call is part of what a
 * test checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/ConfirmationDialog.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/弹框入口.h"
#include "game/主界面/格子布局.h"
#include "game/主界面/装备背包弹框.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Node;
using engine::Variant;

namespace {

// One journal for the bag saves and the detail calls, so their order shows.
std::vector<std::string> g_journal;

// One recorded call to a detail popup. The dictionaries are handles on shared storage, so a test
// can write a probe key into 数据 and look for it in the bag entry to tell a live record from a
// copy.
struct 调用 {
    std::string 弹框;
    std::string 入口;
    std::string 槽位;
    Dictionary 已装备;
    Dictionary 数据;
};
std::vector<调用> g_calls;

// Has to be both a Control, to sit in the node tree, and a 弹框入口, to receive the calls. Its node
// name is stored with each call, which is how a test tells the potion detail from the relic detail
// when both arrive through 显示.
class 记录弹框 : public engine::Control, public 弹框入口 {
public:
    explicit 记录弹框(std::string_view name) : Control(name) {}
    void 显示装备详情(std::string_view 槽位, const Dictionary& 已装备, const Dictionary& 背包物品) override {
        g_journal.push_back("显示装备详情");
        g_calls.push_back({std::string(name()), "显示装备详情", std::string(槽位), 已装备, 背包物品});
    }
    void 显示(const Dictionary& 物品) override {
        g_journal.push_back("显示");
        // This entry point gets neither a slot nor an equipped item, so those two fields stay
        // empty.
        g_calls.push_back({std::string(name()), "显示", "", {}, 物品});
    }
};

// Journals the save and then still performs it, because the reload test needs the bag to be really
// written.
class 记账GlobalData : public GlobalData {
public:
    void _保存背包分片() override {
        g_journal.push_back("保存背包");
        GlobalData::_保存背包分片();
    }
};

// Builds the equipment record that add_gear hands over, not a bag entry. An empty grade means
// plain equipment of the given quality.
Dictionary 装备(std::string_view slot, std::string_view quality, std::string_view grade = "", bool locked = false) {
    return Dictionary{{"slot", slot}, {"quality", quality}, {"special_quality", grade}, {"锁定", locked}};
}

class 装备背包弹框Test : public test::通用Fixture {
protected:
    GlobalData* make_global_data() override { return new 记账GlobalData(); }
    void SetUp() override {
        通用Fixture::SetUp();
        // Cleared after the base SetUp, so anything journalled while the fixture was being built
        // is dropped too.
        g_journal.clear();
        g_calls.clear();
        for (std::string_view path : {修炼面板::装备详情路径, 修炼面板::药剂详情路径, 修炼面板::遗物详情路径}) {
            // Keeps the part after the last slash as the node name. With no slash, npos + 1 wraps
            // to 0 and the whole path is kept.
            const std::string name(path.substr(path.rfind('/') + 1));
            // The name is captured by value because the factory runs long after this loop
            // iteration has ended.
            registry_.add(path, [name] { return new 记录弹框(name); });
        }
    }
    // The frame lets the popup finish its deferred first fill before a test reads the grid.
    装备背包弹框* open() {
        popup = root()->add_child(new 装备背包弹框());
        frame();
        return popup;
    }
    // Returns the last bag entry, so it relies on the add having succeeded and appended. The
    // result shares storage with the bag: setting a key on it changes the entry the popup will
    // show.
    Dictionary add_gear(std::string_view name, const Dictionary& record) {
        gd().添加物品("eq", name, 1, "装备", record);
        return gd().背包物品.back().as_dict();
    }
    Dictionary add_relic(std::string_view name, std::string_view quality, bool locked = false) {
        gd().添加物品("relic", name, 1, "遗物",
                      Dictionary{{"name", name}, {"quality", quality}, {"词条", Array()}, {"锁定", locked}});
        return gd().背包物品.back().as_dict();
    }
    Dictionary add_potion(std::string_view name, std::string_view quality) {
        gd().添加物品("pot", name, 1, "药剂", Dictionary(), Array(), "heal_hp", 100, "", quality);
        return gd().背包物品.back().as_dict();
    }
    // Names in display order, after the current tab's filter and the sort.
    std::vector<std::string> shown_names() const {
        std::vector<std::string> out;
        for (const Dictionary& e : popup->装备物品列表()) out.push_back(e.get_string("name"));
        return out;
    }
    int64_t of_type(std::string_view type) {
        int64_t n = 0;
        // The comparison adds 1 or 0, so this counts entries and not the quantity held in each.
        for (const Variant& v : gd().背包物品) n += v.dict_ref().get_string("type") == type;
        return n;
    }
    bool has_name(std::string_view name) {
        for (const Variant& v : gd().背包物品) {
            if (v.dict_ref().get_string("name") == name) return true;
        }
        return false;
    }
    // Set by open() and not reset when the popup is freed, so a test that closes the popup or
    // restarts must open a new one before using it again.
    装备背包弹框* popup = nullptr;
};

TEST(装备背包弹框Tab, WhatEachTabLists) {
    // Type and slot disagree on purpose in some of these: the stone has a weapon slot but is a
    // material, and no_slot is equipment without a slot. A filter that looked at one field alone
    // would fail on them.
    const Dictionary sword{{"type", "装备"}, {"slot", "武器"}}, robe{{"type", "装备"}, {"slot", "衣服"}},
        weapon_type{{"type", "武器"}, {"slot", "武器"}}, no_slot{{"type", "装备"}, {"slot", ""}},
        potion{{"type", "药剂"}, {"slot", "药剂"}}, relic{{"type", "遗物"}, {"slot", "遗物"}},
        stone{{"type", "材料"}, {"slot", "武器"}};
    const struct {
        const Dictionary* entry;
        const char* tab;
        bool listed;
    } cases[] = {
        {&sword, "全部", true},   {&weapon_type, "全部", true}, {&no_slot, "全部", false}, {&potion, "全部", false},
        {&relic, "全部", false},  {&stone, "全部", false},      {&robe, "防具", true},     {&sword, "防具", false},
        {&sword, "武器", true},   {&stone, "武器", false},      {&potion, "药剂", true},   {&potion, "武器", false},
        {&relic, "遗物", true},   {&relic, "药剂", false},      {&robe, "衣服", true},     {&robe, "头盔", false},
    };
    for (const auto& c : cases) {
        // The filter is a static function, so no popup, root or bag is needed here.
        EXPECT_EQ(装备背包弹框::Tab过滤(*c.entry, c.tab), c.listed) << c.entry->get_string("slot") << " on " << c.tab;
    }
}

TEST_F(装备背包弹框Test, GradesSortFirstAndTheCountLineCoversTheWholeBag) {
    // Added in an order that differs from the sorted one. 红一 comes before 红二 so that the expected
    // list also shows equal ranks keeping their bag order.
    add_gear("红一", 装备("武器", "红色"));
    add_gear("白剑", 装备("武器", "白色"));
    add_gear("怪剑", 装备("武器", "紫色"));
    add_gear("先祖剑", 装备("武器", "红色", "先祖"));
    add_gear("红二", 装备("衣服", "红色"));
    add_gear("太古袍", 装备("衣服", "红色", "太古"));
    add_gear("远古冠", 装备("头盔", "红色", "远古"));
    add_gear("无槽", 装备("", "红色"));
    add_potion("回春丹", "蓝色");
    add_relic("白遗物", "白色遗物");
    open();
    EXPECT_EQ(shown_names(),
              (std::vector<std::string>{"太古袍", "远古冠", "先祖剑", "红一", "红二", "白剑", "怪剑"}));
    // Eight pieces of equipment are counted though seven are listed: 无槽 has no slot, so the tab
    // hides it, but it still takes up room in the bag.
    const std::string line = "装备 8/100  药剂 1/50  遗物 1/40";
    EXPECT_EQ(popup->装备数量->text(), line);
    // A white relic ranks with white equipment.
    EXPECT_EQ(修炼面板::_获取装备排序值(gd().背包物品.back().dict_ref()),
              修炼面板::_获取装备排序值(gd().背包物品[1].dict_ref()));

    tap(popup->Tab按钮[2]);  // 防具
    EXPECT_EQ(popup->当前Tab(), "防具");
    // 远古冠 is missing because its slot is 头盔, which has a tab of its own.
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"太古袍", "红二"}));
    EXPECT_EQ(popup->装备网格->child_count(), 2);
    EXPECT_EQ(popup->装备数量->text(), line);
    // The chosen tab turns gold and the one left behind must go back to white.
    EXPECT_EQ(popup->Tab按钮[2]->get_theme_color("font_color"), Color(1.0f, 0.8f, 0.4f, 1.0f));
    EXPECT_EQ(popup->Tab按钮[0]->get_theme_color("font_color"), Color::white());
    tap(popup->Tab按钮[8]);  // 遗物
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"白遗物"}));
    EXPECT_EQ(popup->装备数量->text(), line);
}

TEST_F(装备背包弹框Test, ACellShowsTheEntry) {
    Dictionary record = 装备("武器", "红色", "太古", true);
    record.set("等级", 120);
    record.set("强化等级", 4);
    add_gear("太古剑", record);
    // The returned handle is the bag entry itself, so the mark set on it before open() is what
    // hides the badge on the second cell.
    Dictionary seen = add_gear("旧剑", 装备("武器", "白色"));
    seen.set("已查看", true);
    open();
    ASSERT_EQ(popup->装备网格->child_count(), 2);
    // Graded equipment sorts first, so cell 0 is 太古剑 and cell 1 is 旧剑.
    格子布局* cell = popup->格子(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->get_node_as<Label>("名称标签")->text(), "太古剑");
    EXPECT_EQ(cell->get_node_as<Label>("数量标签")->text(), "Lv.120");
    EXPECT_EQ(cell->get_node_as<Label>("强化等级")->text(), "+4");
    EXPECT_TRUE(cell->get_node_as<engine::Control>("装备锁")->is_visible());
    EXPECT_TRUE(cell->get_node_as<engine::Control>("流光层")->is_visible());
    EXPECT_TRUE(cell->get_node_as<engine::Control>("new")->is_visible());
    EXPECT_FALSE(popup->格子(1)->get_node_as<engine::Control>("new")->is_visible());
    // The glow layer goes with a grade; plain white equipment has none.
    EXPECT_FALSE(popup->格子(1)->get_node_as<engine::Control>("流光层")->is_visible());
    // Without a level anywhere the cell reads level 1.
    EXPECT_EQ(popup->格子(1)->get_node_as<Label>("数量标签")->text(), "Lv.1");
}

TEST_F(装备背包弹框Test, ATapMarksTheEntrySavesAndOpensTheDetailOnTheEntrysOwnRecord) {
    // Something already worn in the same slot, so the test can see that the detail gets it for
    // comparison.
    gd().已装备栏.set("武器", Dictionary{{"name", "旧剑"}, {"slot", "武器"}});
    Dictionary entry = add_gear("新剑", 装备("武器", "红色", "", true));
    // Read before the tap, so a tap that changed the entry's id would be caught below.
    const std::string id = entry.get_string("id");
    open();
    格子布局* cell = popup->格子(0);
    tap(cell);
    EXPECT_FALSE(cell->get_node_as<engine::Control>("new")->is_visible());
    EXPECT_TRUE(entry.get_bool("已查看"));
    // The save comes first, so the mark is on its way to storage before the detail appears.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"保存背包", "显示装备详情"}));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].槽位, "武器");
    EXPECT_EQ(g_calls[0].已装备.get_string("name"), "旧剑");
    // The lock and the ids went into the entry's own record; its identity stays as it was.
    const Dictionary record = entry.get_dict("equip_data");
    EXPECT_TRUE(record.get_bool("锁定"));
    EXPECT_EQ(record.get_string("_背包条目_id"), id);
    EXPECT_EQ(record.get_string("id"), id);
    // Writing through the recorded argument and finding the key in the entry proves the detail
    // works on the same record, so changes made there reach the bag.
    g_calls[0].数据.set("probe", 1);
    EXPECT_TRUE(entry.get_dict("equip_data").has("probe"));
    EXPECT_EQ(gd().获取物品数量(id), 1);
    EXPECT_NE(popup->当前详情弹窗(), nullptr);
}

TEST_F(装备背包弹框Test, PotionsGetTheLiveEntryAndRelicsACopyWithTheirIds) {
    Dictionary potion = add_potion("回春丹", "蓝色");
    Dictionary relic = add_relic("白遗物", "白色遗物");
    open();
    tap(popup->Tab按钮[7]);
    tap(popup->格子(0));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].弹框, "药剂详情");
    // The probe shows up in the bag entry, so potions are passed live.
    g_calls[0].数据.set("probe", 1);
    EXPECT_TRUE(potion.has("probe"));

    tap(popup->Tab按钮[8]);
    tap(popup->格子(0));
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].弹框, "遗物详情");
    EXPECT_EQ(g_calls[1].数据.get_string("_背包条目_id"), relic.get_string("_背包条目_id"));
    EXPECT_EQ(g_calls[1].数据.get_string("id"), relic.get_string("id"));
    // The same probe stays out of the relic entry. As the detail holds a copy, the two ids checked
    // above are its link back to the bag.
    g_calls[1].数据.set("probe", 1);
    EXPECT_FALSE(relic.has("probe"));
}

TEST_F(装备背包弹框Test, OneDetailAtATimeAndTheGridRebuildsOnceWhenItGoes) {
    add_gear("甲", 装备("武器", "红色"));
    add_gear("乙", 装备("武器", "蓝色"));
    open();
    tap(popup->格子(0));
    Node* first = popup->当前详情弹窗();
    ASSERT_NE(first, nullptr);
    // A weak reference is needed because a raw pointer could not show that the first detail was
    // freed, and the second might even reuse its address.
    const engine::Weak<Node> weak_first(first);
    // The detail is modal in the game; here the second cell is pressed through the popup.
    popup->_点击装备物品(popup->装备物品列表()[1]);
    frame();
    EXPECT_EQ(weak_first.get(), nullptr);
    Node* second = popup->当前详情弹窗();
    ASSERT_NE(second, nullptr);
    // Taken once the second detail is up, so rebuilds caused by replacing the first one are not
    // counted.
    const int before = popup->重建次数();
    second->queue_free();
    // Two frames leave room for the queued free and for the deferred rebuild that follows it.
    frame(2);
    EXPECT_EQ(popup->重建次数(), before + 1);
}

TEST_F(装备背包弹框Test, TheGridFollowsBagUpdatesUntilItLeaves) {
    open();
    EXPECT_EQ(popup->装备网格->child_count(), 0);
    add_gear("甲", 装备("武器", "红色"));
    add_gear("乙", 装备("武器", "红色"));
    // Both adds came before this without a frame between them, so the single rebuild afterwards
    // covers the two updates together.
    const int before = popup->重建次数();
    frame();
    EXPECT_EQ(popup->重建次数(), before + 1);
    EXPECT_EQ(popup->装备网格->child_count(), 2);
    // The popup is freed by the end of the next frame; nothing below may touch the pointer.
    popup->_on_关闭按钮();
    frame();
    bus().emit("物品更新", Dictionary());  // no listener left on a freed popup
    frame();
}

TEST_F(装备背包弹框Test, ARebuildRefillsTheCellsAndKeepsEachBorderToItsGrade) {
    add_gear("太古剑", 装备("武器", "红色", "太古"));
    add_gear("白剑", 装备("武器", "白色", "", true));
    open();
    // Weak references show afterwards whether each old cell was freed or reused.
    const engine::Weak<格子布局> taigu(popup->格子(0)), plain(popup->格子(1));
    // Drops 太古剑, which sorts first and was added first. After the two adds the order is 远古剑, 蓝剑,
    // 白剑: the new grade needs a new cell, while the old plain cell, which showed the locked 白剑,
    // now holds 蓝剑.
    gd().背包物品.remove_at(0);
    add_gear("远古剑", 装备("武器", "红色", "远古"));
    add_gear("蓝剑", 装备("武器", "蓝色"));
    frame(2);
    ASSERT_EQ(popup->装备网格->child_count(), 3);
    EXPECT_EQ(taigu.get(), nullptr) << "a border never moves to another grade";
    EXPECT_EQ(popup->格子(0)->流光品质(), "远古");
    EXPECT_EQ(popup->格子(1), plain.get()) << "the plain cell is filled again";
    // This cell last showed a locked item, so a refill has to clear the lock as well as set the
    // new name.
    EXPECT_FALSE(popup->格子(1)->get_node_as<engine::Control>("装备锁")->is_visible());
    EXPECT_EQ(popup->格子(1)->get_node_as<Label>("名称标签")->text(), "蓝剑");
    EXPECT_EQ(popup->格子(2)->get_node_as<Label>("名称标签")->text(), "白剑");
    EXPECT_TRUE(popup->格子(2)->get_node_as<engine::Control>("装备锁")->is_visible());
    // A refilled cell opens its new entry, once.
    tap(popup->格子(1));
    // Exactly one call: the handler for the cell's former entry must not fire alongside the new
    // one.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].数据.get_string("id"), popup->装备物品列表()[1].get_string("id"));
}

TEST_F(装备背包弹框Test, MissingDetailScenesWarnAndOpenNothing) {
    // Removed before open() because the equipment scene is loaded as the popup opens; its warning
    // is expected before anything is pressed.
    registry_.remove(修炼面板::装备详情路径);
    registry_.remove(修炼面板::药剂详情路径);
    registry_.remove(修炼面板::遗物详情路径);
    add_gear("甲", 装备("武器", "红色"));
    add_potion("回春丹", "白色");
    add_relic("白遗物", "白色遗物");
    open();
    EXPECT_TRUE(logs().contains("[装备背包] 无法加载装备详情场景！"));
    for (size_t i = 0; i < popup->装备物品列表().size(); ++i) popup->_点击装备物品(popup->装备物品列表()[i]);
    // Potions and relics are not listed on the tab shown at opening, so they are taken straight
    // from the bag. Indexes 1 and 2 follow the order of the adds above.
    popup->_点击装备物品(gd().背包物品[1].dict_ref());
    popup->_点击装备物品(gd().背包物品[2].dict_ref());
    EXPECT_TRUE(logs().contains("[装备背包] 装备详情场景未加载，无法显示装备详情！"));
    EXPECT_TRUE(logs().contains("[装备背包] 无法加载药剂详情场景！"));
    EXPECT_TRUE(logs().contains("[装备背包] 无法加载遗物详情场景！"));
    EXPECT_EQ(popup->当前详情弹窗(), nullptr);
}

TEST_F(装备背包弹框Test, SwitchesShowTheSettingsAndSalvageAtTheEndOfTheFrameWhenTurnedOn) {
    add_gear("白剑", 装备("武器", "白色"));
    add_gear("橙剑", 装备("武器", "橙色"));
    add_gear("锁橙剑", 装备("武器", "橙色", "", true));
    add_gear("红剑", 装备("武器", "红色"));
    add_relic("白遗物", "白色遗物");
    add_relic("蓝遗物", "蓝色遗物");
    // Set before opening, so the popup has to show a pressed switch without treating that as the
    // player turning it on.
    gd().自动分解白色遗物开关 = true;
    open();
    // An extra frame gives any deferred salvage the chance to run, so the checks below would
    // notice it.
    frame();
    // Opening with a switch already on salvages nothing.
    EXPECT_TRUE(popup->自动分解白色遗物->is_pressed());
    EXPECT_FALSE(popup->自动分解白蓝黄->is_pressed());
    EXPECT_TRUE(has_name("白遗物"));
    EXPECT_EQ(of_type("装备"), 4);

    popup->自动分解白蓝黄->set_pressed(true);
    EXPECT_TRUE(gd().自动分解白蓝黄开关);
    EXPECT_TRUE(logs().contains("[装备背包弹框] 自动分解白蓝黄橙: 开启"));
    EXPECT_TRUE(has_name("白剑")) << "not before the end of the frame";
    frame();
    EXPECT_FALSE(has_name("白剑"));
    // This switch takes orange as well as white, blue and yellow. Locked pieces and red ones stay.
    EXPECT_FALSE(has_name("橙剑"));
    EXPECT_TRUE(has_name("锁橙剑"));
    EXPECT_TRUE(has_name("红剑"));
    // The salvage ran in the frame before; this one lets the grid catch up, leaving 锁橙剑 and 红剑.
    frame();
    EXPECT_EQ(popup->装备网格->child_count(), 2);

    // The equipment salvage may already have paid stones, so the relic's 10000 is measured from
    // here.
    const int64_t stones = gd().获取灵石();
    tap(popup->自动分解蓝色遗物);
    EXPECT_TRUE(gd().自动分解蓝色遗物开关);
    // No frame() is needed after tap(): the salvage is done when it returns, unlike after the bare
    // set_pressed above.
    EXPECT_FALSE(has_name("蓝遗物"));
    EXPECT_EQ(gd().获取灵石(), stones + 10000);

    tap(popup->自动分解白色遗物);  // off: only the member changes
    EXPECT_FALSE(gd().自动分解白色遗物开关);
    EXPECT_TRUE(logs().contains("[装备背包弹框] 自动分解白色遗物: 关闭"));
    frame();
    // Still there after its switch was on from the start and then turned off, so neither opening
    // nor switching off salvages it.
    EXPECT_TRUE(has_name("白遗物"));
}

TEST_F(装备背包弹框Test, BatchButtonsCountFirstAndAskInTheirOwnDialog) {
    add_potion("白丹", "白色");
    add_potion("黄丹", "黄色");
    add_potion("橙丹", "橙色");
    add_gear("红剑", 装备("武器", "红色"));
    add_gear("太古剑", 装备("武器", "红色", "太古"));
    add_gear("锁红剑", 装备("武器", "红色", "", true));
    add_relic("锁遗物", "白色遗物", true);
    open();
    EXPECT_EQ(popup->分解药剂->text(), "D.分解白蓝黄药剂");
    EXPECT_EQ(popup->分解全部药剂->text(), "E.分解全部药剂");
    EXPECT_EQ(popup->分解红色装备->text(), "F.分解红色装备");
    EXPECT_EQ(popup->分解红色装备2->text(), "G.分解遗物");

    // The numbers come from the bag above: white and yellow make 2, orange brings it to 3, and red
    // counts 红剑 and 太古剑 but not the locked one.
    const struct {
        engine::Button* button;
        const char* title;
        const char* text;
    } cases[] = {
        {popup->分解药剂, "分解白蓝黄药剂", "确定要分解全部 2 瓶白蓝黄药剂吗？"},
        {popup->分解全部药剂, "分解全部药剂", "确定要分解全部 3 瓶药剂吗？\n\n此操作不可逆！"},
        {popup->分解红色装备, "分解红色装备",
         "确定要分解全部 2 件红色装备吗？\n\n此操作不可逆！红色及以上品质装备将被分解。"},
    };
    for (const auto& c : cases) {
        tap(c.button);
        engine::ConfirmationDialog* dialog = popup->分解确认框();
        ASSERT_NE(dialog, nullptr) << c.title;
        // The dialog is a child of the popup, so it goes away with it.
        EXPECT_EQ(dialog->parent(), popup);
        EXPECT_EQ(dialog->title_label()->text(), c.title);
        EXPECT_EQ(dialog->text_label()->text(), c.text);
        EXPECT_EQ(dialog->ok_button()->text(), "确定分解");
        EXPECT_EQ(dialog->cancel_button()->text(), "取消");
        tap(dialog->cancel_button());
        frame();
        EXPECT_EQ(popup->分解确认框(), nullptr) << c.title;
    }
    // Three cancelled dialogs have removed nothing.
    EXPECT_EQ(of_type("药剂"), 3);
    EXPECT_EQ(of_type("装备"), 3);

    // Every relic locked: a log line, no dialog.
    tap(popup->分解红色装备2);
    EXPECT_EQ(popup->分解确认框(), nullptr);
    EXPECT_TRUE(logs().contains("[遗物分解] 没有可分解的遗物（可能均已锁定）"));

    tap(popup->分解红色装备);
    tap(popup->分解确认框()->ok_button());
    EXPECT_FALSE(has_name("红剑"));
    // A graded red piece goes with the plain ones, as the dialog text warns; only the lock
    // protects it.
    EXPECT_FALSE(has_name("太古剑"));
    EXPECT_TRUE(has_name("锁红剑"));
    frame();
    EXPECT_EQ(popup->分解确认框(), nullptr);

    tap(popup->分解药剂);
    tap(popup->分解确认框()->ok_button());
    // White and yellow are gone, leaving the orange potion.
    EXPECT_EQ(of_type("药剂"), 1);
    EXPECT_TRUE(has_name("橙丹"));
}

// A press that finds nothing opens no dialog; the log has its line and the screen says why.
TEST_F(装备背包弹框Test, NothingToSalvageLogsItsLineAndSaysSoOnScreen) {
    add_relic("锁遗物", "白色遗物", true);
    open();
    // Recording starts before the presses, so the list at the end holds what they announced.
    record_events("提示信息");
    const struct {
        engine::Button* button;
        const char* line;
        const char* shown;
    } cases[] = {
        {popup->分解药剂, "[分解药剂] 没有可分解的白蓝黄药剂", "没有可分解的白蓝黄药剂"},
        {popup->分解全部药剂, "[分解药剂] 没有可分解的药剂", "没有可分解的药剂"},
        {popup->分解红色装备, "[分解红色] 没有可分解的红色装备", "没有可分解的红色装备"},
        {popup->分解红色装备2, "[遗物分解] 没有可分解的遗物（可能均已锁定）", "没有可分解的遗物（可能均已锁定）"},
    };
    std::vector<Variant> shown;
    for (const auto& c : cases) {
        tap(c.button);
        EXPECT_EQ(popup->分解确认框(), nullptr) << c.line;
        EXPECT_TRUE(logs().contains(c.line)) << c.line;
        shown.push_back(Dictionary{{"text", c.shown}});
    }
    // Compares the whole list, so each press must announce exactly one message and in the order
    // pressed.
    EXPECT_EQ(events("提示信息"), shown);
    EXPECT_EQ(of_type("遗物"), 1);
}

// A switch is stored with the settings as it turns, so a quit straight after keeps it.
TEST_F(装备背包弹框Test, ASwitchIsSavedAtOnceAndComesBackAfterARestart) {
    open();
    tap(popup->自动分解白蓝黄);
    tap(popup->自动分解蓝色遗物);
    // Settings are written in the background; reading the file before the write has finished could
    // give old content.
    save().等待写入();
    const Dictionary saved =
        engine::Json::parse_or_nil(read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置))).as_dict();
    EXPECT_EQ(saved.get("auto_decompose"), Variant(true));
    EXPECT_EQ(saved.get("auto_decompose_white_relic"), Variant(false));
    EXPECT_EQ(saved.get("auto_decompose_blue_relic"), Variant(true));

    // The running state is thrown away here, so the switches below can come only from the file.
    // The old popup is not used again either.
    重启进程();
    save().加载全部(0);
    open();
    EXPECT_TRUE(popup->自动分解白蓝黄->is_pressed());
    EXPECT_FALSE(popup->自动分解白色遗物->is_pressed());
    EXPECT_TRUE(popup->自动分解蓝色遗物->is_pressed());

    tap(popup->自动分解白蓝黄);  // off is stored too
    save().等待写入();
    EXPECT_EQ(engine::Json::parse_or_nil(read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置)))
                  .as_dict()
                  .get("auto_decompose"),
              Variant(false));
}

TEST_F(装备背包弹框Test, RelicSalvagePaysByQualitySkipsLockedOnesAndAnnouncesInOrder) {
    add_relic("白", "白色遗物");
    add_relic("橙", "橙色遗物");
    // 紫色 is not one of the usual relic qualities in these tests; it pays the same 50000 as orange.
    add_relic("怪", "紫色遗物");
    add_relic("锁", "蓝色遗物", true);
    add_gear("剑", 装备("武器", "红色"));
    open();
    std::vector<std::string> order;
    // The handlers hold a reference to the local order vector, so they must be taken off the bus
    // before the test returns.
    engine::Object listener;
    bus().on("物品更新", engine::Callable(&listener, "a", [&order] { order.push_back("物品更新"); }));
    bus().on("装备已分解", engine::Callable(&listener, "b", [&order](Dictionary d) {
                 order.push_back("装备已分解 " + std::to_string(d.get_int("amount")));
             }));
    tap(popup->分解红色装备2);
    engine::ConfirmationDialog* dialog = popup->分解确认框();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text_label()->text(), "确定要分解全部 3 件未锁定的遗物吗？\n\n此操作不可逆！");
    dialog->confirm();
    ASSERT_GE(order.size(), 2u);
    // Looks at the last two events only, since item updates may also be sent earlier in the
    // salvage. The closing pair has to be the update followed by the announcement, so listeners of
    // the latter find the bag already current.
    EXPECT_EQ(order[order.size() - 2], "物品更新");
    EXPECT_EQ(order.back(), "装备已分解 3");
    // White pays 5000, orange and 紫色 50000 each: 105000 in total, the figure in the log line. The
    // locked blue relic adds nothing.
    EXPECT_EQ(gd().获取灵石(), 5000 + 50000 + 50000);
    EXPECT_EQ(of_type("遗物"), 1);
    EXPECT_TRUE(has_name("锁"));
    EXPECT_TRUE(has_name("剑"));
    EXPECT_TRUE(logs().contains("[遗物分解] 分解 3 件遗物，获得 105000 灵石（跳过锁定 1 件）"));
    // The handler is found by its owner and name, so an empty body is enough to remove it.
    bus().off("物品更新", engine::Callable(&listener, "a", [] {}));
    bus().off("装备已分解", engine::Callable(&listener, "b", [] {}));

    // Just the locked relic is left, so a direct run returns 0 and logs why.
    EXPECT_EQ(popup->_执行分解遗物(), 0);
    EXPECT_TRUE(logs().contains("[遗物分解] 所有遗物均已锁定，跳过"));
}

TEST_F(装备背包弹框Test, RelicSalvageWhoseStonesWouldNotFitRemovesNothing) {
    add_relic("白", "白色遗物");
    // Spirit stones need room among the materials, so filling that category leaves nowhere for the
    // payout.
    fill_category("材料");
    open();
    record_events("提示信息");
    record_events("装备已分解");
    // Salvage is all or nothing: the room is checked before a relic is removed, so on failure the
    // relic stays, no stones are paid, one message is shown and 装备已分解 is not sent.
    EXPECT_EQ(popup->_执行分解遗物(), 0);
    EXPECT_EQ(of_type("遗物"), 1);
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(events("提示信息"), (std::vector<Variant>{Dictionary{{"text", "背包空间不足，无法分解"}}}));
    EXPECT_EQ(event_count("装备已分解"), 0u);
    EXPECT_TRUE(logs().contains("[分解] 遗物的分解所得无法全部放入背包，已取消分解（1 件）"));
}

TEST_F(装备背包弹框Test, TheNewBadgeShowsAgainAfterAReload) {
    add_gear("甲", 装备("武器", "红色"));
    gd()._保存背包分片();
    open();
    tap(popup->格子(0));
    EXPECT_TRUE(gd().背包物品[0].dict_ref().get_bool("已查看"));
    重启进程();
    save().加载全部(SaveManager::当前槽位);
    ASSERT_EQ(gd().背包物品.size(), 1u);
    // The tap both marked and saved the entry, yet the mark is gone after loading: it lasts for
    // the session and is not restored.
    EXPECT_FALSE(gd().背包物品[0].dict_ref().get_bool("已查看"));
    // The restart replaced the running state, so a fresh popup is built over the reloaded bag.
    popup = root()->add_child(new 装备背包弹框());
    frame();
    EXPECT_TRUE(popup->格子(0)->get_node_as<engine::Control>("new")->is_visible());
}

}  // namespace
