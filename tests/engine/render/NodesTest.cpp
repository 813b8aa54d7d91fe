/*
 * Checks what the drawable nodes record when they redraw, and how a sprite steps through its
 * frames. The shape tests set properties, call update_draw() and then read the node's draw list.
 * The animation test passes chosen times to _process itself instead of running the tree, so each
 * frame number can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/GlowSprite.h"
#include "engine/render/Line.h"
#include "engine/render/Polygon.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

namespace {
TextureRef tex(int w, int h) { return Texture::from_image(Image(w, h, Color::white())); }
}  // namespace

TEST(Sprite, PivotOffsetFlipAndRegion) {
    Sprite s;
    s.set_texture(tex(40, 20));
    // A sprite is centred by default: half of 40x20 lies on the negative side of the origin.
    EXPECT_EQ(s.rect(), Rect2(-20, -10, 40, 20));
    s.set_centered(false);
    s.set_offset({5, 5});
    EXPECT_EQ(s.rect(), Rect2(5, 5, 40, 20));
    s.set_region(Rect2(0, 0, 10, 10));
    s.set_flip_h(true);
    s.update_draw();
    ASSERT_EQ(s.draw_list().size(), 1u);
    const DrawCommand& c = s.draw_list()[0];
    EXPECT_EQ(c.rect, Rect2(5, 5, 10, 10));
    EXPECT_EQ(c.region, Rect2(0, 0, 10, 10));
    EXPECT_TRUE(c.flip_h);
}

TEST(Sprite, FrameAnimationsAdvanceLoopAndFinish) {
    SceneTree tree;
    auto* s = tree.root()->add_child(new Sprite("S"));
    // Three separate textures, so comparing pointers tells which frame is showing.
    std::vector<TextureRef> frames{tex(1, 1), tex(2, 2), tex(3, 3)};
    s->add_animation("walk", frames, 10, true);
    s->add_animation("die", frames, 10, false);
    s->play("nope");
    EXPECT_FALSE(s->is_playing());
    s->play("walk");
    EXPECT_EQ(s->texture(), frames[0]);
    s->_process(0.25);  // 2.5 frames
    EXPECT_EQ(s->frame(), 2);
    // The half frame left over counts: 2.5 + 1 = 3.5 frames, and frame 3 of three wraps to 0.
    s->_process(0.1);
    EXPECT_EQ(s->frame(), 0);  // looped
    int finished = 0;
    s->animation_finished.connect(Callable(s, "t", [&] { ++finished; }));
    s->play("die");
    // Five frames' worth of time for three frames: without looping it stops on the last one and
    // signals once.
    s->_process(0.5);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->frame(), 2);
    EXPECT_EQ(s->texture(), frames[2]);
    EXPECT_EQ(finished, 1);
}

TEST(LineAndPolygon, RecordTheirShapes) {
    Line l;
    l.set_points({{0, 0}, {10, 0}, {10, 10}});
    l.set_width(4);
    l.set_round_caps(true);
    l.update_draw();
    EXPECT_EQ(l.draw_list().count(DrawOp::POLYLINE), 1u);
    // One cap at each end of the open line, recorded after the polyline, with half the line width
    // as radius.
    EXPECT_EQ(l.draw_list().count(DrawOp::CIRCLE), 2u);
    EXPECT_EQ(l.draw_list()[1].radius, 2.0);

    Polygon p;
    p.set_points({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}});  // concave
    p.set_color(Color(1, 0, 0));
    EXPECT_TRUE(p.contains({2, 2}));
    // This point lies in the notch that dips to (5, 3), so a test against the bounding box or hull
    // would wrongly accept it.
    EXPECT_FALSE(p.contains({5, 8}));
    p.update_draw();
    ASSERT_EQ(p.draw_list().size(), 1u);
    EXPECT_EQ(p.draw_list()[0].count, 5u);
    EXPECT_EQ(p.draw_list().colors(p.draw_list()[0])[3], Color(1, 0, 0));
}

TEST(GlowSprite, IsAdditiveAndSizedByScale) {
    GlowSprite g;
    g.set_texture_scale(24);
    g.set_energy(3);
    g.set_color(Color(1, 0.6, 0));
    EXPECT_EQ(g.blend_mode(), BlendMode::ADD);
    g.update_draw();
    ASSERT_EQ(g.draw_list().size(), 1u);
    // The side of 192 is 8 times the scale of 24, centred on the origin.
    EXPECT_EQ(g.draw_list()[0].rect, Rect2(-96, -96, 192, 192));
    EXPECT_NEAR(g.draw_list()[0].color.a, 0.9, 0.01);
    g.set_energy(0);
    g.update_draw();
    EXPECT_TRUE(g.draw_list().empty());
}
