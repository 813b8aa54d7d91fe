// The start of a fight of a 150-monster stage, as the fight scene runs it in the frame it
// opens: the deferred fight start (tables, map build with its attempts, the renderer's bake and
// texture, the camera, the hero, the free-cell cache, the pet, bosses and special monsters)
// and the end of that frame. With a second argument of 1 the first drawing of the scene in the
// offscreen renderer follows, which uploads the map's texture.
//
// With 2 the loading overlay covers the start, as at every stage change: the map's picture is
// then made in steps over the frames after. The time is the entry frame with its drawing;
// "后续最慢帧_ms" is the slowest of the frames after it (each with its drawing) until the
// picture shows, and "后续帧数" how many there were.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "BenchFight.h"
#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/加载界面.h"

namespace {

void BM_战斗开始(benchmark::State& s) {
    const bool draw = s.range(0) >= 1;
    const bool covered = s.range(0) == 2;
    engine::Backend backend;
    if (draw && !bench::open_offscreen(backend, s)) return;
    // One stage of 150 monsters, the last of the map.
    BenchFight f("fight-start", 11, 150);
    engine::SceneTree& tree = f.tree;
    LoadingScreen* loading = nullptr;
    if (covered) loading = tree.root()->add_child(new LoadingScreen());
    double slowest_after = 0, frames_after = 0;
    for (auto _ : s) {
        s.PauseTiming();
        if (loading != nullptr) loading->显示();  // never hidden: it stays up for every round
        战斗场景* scene = f.start();
        s.ResumeTiming();
        tree.advance_frame(1.0 / 60.0);
        if (draw) backend.render(tree.root());
        s.PauseTiming();
        benchmark::DoNotOptimize(scene->管理器()->怪物数量);
        if (covered) {
            auto* renderer = scene->get_node_as<网格渲染器>("网格渲染器");
            int n = 0;
            while (renderer != nullptr && renderer->烘焙中() && n < 600) {
                const auto t0 = std::chrono::steady_clock::now();
                tree.advance_frame(1.0 / 60.0);
                backend.render(tree.root());
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                slowest_after = std::max(slowest_after, ms);
                ++n;
            }
            // One more: the frame that shows the finished picture uploads it.
            const auto t0 = std::chrono::steady_clock::now();
            tree.advance_frame(1.0 / 60.0);
            backend.render(tree.root());
            slowest_after = std::max(slowest_after,
                                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            frames_after = std::max(frames_after, double(n + 1));
        }
        scene->queue_free();
        tree.advance_frame(0);
        s.ResumeTiming();
    }
    if (covered) {
        s.counters["后续最慢帧_ms"] = slowest_after;
        s.counters["后续帧数"] = frames_after;
    }
}

}  // namespace

BENCHMARK(BM_战斗开始)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
