/*
 * Exercises the map talent screen through taps, wheel turns and bus events, then compares its
 * labels, styles, links and canvas with the state in GlobalData. A test writes its own talent
 * grid, sets points, levels and stones, and then opens the screen, which reads all of these while
 * it is being built. Later changes made behind the screen's back show on a node when a 天赋升级 event
 * arrives. Logs and recorded bus events accumulate within a test, so the expected message counts
 * do too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/地图天赋场景.h"
#include "game/主界面/地图天赋节点.h"
#include "game/主界面/天赋树Fixture.h"
#include "game/主界面/画布.h"
#include "game/主界面/连线层.h"
#include "game/自动加载/事件总线.h"

using engine::Color;
using engine::Dictionary;
using engine::Vec2;

namespace {

// a and b stand free; c needs a; d needs a and b; e reaches level 3 below its max.
constexpr const char* kGrid = R"({"地图天赋树": {"格子宽度": 100, "格子高度": 120, "技能列表": [
  {"id": "a", "name": "聚灵阵", "grid_x": 0, "grid_y": 0, "max_level": 2, "消耗": 1, "描述": "修为+5%/级"},
  {"id": "b", "name": "聚宝阵", "grid_x": 1, "grid_y": 0, "max_level": 3, "消耗": 2},
  {"id": "c", "name": "引妖香", "grid_x": 0, "grid_y": 1, "前置": ["a"]},
  {"id": "d", "name": "镇妖令", "grid_x": 1, "grid_y": 2, "前置": ["a", "b"], "max_level": 2},
  {"id": "e", "name": "赤霞", "grid_x": 5, "grid_y": 1, "max_level": 5, "消耗": 0},
  {"name": "无名", "grid_x": 2, "grid_y": 2}
]}})";
// GlobalData loads the person tree together with the map tree, so an empty one is supplied to keep
// it out of the results.
constexpr const char* kPerson = R"({"人物天赋树": {"技能树列表": []}})";

// Positions pass through divisions such as 0.8/0.7, which binary floating point cannot hold
// exactly, hence the tolerance.
void expect_near(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
}

class 地图天赋场景Test : public test::天赋树Fixture {
protected:
    // The trees, points and stones must be in place before open(), because the labels and nodes
    // are filled as the screen is built. With stones at 0 nothing is added, so the bag holds no
    // stone stack at all; RefusedRefundChangesNothing depends on that.
    地图天赋场景* open_grid(int64_t points = 10, int64_t stones = 200000) {
        use_trees(kPerson, kGrid);
        set_map_points(points);
        if (stones > 0) gd().增加灵石(stones);
        return open<地图天赋场景>();
    }
    size_t said(std::string_view text) { return logs().count(std::string("[地图天赋] ") + std::string(text)); }
    // widget() returns null for an unknown id and the cast keeps it null, so callers pass ids that
    // are in the loaded grid.
    地图天赋节点* node_widget(地图天赋场景* s, const std::string& id) {
        return static_cast<地图天赋节点*>(widget(s, id));
    }
    // One level takes two presses on the same node. Tests that use the node again first advance
    // the clock by a second, which keeps the new presses apart from this pair.
    void upgrade(地图天赋场景* s, const std::string& id) {
        press(s, id);
        press(s, id);
    }
    // A missing or non-flat style gives a default Color, so a wrong style shows up as a failed
    // comparison instead of a null dereference.
    static Color fill(const engine::Button* b, std::string_view style) {
        auto flat = std::dynamic_pointer_cast<engine::StyleBoxFlat>(b->get_theme_stylebox(style));
        return flat ? flat->bg_color() : Color();
    }
    static Color border(const engine::Button* b, std::string_view style) {
        auto flat = std::dynamic_pointer_cast<engine::StyleBoxFlat>(b->get_theme_stylebox(style));
        return flat ? flat->border_color() : Color();
    }
};

TEST_F(地图天赋场景Test, OpensAtSeventyPercentInTheCorner) {
    地图天赋场景* s = open_grid();
    EXPECT_EQ(s->name(), "地图天赋场景");
    for (const char* path : {"卡片", "关闭按钮", "关闭按钮2", "重置按钮", "天赋点值", "灵石值", "缩小按钮", "放大按钮",
                             "重置缩放按钮", "缩放显示", "视口", "画布", "技能层", "连线层"}) {
        EXPECT_NE(s->find_child(path), nullptr) << path;
    }
    EXPECT_EQ(s->缩放显示->text(), "70%");
    EXPECT_EQ(s->网格画布->position(), Vec2(40, 40));
    EXPECT_EQ(s->网格画布->scale(), Vec2(0.7, 0.7));
    EXPECT_EQ(s->天赋点值->text(), "10");
    // 200000 stones are shown in units of 万 (10000), giving 20.
    EXPECT_EQ(s->灵石值->text(), "20万");
    // The grid follows the cells; a talent sits 20 px inside its cell.
    EXPECT_EQ(s->网格画布->grid_width, 100);
    EXPECT_EQ(s->网格画布->grid_height, 120);
    // d stands at column 1, row 2: x = 1·100 + 20 and y = 2·120 + 20. The same 20 px on both sides
    // leave 100 − 40 by 120 − 40 for its size.
    EXPECT_EQ(widget(s, "d")->position(), Vec2(120, 260));
    EXPECT_EQ(widget(s, "d")->size(), Vec2(60, 80));
    // The grid lists six entries, but the one without an id gets no button.
    EXPECT_EQ(s->技能按钮字典.size(), 5u);
    // Talents up to grid_x 5 need seven cells; the viewport is larger still here.
    EXPECT_EQ(s->最大网格X, 5);
    EXPECT_GE(s->网格画布->size().x, 700);
    EXPECT_EQ(s->网格画布->size().x, std::max(700.0, s->视口->size().x));
    // Rows follow the same rule as columns: the last talent is in row 2, so (2 + 2)·120 = 480
    // unless the viewport is taller.
    EXPECT_EQ(s->网格画布->size().y, std::max(480.0, s->视口->size().y));
}

TEST_F(地图天赋场景Test, WideGridGetsTwoCellsBeyondItsLastTalent) {
    // No cell size is given here, so the default of 200 applies: (9 + 2)·200 = 2200 wide and (8 +
    // 2)·200 = 2000 high.
    use_trees(kPerson, R"({"地图天赋树": {"技能列表": [{"id": "far", "grid_x": 9, "grid_y": 8}]}})");
    地图天赋场景* s = open<地图天赋场景>();
    EXPECT_EQ(s->网格画布->size(), Vec2(2200, 2000));
    EXPECT_EQ(s->网格画布->grid_width, 200);
}

TEST_F(地图天赋场景Test, LevelsCostPointsAndStones) {
    // The sum is exactly the price of b's first two levels, 20000 and then 30000, so the third
    // attempt finds an empty purse.
    地图天赋场景* s = open_grid(10, 20000 + 30000);
    upgrade(s, "b");
    EXPECT_EQ(gd().获取天赋等级("b"), 1);
    EXPECT_EQ(gd().获取地图天赋点(), 8);
    EXPECT_EQ(count_of("stone_001"), 30000);
    EXPECT_EQ(s->灵石值->text(), "3万");
    EXPECT_EQ(s->天赋点值->text(), "8");
    地图天赋节点* b = node_widget(s, "b");
    EXPECT_EQ(b->等级标签->text(), "Lv.1/3");
    // After an upgrade the node shows the price of the next level, not the one just paid.
    EXPECT_EQ(b->灵石标签->text(), "灵石: 3万");
    // Stones exactly equal to the cost are enough.
    advance(1);
    upgrade(s, "b");
    EXPECT_EQ(gd().获取天赋等级("b"), 2);
    EXPECT_EQ(count_of("stone_001"), 0);
    EXPECT_EQ(b->灵石标签->text(), "灵石: 5万");
    // Now too few stones alone.
    advance(1);
    // Six points remain and b costs two, so stones are the sole reason for this refusal.
    upgrade(s, "b");
    EXPECT_EQ(said("灵石不足！升级需要50000灵石"), 1u);
    EXPECT_EQ(gd().获取天赋等级("b"), 2);
}

TEST_F(地图天赋场景Test, PointsAreCheckedBeforeStones) {
    // Both currencies fall short here; one message for points and none for stones proves the order
    // of the checks.
    地图天赋场景* s = open_grid(1, 0);
    upgrade(s, "b");  // 2 points and 20000 stones wanted
    EXPECT_EQ(said("地图天赋点不足"), 1u);
    EXPECT_EQ(said("灵石不足！升级需要20000灵石"), 0u);
    EXPECT_EQ(gd().获取天赋等级("b"), 0);
}

// Stones are charged up to level 3, so a node at level 3 or above hides its stone label. A cost of
// 0 hides the point label as well, although the tooltip still prints that 0.
TEST_F(地图天赋场景Test, AboveLevelThreeOnlyPointsAreShown) {
    set_level("b", 0);
    set_level("e", 3);
    地图天赋场景* s = open_grid();
    地图天赋节点* e = node_widget(s, "e");
    EXPECT_EQ(e->等级标签->text(), "Lv.3/5");
    EXPECT_FALSE(e->灵石标签->is_visible());
    EXPECT_FALSE(e->点数标签->is_visible());  // 消耗 0
    EXPECT_TRUE(node_widget(s, "b")->点数标签->is_visible());
    EXPECT_EQ(node_widget(s, "b")->点数标签->text(), "天赋点: 2");

    hover(e);
    ASSERT_NE(s->提示面板(), nullptr);
    std::vector<std::string> texts;
    // The tooltip's rows are collected by name in tree order. e has neither a stone price nor a
    // description, so three rows remain.
    for (engine::Node* n : s->提示面板()->find_children("行*")) texts.push_back(static_cast<engine::Label*>(n)->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"赤霞", "等级: 3 / 5", "消耗天赋点: 0"}));

    // Below level 3 the tooltip names the next level's stones, on a maxed talent too.
    set_level("a", 2);
    hover(widget(s, "a"));
    texts.clear();
    for (engine::Node* n : s->提示面板()->find_children("行*")) texts.push_back(static_cast<engine::Label*>(n)->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"聚灵阵", "等级: 2 / 2", "消耗天赋点: 1", "消耗灵石: 5万", "修为+5%/级"}));
}

TEST_F(地图天赋场景Test, ReachingTheTopReadsFullUntilReopened) {
    set_level("a", 1);
    地图天赋场景* s = open_grid();
    upgrade(s, "a");
    地图天赋节点* a = node_widget(s, "a");
    // The full text appears when an upgrade reaches the maximum. A screen built later with the
    // same level writes the plain Lv.2/2, as the end of this test shows.
    EXPECT_EQ(a->等级标签->text(), "已满级");
    EXPECT_FALSE(a->点数标签->is_visible());
    EXPECT_FALSE(a->灵石标签->is_visible());
    advance(1);
    press(s, "a");
    EXPECT_EQ(said("已达到最大等级"), 1u);

    tap(s->关闭按钮);
    // The level lives in GlobalData and outlasts the closed screen; s must be replaced here
    // because the old pointer belongs to that screen.
    s = open<地图天赋场景>();
    EXPECT_EQ(node_widget(s, "a")->等级标签->text(), "Lv.2/2");
}

TEST_F(地图天赋场景Test, NodeStylesShowTheState) {
    set_level("a", 2);
    地图天赋场景* s = open_grid();
    const engine::Button* a = node_widget(s, "a");  // maxed
    const engine::Button* b = node_widget(s, "b");  // unlocked
    const engine::Button* c = node_widget(s, "c");  // unlocked by a
    const engine::Button* d = node_widget(s, "d");  // locked: b has no level
    EXPECT_EQ(fill(a, "normal"), Color(0.2, 0.35, 0.2, 1));
    EXPECT_EQ(border(a, "normal"), Color(0.2, 0.9, 0.3, 1));
    EXPECT_EQ(fill(a, "hover"), Color(0.28, 0.45, 0.28, 1));
    EXPECT_EQ(fill(b, "normal"), Color(0.15, 0.18, 0.3, 1));
    EXPECT_EQ(border(b, "normal"), Color(0.545, 0.451, 0.251, 1));
    EXPECT_EQ(fill(b, "hover"), Color(0.25, 0.28, 0.42, 1));
    EXPECT_EQ(border(b, "hover"), Color(0.95, 0.85, 0.5, 1));
    EXPECT_EQ(fill(c, "normal"), Color(0.15, 0.18, 0.3, 1));
    EXPECT_EQ(fill(d, "normal"), Color(0.12, 0.12, 0.18, 1));
    // A locked node does not light up under the pointer.
    EXPECT_EQ(fill(d, "hover"), fill(d, "normal"));
    for (const engine::Button* n : {a, b, d}) EXPECT_EQ(fill(n, "pressed"), Color(0.1, 0.12, 0.22, 1));
    EXPECT_EQ(天赋树界面::节点状态(*s->查找技能("d")), "locked");
    // d's link from a already shows "available"; the one from b not.
    std::vector<std::string> states = link_states(s->连线图层->绘制数据);
    // Links come in the order of the talents and their prerequisites: a to c, a to d, b to d. A
    // link's state follows its own starting talent, so d can be locked while one of its links is
    // available.
    EXPECT_EQ(states, (std::vector<std::string>{"available", "available", "inactive"}));
    // A centre is the middle of the talent's cell.
    const Dictionary first = s->连线图层->绘制数据[0].as_dict();
    // a's cell spans 100 by 120 from the origin, which puts its centre at (50, 60); c is one row
    // lower, at 120 + 60 = 180.
    EXPECT_EQ(连线层::读点(first.get("start")), Vec2(50, 60));
    EXPECT_EQ(连线层::读点(first.get("end")), Vec2(50, 180));
}

TEST_F(地图天赋场景Test, ZoomKeepsTheFormulaAndItsSteps) {
    // R = P + S/2 − C = (220, −40); C + R·(0.8/0.7) − S·0.4.
    expect_near(地图天赋场景::缩放后位置({1000, 800}, {40, 40}, {320, 480}, 0.7, 0.8),
                {320 + 220 * 0.8 / 0.7 - 400, 480 - 40 * 0.8 / 0.7 - 320});
    // At zoom 1 the centre holds; elsewhere the formula drifts, as written.
    expect_near(地图天赋场景::缩放后位置({1000, 800}, {13, -7}, {320, 480}, 1.0, 1.0), {13, -7});
    // With the zoom unchanged the formula shifts the position by S·(0.5 − zoom/2), which at 1.5 is
    // (−250, −200).
    expect_near(地图天赋场景::缩放后位置({1000, 800}, {13, -7}, {320, 480}, 1.5, 1.5), {13 - 250, -7 - 200});

    地图天赋场景* s = open_grid();
    // Size and centre are taken before the tap, as they are the inputs of the expected position;
    // the buttons zoom about the middle of the viewport.
    const Vec2 size = s->网格画布->size();
    const Vec2 centre = s->视口->size() / 2.0;
    tap(s->放大按钮);
    EXPECT_EQ(s->缩放显示->text(), "80%");
    expect_near(s->网格画布->position(), 地图天赋场景::缩放后位置(size, {40, 40}, centre, 0.7, 0.8));
    EXPECT_EQ(s->网格画布->scale(), Vec2(0.8, 0.8));
    tap(s->重置缩放按钮);
    EXPECT_EQ(s->缩放显示->text(), "70%");
    std::vector<std::string> shown;
    // From 70% the third tap meets the lower limit of 50% and stays there.
    for (int i = 0; i < 3; ++i) {
        tap(s->缩小按钮);
        shown.push_back(s->缩放显示->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"60%", "50%", "50%"}));
    // A step that cannot change the zoom leaves the view alone (the formula would move it).
    const Vec2 at_limit = s->网格画布->position();
    tap(s->缩小按钮);
    EXPECT_EQ(s->网格画布->position(), at_limit);
    // Wheel up zooms in.
    wheel(s->视口->screen_rect().position + Vec2(4, 4), 1);
    EXPECT_EQ(s->缩放显示->text(), "60%");
}

TEST_F(地图天赋场景Test, ResetRefundsPointsAndHalfTheStones) {
    地图天赋场景* s = open_grid(0, 0);
    tap(s->重置按钮);
    EXPECT_EQ(said("地图天赋已重置"), 1u);

    // The level is set without an event, so the reset has to take its refund from GlobalData: 3·2
    // = 6 points, and half of 20000 + 30000 + 50000 stones.
    set_level("b", 3);
    tap(s->重置按钮);
    EXPECT_EQ(said("地图天赋已重置"), 2u);
    EXPECT_EQ(gd().获取天赋等级("b"), 0);
    EXPECT_EQ(gd().获取地图天赋点(), 6);
    EXPECT_EQ(count_of("stone_001"), 50000);
    EXPECT_EQ(s->天赋点值->text(), "6");
    EXPECT_EQ(s->灵石值->text(), "5万");
    EXPECT_EQ(node_widget(s, "b")->等级标签->text(), "Lv.0/3");
}

TEST_F(地图天赋场景Test, RefusedRefundChangesNothing) {
    set_level("b", 2);
    地图天赋场景* s = open_grid(0, 0);
    // No stone stack and the materials full: the 25000 refund has nowhere to go.
    fill_category("材料");
    tap(s->重置按钮);
    // The refund is all or nothing: when the stones do not fit, levels and points stay as they
    // were. Two levels cost 50000, half of which is the 25000 refused here.
    EXPECT_EQ(gd().获取天赋等级("b"), 2);
    EXPECT_EQ(node_widget(s, "b")->等级标签->text(), "Lv.2/3");
    EXPECT_EQ(s->天赋点值->text(), "0");
    EXPECT_EQ(said("地图天赋已重置"), 0u);
    // GlobalData tells the player; the main screen shows it.
    ASSERT_FALSE(events("提示信息").empty());
    EXPECT_EQ(events("提示信息").back().as_dict().get_string("text"), "背包空间不足，无法返还灵石");
}

TEST_F(地图天赋场景Test, FollowsTalentUpgradesWhileInTheTree) {
    地图天赋场景* s = open_grid();
    set_level("a", 1);
    // set_level writes the data silently; this event is what makes the node and the links refresh.
    bus().emit("天赋升级", Dictionary{{"talent_id", "a"}, {"level", 1}});
    EXPECT_EQ(node_widget(s, "a")->等级标签->text(), "Lv.1/2");
    EXPECT_EQ(link_states(s->连线图层->绘制数据), (std::vector<std::string>{"available", "available", "inactive"}));
    // An empty id or a talent without a widget changes nothing and breaks nothing.
    bus().emit("天赋升级", Dictionary{{"talent_id", ""}});
    bus().emit("天赋升级", Dictionary{{"talent_id", "nobody"}});

    // Out of the tree it stops listening.
    root()->remove_child(s);
    set_level("a", 2);
    bus().emit("天赋升级", Dictionary{{"talent_id", "a"}});
    EXPECT_EQ(node_widget(s, "a")->等级标签->text(), "Lv.1/2");
    EXPECT_FALSE(bus().已注册("天赋升级", engine::Callable(s, "_on_天赋升级", [] {})));
    delete s;
}

TEST_F(地图天赋场景Test, MissingGridFileLeavesTwoDefaultCells) {
    use_trees(kPerson, nullptr);
    地图天赋场景* s = open<地图天赋场景>();
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[地图天赋] 配置文件不存在"));
    EXPECT_TRUE(s->技能按钮字典.empty());
    // Without talents the highest column and row count as 0, leaving two default cells: 2·200 =
    // 400 each way.
    EXPECT_EQ(s->网格画布->size(), Vec2(std::max(400.0, s->视口->size().x), std::max(400.0, s->视口->size().y)));
    tap(s->放大按钮);
    EXPECT_EQ(s->缩放显示->text(), "80%");
    tap(s->关闭按钮2);
    EXPECT_EQ(root()->find_child("地图天赋场景", false), nullptr);

    // A file that exists but does not parse gives its own warning and the same empty grid.
    use_trees(kPerson, "{oops");
    s = open<地图天赋场景>();
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[地图天赋] JSON 解析失败"));
    EXPECT_TRUE(s->技能按钮字典.empty());
}

TEST_F(地图天赋场景Test, ShippedGridBuildsEveryTalent) {
    use_shipped_trees();
    set_map_points(2);
    gd().增加灵石(45000);
    地图天赋场景* s = open<地图天赋场景>();
    EXPECT_EQ(s->技能按钮字典.size(), 18u);
    EXPECT_EQ(s->灵石值->text(), "4.5万");
    upgrade(s, "map_exp");
    EXPECT_EQ(gd().获取天赋等级("map_exp"), 1);
    // 45000 less 20000 for the first level leaves 25000, shown with one decimal.
    EXPECT_EQ(s->灵石值->text(), "2.5万");
}

// The slack of 1e-6 on each edge keeps rounding in scaled rectangles from failing a talent that
// touches the border.
bool encloses(const engine::Rect2& o, const engine::Rect2& i) {
    return i.position.x >= o.position.x - 1e-6 && i.position.y >= o.position.y - 1e-6 && i.end().x <= o.end().x + 1e-6 &&
           i.end().y <= o.end().y + 1e-6;
}

TEST_F(地图天赋场景Test, ShippedGridOpensWithEveryTalentInView) {
    use_shipped_trees();
    地图天赋场景* s = open<地图天赋场景>();
    frame(2);
    const engine::Rect2 view = s->视口->screen_rect();
    // The first pass checks the view as opened, the second the view after zooming in twice and
    // resetting.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [id, w] : s->技能按钮字典) {
            const engine::Rect2 r = w->screen_rect();
            EXPECT_TRUE(encloses(view, r)) << id << " pass " << pass;
        }
        // The reset returns to the same whole view.
        tap(s->放大按钮);
        tap(s->放大按钮);
        tap(s->重置缩放按钮);
        frame();
    }
    // The opening zoom may drop below the default so that the whole grid fits, but must not exceed
    // it.
    EXPECT_LE(s->当前缩放, 地图天赋场景::默认缩放);
}

}  // namespace
