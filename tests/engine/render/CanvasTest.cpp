/*
 * Checks how Canvas turns a node tree into frames of draw entries, with their order, transforms
 * and colours, and how cameras and sub views fit in. A frame holds the result of the last
 * collect(), so a test collects again after each change to the tree. Box counts its _draw() calls,
 * which tells a new recording from a reused one.
 */
#include "engine/render/Canvas.h"

#include <gtest/gtest.h>

#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

namespace {

class Box : public Node2D {
public:
    explicit Box(std::string_view name) : Node2D(name) {}
    void _draw() override {
        ++draws;
        draw_rect(Rect2(0, 0, 10, 10), Color::white());
    }
    int draws = 0;
};

// Reduces a frame to its item names in entry order, from the back to the front.
std::vector<std::string> order(const ViewFrame& f) {
    std::vector<std::string> out;
    for (const CanvasEntry& e : f.entries) out.push_back(e.item->name());
    return out;
}

}  // namespace

TEST(Canvas, DrawOrderFollowsLayersZAndTree) {
    SceneTree tree;
    Node* root = tree.root();
    auto* a = root->add_child(new Box("A"));
    auto* b = root->add_child(new Box("B"));
    auto* a1 = a->add_child(new Box("A1"));
    auto* top = root->add_child(new CanvasLayer(100));
    top->add_child(new Box("Overlay"));
    auto* below = root->add_child(new CanvasLayer(-1));
    below->add_child(new Box("Back"));
    Canvas c;
    c.collect(root, false);
    EXPECT_EQ(order(c.frames()[0]), (std::vector<std::string>{"Back", "A", "A1", "B", "Overlay"}));
    // Relative z adds the parent's; absolute does not.
    a->set_z_index(2);
    c.collect(root, false);
    // A has z 2 and A1 gets 0 + 2 = 2, so both move in front of B at 0. Between equals the tree
    // order holds.
    EXPECT_EQ(order(c.frames()[0]), (std::vector<std::string>{"Back", "B", "A", "A1", "Overlay"}));
    EXPECT_EQ(a1->absolute_z_index(), 2);
    a1->set_z_as_relative(false);
    c.collect(root, false);
    // A1 now counts with its own z of 0, level with B. It comes before B because its parent stands
    // earlier in the tree.
    EXPECT_EQ(order(c.frames()[0]), (std::vector<std::string>{"Back", "A1", "B", "A", "Overlay"}));
    (void)b;
}

TEST(Canvas, ModulateVisibilityAndTransformsAreInherited) {
    SceneTree tree;
    auto* parent = tree.root()->add_child(new Box("P"));
    parent->set_position({100, 0});
    parent->set_scale({2, 2});
    parent->set_modulate(Color(1, 0.5, 1, 0.5));
    parent->set_self_modulate(Color(0, 0, 0, 1));  // this item only
    auto* child = parent->add_child(new Box("C"));
    child->set_position({10, 10});
    child->set_modulate(Color(0.5, 1, 1, 1));
    Canvas c;
    c.collect(tree.root(), false, true);
    const CanvasEntry* e = c.entry_for(child);
    ASSERT_NE(e, nullptr);
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120 and 0 + 2 * 10 = 20.
    EXPECT_EQ(e->xform.xform({0, 0}), Vec2(120, 20));
    // The two modulate colours are multiplied channel by channel. The parent's black self-modulate
    // has no part in it, or the result would be black.
    EXPECT_EQ(e->modulate, Color(0.5, 0.5, 1, 0.5));
    EXPECT_EQ(child->global_position(), Vec2(120, 20));
    EXPECT_EQ(child->inherited_modulate(), Color(0.5, 0.5, 1, 0.5));
    // The way back through the parent: (100 - 100) / 2 = 0 and (100 - 0) / 2 = 50.
    child->set_global_position({100, 100});
    EXPECT_EQ(child->position(), Vec2(0, 50));
    parent->hide();
    EXPECT_FALSE(child->is_visible_in_tree());
    c.collect(tree.root(), false);
    // The child is visible by itself, but a hidden parent takes its whole subtree out of the
    // frame.
    EXPECT_EQ(c.frames()[0].entries.size(), 0u);
}

TEST(Canvas, RedrawsRecordOnlyWhenRequested) {
    SceneTree tree;
    auto* box = tree.root()->add_child(new Box("Box"));
    Canvas c;
    c.collect(tree.root(), true);
    // Nothing has changed since the first call, so the recorded commands are reused and the count
    // stays at 1.
    c.collect(tree.root(), true);
    EXPECT_EQ(box->draws, 1);
    EXPECT_EQ(box->draw_list().size(), 1u);
    box->queue_redraw();
    c.collect(tree.root(), true);
    EXPECT_EQ(box->draws, 2);
    // A new recording replaces the old commands; if it added to them, there would be 2.
    EXPECT_EQ(box->draw_list().size(), 1u);
    int signal_calls = 0;
    box->set_draw_callback([&](CanvasItem& ci) {
        ++signal_calls;
        ci.draw_circle({0, 0}, 3, Color::white());
    });
    // No queue_redraw() is needed before this: setting the callback already makes a redraw due.
    EXPECT_TRUE(box->update_draw());
    EXPECT_EQ(signal_calls, 1);
    EXPECT_EQ(box->draw_list().count(DrawOp::CIRCLE), 1u);
}

TEST(Camera2D, ZoomLimitsAndVisibleRect) {
    SceneTree tree;
    auto* cam = tree.root()->add_child(new Camera2D("Cam"));
    EXPECT_TRUE(cam->is_current());
    cam->set_position({1000, 1000});
    cam->set_zoom({0.5, 0.5});
    // The view is 720 by 1280. At zoom 0.5 it shows twice that, 1440 by 2560, with half of each on
    // either side of the camera.
    EXPECT_EQ(cam->visible_rect(), Rect2(1000 - 720, 1000 - 1280, 1440, 2560));
    cam->set_limits(0, 0, 5000, 5000);
    // Half the visible height is 1280, so a centre at y 1000 would show 280 units above the top
    // limit and is moved down to 1280. In x, 1000 - 720 = 280 lies within the limits and stays.
    EXPECT_EQ(cam->screen_center_position(), Vec2(1000, 1280));
    EXPECT_EQ(cam->view_transform().xform({1000, 1280}), Vec2(360, 640));
    // A second camera made current takes over; the first stops.
    auto* other = tree.root()->add_child(new Camera2D("Other"));
    // Unlike the first camera, a later one does not become current by being added.
    EXPECT_FALSE(other->is_current());
    other->make_current();
    EXPECT_TRUE(other->is_current());
    EXPECT_FALSE(cam->is_current());
    EXPECT_EQ(Camera2D::current_in_view(nullptr), other);
}

TEST(SubView, DrawsItsWorldSeparatelyAndShowsItsTexture) {
    SceneTree tree;
    auto* view = tree.root()->add_child(new SubView("View"));
    view->set_size({200, 100});
    view->add_child(new Box("Inner"));
    Canvas c;
    c.collect(tree.root(), true);
    // The sub view has a frame of its own, and its content does not appear in the main one.
    ASSERT_EQ(c.frames().size(), 2u);
    EXPECT_EQ(order(c.frames()[0]), std::vector<std::string>{"View"});
    EXPECT_EQ(order(c.frames()[1]), std::vector<std::string>{"Inner"});
    EXPECT_EQ(c.frames()[1].size, Vec2(200, 100));
    // Frame 1 is drawn before frame 0, because the main frame shows the texture that the sub
    // view's frame fills.
    EXPECT_EQ(c.draw_order(), (std::vector<size_t>{1, 0}));
    ASSERT_EQ(view->draw_list().size(), 1u);
    EXPECT_EQ(view->draw_list()[0].op, DrawOp::TEXTURE);
    EXPECT_EQ(view->draw_list()[0].texture, view->texture());
    EXPECT_TRUE(view->texture()->is_render_target());
    EXPECT_EQ(view->texture()->width(), 200);
}
