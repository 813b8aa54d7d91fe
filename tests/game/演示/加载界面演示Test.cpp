#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Clock.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/ProgressBar.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Label.h"
#include "game/GameFixture.h"
#include "game/演示/加载界面演示.h"
#include "game/自动加载/加载界面.h"

namespace {

class LoadingDemoTest : public test::GameFixture {};

TEST_F(LoadingDemoTest, ShowsAndHidesRoundAfterRoundAndTheSceneOutlivesTheCleanUp) {
    LoadingDemo::register_scene();
    ASSERT_TRUE(engine::SceneRegistry::global().has(LoadingDemo::kSceneName));
    auto* demo = static_cast<LoadingDemo*>(engine::SceneRegistry::global().instantiate(LoadingDemo::kSceneName));
    tree().set_current_scene(demo);
    engine::Weak<LoadingDemo> alive(demo);
    step();
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "进入 青云山 第1关...");
    advance(LoadingDemo::kShownSeconds + 0.1);
    EXPECT_FALSE(loading().is_visible());
    EXPECT_TRUE(alive.valid());  // the current scene is no stray popup
    advance(LoadingDemo::kPauseSeconds);
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "返回主城...");
    EXPECT_EQ(demo->rounds(), 2);
}

// What the overlay shows, frame by frame, in a headless run of the demo whose first showing is
// hidden early (at frame 18, 300 ms in), so that the shortest display time decides the frame.
struct DemoTrace {
    std::vector<std::pair<bool, double>> frames;  // shown, bar value
    int hidden_at = -1;
    bool operator==(const DemoTrace&) const = default;
};

DemoTrace run_demo(int sleep_ms_per_frame) {
    engine::Clock::reset_frame_clock();
    engine::SceneTree tree;
    LoadingDemo::register_scene();
    tree.set_current_scene(engine::SceneRegistry::global().instantiate(LoadingDemo::kSceneName));
    engine::MainLoop loop(tree);
    DemoTrace trace;
    loop.draw_hook = [&] {
        LoadingScreen* ls = LoadingScreen::instance();
        if (!ls) return;
        const int frame = static_cast<int>(trace.frames.size());
        if (frame == 18) ls->隐藏();
        if (trace.hidden_at < 0 && frame > 18 && !ls->是否显示中()) trace.hidden_at = frame;
        trace.frames.emplace_back(ls->是否显示中(), ls->进度条()->value());
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms_per_frame));
    };
    engine::MainLoopOptions o;
    o.frames = 100;
    loop.run(o);
    engine::Clock::reset_frame_clock();
    return trace;
}

TEST(LoadingDemoHeadless, ASlowMachineHidesTheOverlayOnTheSameFrame) {
    ASSERT_FALSE(engine::Clock::is_fake());
    const DemoTrace fast = run_demo(0);
    const DemoTrace slow = run_demo(4);
    // Shown in the first frame (the demo starts in a deferred call); 800 ms are 48 frames.
    EXPECT_EQ(fast.hidden_at, 48);
    EXPECT_TRUE(fast == slow) << "hidden at " << fast.hidden_at << " and " << slow.hidden_at;
    EXPECT_DOUBLE_EQ(fast.frames[10].second, slow.frames[10].second);
}

}  // namespace
