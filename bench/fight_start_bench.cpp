// The start of a fight of a 150-monster stage, as the fight scene runs it in the frame it
// opens: the deferred fight start (tables, map build with its attempts, the renderer's bake and
// texture, the camera, the hero, the free-cell cache, the pet, bosses and special monsters)
// and the end of that frame. With a second argument of 1 the first drawing of the scene in the
// offscreen renderer follows, which uploads the map's texture.
#include <benchmark/benchmark.h>

#include "BenchFight.h"
#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"

namespace {

void BM_战斗开始(benchmark::State& s) {
    const bool draw = s.range(0) == 1;
    engine::Backend backend;
    if (draw && !bench::open_offscreen(backend, s)) return;
    // One stage of 150 monsters, the last of the map.
    BenchFight f("fight-start", 11, 150);
    engine::SceneTree& tree = f.tree;
    for (auto _ : s) {
        s.PauseTiming();
        战斗场景* scene = f.start();
        s.ResumeTiming();
        tree.advance_frame(1.0 / 60.0);
        if (draw) backend.render(tree.root());
        s.PauseTiming();
        benchmark::DoNotOptimize(scene->管理器()->怪物数量);
        scene->queue_free();
        tree.advance_frame(0);
        s.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_战斗开始)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
