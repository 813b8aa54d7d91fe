/*
 * Drives the battle camera inside a 600 x 960 view under a movable world node. Fitting a grid sets
 * the zoom and the bounds, each frame moves the camera towards its target, and the result is
 * clamped to those bounds. The nodes hang in a tree made anew for each test, so time passes only
 * through step_frames.
 */
#include <gtest/gtest.h>

#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/战斗相机.h"

using engine::Vec2;

namespace {

class FightCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = tree.root()->add_child(new engine::SubView("视图"));
        view->set_size({600, 960});
        world = view->add_child(new engine::Node2D("世界"));
        camera = world->add_child(new 战斗相机());
        hero = world->add_child(new engine::Node2D("主角"));
    }
    engine::SceneTree tree;
    engine::SubView* view = nullptr;
    engine::Node2D* world = nullptr;
    战斗相机* camera = nullptr;
    engine::Node2D* hero = nullptr;
};

TEST_F(FightCameraTest, StartsZoomedFarOutUntilFitted) {
    tree.step_frames(1);
    EXPECT_DOUBLE_EQ(camera->zoom().x, 0.01);
    EXPECT_EQ(camera->position(), Vec2(0, 0));  // pinned by the (0, 0) bounds
}

TEST_F(FightCameraTest, FitsElevenCellsIntoTheShorterSide) {
    EXPECT_EQ(camera->view_size(), Vec2(600, 960));
    camera->适配网格(10, 14);
    // Eleven cells of 68 make 748, and the shorter view side, 600, over 748 times 0.85 gives about
    // 0.682.
    EXPECT_NEAR(camera->zoom().x, 600.0 / 748.0 * 0.85, 1e-12);
    EXPECT_NEAR(camera->zoom().x, 0.682, 0.001);
    EXPECT_EQ(camera->zoom().x, camera->zoom().y);
    // Half the view covers 300 / 0.682 = 440 units; less a margin of 408 (six cells) that leaves
    // 32, mirrored at the far side as 680 - 32 = 648. Vertically 704 - 408 = 296 and 952 - 296 =
    // 656.
    EXPECT_NEAR(camera->边界最小.x, 32, 1e-9);
    EXPECT_NEAR(camera->边界最小.y, 296, 1e-9);
    EXPECT_NEAR(camera->边界最大.x, 648, 1e-9);
    EXPECT_NEAR(camera->边界最大.y, 656, 1e-9);
    camera->适配网格(10, 14, 68, 8);  // the world-boss range
    EXPECT_NEAR(camera->zoom().x, 0.9375, 1e-12);
}

TEST_F(FightCameraTest, AZeroViewTakesTheSmallestZoom) {
    view->set_size({0, 0});
    camera->适配网格(20, 20);
    EXPECT_DOUBLE_EQ(camera->zoom().x, 0.3);
    // With no view size the half view is 0, so only the margin of 408 remains.
    EXPECT_EQ(camera->边界最小, Vec2(-408, -408));
    EXPECT_EQ(camera->边界最大, Vec2(20 * 68 + 408, 20 * 68 + 408));
}

TEST_F(FightCameraTest, SnapsOnTheFirstUpdateThenGlides) {
    camera->适配网格(30, 30);
    hero->set_position({1000, 1000});
    camera->设置跟随目标(hero);
    EXPECT_EQ(camera->position(), Vec2(1000, 1000));
    hero->set_position({1100, 1000});  // moved before the first update: still a snap
    tree.step_frames(1);
    EXPECT_EQ(camera->position(), Vec2(1100, 1000));
    EXPECT_FALSE(camera->_首次定位);
    hero->set_position({1200, 1000});
    const double dt = engine::SceneTree::kFixedStep;
    tree.step_frames(1, dt);
    // The glide covers 3 * dt of the remaining 100 units; both points lie within the bounds, so
    // clamping does not disturb the figure.
    EXPECT_NEAR(camera->position().x, 1100 + 100 * 3.0 * dt, 1e-9);
    // A freed target is followed no further; the camera stays clamped where it is.
    hero->queue_free();
    tree.step_frames(1);  // freed at the end of this frame
    const Vec2 at = camera->position();
    tree.step_frames(3);
    EXPECT_EQ(camera->跟随目标(), nullptr);
    EXPECT_EQ(camera->position(), at);
}

TEST_F(FightCameraTest, FollowsInTheParentsFrameAndKeepsToTheBounds) {
    world->set_position({50, 20});
    auto* other = tree.root()->add_child(new engine::Node2D("远处"));
    other->set_position({-5000, 99999});
    camera->适配网格(30, 30);
    camera->设置跟随目标(other);
    tree.step_frames(1);
    EXPECT_EQ(camera->position(), Vec2(camera->边界最小.x, camera->边界最大.y));
    // Without a target the camera stays, clamped.
    camera->设置跟随目标(nullptr);
    camera->set_position({500, 600});
    tree.step_frames(1);
    EXPECT_EQ(camera->position(), Vec2(500, 600));
    // In the parent's frame: a target at (550, 620) on the canvas is (500, 600) under world.
    hero->set_position({500, 600});
    camera->设置跟随目标(hero);
    EXPECT_EQ(camera->position(), Vec2(500, 600));
}

TEST_F(FightCameraTest, CrossedBoundsCentreTheMapOnThatAxis) {
    view->set_size({600, 3000});  // taller than a 10-row map with both margins
    camera->适配网格(30, 10);
    // Half the view is 2200 units high: the minimum is 2200 - 408 = 1792 and the maximum 680 -
    // 1792 = -1112, so a plain clamp has no valid range.
    ASSERT_GT(camera->边界最小.y, camera->边界最大.y);
    camera->set_position({700, 0});
    tree.step_frames(1);
    EXPECT_DOUBLE_EQ(camera->position().y, 10 * 68 / 2.0);
    EXPECT_DOUBLE_EQ(camera->position().x, 700);
}

}  // namespace
