#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/app/MainLoop.h"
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

}  // namespace
}  // namespace engine
