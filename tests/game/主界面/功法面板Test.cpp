/*
 * Drives the skills panel with the loaded skill catalogue, while recorders registered in place of
 * its two popups capture what a tap hands over. A test usually changes the global data first,
 * opens the panel, finds items by skill id or slots by node path, then sends taps or raw pointer
 * events. The list shows the data as it stood at its last rebuild, so later changes need an event
 * or a direct refresh before they can be seen. Further tests check that saved skills survive a
 * launch without the skill table, and that the main scene shows the panel as tab zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Format.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/功法外观.h"
#include "game/主界面/功法弹框入口.h"
#include "game/主界面/主场景.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/功法网格项.h"
#include "game/主界面/功法面板.h"
#include "game/通用/替身图.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::InputEvent;
using engine::LogChannel;
using engine::MouseButton;
using engine::Variant;
using engine::Vec2;

namespace {

// Stand-ins for the two popups: they record what the panel hands them.
struct 详情替身 : engine::Control, 功法详情入口 {
    void 展示功法(const Dictionary& 功法) override { shown.push_back(功法); }
    // Static because the panel creates the popup itself through the registry and the test holds no
    // pointer to it. The list outlives each instance, so SetUp has to clear it.
    static inline std::vector<Dictionary> shown;
};
struct 修改替身 : engine::Control, 功法修改入口 {
    // The record is stored without a deep copy, so a test can still check with same() that it is
    // the loadout's own entry.
    void 展示功法(Dictionary 功法, int64_t 槽位) override { shown.push_back({功法, 槽位}); }
    struct 调用 {
        Dictionary 功法;
        int64_t 槽位;
    };
    static inline std::vector<调用> shown;
};

class 功法面板Test : public test::通用Fixture {
protected:
    // The catalogue has to be loaded before open(), because the panel builds its groups from it.
    // The factories stand under the paths the panel asks for, so a tap creates a recorder instead
    // of the real popup.
    void SetUp() override {
        test::通用Fixture::SetUp();
        gd()._加载功法数据();
        详情替身::shown.clear();
        修改替身::shown.clear();
        registry_.add(功法面板::详情场景, [] { return new 详情替身(); });
        registry_.add(功法面板::修改弹框场景, [] { return new 修改替身(); });
    }

    // The frame after adding lets the panel build its list and slots. Whatever the first list
    // should show must be learned before this call.
    功法面板* open() {
        auto* p = root()->add_child(new 功法面板());
        frame();
        return p;
    }
    // Gives a deep copy, so setting a level on it leaves the catalogue entry alone. An unknown id
    // marks the test as failed but does not stop it; the caller goes on with an empty record.
    Dictionary skill(std::string_view id) {
        for (const Variant& v : gd().全部功法数据)
            if (v.dict_ref().get_string("id") == id) return v.dict_ref().duplicate(true);
        ADD_FAILURE() << "no skill " << id;
        return Dictionary();
    }
    // Writes both places that make up a learned skill: the record with its level and the set of
    // unlocked ids. It sends no event, so a panel that is already open keeps its old list. Records
    // are appended, so the first skill learned is 已学习功法[0].
    void learn(std::string_view id, int64_t level) {
        Dictionary s = skill(id);
        s.set("level", level);
        gd().已学习功法.push_back(s);
        gd().已解锁功法ID.set(id, true);
    }
    // The slot counts from 0 here, while the slot nodes count from 1: equip(1, ...) fills the slot
    // that slot(2) and slot_name(2) look up.
    Dictionary equip(int64_t slot, std::string_view id, int64_t level) {
        Dictionary s = skill(id);
        s.set("level", level);
        gd().装备功法(slot, s, true);
        return s;
    }
    // Keeps the child order of the grid, which is the order on screen that the grouping test
    // compares.
    static std::vector<功法网格项*> items(功法面板* p, std::string_view category) {
        std::vector<功法网格项*> out;
        for (engine::Node* n : p->分组网格(category)->children()) out.push_back(dynamic_cast<功法网格项*>(n));
        return out;
    }
    static std::vector<std::string> ids(功法面板* p, std::string_view category) {
        std::vector<std::string> out;
        for (功法网格项* i : items(p, category)) out.push_back(i->记录.get_string("id"));
        return out;
    }
    // Searches the four groups and gives null for a skill that is not listed. A rebuild replaces
    // the items, so tests look an item up again after one instead of keeping the pointer.
    功法网格项* item(功法面板* p, std::string_view id) {
        for (std::string_view c : {"普通攻击功法", "主动技能", "心法", "光环功法"})
            for (功法网格项* i : items(p, c))
                if (i->记录.get_string("id") == id) return i;
        return nullptr;
    }
    // Looks the label up from the root with n from 1 to 4, so it gives null once the panel has
    // left the tree.
    engine::Label* slot_name(int n) { return node_as<engine::Label>(engine::format("功法面板/功法装备卡片/装备容器/槽%d/名称", n)); }
    engine::PanelContainer* slot(int n) {
        return node_as<engine::PanelContainer>(engine::format("功法面板/功法装备卡片/装备容器/槽%d", n));
    }
    // Gives the style box in force at this moment. Comparing the result with an item's 普通样式 or
    // 按下样式 compares the objects, not their colours. It is null when the box is not a flat one.
    static engine::StyleBoxFlatRef style(engine::Control* c) {
        return std::dynamic_pointer_cast<engine::StyleBoxFlat>(c->get_theme_stylebox("panel"));
    }

    // Raw pointer events through the router, without a frame in between.
    void dispatch(const InputEvent& e) { engine::InputRouter::shared().dispatch(tree(), e); }
    // Moves the pointer there with no button held before pressing, and remembers the point so that
    // the next motion can work out its relative step.
    void press(Vec2 p) {
        dispatch(InputEvent::mouse_motion(p, {0, 0}, 0));
        dispatch(InputEvent::mouse_button(p, MouseButton::LEFT, true, engine::MOUSE_MASK_LEFT));
        at_ = p;
    }
    // The relative step runs from the last point, not from the press: after moves to c-7 and then
    // c-57.5 the second event carries -50.5.
    void move_to(Vec2 p) {
        dispatch(InputEvent::mouse_motion(p, p - at_, engine::MOUSE_MASK_LEFT));
        at_ = p;
    }
    // Lets go at the last point reached, then runs a frame so that what the tap started is done
    // before the test checks it.
    void release() {
        dispatch(InputEvent::mouse_button(at_, MouseButton::LEFT, false, 0));
        frame();
    }
    // Flushes the layout first, so the rectangle matches changes made just before. The point is a
    // snapshot: once the list has scrolled it has to be taken again.
    Vec2 centre(engine::Control* c) {
        engine::UiLayout::flush();
        return c->screen_rect().center();
    }
    // Last pointer position, shared by press, move_to and release; press has to come first in a
    // gesture.
    Vec2 at_;
};

TEST_F(功法面板Test, NodesOfThePanelAndItsItemStandWhereTheScreensLookForThem) {
    learn("atk_001", 1);
    open();
    for (std::string_view path :
         {"功法面板/功法卡片/功法滚动/功法容器/攻击组/网格", "功法面板/功法卡片/功法滚动/功法容器/主动组/网格",
          "功法面板/功法卡片/功法滚动/功法容器/心法组/网格", "功法面板/功法卡片/功法滚动/功法容器/光环组/网格",
          "功法面板/功法装备卡片/装备容器/槽1/图标", "功法面板/功法装备卡片/装备容器/槽4/名称"})
        EXPECT_NE(node(path), nullptr) << path;
    // The one learned skill makes sure the attack group has an unlocked item in front. Its marker
    // label exists even though an unlocked skill does not show it.
    engine::Node* first = node("功法面板/功法卡片/功法滚动/功法容器/攻击组/网格")->children().front();
    for (std::string_view path : {"功法/功法图标", "功法/功法名称", "功法等级", "可解锁标签"})
        EXPECT_NE(first->get_node(path), nullptr) << path;
}

TEST_F(功法面板Test, GroupsListEnabledSkillsUnlockedFirstEachPartInCatalogueOrder) {
    // A disabled skill stays out, learned or not; so does an unknown category.
    for (Variant& v : gd().全部功法数据) {
        // Edits the catalogue in place, which works only because the panel is opened afterwards.
        Dictionary& s = v.dict_ref();
        if (s.get_string("id") == "active_phy_001" || s.get_string("id") == "atk_003") s.set("enabled", false);
        if (s.get_string("id") == "passive_004") s.set("category", "秘术");
    }
    learn("active_phy_001", 3);
    // Learned before active_phy_002 but expected after it, which shows that the unlocked part
    // follows the catalogue and not the order of learning.
    learn("active_mag_003", 2);
    learn("active_phy_002", 1);
    learn("atk_002", 1);
    auto* p = open();

    EXPECT_EQ(ids(p, "普通攻击功法"),
              (std::vector<std::string>{"atk_002", "atk_001", "atk_004", "atk_005", "atk_006", "atk_007"}));
    // Ten of the eleven active skills: the two unlocked ones lead, the locked ones follow, and
    // active_phy_001 is missing although it was learned, because it is disabled.
    EXPECT_EQ(ids(p, "主动技能"),
              (std::vector<std::string>{"active_phy_002", "active_mag_003", "active_mag_001", "active_mag_002",
                                        "active_phy_003", "active_mag_004", "active_mag_005", "active_phy_004",
                                        "active_phy_005", "active_phy_006"}));
    // passive_004 is gone from here because its category was changed to one that has no group.
    EXPECT_EQ(ids(p, "心法"), (std::vector<std::string>{"passive_001", "passive_002", "passive_003"}));
    EXPECT_EQ(ids(p, "光环功法").size(), 5u);
}

TEST_F(功法面板Test, UnlockedAndLockedItemsLookApart) {
    learn("active_mag_001", 7);
    auto* p = open();

    功法网格项* on = item(p, "active_mag_001");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->记录.get_int("level"), 7) << "the learned level, not the catalogue's";
    EXPECT_EQ(on->等级->text(), "Lv.7");
    EXPECT_EQ(on->等级->get_theme_color("font_color"), 功法外观::等级色);
    EXPECT_EQ(on->名称->text(), "火球术");
    EXPECT_EQ(on->名称->get_theme_color("font_color"), Color(1, 1, 1));
    EXPECT_EQ(on->default_cursor_shape(), engine::CursorShape::POINTING_HAND);
    EXPECT_FALSE(on->图标->有图片()) << "the data set ships no skill art";
    EXPECT_EQ(on->图标->标签(), "火");
    // An unlocked item holds two separate style objects, so a press can change its look. The
    // locked item below uses one object for both.
    EXPECT_NE(on->普通样式, on->按下样式);
    EXPECT_EQ(on->按下样式->bg_color(), Color(0.14, 0.2, 0.32));
    EXPECT_EQ(on->按下样式->border_color(), Color(0.788, 0.655, 0.361, 0.8));
    EXPECT_EQ(on->普通样式->bg_color(), 功法网格项::默认样式()->bg_color()) << "a copy of the item's own style";

    功法网格项* off = item(p, "atk_007");
    ASSERT_NE(off, nullptr);
    // Compares contents with a fresh copy, so a level or any other field written into a locked
    // record would show up here.
    EXPECT_EQ(off->记录, skill("atk_007")) << "an unchanged copy of the catalogue entry";
    EXPECT_EQ(off->名称->get_theme_color("font_color"), 功法外观::锁定灰);
    EXPECT_EQ(off->等级->get_theme_color("font_color"), 功法外观::锁定灰);
    EXPECT_EQ(off->普通样式, off->按下样式) << "no pressed look";
    EXPECT_EQ(off->普通样式->bg_color(), Color(0.05, 0.08, 0.15));
    EXPECT_EQ(off->普通样式->border_color(), Color(0.2, 0.2, 0.25, 0.5));
    EXPECT_FALSE(off->图标->有图片());
    EXPECT_EQ(off->default_cursor_shape(), engine::CursorShape::POINTING_HAND);

    // Quality colours by word.
    EXPECT_EQ(功法外观::品质颜色("精品"), Color::rgba8(0x00, 0x80, 0xFF));
    EXPECT_EQ(功法外观::品质颜色("稀有"), Color::rgba8(0xFF, 0xD7, 0x00));
    EXPECT_EQ(功法外观::品质颜色("史诗"), Color::rgba8(0xCC, 0x00, 0xCC));
    EXPECT_EQ(功法外观::品质颜色("传说"), Color::rgba8(0xFF, 0x44, 0x00));
    EXPECT_EQ(功法外观::品质颜色("神品"), Color(1, 1, 1));
}

TEST_F(功法面板Test, UnlockableMarkerNeedsLevelAndMaterialsAndStaysUntilTheNextRebuild) {
    gd().设置等级(30);
    gd().添加物品("skill_001", "初级功法", 5, "功法");
    learn("active_phy_002", 1);
    auto* p = open();
    struct Case {
        std::string_view id;
        bool marked;
        std::string_view why;
    };
    // Each row changes one condition against level 30 and five skill_001. active_mag_002 fails on
    // materials alone (5 of 8), atk_003 on level, and active_phy_002 because it is already
    // learned.
    for (const Case& c : std::initializer_list<Case>{
             {"atk_002", true, "level 30 and five skill_001"},
             {"active_phy_005", true, "level 5, two skill_001"},
             {"active_phy_002", false, "already unlocked"},
             {"active_mag_002", false, "eight skill_001 needed"},
             {"atk_003", false, "level 60 needed"},
         })
        EXPECT_EQ(item(p, c.id)->可解锁标签->is_visible(), c.marked) << c.id << ": " << c.why;

    // Levels and materials gained later change nothing until the list is rebuilt.
    gd().设置等级(60);
    // Makes 5 + 10 = 15 skill_001. With level 60 and the herbs atk_003 can now be unlocked, yet
    // the frame below must not show it.
    gd().添加物品("skill_001", "初级功法", 10, "功法");
    gd().添加物品("mat_herb_02", "草药", 5, "材料");
    frame();
    EXPECT_FALSE(item(p, "atk_003")->可解锁标签->is_visible());
    // An empty payload is enough, as the rebuild reads the global data again. The item is looked
    // up afresh afterwards because the old one has been replaced.
    bus().emit("功法已解锁", Dictionary());
    frame();
    EXPECT_TRUE(item(p, "atk_003")->可解锁标签->is_visible());
}

TEST_F(功法面板Test, ATapOpensTheDetailWithTheShownRecordAtTheRoot) {
    learn("active_mag_001", 5);
    auto* p = open();
    tap(item(p, "active_mag_001"));
    ASSERT_EQ(详情替身::shown.size(), 1u);
    EXPECT_EQ(详情替身::shown[0].get_string("id"), "active_mag_001");
    // The level is the learned one, so the popup gets the record the item shows and not the
    // catalogue entry.
    EXPECT_EQ(详情替身::shown[0].get_int("level"), 5);
    ASSERT_NE(root()->children().back(), nullptr);
    EXPECT_NE(dynamic_cast<详情替身*>(root()->children().back()), nullptr) << "added at the root, above every screen";

    // A locked skill opens it too.
    p->滚动区()->ensure_control_visible(item(p, "aura_005"));
    frame();
    tap(item(p, "aura_005"));
    ASSERT_EQ(详情替身::shown.size(), 2u);
    EXPECT_EQ(详情替身::shown[1].get_string("id"), "aura_005");
    // The record noted at the press has to be cleared once the tap is done, or a later release
    // could open it again.
    EXPECT_TRUE(p->待打开功法().empty());
}

TEST_F(功法面板Test, PressShowsThePressedStyleUntilReleased) {
    learn("active_mag_001", 1);
    auto* p = open();
    功法网格项* i = item(p, "active_mag_001");
    // No frame runs between the press and the checks, so both the style and the pending record
    // must be set while the press event is handled.
    press(centre(i));
    EXPECT_EQ(style(i), i->按下样式);
    EXPECT_EQ(p->待打开功法().get_string("id"), "active_mag_001");
    release();
    EXPECT_EQ(style(i), i->普通样式);
}

TEST_F(功法面板Test, SixPixelsIsATapAndAnythingFurtherEverIsADragThatScrolls) {
    auto* p = open();
    engine::ScrollContainer* s = p->滚动区();
    ASSERT_GT(s->max_scroll().y, 200) << "the catalogue is taller than the card";

    // Within 6 px (diagonally too) and back: a tap.
    功法网格项* a = item(p, "atk_004");
    Vec2 c = centre(a);
    press(c);
    // (4, 4) is about 5.66 px from the press point and (0, -6) exactly 6 px, so both stay within
    // the limit. The distance is measured from the press point; adding up the steps would pass 6
    // px.
    move_to(c + Vec2(4, 4));
    move_to(c + Vec2(0, -6));
    release();
    EXPECT_EQ(详情替身::shown.size(), 1u);
    EXPECT_EQ(s->scroll_vertical(), 0);

    // Beyond 6 px once, then back to the press point: nothing opens; the list followed.
    功法网格项* b = item(p, "passive_001");
    // Starts away from the top so that the list has room to move both ways, and the numbers below
    // can be followed from 300.
    s->set_scroll_vertical(300);
    frame();
    c = centre(b);
    // Makes sure the whole upward path, 57.5 px at most, stays inside the scroll area.
    ASSERT_TRUE(s->screen_rect().has_point(c + Vec2(0, -60)));
    press(c);
    move_to(c + Vec2(0, -7));
    EXPECT_TRUE(p->项拖动中());
    EXPECT_TRUE(p->待打开功法().empty());
    EXPECT_EQ(style(b), b->普通样式);
    // The step that crosses the limit already scrolls by its full 7 px: 300 + 7 = 307. The same
    // step drops the pending record and the pressed style.
    EXPECT_EQ(s->scroll_vertical(), 307);
    move_to(c + Vec2(0, -57.5));
    // 307 + 50.5 = 357.5, cut to 357.
    EXPECT_EQ(s->scroll_vertical(), 357) << "cut to a whole pixel";
    move_to(c);
    // The way back is 57.5 px: 357 - 57.5 = 299.5, cut to 299. Working from the press point
    // instead would give 300 again.
    EXPECT_EQ(s->scroll_vertical(), 299) << "each motion is cut on its own";
    release();
    // Still the one popup from the tap above: coming back to the press point does not turn a drag
    // into a tap again.
    EXPECT_EQ(详情替身::shown.size(), 1u);
    EXPECT_FALSE(p->项拖动中());

    // Clamped to the scroll range at both ends.
    c = centre(b);
    press(c);
    // 299 - 5000 would be far below zero, so the position stops at 0. The opposite drag below
    // stops at max_scroll.
    move_to(c + Vec2(0, 5000));
    EXPECT_EQ(s->scroll_vertical(), 0);
    release();
    c = centre(item(p, "atk_001"));
    press(c);
    move_to(c + Vec2(0, -5000));
    EXPECT_EQ(s->scroll_vertical(), s->max_scroll().y);
    release();
    EXPECT_EQ(详情替身::shown.size(), 1u);
}

TEST_F(功法面板Test, BareListDragScrollsThroughTheScrollAreaAndBlocksTheTap) {
    auto* p = open();
    engine::ScrollContainer* s = p->滚动区();
    // The heading of the first group is bare list.
    Vec2 c = centre(node_as<engine::Label>("功法面板/功法卡片/功法滚动/功法容器/攻击组/标题"));
    press(c);
    // A press alone is not yet a drag; the flag goes up only after the dead zone is left.
    EXPECT_FALSE(p->列表拖动中());
    move_to(c + Vec2(0, -3));
    EXPECT_EQ(s->scroll_vertical(), 0) << "inside the 4 px dead zone";
    move_to(c + Vec2(0, -40));
    move_to(c + Vec2(0, -90));
    // The motion from -3 to -40 only ends the dead zone and scrolls nothing. Just the last step
    // counts: 90 - 40 = 50.
    EXPECT_EQ(s->scroll_vertical(), 50);
    EXPECT_TRUE(p->列表拖动中());
    EXPECT_TRUE(p->点击已阻止());
    release();
    EXPECT_FALSE(p->列表拖动中());
    EXPECT_TRUE(详情替身::shown.empty());
}

TEST_F(功法面板Test, SlotsShowTheLoadout) {
    // Emptied on purpose: an empty loadout array is handled differently from an array whose slots
    // are empty. The marker text set below would be overwritten if the refresh touched the slots.
    gd().已装备功法 = Array();
    auto* p = open();
    // A fresh game: nothing equipped yet, and a refresh leaves the slots as they were built.
    slot_name(1)->set_text("标记");
    p->_刷新已装备功法();
    EXPECT_EQ(slot_name(1)->text(), "标记");
    EXPECT_EQ(slot_name(2)->text(), "未装备");

    equip(0, "atk_001", 1);
    equip(1, "active_mag_001", 2);
    equip(3, "aura_001", 12);
    p->_刷新已装备功法();
    // The first slot shows the name alone although its record has a level, while the others add
    // "Lv.".
    EXPECT_EQ(slot_name(1)->text(), "烈火刀法");
    EXPECT_EQ(slot_name(2)->text(), "火球术 Lv.2");
    EXPECT_EQ(slot_name(4)->text(), "灵气光环 Lv.12");
    EXPECT_EQ(slot_name(1)->get_theme_color("font_color"), Color(1, 1, 1));
    EXPECT_EQ(slot(2)->default_cursor_shape(), engine::CursorShape::POINTING_HAND);
    // Colours are indexed from 0 and slot nodes from 1, hence slot(i + 1). Index 2 is the one left
    // empty: it keeps its colours but with alpha 0.4 for the background and 0.3 for the border.
    for (int i = 0; i < 4; ++i) {
        const 功法外观::槽位配色 c = 功法外观::槽位颜色(i);
        auto st = style(slot(i + 1));
        ASSERT_NE(st, nullptr);
        EXPECT_EQ(st->border_width(engine::SIDE_TOP), 2);
        EXPECT_EQ(st->corner_radius(engine::CORNER_TOP_LEFT), 10);
        const bool filled = i != 2;
        EXPECT_EQ(st->bg_color(), filled ? c.背景 : c.背景.with_alpha(0.4)) << i;
        EXPECT_EQ(st->border_color(), filled ? c.边框 : c.边框.with_alpha(0.3)) << i;
    }
    EXPECT_EQ(功法外观::槽位颜色(0).背景, Color(0.25, 0.08, 0.08));
    EXPECT_EQ(功法外观::槽位颜色(3).边框, Color(0.7, 0.4, 0.9, 0.8));

    // The empty slot: dimmed, no image, no answer to presses.
    EXPECT_EQ(slot_name(3)->text(), "未装备");
    EXPECT_EQ(slot_name(3)->get_theme_color("font_color"), 功法外观::未装备色);
    EXPECT_FALSE(node("功法面板/功法装备卡片/装备容器/槽3/图标")->as<engine::Control>()->is_visible());
    EXPECT_EQ(slot(3)->default_cursor_shape(), engine::CursorShape::ARROW);
    // The tap must reach no handler, so the recorder stays empty; no filled slot is tapped in this
    // test.
    tap(slot(3));
    EXPECT_TRUE(修改替身::shown.empty());

    // A slot that empties loses its image and its press.
    gd().卸下功法(0, true);
    // The loadout array still has entries now, so this refresh does redraw the slot, unlike the
    // one on the empty array at the start.
    p->_刷新已装备功法();
    EXPECT_EQ(slot_name(1)->text(), "未装备");
    EXPECT_FALSE(node("功法面板/功法装备卡片/装备容器/槽1/图标")->as<engine::Control>()->is_visible());
    tap(slot(1));
    EXPECT_TRUE(修改替身::shown.empty());
}

TEST_F(功法面板Test, SlotPressHandsTheLiveLoadoutEntryReadAtThatMoment) {
    equip(1, "active_mag_001", 2);
    auto* p = open();
    p->_刷新已装备功法();
    p->_刷新已装备功法();  // refreshing again adds no second press handler

    // Replaced after the last refresh: the press reads the loadout again.
    equip(1, "active_phy_002", 4);
    tap(slot(2));
    // A second handler left by the repeated refresh would record two calls here.
    ASSERT_EQ(修改替身::shown.size(), 1u);
    // The popup receives the index counted from 0, although the node tapped is 槽2.
    EXPECT_EQ(修改替身::shown[0].槽位, 1);
    EXPECT_EQ(修改替身::shown[0].功法.get_string("id"), "active_phy_002");
    // Identity matters because a change made to this record then reaches the loadout directly,
    // with nothing to write back.
    EXPECT_TRUE(修改替身::shown[0].功法.same(gd().已装备功法[1].dict_ref())) << "the entry itself, not a copy";

    // Emptied after the last refresh: the press does nothing.
    gd().卸下功法(1, true);
    // No refresh has run since the slot was emptied, so its handler is still connected; it has to
    // check the loadout itself and stop.
    tap(slot(2));
    EXPECT_EQ(修改替身::shown.size(), 1u);
}

TEST_F(功法面板Test, EventsRebuildWhatTheyConcernOnlyWhileInTheTree) {
    equip(1, "active_mag_001", 1);
    learn("active_mag_001", 1);
    auto* p = open();
    engine::ScrollContainer* s = p->滚动区();
    s->set_scroll_vertical(250);
    frame();
    // Kept only to compare addresses: the same pointer after the event means the list was not
    // rebuilt. It is not used after the upgrade, which replaces the item.
    功法网格项* before = item(p, "active_mag_001");

    // Equipping refreshes the slots only.
    equip(1, "active_phy_002", 3);
    bus().emit("功法已装备", Dictionary());
    frame();
    EXPECT_EQ(slot_name(2)->text(), "旋风斩 Lv.3");
    EXPECT_EQ(item(p, "active_mag_001"), before);
    EXPECT_EQ(s->scroll_vertical(), 250);

    // An upgrade rebuilds the list, back at its top, and the slots.
    gd().已学习功法[0].dict_ref().set("level", 4);
    gd().已装备功法[1].dict_ref().set("level", 5);
    bus().emit("功法已升级", Dictionary());
    frame();
    EXPECT_EQ(item(p, "active_mag_001")->等级->text(), "Lv.4");
    EXPECT_EQ(slot_name(2)->text(), "旋风斩 Lv.5");
    EXPECT_EQ(s->scroll_vertical(), 0);
    // Eleven is the whole active group; items left over from before the rebuild would raise the
    // count.
    EXPECT_EQ(items(p, "主动技能").size(), 11u) << "the old items are gone";

    // Out of the tree: no listener, and nothing happens.
    const size_t listening = bus().监听数量("功法已升级");
    root()->remove_child(p);
    EXPECT_EQ(bus().监听数量("功法已升级"), listening - 1);
    gd().已学习功法[0].dict_ref().set("level", 9);
    gd().已装备功法[1].dict_ref().set("level", 9);
    // Called directly because the bus no longer reaches the panel. The handlers have to do nothing
    // outside the tree, so the level 9 set above must not appear.
    p->_功法已升级(Variant());
    p->_功法已装备(Variant());
    p->_功法已解锁(Variant());
    EXPECT_EQ(item(p, "active_mag_001")->等级->text(), "Lv.4");
    EXPECT_EQ(slot_name(2), nullptr);
    // Looked up from the panel itself, as the path from the root no longer leads to it.
    EXPECT_EQ(p->get_node_as<engine::Label>("功法装备卡片/装备容器/槽2/名称")->text(), "旋风斩 Lv.5");
    // A removed node no longer belongs to the tree, so the test has to free it.
    p->free();
}

TEST_F(功法面板Test, AutomaticUnlockRebuildsTheList) {
    auto* p = open();
    ASSERT_FALSE(gd().检查功法解锁("active_mag_001"));
    // No event is sent by the test: the unlocking itself has to reach the open panel and make it
    // rebuild.
    gd().自动解锁功法();
    frame();
    EXPECT_TRUE(gd().检查功法解锁("active_mag_001"));
    EXPECT_TRUE(item(p, "active_mag_001")->已解锁);
    EXPECT_EQ(ids(p, "主动技能").front(), "active_mag_001");
}

// ---- The skills shard while the skill table is missing ---------------------------------

class 功法分片保留Test : public test::通用Fixture {};

TEST_F(功法分片保留Test, MissingSkillTableKeepsTheLearnedSkillsOfTheShard) {
    gd()._加载功法数据();
    // The order fixes the indices used later: active_mag_001 becomes 已学习功法[1] and aura_001 becomes
    // [2].
    for (std::string_view id : {"atk_001", "active_mag_001", "aura_001"}) {
        for (const Variant& v : gd().全部功法数据) {
            if (v.dict_ref().get_string("id") != id) continue;
            Dictionary s = v.dict_ref().duplicate(true);
            s.set("level", 3);
            gd().已学习功法.push_back(s);
            gd().已解锁功法ID.set(id, true);
        }
    }
    // Equips a copy, so the loadout and the learned list hold separate records.
    gd().装备功法(1, gd().已学习功法[1].dict_ref().duplicate(true), true);
    ASSERT_TRUE(save().保存全部(SaveManager::当前槽位));
    const std::string path = SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_功法);
    const std::string written = read_user_file(path);

    // A launch without the skill file: nothing to rebuild from, and the next save keeps the shard.
    restart();
    // The table is empty because this launch does not call _加载功法数据. If it were filled, the rest of
    // the test would prove nothing.
    ASSERT_TRUE(gd().全部功法数据.empty());
    save().加载全部(SaveManager::当前槽位);
    EXPECT_TRUE(gd().已学习功法.empty());
    EXPECT_EQ(logs().count("[SaveManager] 功法表为空，功法分片保持原样，不做恢复"), 1u);
    ASSERT_TRUE(save().保存全部(SaveManager::当前槽位));
    // Saved twice, so that protection lasting for one save only would be noticed. The comparison
    // below covers the whole text of the shard.
    ASSERT_TRUE(save().保存全部(SaveManager::当前槽位));
    EXPECT_EQ(read_user_file(path), written);

    // With the file back, the next load shows them.
    restart();
    // The table has to be loaded before the save, since the learned skills are rebuilt from it.
    gd()._加载功法数据();
    save().加载全部(SaveManager::当前槽位);
    ASSERT_EQ(gd().已学习功法.size(), 3u);
    EXPECT_EQ(gd().已学习功法[2].dict_ref().get_int("level"), 3);
    // An empty slot gives null, so this has to stop the test before the pointer is used.
    ASSERT_NE(gd().槽位功法(1), nullptr);
    EXPECT_EQ(gd().槽位功法(1)->get_string("id"), "active_mag_001");
}

}  // namespace

// ---- Through the main screen ---------------------------------------------------------------

namespace {

class 功法面板主场景Test : public test::启动路线Fixture {};

TEST_F(功法面板主场景Test, TabZeroShowsTheSkillsPanelFromTheRegistry) {
    gd()._已初始化 = true;
    gd()._加载功法数据();
    save().创建新档(0, "青木");
    // The main scene gets its tab by path from the registry, so the real panel has to be
    // registered before the tab is switched.
    registry_.add(功法面板::场景路径, [] { return new 功法面板(); });
    打开(主场景::场景路径);
    frame();
    auto* main = 场景<主场景>();
    ASSERT_NE(main, nullptr);
    main->切换标签(0);
    frame();
    engine::Node* panel = main->面板(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "功法面板");
    // The panel must hang in the content container, and be visible and filled, not merely created.
    EXPECT_EQ(panel->parent(), main->get_node("内容容器"));
    auto* skills = dynamic_cast<功法面板*>(panel);
    ASSERT_NE(skills, nullptr);
    EXPECT_TRUE(skills->is_visible_in_tree());
    EXPECT_FALSE(skills->分组网格("主动技能")->children().empty());
    截图("主场景_功法");
}

}  // namespace
