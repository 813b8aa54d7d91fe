#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Popups.h"
#include "game/主界面/人物天赋场景.h"
#include "game/主界面/人物天赋节点.h"
#include "game/主界面/天赋树Fixture.h"
#include "game/主界面/画布.h"
#include "game/主界面/连线层.h"
#include "game/通用/浮动提示.h"

using engine::Color;
using engine::Vec2;

namespace {

// Two tabs: a warrior tree A -> B, A -> C, and D needing both B and C; a mage tree; a tree of
// both names and one of neither.
constexpr const char* kTrees = R"({"人物天赋树": {"画布宽度": 1000, "画布高度": 800, "节点大小": 60,
  "技能树列表": [
    {"树id": "warrior_tree", "树颜色": [1, 0, 0, 1], "起始点": [300, 200], "技能列表": [
      {"id": "A", "name": "甲", "x": 400, "y": 200, "max_level": 3, "消耗": 1, "描述": "攻击+1%"},
      {"id": "B", "name": "乙", "x": 500, "y": 200, "max_level": 2, "前置": ["A"]},
      {"id": "C", "name": "丙", "x": 600, "y": 200, "前置": ["A"], "消耗": 5, "描述": "暴击伤害+10%"},
      {"id": "D", "name": "丁", "x": 550, "y": 400, "max_level": 2, "前置": ["B", "C"]},
      {"name": "无名", "x": 300, "y": 100}]},
    {"树id": "mage_tree", "树颜色": [0, 0, 1], "起始点": [600, 500], "技能列表": [
      {"id": "M", "name": "法", "x": 600, "y": 500, "max_level": 2}]},
    {"树id": "warrior_mage_mix", "技能列表": [{"id": "X", "name": "混", "x": 450, "y": 600}]},
    {"树id": "rogue_tree", "技能列表": [{"id": "R", "name": "盗", "x": 500, "y": 500}]}
  ]}})";
constexpr const char* kMap = R"({"地图天赋树": {"技能列表": []}})";

void expect_near(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
}

class 人物天赋场景Test : public test::天赋树Fixture {
protected:
    人物天赋场景* open_trees(int64_t points = 10) {
        use_trees(kTrees, kMap);
        set_person_points(points);
        return open<人物天赋场景>();
    }
    size_t said(std::string_view text) { return logs().count(std::string("[人物天赋] ") + std::string(text)); }
    人物天赋节点* node_widget(人物天赋场景* s, const std::string& id) {
        return static_cast<人物天赋节点*>(widget(s, id));
    }
    Vec2 centred(人物天赋场景* s, Vec2 point) { return s->视口->size() / 2.0 - point * s->当前缩放; }
};

TEST_F(人物天赋场景Test, OpensAsAPopupNamedAfterItsScene) {
    人物天赋场景* s = open_trees();
    EXPECT_EQ(s->name(), "人物天赋场景");
    for (const char* path : {"卡片", "关闭按钮", "关闭按钮2", "重置按钮", "战士标签", "法师标签", "天赋点值", "缩小按钮",
                             "放大按钮", "重置缩放按钮", "缩放显示", "视口", "画布", "技能层", "连线层"}) {
        EXPECT_NE(s->find_child(path), nullptr) << path;
    }
    EXPECT_EQ(s->get_node("卡片")->find_child("视口"), s->视口);
    EXPECT_EQ(s->视口->get_node("画布/技能层"), s->技能层);
    EXPECT_EQ(s->视口->get_node("画布/连线层"), s->连线图层);
    EXPECT_EQ(s->天赋点值->text(), "10");
    EXPECT_EQ(s->缩放显示->text(), "100%");
    EXPECT_EQ(s->网格画布->size(), Vec2(1000, 800));
    // Opened on the warrior tab, centred on the canvas's middle.
    EXPECT_EQ(s->当前Tab, "warrior");
    EXPECT_EQ(s->网格画布->position(), centred(s, {500, 400}));
    EXPECT_TRUE(s->视口->clip_contents());

    // The NPC opens it at most once.
    EXPECT_EQ(engine::Popups::open_unique("人物天赋场景", [] { return new 人物天赋场景(); }), nullptr);
}

TEST_F(人物天赋场景Test, TwoQuickPressesRaiseOneLevel) {
    人物天赋场景* s = open_trees();
    press(s, "A");
    advance(0.3);
    press(s, "A");
    EXPECT_EQ(gd().获取天赋等级("A"), 1);
    EXPECT_EQ(gd().获取人物天赋点(), 9);
    EXPECT_EQ(s->天赋点值->text(), "9");
    EXPECT_EQ(node_widget(s, "A")->等级标签->text(), "1/3");
    EXPECT_EQ(said("再次点击确认升级"), 1u);
    EXPECT_EQ(said("升级成功！"), 1u);

    // Slow presses only arm, each time.
    press(s, "A");
    advance(0.5);
    press(s, "A");
    EXPECT_EQ(gd().获取天赋等级("A"), 1);
    EXPECT_EQ(said("再次点击确认升级"), 3u);
    // The player sees it on the card, one message at a time.
    frame();
    const std::vector<engine::Node*> shown = s->卡片->find_children("浮动提示*", false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(static_cast<浮动提示*>(shown[0])->文字()->text(), "再次点击确认升级");
}

TEST_F(人物天赋场景Test, AnotherNodeInBetweenArmsThatNodeButARefusedOneDoesNot) {
    人物天赋场景* s = open_trees();
    // A, then B: B is armed instead.
    set_level("A", 1);
    press(s, "A");
    press(s, "B");
    press(s, "A");
    EXPECT_EQ(gd().获取天赋等级("A"), 1);
    EXPECT_EQ(s->_待确认技能id, "A");

    // A, then the locked D, then A again within 0.4 s of the first press: A goes up.
    advance(1.0);
    press(s, "A");
    advance(0.1);
    press(s, "D");
    advance(0.1);
    press(s, "A");
    EXPECT_EQ(said("需要先升级前置技能"), 1u);
    EXPECT_EQ(gd().获取天赋等级("A"), 2);
    EXPECT_EQ(s->_待确认技能id, "");
    EXPECT_EQ(s->_待确认时间, -1);
}

TEST_F(人物天赋场景Test, NodeWithoutMaxLevelIsMaxedAfterOneLevel) {
    人物天赋场景* s = open_trees();
    set_level("A", 1);
    press(s, "C");
    press(s, "C");
    EXPECT_EQ(gd().获取天赋等级("C"), 1);
    EXPECT_EQ(天赋树界面::节点状态(*s->查找技能("C")), "maxed");
    人物天赋节点* c = node_widget(s, "C");
    EXPECT_EQ(c->等级标签->text(), "1/1");
    EXPECT_EQ(c->等级标签->get_theme_color("font_color"), Color(1.0, 0.85, 0.2, 1));
    EXPECT_EQ(c->圈色, Color(1.0, 0.85, 0.2, 1));
    EXPECT_EQ(c->填充色, Color(0.25, 0.5, 0.25, 0.95));
    press(s, "C");
    EXPECT_EQ(said("已达到最大等级"), 1u);
    EXPECT_EQ(gd().获取天赋等级("C"), 1);
}

TEST_F(人物天赋场景Test, RefusalForTooFewPointsChangesNothing) {
    人物天赋场景* s = open_trees(4);
    set_level("A", 1);
    press(s, "C");  // costs 5
    press(s, "C");
    EXPECT_EQ(said("升级失败，天赋点不足"), 1u);
    EXPECT_EQ(gd().获取天赋等级("C"), 0);
    EXPECT_EQ(gd().获取人物天赋点(), 4);
    EXPECT_EQ(s->天赋点值->text(), "4");
    EXPECT_EQ(node_widget(s, "C")->等级标签->text(), "0/1");
}

TEST_F(人物天赋场景Test, NodeLooksFollowTheirState) {
    set_level("A", 3);
    人物天赋场景* s = open_trees();
    // A maxed, B unlocked in the tree's colour, D locked.
    EXPECT_EQ(node_widget(s, "A")->圈色, Color(1.0, 0.85, 0.2, 1));
    人物天赋节点* b = node_widget(s, "B");
    EXPECT_EQ(b->圈色, Color(1, 0, 0, 1));
    EXPECT_NEAR(b->填充色.r, 0.4 + 0.09, 1e-6);
    EXPECT_NEAR(b->填充色.g, 0.09, 1e-6);
    EXPECT_NEAR(b->填充色.b, 0.12, 1e-6);
    EXPECT_NEAR(b->填充色.a, 0.85, 1e-6);
    EXPECT_EQ(b->等级标签->text(), "0/2");
    EXPECT_NE(b->等级标签->get_theme_color("font_color"), Color(1.0, 0.85, 0.2, 1));
    EXPECT_EQ(node_widget(s, "D")->圈色, Color(0.4, 0.4, 0.5, 0.8));
    EXPECT_EQ(node_widget(s, "D")->填充色, Color(0.12, 0.12, 0.15, 0.75));
    // A three-number colour is not a colour: the default.
    EXPECT_EQ(node_widget(s, "M")->圈色, Color(0.8, 0.3, 0.3, 1));
    // A node sits centred on its point; one without an id has no widget.
    EXPECT_EQ(b->position(), Vec2(470, 170));
    EXPECT_EQ(s->技能按钮字典.size(), 7u);
}

TEST_F(人物天赋场景Test, ZoomStepsStayInTheirLimitsAndCentreTheCanvas) {
    人物天赋场景* s = open_trees();
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        tap(s->缩小按钮);
        shown.push_back(s->缩放显示->text());
        EXPECT_EQ(s->网格画布->position(), centred(s, {500, 400}));
        EXPECT_EQ(s->网格画布->scale(), Vec2(s->当前缩放, s->当前缩放));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"90%", "80%", "70%", "60%", "50%", "50%"}));
    tap(s->重置缩放按钮);
    EXPECT_EQ(s->缩放显示->text(), "100%");
    for (int i = 0; i < 11; ++i) tap(s->放大按钮);
    EXPECT_EQ(s->缩放显示->text(), "200%");
    EXPECT_DOUBLE_EQ(s->当前缩放, 2.0);
    EXPECT_EQ(s->网格画布->position(), centred(s, {500, 400}));

    // Wheel steps over the viewport, and over a node too.
    const Vec2 over_view = s->视口->screen_rect().position + Vec2(5, 5);
    wheel(over_view, -1);
    EXPECT_EQ(s->缩放显示->text(), "190%");
    wheel(node_widget(s, "A")->screen_rect().center(), -1);
    EXPECT_EQ(s->缩放显示->text(), "180%");
    wheel(over_view, 1);
    EXPECT_EQ(s->缩放显示->text(), "190%");
}

TEST_F(人物天赋场景Test, DraggingPansByThePointerOverTheZoom) {
    人物天赋场景* s = open_trees();
    for (int i = 0; i < 10; ++i) tap(s->放大按钮);  // zoom 2
    const Vec2 before = s->网格画布->position();
    // A point of the viewport with no node under it.
    const Vec2 from = s->视口->screen_rect().position + Vec2(8, 8);
    ASSERT_EQ(engine::InputRouter::shared().item_at(from), s->视口);
    drag(from, {100, -40});
    expect_near(s->网格画布->position(), before + Vec2(50, -20));
    EXPECT_FALSE(s->正在拖动);

    // A press on a node is the node's: no drag starts.
    press(s, "A");
    EXPECT_FALSE(s->正在拖动);
    EXPECT_EQ(s->_待确认技能id, "A");
}

TEST_F(人物天赋场景Test, TabsShowTheirTreesAndCentreOnTheirStartPoint) {
    人物天赋场景* s = open_trees();
    // The tree of both names is a warrior tree; the one of neither is never shown.
    for (const char* id : {"A", "B", "X"}) EXPECT_TRUE(widget(s, id)->is_visible()) << id;
    for (const char* id : {"M", "R"}) EXPECT_FALSE(widget(s, id)->is_visible()) << id;

    // A press on the tab shown changes nothing, not even a panned view.
    const Vec2 from = s->视口->screen_rect().position + Vec2(8, 8);
    drag(from, {30, 30});
    const Vec2 panned = s->网格画布->position();
    tap(s->战士标签);
    EXPECT_EQ(s->网格画布->position(), panned);

    tap(s->法师标签);
    EXPECT_EQ(s->当前Tab, "mage");
    EXPECT_TRUE(widget(s, "M")->is_visible());
    for (const char* id : {"A", "X", "R"}) EXPECT_FALSE(widget(s, id)->is_visible()) << id;
    EXPECT_EQ(s->网格画布->position(), centred(s, {600, 500}));
    EXPECT_EQ(s->法师标签->get_theme_color("font_color"), Color(0.3, 0.5, 1, 1));
    EXPECT_EQ(s->战士标签->get_theme_color("font_color"), Color(0.6, 0.6, 0.7, 1));
    EXPECT_TRUE(s->连线图层->绘制数据.empty());

    tap(s->战士标签);
    EXPECT_EQ(s->网格画布->position(), centred(s, {300, 200}));
    EXPECT_EQ(s->战士标签->get_theme_color("font_color"), Color(0.9, 0.2, 0.2, 1));
}

TEST_F(人物天赋场景Test, LinksFollowTheirOwnPrerequisite) {
    人物天赋场景* s = open_trees();
    // A->B, A->C, B->D, C->D: all inactive.
    EXPECT_EQ(link_states(s->连线图层->绘制数据),
              (std::vector<std::string>{"inactive", "inactive", "inactive", "inactive"}));
    const engine::Dictionary first = s->连线图层->绘制数据[0].as_dict();
    EXPECT_EQ(连线层::读点(first.get("start")), Vec2(400, 200));
    EXPECT_EQ(连线层::读点(first.get("end")), Vec2(500, 200));

    set_level("A", 1);
    press(s, "B");
    press(s, "B");
    // D needs B and C: still locked, while its link from B is already "available".
    EXPECT_EQ(link_states(s->连线图层->绘制数据),
              (std::vector<std::string>{"active", "available", "available", "inactive"}));
    EXPECT_EQ(天赋树界面::节点状态(*s->查找技能("D")), "locked");
    press(s, "D");
    EXPECT_EQ(said("需要先升级前置技能"), 1u);
    set_level("C", 1);
    EXPECT_EQ(天赋树界面::节点状态(*s->查找技能("D")), "unlocked");
}

TEST_F(人物天赋场景Test, ResetGivesBackThePointsAndAlwaysSaysSo) {
    人物天赋场景* s = open_trees(0);
    tap(s->重置按钮);
    EXPECT_EQ(said("天赋已重置"), 1u);

    set_level("A", 3);
    set_level("B", 2);
    tap(s->重置按钮);
    EXPECT_EQ(said("天赋已重置"), 2u);
    EXPECT_EQ(gd().获取天赋等级("A"), 0);
    EXPECT_EQ(s->天赋点值->text(), "5");
    EXPECT_EQ(node_widget(s, "A")->等级标签->text(), "0/3");
    EXPECT_EQ(node_widget(s, "B")->圈色, Color(0.4, 0.4, 0.5, 0.8));
}

TEST_F(人物天赋场景Test, TooltipStandsAtTheNodesRightEdgeWhilePointed) {
    人物天赋场景* s = open_trees();
    set_level("A", 1);
    press(s, "A");
    hover(node_widget(s, "A"));
    engine::Control* tip = s->提示面板();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parent(), s->卡片);
    EXPECT_EQ(tip->mouse_filter(), engine::MouseFilter::IGNORE);
    std::vector<std::string> texts;
    for (engine::Node* n : tip->find_children("行*")) texts.push_back(static_cast<engine::Label*>(n)->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"甲", "等级: 1 / 3", "消耗天赋点: 1", "攻击+1%"}));
    const Vec2 right_edge = s->卡片->to_local(node_widget(s, "A")->to_global({60, 0}));
    expect_near(tip->position(), right_edge);

    // An upgrade builds it again with the new level.
    press(s, "A");
    tip = s->提示面板();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(tip->find_child("行1"))->text(), "等级: 2 / 3");

    // Near the card's right edge it stands on the node's left instead, clear of the node.
    hover(node_widget(s, "C"));
    tip = s->提示面板();
    ASSERT_NE(tip, nullptr);
    const double left_edge = s->卡片->to_local(node_widget(s, "C")->to_global({0, 0})).x;
    EXPECT_NEAR(tip->position().x + tip->size().x, left_edge, 1e-6);
    EXPECT_LE(tip->position().x + tip->size().x, s->卡片->size().x);

    // Leaving the node removes it.
    hover(s->重置按钮);
    EXPECT_EQ(s->提示面板(), nullptr);
    EXPECT_EQ(s->_悬停技能id, "");
}

TEST_F(人物天赋场景Test, ClosingSignalsThenFreesItself) {
    人物天赋场景* s = open_trees();
    int closed = 0;
    engine::Weak<人物天赋场景> alive(s);
    s->关闭请求.connect(engine::Callable(nullptr, "closed", [&closed] { ++closed; }));
    tap(s->关闭按钮2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(alive.get(), nullptr);

    s = open<人物天赋场景>();
    alive = s;
    key(engine::Key::ESCAPE);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(人物天赋场景Test, MissingOrBrokenTreeFileLeavesAWorkingEmptyCanvas) {
    use_trees(nullptr, kMap);
    人物天赋场景* s = open<人物天赋场景>();
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[人物天赋] 配置文件不存在"));
    EXPECT_EQ(s->网格画布->size(), Vec2(1600, 1200));
    EXPECT_TRUE(s->技能按钮字典.empty());
    tap(s->缩小按钮);
    EXPECT_EQ(s->缩放显示->text(), "90%");
    tap(s->法师标签);
    EXPECT_EQ(s->当前Tab, "mage");
    tap(s->重置按钮);
    EXPECT_EQ(said("天赋已重置"), 1u);
    tap(s->关闭按钮);
    EXPECT_EQ(root()->find_child("人物天赋场景", false), nullptr);

    use_trees("{not json", kMap);
    s = open<人物天赋场景>();
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[人物天赋] JSON 解析失败"));
    EXPECT_TRUE(s->技能按钮字典.empty());

    // Not an object, or no tree: nothing loaded, no warning.
    logs().clear();
    use_trees("[1, 2]", kMap);
    s->queue_free();
    s = open<人物天赋场景>();
    EXPECT_TRUE(s->技能按钮字典.empty());
    EXPECT_TRUE(logs().texts(engine::LogChannel::WARNING).empty());
}

TEST_F(人物天赋场景Test, ShippedTreesBuildEveryNode) {
    use_shipped_trees();
    set_person_points(3);
    人物天赋场景* s = open<人物天赋场景>();
    EXPECT_EQ(s->技能按钮字典.size(), 24u);
    size_t shown = 0;
    for (const auto& [id, w] : s->技能按钮字典) shown += w->is_visible() ? 1 : 0;
    EXPECT_EQ(shown, 13u);
    // The first warrior talent has no prerequisite: two presses raise it.
    press(s, "w_hp");
    press(s, "w_hp");
    EXPECT_EQ(gd().获取天赋等级("w_hp"), 1);
    EXPECT_EQ(s->天赋点值->text(), "2");
}

bool encloses(const engine::Rect2& o, const engine::Rect2& i) {
    return i.position.x >= o.position.x - 1e-6 && i.position.y >= o.position.y - 1e-6 && i.end().x <= o.end().x + 1e-6 &&
           i.end().y <= o.end().y + 1e-6;
}

// Every shown node, its name label included, lies inside the viewport on the screen.
void expect_all_nodes_in_view(天赋树界面* s, size_t want_shown) {
    const engine::Rect2 view = s->视口->screen_rect();
    size_t shown = 0;
    for (const auto& [id, w] : s->技能按钮字典) {
        if (!w->is_visible()) continue;
        ++shown;
        std::vector<engine::Rect2> parts{w->screen_rect()};
        for (engine::Node* child : w->children())
            if (auto* c = dynamic_cast<engine::Control*>(child); c != nullptr && c->is_visible())
                parts.push_back(c->screen_rect());
        for (const engine::Rect2& r : parts) {
            EXPECT_GE(r.position.x, view.position.x) << id;
            EXPECT_GE(r.position.y, view.position.y) << id;
            EXPECT_LE(r.end().x, view.end().x) << id;
            EXPECT_LE(r.end().y, view.end().y) << id;
        }
    }
    EXPECT_EQ(shown, want_shown);
}

TEST_F(人物天赋场景Test, ShippedTreesOpenWithEveryNodeAndNameInView) {
    use_shipped_trees();
    人物天赋场景* s = open<人物天赋场景>();
    frame(2);
    expect_all_nodes_in_view(s, 13);
    EXPECT_LE(s->当前缩放, 人物天赋场景::默认缩放);
    // The mage tab, and the zoom reset, keep the whole tree in view too.
    tap(s->法师标签);
    frame();
    expect_all_nodes_in_view(s, 11);
    tap(s->战士标签);
    for (int i = 0; i < 3; ++i) tap(s->放大按钮);
    tap(s->重置缩放按钮);
    frame();
    expect_all_nodes_in_view(s, 13);
    // Names stay inside their discs.
    for (const auto& [id, w] : s->技能按钮字典) {
        auto* name = static_cast<人物天赋节点*>(w)->名称标签;
        const engine::Rect2 disc{{0, 0}, w->size()};
        const engine::Rect2 label{name->position(), name->size()};
        EXPECT_TRUE(encloses(disc, label)) << id;
        EXPECT_LE(double(name->line_count()) * 14, label.size.y + 1) << id;
    }
}

}  // namespace
