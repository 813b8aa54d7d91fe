// The main screen against the hub it wraps, frame by frame, as the player gets them: headless,
// the offscreen renderer keeping its pictures between frames (unchanged views not drawn, changed
// areas drawn again alone).
//
//   BM_主界面帧/0   the hub scene alone ("hub"), idle
//   BM_主界面帧/1   the main screen ("场景/主界面/主场景") on its hub tab, idle, with the newbie
//                  guide over it as on a first start
//   BM_主界面帧/2   the same with the guide skipped: the hub tab as the player mostly sees it
//
// Each frame is one step of the scene tree plus one drawing, like the main loop's. Both are
// built by the same start-up road as the game's (--scene), in one process, so compare their
// medians side by side: the main screen's frame over the hub's is the shell's cost.
// Counters: the drawing's share of a frame (draw_ms), the share of views drawn whole, in part,
// or not at all, the pixels drawn again per frame, and the areas of the hub's view per frame
// left alone under the screen's cover.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchUserDir.h"
#include "engine/backend/Backend.h"
#include "engine/backend/SdlRasterizer.h"
#include "engine/core/Clock.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BaseButton.h"
#include "game/全部场景注册.h"
#include "game/主界面/启动场景.h"
#include "game/演示/命令行场景.h"
#include "game/自动加载/启动流程.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One frame; answers the seconds its drawing took.
double step(engine::SceneTree& tree, engine::Backend& backend) {
    engine::Clock::advance_frame_clock(kFrame);
    tree.advance_frame(kFrame);
    const auto t0 = std::chrono::steady_clock::now();
    backend.render(tree.root());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_主界面帧(benchmark::State& s) {
    const char* scene = s.range(0) == 0 ? "hub" : "场景/主界面/主场景";
    BenchUserDir dir("main-screen");
    engine::Backend backend;
    engine::BackendOptions o;
    o.headless = true;
    if (!dir.ok() || !backend.open(o)) {
        s.SkipWithError("no user folder or offscreen renderer");
        return;
    }
    engine::SceneTree tree;
    启动流程::运行(tree, 启动流程::默认步骤(), false);
    static bool registered = false;
    if (!registered) 注册全部场景();
    registered = true;
    启动场景::准备运行模式(tree);
    命令行场景::打开(tree, scene);
    // The first frames load the panels, upload pictures and render the texts.
    for (int i = 0; i < 120; ++i) step(tree, backend);
    if (s.range(0) == 2) {
        auto* skip = dynamic_cast<engine::BaseButton*>(tree.root()->find_child("跳过按钮"));
        if (skip == nullptr) {
            s.SkipWithError("no newbie guide to skip");
            return;
        }
        skip->pressed.emit();
        for (int i = 0; i < 60; ++i) step(tree, backend);
    }
    const engine::SdlRasterizer::ReuseStats before = backend.rasterizer()->reuse_stats();
    double drawing = 0;
    for (auto _ : s) drawing += step(tree, backend);
    s.counters["draw_ms"] = drawing * 1e3 / double(s.iterations());
    const engine::SdlRasterizer::ReuseStats& after = backend.rasterizer()->reuse_stats();
    const double views = double(after.unchanged + after.partial + after.full -
                                (before.unchanged + before.partial + before.full));
    if (views > 0) {
        s.counters["whole"] = double(after.full - before.full) / views;
        s.counters["part"] = double(after.partial - before.partial) / views;
        s.counters["kept"] = double(after.unchanged - before.unchanged) / views;
        s.counters["part_px"] = double(after.partial_pixels - before.partial_pixels) / double(s.iterations());
        // Areas of the hub's view left alone because the screen hid them (the guide's card).
        s.counters["hidden"] = double(after.hidden - before.hidden) / double(s.iterations());
    }
}

}  // namespace

BENCHMARK(BM_主界面帧)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
