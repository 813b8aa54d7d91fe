#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace engine {
namespace {

struct Counter : Node {
    int frames = 0;
    double total = 0;
    Counter() { set_process(true); }
    void _process(double d) override {
        ++frames;
        total += d;
    }
};

TEST(MainLoopTest, HeadlessFramesStepOneSixtiethAsFastAsPossible) {
    SceneTree tree;
    auto* c = tree.root()->add_child(new Counter());
    MainLoop loop(tree);
    std::vector<std::string> order;
    loop.input_hook = [&] { order.push_back("input"); };
    loop.draw_hook = [&] { order.push_back("draw"); };
    MainLoopOptions o;
    o.frames = 120;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.run(o), 0);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(c->frames, 120);
    EXPECT_NEAR(c->total, 2.0, 1e-9);
    EXPECT_EQ(tree.frame(), 120u);
    EXPECT_LT(wall, 1.0);  // not paced
    ASSERT_EQ(order.size(), 240u);
    EXPECT_EQ(order[0], "input");
    EXPECT_EQ(order[1], "draw");
}

TEST(MainLoopTest, QuitStopsTheLoopWithTheExitCode) {
    SceneTree tree;
    struct Quitter : Node {
        Quitter() { set_process(true); }
        void _process(double) override {
            if (tree()->frame() == 5) tree()->quit(4);
        }
    };
    tree.root()->add_child(new Quitter());
    MainLoop loop(tree);
    MainLoopOptions o;
    o.frames = 100;
    EXPECT_EQ(loop.run(o), 4);
    EXPECT_EQ(loop.frames_run(), 5);
}

// The frame clock is the sum of the steps: a slow machine sees the same times per frame.
TEST(MainLoopTest, TheFrameClockFollowsTheStepsNotTheWall) {
    Clock::reset_frame_clock();
    SceneTree tree;
    MainLoop loop(tree);
    std::vector<int64_t> seen;
    loop.draw_hook = [&] {
        seen.push_back(Clock::ticks_msec());
        std::this_thread::sleep_for(std::chrono::milliseconds(seen.size() % 3 == 0 ? 5 : 0));
    };
    MainLoopOptions o;
    o.frames = 60;
    const int64_t wall0 = Clock::wall_ticks_msec();
    loop.run(o);
    ASSERT_EQ(seen.size(), 60u);
    EXPECT_EQ(seen[0], 16);  // 16.67 ms
    EXPECT_EQ(seen[47], 800) << "48 frames are the loading screen's 800 ms";
    EXPECT_EQ(seen[59], 1000);
    EXPECT_EQ(Clock::ticks_usec(), 1000000);
    EXPECT_GE(Clock::wall_ticks_msec() - wall0, 90) << "the wall clock still tells real time";
    Clock::reset_frame_clock();
    EXPECT_EQ(Clock::ticks_msec(), 0);
}

TEST(MainLoopTest, RealtimePacesFrames) {
    SceneTree tree;
    MainLoop loop(tree);
    MainLoopOptions o;
    o.frames = 6;
    o.realtime = true;
    auto t0 = std::chrono::steady_clock::now();
    loop.run(o);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(wall, 0.09);  // six frames at 1/60 s
}

// A frame is put on screen after it is drawn and after the pacing sleep, so a slow draw
// still reaches the screen on the beat; the frame-time line comes once per block.
TEST(MainLoopTest, PresentFollowsThePacingAndFrameTimesAreLogged) {
    SceneTree tree;
    MainLoop loop(tree);
    using clock = std::chrono::steady_clock;
    std::vector<std::string> order;
    std::vector<clock::time_point> presents;
    loop.input_hook = [&] { order.push_back("input"); };
    loop.draw_hook = [&] { order.push_back("draw"); };
    loop.present_hook = [&] {
        order.push_back("present");
        presents.push_back(clock::now());
    };
    MainLoopOptions o;
    o.frames = 6;
    o.realtime = true;
    o.frame_times = 3;
    const auto t0 = clock::now();
    LogCapture cap;
    loop.run(o);
    ASSERT_EQ(order.size(), 18u);
    for (size_t i = 0; i < order.size(); i += 3) {
        EXPECT_EQ(order[i], "input");
        EXPECT_EQ(order[i + 1], "draw");
        EXPECT_EQ(order[i + 2], "present");
    }
    // Frame k is shown no sooner than its beat (k + 1) / 60 s after the start.
    ASSERT_EQ(presents.size(), 6u);
    for (size_t k = 0; k < presents.size(); ++k)
        EXPECT_GE(presents[k] - t0, std::chrono::microseconds(int64_t((k + 1) * 1e6 / 60.0) - 1000)) << k;
    EXPECT_EQ(cap.count("[帧时间] 3 帧"), 2u);

    // Without the option nothing is logged.
    LogCapture quiet;
    MainLoopOptions plain;
    plain.frames = 4;
    loop.run(plain);
    EXPECT_EQ(quiet.count("[帧时间]"), 0u);
}

}  // namespace
}  // namespace engine
