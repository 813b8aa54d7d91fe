/*
 * Checks the border arithmetic of 流动边框 through static calls with no scene, then builds 格子布局 cells
 * under the fixture's root. The cell tests fill a cell with 设置数据 and read its child nodes back by
 * name, often refilling the same cell to prove that nothing of the previous item stays behind.
 * Drawing, the clock and input need frames, so those tests call frame, step or tap before they
 * look. The border clock _全局时间 is shared by the cells, so its test sets a starting value first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/InputRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/格子布局.h"
#include "game/主界面/流动边框.h"
#include "game/通用/通用Fixture.h"

using engine::Color;
using engine::Control;
using engine::Label;

namespace {

// Compares channel by channel with a small tolerance, since the colours come out of float
// arithmetic; the label tells which colour failed.
void expect_colour(Color a, Color b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-4) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4) << what;
    EXPECT_NEAR(a.a, b.a, 1e-4) << what;
}

// The width is a percentage of the cell, while u and v run from 0 to 1: at v 0.04 a width of 3
// (0.03) misses and a width of 5 (0.05) hits. The point 0.01, 0.01 lies within 5 % of both edges
// and is still off the band, because the corner is rounded.
TEST(流动边框, TheBandAndItsRoundedCorners) {
    const struct {
        double u, v, width;
        bool on;
    } cases[] = {
        {0.5, 0.02, 3, true},  {0.5, 0.04, 3, false}, {0.5, 0.04, 5, true},  {0.5, 0.5, 5, false},
        {0.98, 0.5, 3, true},  {0.5, 0.97, 3, true},  {0.01, 0.01, 5, false}, {0.03, 0.05, 5, true},
        {0.1, 0.01, 3, true},  {0.99, 0.99, 5, false}, {0.95, 0.92, 5, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(流动边框::在边带上(c.u, c.v, c.width), c.on) << c.u << "," << c.v << " w" << c.width;
    }
    // On the band the alpha is 0.55 even for an opaque colour; off the band it is 0, so the middle
    // of the cell stays uncovered.
    EXPECT_FLOAT_EQ(流动边框::着色(0.5, 0.02, 1, Color::white(), 3, false).a, 0.55f);
    EXPECT_FLOAT_EQ(流动边框::着色(0.5, 0.5, 1, Color::white(), 3, false).a, 0.0f);
}

TEST(流动边框, RainbowHueAndTheBreathingColour) {
    expect_colour(流动边框::彩虹色(0.0), Color(0.9f, 0.1f, 0.1f, 1), "red");
    expect_colour(流动边框::彩虹色(0.5), Color(0.1f, 0.9f, 0.9f, 1), "cyan");
    // h = 2.5 u - 0.3 t: u 0.2 at t 0 gives h 0.5.
    expect_colour(流动边框::着色(0.2, 0.01, 0, Color::white(), 3, true), Color(0.1f, 0.9f, 0.9f, 0.55f), "u 0.2");
    // The 10 s wrap falls on whole cycles: no jump.
    for (double u : {0.02, 0.3, 0.77}) {
        // At t 10 the time term 0.3 t is 3, three full turns of the hue, so times 10 and 0 must
        // give the same colour at any u.
        expect_colour(流动边框::着色(u, 0.01, 10.0, Color::white(), 5, true),
                      流动边框::着色(u, 0.01, 0.0, Color::white(), 5, true), "wrap");
    }
    // The arguments are minus and plus half pi, the lowest and highest points of a sine:
    // brightness swings between 0.5 and 1.0 and never reaches black.
    EXPECT_DOUBLE_EQ(流动边框::亮度(-1.5707963267948966), 0.5);
    EXPECT_DOUBLE_EQ(流动边框::亮度(1.5707963267948966), 1.0);
    expect_colour(流动边框::着色(0.5, 0.01, 1.5707963267948966, Color(1.0f, 0.15f, 0.15f, 1), 3, false),
                  Color(1.0f, 0.15f, 0.15f, 0.55f), "single colour at full brightness");
}

TEST(流动边框, TheClockWrapsPastTen) {
    // 9.99 + 0.03 = 10.02 keeps the remainder 0.02 instead of restarting at 0, so no time is lost
    // at the wrap. Exactly 10.0 is not wrapped yet.
    EXPECT_NEAR(流动边框::推进时钟(9.99, 0.03), 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(流动边框::推进时钟(10.0, 0.0), 10.0);
    EXPECT_DOUBLE_EQ(流动边框::推进时钟(3.0, 0.5), 3.5);
}

class 格子布局Test : public test::通用Fixture {
protected:
    格子布局* add(格子布局::样式 s = 格子布局::样式::装备) { return root()->add_child(new 格子布局(s)); }
};

TEST_F(格子布局Test, NameCountCardAndBadges) {
    格子布局* cell = add();
    // With level 0 the label still reads Lv.0 rather than staying empty. The locked flag and the
    // enhancement 3 turn on the two badges that the next call has to clear.
    cell->设置数据("灰剑", 1, "", Color(0.5f, 0.5f, 0.5f, 1), false, 0, true, "", 3);
    EXPECT_EQ(cell->get_node_as<Label>("数量标签")->text(), "Lv.0");
    auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(
        cell->get_node_as<Control>("卡片背景")->get_theme_stylebox("panel"));
    ASSERT_NE(style, nullptr);
    expect_colour(style->border_color(), Color(0.5f, 0.5f, 0.5f, 1), "the quality on the border");
    EXPECT_TRUE(cell->get_node_as<Control>("装备锁")->is_visible());
    EXPECT_TRUE(cell->get_node_as<Control>("强化等级")->is_visible());
    EXPECT_EQ(cell->get_node_as<Label>("强化等级")->text(), "+3");

    // Same cell, with the trailing arguments left at their defaults: the lock and the +3 must go,
    // or a reused cell would show the badges of the item before.
    cell->设置数据("强化石", 37, "", 格子布局::默认品质色);
    EXPECT_EQ(cell->get_node_as<Label>("数量标签")->text(), "x37");
    EXPECT_FALSE(cell->get_node_as<Control>("装备锁")->is_visible());
    EXPECT_FALSE(cell->get_node_as<Control>("强化等级")->is_visible());
}

// Relative luminance and contrast ratio of two opaque colours (the usual legibility measure).
double luminance(Color c) {
    // Undoes the sRGB transfer curve, because luminance is a weighted sum of linear light, not of
    // stored channel values. Alpha is ignored.
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
}
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(格子布局Test, TheNameReadsOnAnOpaqueCardOfEveryQuality) {
    // The last quality is translucent (alpha 0.6), which catches a card that takes over the alpha
    // of its quality colour.
    const Color qualities[] = {
        Color::white(),          格子布局::默认品质色,         Color::from_html("#4A90E2"), Color::from_html("#FFD700"),
        Color::from_html("#FF8C00"), Color::from_html("#FF3030"), Color::from_html("#CC33CC"), Color::from_html("#FF69B4"),
        Color::from_html("#00FF7F"), Color(0.5f, 0.5f, 0.5f, 0.6f)};
    for (格子布局::样式 s : {格子布局::样式::装备, 格子布局::样式::材料}) {
        格子布局* cell = add(s);
        for (const Color& q : qualities) {
            cell->设置数据("青灵草", 3, "", q, s == 格子布局::样式::材料, 10);
            auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(
                cell->get_node_as<Control>("卡片背景")->get_theme_stylebox("panel"));
            ASSERT_NE(style, nullptr);
            const Color card = style->bg_color();
            EXPECT_FLOAT_EQ(card.a, 1.0f) << "no backdrop shows through the cell: " << q.to_html();
            const auto* name = cell->get_node_as<Label>("名称标签");
            // 4.5 is the usual minimum ratio for normal-sized text. It means something only on an
            // opaque card, hence the alpha check before it.
            EXPECT_GE(contrast(name->get_theme_color("font_color"), card), 4.5) << q.to_html();
            EXPECT_GT(name->get_theme_constant("outline_size"), 0.0) << "a dark outline keeps it off any tint";
        }
    }
}

TEST_F(格子布局Test, TheFirstBorderStaysAndOtherGradesHideTheLayer) {
    格子布局* cell = add();
    auto* layer = cell->get_node_as<Control>("流光层");
    // A non-empty grade is not enough for a border: 红色 leaves the layer hidden and the cell asks
    // for no updates.
    cell->设置数据("剑", 1, "", Color::white(), false, 1, false, "红色");
    EXPECT_FALSE(layer->is_visible());
    EXPECT_FALSE(cell->需要更新流光());
    cell->设置数据("剑", 1, "", Color::white(), false, 1, false, "远古");
    EXPECT_TRUE(layer->is_visible());
    EXPECT_TRUE(cell->需要更新流光());
    frame();
    // The draw list is filled by a frame, so a frame runs before each reading. The number of draw
    // commands stands for the shape of the band and is compared after the grade changes.
    const size_t drawn = layer->draw_list().size();
    cell->设置数据("剑", 1, "", Color::white(), false, 1, false, "太古");
    EXPECT_TRUE(layer->is_visible());
    frame();
    EXPECT_EQ(layer->draw_list().size(), drawn) << "still the 3 % single-colour band of the first";
    cell->设置数据("剑", 1, "", Color::white(), false, 1, false, "");
    EXPECT_FALSE(layer->is_visible());
}

TEST_F(格子布局Test, TheClockAdvancesOncePerFrameAndAFreedDriverHandsOver) {
    for (int i = 0; i < 6; ++i) add()->设置数据("剑", 1, "", Color::white(), false, 1, false, i % 2 ? "先祖" : "太古");
    add()->设置数据("布", 1);  // no border: no part in the clock
    // The clock outlives a single cell, so it gets a known start here. Six bordered cells share
    // it: one step of 0.1 must give 1.1, whereas 1.6 would mean that each cell had added its own
    // share.
    格子布局::_全局时间 = 1.0;
    step(1, 0.1);
    EXPECT_NEAR(格子布局::_全局时间, 1.1, 1e-9);
    const 格子布局* driver = 格子布局::时间驱动者();
    ASSERT_NE(driver, nullptr);
    // Frees the cell at once, not at the end of a frame, so the next step already has to find
    // another driver among the five bordered cells left. The pointer is dead from here on.
    const_cast<格子布局*>(driver)->free();
    step(1, 0.1);
    EXPECT_NEAR(格子布局::_全局时间, 1.2, 1e-9);
    EXPECT_NE(格子布局::时间驱动者(), nullptr);
}

TEST_F(格子布局Test, AMissingIconIsLoggedAndAMissingElementSkipped) {
    格子布局* cell = add(格子布局::样式::材料);
    cell->设置数据("怪石", 2, "资源/图标/不存在.png");
    EXPECT_TRUE(logs().contains("[格子布局] 图标资源不存在: 资源/图标/不存在.png (节点=图标)"));
    cell->get_node("装备锁")->free();
    cell->get_node("数量标签")->free();
    // Passes locked as true although the lock node is gone, so the call runs into both missing
    // children and still has to finish the rest of the cell.
    cell->设置数据("怪石", 2, "", 格子布局::默认品质色, true, 0, true);
    EXPECT_TRUE(cell->get_node_as<Control>("名字栏")->is_visible()) << "no count label: the name bar shows";
}

TEST_F(格子布局Test, ATapPressesTheCellAndAPressTurnedIntoAScrollDoesNot) {
    auto* scroll = root()->add_child(new engine::ScrollContainer("滚动"));
    scroll->set_position({0, 0});
    scroll->set_size({300, 200});
    auto* column = scroll->add_child(new engine::VBoxContainer("列"));
    std::vector<格子布局*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(column->add_child(new 格子布局()));
    int taps = 0;
    engine::Object owner;
    cells[0]->按下.connect(engine::Callable(&owner, "tap", [&taps] { ++taps; }));
    // The column places its cells during a frame; before that the tap would have no valid position
    // to aim at.
    frame();
    tap(cells[0]);
    EXPECT_EQ(taps, 1);

    // A press dragged upward scrolls the list and lets go of the cell.
    engine::InputRouter& r = engine::InputRouter::shared();
    // Taken before the drag, because the cell moves with the list and its centre would no longer
    // be where the press began.
    const engine::Vec2 p = cells[0]->screen_rect().center();
    r.dispatch(tree(), engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, true));
    for (int dy = 10; dy <= 80; dy += 10) {
        // Eight moves of 10 px with the left button held. The list can only scroll because four
        // cells are taller than the 200 px view.
        r.dispatch(tree(), engine::InputEvent::mouse_motion(p - engine::Vec2(0, dy), {0, -10}, 1));
    }
    r.dispatch(tree(), engine::InputEvent::mouse_button(p - engine::Vec2(0, 80), engine::MouseButton::LEFT, false));
    frame();
    EXPECT_GT(scroll->scroll_vertical(), 0);
    // Still 1 from the plain tap: the release after the drag must not count as a press.
    EXPECT_EQ(taps, 1);
}

}  // namespace
