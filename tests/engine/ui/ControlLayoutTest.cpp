/*
 * Checks the rectangles that anchors and containers produce on a 720 x 1280 screen. Tests set
 * properties, run a frame and compare: minimum sizes are gathered from children up to their
 * parents, then the parents place the children in the room they got. Positions are relative to the
 * parent, not the screen. The last test uses a bare SceneTree to show that advance_frame does the
 * layout by itself.
 */
#include <gtest/gtest.h>

#include "UiTestScreen.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"

using namespace engine;
using ui_test::UiTestScreen;

TEST(ControlLayout, AnchorPresetsFollowTheParentArea) {
    UiTestScreen s;
    auto* full = s.add(new ColorRect("Full"));
    full->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, LayoutPresetMode::MINSIZE, 10);
    auto* center = s.add(new ColorRect("Center"));
    center->set_custom_minimum_size({100, 60});
    center->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    auto* top = s.add(new ColorRect("Top"));
    top->set_custom_minimum_size({0, 80});
    top->set_anchors_and_offsets_preset(LayoutPreset::TOP_WIDE);
    auto* bottom = s.add(new ColorRect("Bottom"));
    bottom->set_custom_minimum_size({0, 50});
    bottom->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_WIDE);
    EXPECT_EQ(center->size(), Vec2(0, 0));  // nothing is placed before the layout pass
    s.frame();
    EXPECT_EQ(full->rect(), Rect2(10, 10, 700, 1260));
    // Half the room left over on each axis: (720 - 100) / 2 = 310 and (1280 - 60) / 2 = 610.
    EXPECT_EQ(center->rect(), Rect2(310, 610, 100, 60));
    EXPECT_EQ(top->rect(), Rect2(0, 0, 720, 80));
    EXPECT_EQ(bottom->rect(), Rect2(0, 1230, 720, 50));
    // A centred control that grows stays centred.
    center->set_custom_minimum_size({200, 60});
    s.frame();
    // The extra 100 pixels of width are split between both sides, so the left edge moves from 310
    // to 260 and the right one from 410 to 460.
    EXPECT_EQ(center->rect(), Rect2(260, 610, 200, 60));
}

TEST(ControlLayout, SetPositionAndSizeKeepAnchorsConsistent) {
    UiTestScreen s;
    auto* c = s.add(new ColorRect("C"));
    c->set_position({20, 30});
    c->set_size({100, 40});
    s.frame();
    EXPECT_EQ(c->rect(), Rect2(20, 30, 100, 40));
    // Size never goes below the minimum.
    c->set_custom_minimum_size({150, 10});
    s.frame();
    // The minimum works per axis: the width rises from 100 to 150, while the height of 40 already
    // exceeds 10 and stays.
    EXPECT_EQ(c->size(), Vec2(150, 40));
    c->set_size({10, 10});
    // Read without a frame in between, so set_size applies the minimum at once and not only in the
    // layout pass.
    EXPECT_EQ(c->size(), Vec2(150, 10));
    // Bad numbers are ignored.
    c->set_position({std::nan(""), 1});
    // One bad component rejects the whole vector: y stays 30 and does not become 1.
    EXPECT_EQ(c->position(), Vec2(20, 30));
}

TEST(ControlLayout, BoxesExpandAndSkipCollapsedButNotHidden) {
    UiTestScreen s;
    auto* box = s.add(new VBoxContainer("Box"));
    box->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    box->set_separation(10);
    auto* a = box->add_child(new ColorRect("A"));
    a->set_custom_minimum_size({0, 100});
    auto* b = box->add_child(new ColorRect("B"));
    b->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* c = box->add_child(new ColorRect("C"));
    c->set_custom_minimum_size({50, 40});
    c->set_h_size_flags(SIZE_SHRINK_CENTER);
    s.frame();
    EXPECT_EQ(a->rect(), Rect2(0, 0, 720, 100));
    // The expander gets what is left after the fixed heights of 100 and 40 and two separations of
    // 10, which is 1120.
    EXPECT_EQ(b->rect(), Rect2(0, 110, 720, 1280 - 100 - 40 - 20));
    EXPECT_EQ(c->rect(), Rect2(335, 1240, 50, 40));
    // Collapsed: no room, the expander takes it. Hidden: room kept, not drawn.
    a->hide();
    s.frame();
    // A collapsed child drops its separation too; otherwise b would start at 10.
    EXPECT_EQ(b->position().y, 0);
    a->set_visibility(Visibility::HIDDEN);
    s.frame();
    EXPECT_EQ(b->position().y, 110);
    // is_visible() is false although the room is kept, so code that cares about the space has to
    // look at visibility().
    EXPECT_FALSE(a->is_visible());
    EXPECT_EQ(a->visibility(), Visibility::HIDDEN);
}

TEST(ControlLayout, NestedContainersReportMinimumSizesUpwards) {
    UiTestScreen s;
    auto* center = s.add(new CenterContainer("Center"));
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* panel = center->add_child(new PanelContainer("Panel"));
    auto style = StyleBoxFlat::make(Color(0, 0, 0));
    style->set_content_margin_all(20);
    panel->set_style(style);
    auto* row = panel->add_child(new HBoxContainer("Row"));
    row->set_separation(4);
    for (int i = 0; i < 3; ++i) row->add_child(new ColorRect())->set_custom_minimum_size({50, 30});
    s.frame();
    // Three cells of 50, two gaps of 4 and a margin of 20 on both sides make 198; the height is 30
    // + 40 = 70.
    EXPECT_EQ(panel->size(), Vec2(50 * 3 + 8 + 40, 30 + 40));
    EXPECT_EQ(panel->position(), Vec2((720 - 198) / 2, (1280 - 70) / 2));
    EXPECT_EQ(row->position(), Vec2(20, 20));
    // A change deep inside moves everything up the chain in the same pass.
    row->add_child(new ColorRect())->set_custom_minimum_size({50, 100});
    s.frame();
    // Four cells now have three gaps, so 200 + 12 + 40 = 252. The tallest cell sets the row
    // height: 100 + 40 = 140.
    EXPECT_EQ(panel->size(), Vec2(50 * 4 + 12 + 40, 140));
    // Editing the shared style in place relayouts the panel using it.
    style->set_content_margin_all(10);
    s.frame();
    EXPECT_EQ(panel->size(), Vec2(50 * 4 + 12 + 20, 120));
}

TEST(ControlLayout, GridColumnsAndMargins) {
    UiTestScreen s;
    auto* margin = s.add(new MarginContainer("M"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::TOP_WIDE);
    // The order is left, top, right, bottom: the grid starts at (10, 20) and is 720 - 10 - 30 =
    // 680 wide.
    margin->set_margins(10, 20, 30, 40);
    auto* grid = margin->add_child(new GridContainer(3, "G"));
    grid->add_theme_constant_override("h_separation", 5);
    grid->add_theme_constant_override("v_separation", 6);
    std::vector<ColorRect*> cells;
    for (int i = 0; i < 7; ++i) {
        auto* c = grid->add_child(new ColorRect());
        // Heights run from 20 to 26, so the rows of three are 22, 25 and 26 high. Different
        // heights show that a row follows its tallest cell and not its first.
        c->set_custom_minimum_size({40.0, 20.0 + i});
        c->set_h_size_flags(SIZE_EXPAND_FILL);
        cells.push_back(c);
    }
    s.frame();
    EXPECT_EQ(grid->rect(), Rect2(10, 20, 680, 26 + 6 + 25 + 6 + 22));
    EXPECT_EQ(margin->size().y, grid->size().y + 60);
    double col = (680 - 10) / 3.0;
    // Two gaps of 5 leave 670 for three columns, about 223.33 each. The second starts near 228.33,
    // and the tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(cells[1]->position().x, std::round(col + 5), 1);
    EXPECT_EQ(cells[3]->position().y, 22 + 6);  // row 0 is as tall as its tallest cell
    EXPECT_EQ(cells[6]->position().x, 0);
}

TEST(ControlLayout, WrappedLabelGrowsDownInsideABox) {
    UiTestScreen s;
    auto* box = s.add(new VBoxContainer("Box"));
    box->set_position({0, 0});
    // Fixes the width at which the label wraps; its height follows from that width, so the box has
    // to settle the width first.
    box->set_custom_minimum_size({200, 0});
    auto* l = box->add_child(new Label("L", "修仙之路漫漫，吾将上下而求索。灵石、丹药与法宝皆可助你一臂之力！"));
    l->set_autowrap(true);
    auto* under = box->add_child(new ColorRect("Under"));
    under->set_custom_minimum_size({10, 10});
    s.frame();
    // With a single line the checks below would prove nothing, so the test stops here.
    ASSERT_GT(l->line_count(), 1u);
    EXPECT_EQ(l->size().x, 200);
    EXPECT_GE(under->position().y, l->size().y);
    // No line starts with closing punctuation.
    for (const std::string& line : l->lines()) {
        // rfind with position 0 can match only at the very start, so a result other than 0 means
        // the line does not begin with this mark.
        EXPECT_NE(line.rfind("，", 0), 0u) << line;
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
        EXPECT_NE(line.rfind("！", 0), 0u) << line;
    }
}

TEST(ControlLayout, LaidOutByTheFrameItselfAndSizeKnownAtItsEnd) {
    SceneTree tree;
    auto* box = new VBoxContainer("Box");
    tree.root()->add_child(box);
    box->add_child(new ColorRect())->set_custom_minimum_size({120, 50});
    Vec2 seen;
    // A deferred call queued after the change sees the final size (how popups centre).
    box->call_deferred([&] { seen = box->size(); });
    // Layout has to run before the deferred call within this one frame; in the other order seen
    // would hold the size from before layout.
    tree.advance_frame(1.0 / 60);
    EXPECT_EQ(seen, Vec2(120, 50));
    box->add_child(new ColorRect())->set_custom_minimum_size({10, 30});
    tree.advance_frame(1.0 / 60);
    // 50 + 30 leaves 8 for the gap; no separation is set here, so that is the box's default. The
    // width stays with the wider child.
    EXPECT_EQ(box->size(), Vec2(120, 88));
}
