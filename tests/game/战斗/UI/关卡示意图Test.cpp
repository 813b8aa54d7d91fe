/*
 * Checks the strip that shows the stages around the current one as a row of circles. A refresh
 * takes the stage total, the current stage and the map name, then rebuilds the row, the label and
 * the pulse. The tests read the row as numbers and look up the circles by node name. Replaced
 * nodes stay in the tree until a step runs, so counts and lifetime checks have to allow for that.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "game/GameFixture.h"
#include "game/战斗/UI/关卡示意图.h"

using engine::Control;
using engine::Vec2;

namespace test {
namespace {

class StageStripTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        strip = root()->add_child(new 关卡示意图());
        step();
    }
    // Circles are named after their stage number, so a stage cut from the row has no node to find
    // here.
    Control* circle(int64_t stage) { return strip->节点容器()->get_node_as<Control>("圈" + std::to_string(stage)); }
    size_t shown_items() {
        size_t n = 0;
        // The row test refreshes repeatedly without a step between, so old circles may still be
        // children; the ones queued for deletion are not counted.
        for (engine::Node* c : strip->节点容器()->children()) n += !c->is_queued_for_deletion();
        return n;
    }
    关卡示意图* strip = nullptr;
};

TEST_F(StageStripTest, TheRowShowsTheNeighboursOfTheCurrentStage) {
    struct Case {
        int64_t total, current;
        std::vector<int64_t> row;  // 0: "..."
    };
    // Up to four stages show in full. From five on, the row holds the current stage and its direct
    // neighbours, with a 0 at each end where stages are cut: 3 of 5 gives 0, 2, 3, 4, 0, although
    // one stage is hidden on either side.
    for (const Case& c : {Case{3, 2, {1, 2, 3}}, Case{4, 4, {1, 2, 3, 4}}, Case{5, 1, {1, 2, 0}},
                          Case{5, 2, {1, 2, 3, 0}}, Case{5, 3, {0, 2, 3, 4, 0}}, Case{5, 4, {0, 3, 4, 5}},
                          Case{5, 5, {0, 4, 5}}, Case{10, 5, {0, 4, 5, 6, 0}}}) {
        strip->刷新(c.total, c.current, "青云山");
        EXPECT_EQ(strip->当前行(), c.row) << c.total << "/" << c.current;
        EXPECT_EQ(shown_items(), c.row.size()) << c.total << "/" << c.current;
        EXPECT_TRUE(strip->is_visible());
    }
    EXPECT_EQ(strip->地图名字()->text(), "青云山 - 第5关");
}

TEST_F(StageStripTest, PassedCurrentAndAheadTakeTheirStyleAndPlace) {
    strip->刷新(3, 2, "青云山");
    // Disc of the passed stage, amber ring of the current one, grey ring ahead.
    EXPECT_EQ(circle(1)->get_node("圆环"), nullptr);
    auto* disc = circle(1)->get_node_as<Control>("填充");
    EXPECT_TRUE(disc->is_visible());
    EXPECT_EQ(disc->modulate(), 关卡示意图::已通过色);
    EXPECT_EQ(circle(1)->get_node_as<engine::Label>("数字")->get_theme_color("font_color"), engine::Color::white());
    EXPECT_EQ(circle(2)->get_node_as<Control>("圆环")->modulate(), 关卡示意图::当前色);
    EXPECT_FALSE(circle(2)->get_node_as<Control>("填充")->is_visible());
    EXPECT_EQ(circle(2)->get_node_as<engine::Label>("数字")->get_theme_color("font_color"), 关卡示意图::当前色);
    EXPECT_EQ(circle(3)->get_node_as<Control>("圆环")->modulate(), 关卡示意图::未通过色);
    EXPECT_EQ(circle(3)->get_node_as<engine::Label>("数字")->text(), "3");
    // n = 3, nominal width 130: the first slot at (w - 130) / 2 + 11, 36 apart, at half height.
    const Vec2 area = strip->节点容器()->size();
    for (int64_t s = 1; s <= 3; ++s) {
        // In an area 330 wide the three circles would stand at x = 111, 147 and 183.
        EXPECT_DOUBLE_EQ(circle(s)->position().x, (area.x - 130) / 2 + 11 + 36 * (s - 1)) << s;
        EXPECT_DOUBLE_EQ(circle(s)->position().y, area.y / 2) << s;
        EXPECT_EQ(circle(s)->size(), Vec2(22, 22));
    }
    // The pivot is half the size of 22, so the pulse grows the circle about its middle and not
    // from a corner.
    EXPECT_EQ(circle(2)->pivot_offset(), Vec2(11, 11));
    // The current circle pulses: larger within the first half second, back by the second.
    EXPECT_TRUE(strip->脉冲中());
    advance(0.25);
    EXPECT_GT(circle(2)->scale().x, 1.05);
    advance(0.75);
    EXPECT_NEAR(circle(2)->scale().x, 1.0, 0.03);
}

TEST_F(StageStripTest, TwoCallsLeaveOneRowAndOnePulse) {
    strip->刷新(5, 3, "青云山");
    Control* first = strip->当前圈();
    // The second refresh gives up this circle, so a weak handle is needed to ask later whether it
    // is gone.
    engine::Weak<Control> old(first);
    strip->刷新(5, 4, "青云山");
    step();
    EXPECT_FALSE(old.valid());
    EXPECT_EQ(shown_items(), 4u);
    EXPECT_NE(strip->当前圈(), nullptr);
    EXPECT_EQ(strip->当前圈()->name(), "圈4");
    EXPECT_TRUE(strip->脉冲中());
}

TEST_F(StageStripTest, NoStagesHideTheStripAndAnEmptyNameKeepsTheLabel) {
    strip->刷新(5, 2, "青云山");
    // The empty name leaves the label at stage 2 while the row already moves on to stage 3.
    strip->刷新(5, 3, "");
    EXPECT_EQ(strip->地图名字()->text(), "青云山 - 第2关");
    EXPECT_EQ(strip->当前行().size(), 5u);
    strip->刷新(0, 1, "木桩");
    step();
    EXPECT_FALSE(strip->is_visible());
    EXPECT_EQ(shown_items(), 0u);
    EXPECT_FALSE(strip->脉冲中());
}

}  // namespace
}  // namespace test
