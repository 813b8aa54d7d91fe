/*
 * Checks the link layer and the grid canvas by the draw commands they record, not by pixels. A
 * link record passes through set_draw_data and update_draw and comes back as 20 LINE commands for
 * its curve, preceded by 20 wider ones when its state has a glow. List order is paint order, so
 * the tests find glow, line and later links by their index. The canvas records its background
 * rectangle first and the grid lines after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/DrawList.h"
#include "game/主界面/画布.h"
#include "game/主界面/连线层.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::DrawCommand;
using engine::DrawOp;
using engine::Vec2;

namespace {

Dictionary link(Vec2 a, Vec2 b, const char* state) {
    return Dictionary{{"start", Array{a.x, a.y}}, {"end", Array{b.x, b.y}}, {"state", state}};
}

// Calls update_draw itself, since setting data only leaves a redraw pending. The commands are
// copied out, so a second call on the same layer does not disturb an earlier result.
std::vector<DrawCommand> lines_of(连线层& layer, const Array& data) {
    layer.set_draw_data(data);
    layer.update_draw();
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : layer.draw_list().commands()) {
        EXPECT_EQ(c.op, DrawOp::LINE);
        out.push_back(c);
    }
    return out;
}

// Compares channel by channel with a small tolerance, so rounding in stored colour values does not
// fail a test.
void expect_colour(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-6);
    EXPECT_NEAR(got.g, want.g, 1e-6);
    EXPECT_NEAR(got.b, want.b, 1e-6);
    EXPECT_NEAR(got.a, want.a, 1e-6);
}

}  // namespace

TEST(连线层Test, ControlPointsStandOffOnOppositeSides) {
    Vec2 c1, c2;
    // On this link of length 100 the points lie 30 and 70 along it and 15 to either side, which
    // gives the curve its S shape.
    连线层::控制点({0, 0}, {0, 100}, c1, c2);
    EXPECT_NEAR(c1.x, -15, 1e-9);
    EXPECT_NEAR(c1.y, 30, 1e-9);
    EXPECT_NEAR(c2.x, 15, 1e-9);
    EXPECT_NEAR(c2.y, 70, 1e-9);
    // A zero-length link keeps both on its start.
    连线层::控制点({7, 9}, {7, 9}, c1, c2);
    // Start and end coincide, so there is no direction to step sideways from. The result must be
    // the point itself and not a division by zero.
    EXPECT_EQ(c1, Vec2(7, 9));
    EXPECT_EQ(c2, Vec2(7, 9));
}

TEST(连线层Test, EachStateDrawsItsGlowUnderItsLine) {
    struct Case {
        const char* state;
        Color line;
        double width;
        Color glow;
        double glow_width;  // 0: no glow
    };
    // Where there is a glow it is three times as wide as its line (18 to 6, 15 to 5, 12 to 4) and
    // uses the same colour with a lower alpha.
    const Case cases[] = {
        {"active", {0.25, 0.95, 0.35, 0.9}, 6, {0.25, 0.95, 0.35, 0.15}, 18},
        {"available", {0.95, 0.85, 0.5, 0.75}, 5, {0.95, 0.85, 0.5, 0.12}, 15},
        {"inactive", {0.4, 0.4, 0.5, 0.3}, 4, {}, 0},
        {"broken", {0.4, 0.4, 0.5, 0.3}, 4, {0.4, 0.4, 0.5, 0.15}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        连线层 layer;
        const std::vector<DrawCommand> lines = lines_of(layer, Array{link({10, 20}, {210, 120}, c.state)});
        // Index of the first command of the line proper: 20 behind a glow, 0 without one.
        const size_t glow = c.glow_width > 0 ? 连线层::曲线段数 : 0;
        ASSERT_EQ(lines.size(), glow + 连线层::曲线段数);
        for (size_t i = 0; i < lines.size(); ++i) {
            const bool is_glow = i < glow;
            EXPECT_FLOAT_EQ(lines[i].width, is_glow ? c.glow_width : c.width);
            expect_colour(lines[i].color, is_glow ? c.glow : c.line);
        }
        // Twenty pieces joined end to end, from the start exactly onto the end.
        const DrawCommand& first = lines[glow];
        EXPECT_EQ(first.a, Vec2(10, 20));
        for (size_t i = glow + 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].a, lines[i - 1].b);
        // Compared exactly, so the last piece must finish on the given end point and not on a
        // rounded curve value.
        EXPECT_EQ(lines.back().b, Vec2(210, 120));
    }
}

TEST(连线层Test, CurveFollowsTheBezierOfItsControlPoints) {
    连线层 layer;
    const std::vector<DrawCommand> lines = lines_of(layer, Array{link({0, 0}, {0, 100}, "inactive")});
    ASSERT_EQ(lines.size(), 20u);
    // Half way the S crosses the straight line; a quarter of the way it bends to the left.
    EXPECT_NEAR(lines[9].b.x, 0, 1e-9);
    // Piece 9 ends after 10 of 20 steps, at t = 0.5, and piece 4 ends at t = 0.25. There x is
    // 0.421875 * -15 + 0.140625 * 15, about -4.22, hence left of the straight line.
    EXPECT_NEAR(lines[9].b.y, 50, 1e-9);
    const Vec2 q = 连线层::贝塞尔点({0, 0}, {-15, 30}, {15, 70}, {0, 100}, 0.25);
    EXPECT_NEAR(lines[4].b.x, q.x, 1e-9);
    EXPECT_LT(lines[4].b.x, 0);
}

TEST(连线层Test, OddRecordsAndOrder) {
    连线层 layer;
    // Nothing handed over: nothing drawn.
    EXPECT_TRUE(lines_of(layer, Array()).empty());

    // A record without keys (or not a record at all) lies on the origin in the inactive style.
    std::vector<DrawCommand> lines = lines_of(layer, Array{Dictionary(), engine::Variant(5)});
    // Two records give 20 pieces each. Neither has a glow, and the number 5 is drawn like an empty
    // dictionary instead of being skipped.
    ASSERT_EQ(lines.size(), 40u);
    for (const DrawCommand& c : lines) {
        EXPECT_EQ(c.a, Vec2(0, 0));
        EXPECT_EQ(c.b, Vec2(0, 0));
        EXPECT_FLOAT_EQ(c.width, 4);
    }

    // A later link is drawn over an earlier one; each call replaces all links.
    lines = lines_of(layer, Array{link({0, 0}, {50, 0}, "inactive"), link({0, 0}, {0, 50}, "active")});
    // 20 pieces for the inactive link, then 20 of glow and 20 of line for the active one. Index 19
    // therefore ends the first link and index 20 opens the second one's glow.
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[19].b, Vec2(50, 0));
    EXPECT_FLOAT_EQ(lines[20].width, 18);
    EXPECT_EQ(lines.back().b, Vec2(0, 50));
    EXPECT_EQ(lines_of(layer, Array{link({0, 0}, {1, 1}, "inactive")}).size(), 20u);
}

TEST(连线层Test, KeepsTheListItWasGiven) {
    连线层 layer;
    Array data{link({0, 0}, {10, 0}, "active")};
    layer.set_draw_data(data);
    EXPECT_TRUE(layer.绘制数据.same(data));
    EXPECT_TRUE(layer.redraw_pending());
}

TEST(画布Test, GridLinesCoverTheWholeArea) {
    struct Case {
        double width;
        std::vector<double> xs;
    };
    // Lines run up to the first multiple of the cell at or beyond the edge: width 100 ends at 120,
    // width 90 at 90. 90.9 is cut to 90 first and so gets no line at 120. Height 70 with cells of
    // 40 ends at 80.
    const Case cases[] = {{100, {0, 30, 60, 90, 120}}, {90, {0, 30, 60, 90}}, {90.9, {0, 30, 60, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        画布 canvas;
        canvas.grid_width = 30;
        canvas.grid_height = 40;
        canvas.set_size({c.width, 70});
        canvas.update_draw();
        const auto& cmds = canvas.draw_list().commands();
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds[0].op, DrawOp::RECT);
        EXPECT_EQ(cmds[0].rect.size, Vec2(c.width, 70));
        expect_colour(cmds[0].color, canvas.bg_color);
        std::vector<double> xs, ys;
        for (const DrawCommand& cmd : cmds) {
            if (cmd.op != DrawOp::LINE) continue;
            EXPECT_FLOAT_EQ(cmd.width, 1);
            expect_colour(cmd.color, canvas.grid_color);
            // Equal x at both ends marks a vertical line; the others are horizontal and stop at
            // the whole-pixel width.
            if (cmd.a.x == cmd.b.x) {
                xs.push_back(cmd.a.x);
                EXPECT_EQ(cmd.a.y, 0);
                EXPECT_EQ(cmd.b.y, 70);
            } else {
                ys.push_back(cmd.a.y);
                EXPECT_EQ(cmd.b.x, std::floor(c.width));
            }
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, (std::vector<double>{0, 40, 80}));
    }
}

TEST(画布Test, BothLayersLetThePointerThrough) {
    画布 canvas;
    连线层 layer;
    EXPECT_EQ(canvas.mouse_filter(), engine::MouseFilter::IGNORE);
    EXPECT_EQ(layer.mouse_filter(), engine::MouseFilter::IGNORE);
    // A cell below one pixel draws no grid rather than looping for ever.
    canvas.grid_width = 0;
    canvas.set_size({50, 50});
    canvas.update_draw();
    EXPECT_EQ(canvas.draw_list().count(DrawOp::LINE), 2u);
}
