/*
 * Checks the guide arrow in its two forms, a marker bobbing over its holder and a pointer with
 * head and shaft, through the shapes it records and the label it carries. Stepping the arrow moves
 * the bob and places the caption; a separate redraw then fills the draw list. Recorded points are
 * in the arrow's own coordinates, so neither the holder's position nor the arrow's rotation shows
 * in them.
 */
#include "game/战斗/UI/指引箭头.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/DrawList.h"
#include "engine/ui/Label.h"
#include "game/GameFixture.h"

using engine::Color;
using engine::DrawOp;
using engine::Vec2;

namespace {

class 指引箭头Test : public test::GameFixture {
protected:
    指引箭头* add(bool pointer, std::string_view text = "开启战斗", Color c = Color(0.9, 0.9, 0.35)) {
        auto* holder = root()->add_child(new engine::Node2D("持有者"));
        holder->set_position({200, 300});
        auto* a = new 指引箭头();
        // The fields are set before the arrow enters the tree, because the caption takes its
        // colour on entering and keeps it.
        a->主角模式 = pointer;
        a->指引文字 = std::string(text);
        a->箭头颜色 = c;
        holder->add_child(a);
        return a;
    }
    // The arrow's recorded drawing after its own step with the given time.
    static const engine::DrawList& drawn(指引箭头* a) {
        a->update_draw();
        return a->draw_list();
    }
    // Copies the points of the first polygon, or returns an empty list if there is none, so
    // callers assert the size before indexing.
    static std::vector<Vec2> polygon(const engine::DrawList& list) {
        for (const auto& c : list.commands())
            if (c.op == DrawOp::POLYGON) return {list.points(c), list.points(c) + c.count};
        return {};
    }
};

TEST_F(指引箭头Test, BobsSixPixelsOnceASecond) {
    struct Case {
        double t, b;
    };
    // The values follow 6 * sin(2 * pi * t): a quarter second gives 6 and three quarters give -6.
    // A new arrow per case keeps the times from adding up.
    for (const Case c : {Case{0.0, 0.0}, Case{0.25, 6.0}, Case{0.5, 0.0}, Case{0.75, -6.0}, Case{1.0, 0.0}}) {
        auto* a = add(false);
        a->_process(c.t);
        EXPECT_NEAR(a->跳动偏移(), c.b, 1e-9) << c.t;
        // The marker's tip stands 18 below the holder's point, moved with the bob.
        const auto tri = polygon(drawn(a));
        ASSERT_EQ(tri.size(), 3u);
        EXPECT_NEAR(tri[0].y, 18 + c.b, 1e-5) << c.t;
        EXPECT_NEAR(a->文字标签()->position().y, c.b - 46, 1e-9) << c.t;
        EXPECT_DOUBLE_EQ(a->文字标签()->position().x, 0.0);
        // Freeing the holder takes the arrow along, so the next case starts without leftovers.
        a->parent()->free();
    }
}

TEST_F(指引箭头Test, CaptionInFrontOutlinedInTheColourOnEntering) {
    auto* a = add(false, "领取福利", Color(1.0, 0.6, 0.9));
    step();
    engine::Label* label = a->文字标签();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->name(), "指引文字");
    EXPECT_EQ(label->text(), "领取福利");
    EXPECT_EQ(a->absolute_z_index(), 100);
    EXPECT_EQ(label->absolute_z_index(), 101);
    EXPECT_EQ(label->get_theme_font_size("font_size"), 15);
    EXPECT_EQ(label->get_theme_constant("outline_size"), 4);
    EXPECT_EQ(label->get_theme_color("font_outline_color"), Color(0, 0, 0, 0.9));
    EXPECT_EQ(label->get_theme_color("font_color"), Color(1.0, 0.6, 0.9));
    // A later colour changes the shape only; a later caption shows at the next step.
    a->箭头颜色 = Color(0.2, 0.4, 1.0);
    a->指引文字 = "";
    step();
    const auto& list = drawn(a);
    ASSERT_FALSE(list.commands().empty());
    EXPECT_EQ(list[0].color, Color(0.2, 0.4, 1.0));
    EXPECT_EQ(label->get_theme_color("font_color"), Color(1.0, 0.6, 0.9));
    EXPECT_EQ(label->text(), "");
}

TEST_F(指引箭头Test, PointerHeadShaftAndLevelCaption) {
    auto* a = add(true);
    // A quarter turn leaves the recorded shape unchanged but would tilt the caption, which is what
    // the label checks below rely on.
    a->set_rotation(std::numbers::pi / 2);
    a->_process(0.25);  // b = 6
    const auto& list = drawn(a);
    const auto tri = polygon(list);
    ASSERT_EQ(tri.size(), 3u);
    // The head runs from its tip at x = 50 back to a base at x = 20. The base reaches 10 to either
    // side of the bob of 6, so its corners lie at y = -4 and 16.
    EXPECT_NEAR(tri[0].x, 50, 1e-5);
    EXPECT_NEAR(tri[0].y, 6, 1e-5);
    EXPECT_NEAR(tri[1].x, 20, 1e-5);
    EXPECT_NEAR(tri[1].y, -4, 1e-5);
    EXPECT_NEAR(tri[2].y, 16, 1e-5);
    bool shaft = false;
    for (const auto& c : list.commands()) {
        if (c.op != DrawOp::LINE) continue;
        shaft = true;
        // The shaft fills the stretch from x = 10 to the head's base at 20 and moves with the same
        // bob.
        EXPECT_NEAR(c.a.x, 10, 1e-5);
        EXPECT_NEAR(c.b.x, 20, 1e-5);
        EXPECT_NEAR(c.a.y, 6, 1e-5);
        EXPECT_FLOAT_EQ(c.width, 3.0f);
    }
    EXPECT_TRUE(shaft);
    // The caption at the head's tip, 24 above it, turned back so it reads level.
    engine::Label* label = a->文字标签();
    EXPECT_NEAR(label->position().x, 50, 1e-9);
    EXPECT_NEAR(label->position().y, 6 - 24, 1e-9);
    EXPECT_NEAR(label->rotation(), -std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(label->global_transform().get_rotation(), 0.0, 1e-9);
}

TEST_F(指引箭头Test, AStartOffsetOfFiftyLeavesTheHeadAlone) {
    auto* a = add(true);
    // The offset moves just the shaft's near end. As 50 lies past the head's base, the line runs
    // back from 50 to 20; the offset is not clamped.
    a->起点偏移 = 50.0;
    step();
    for (const auto& c : drawn(a).commands()) {
        if (c.op != DrawOp::LINE) continue;
        EXPECT_NEAR(c.a.x, 50, 1e-5);
        EXPECT_NEAR(c.b.x, 20, 1e-5);
    }
}

}  // namespace
