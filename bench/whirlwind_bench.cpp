// The whirlwind of the toggle at ten cells (six rings, reach 673 px) following the hero in a
// real fight scene over 150 monsters of the stage, all gathered in reach.
//   BM_旋风一次伤害   one damage tick: 450 hits with their "角色受伤" events and the fight
//                     root's damage numbers, and six hit effects;
//   BM_旋风无伤害帧   one frame of the whirlwind without a tick (follow, spin, grow, particles).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "BenchFight.h"
#include "engine/scene/SceneRegistry.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景注册.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/自动加载/全局数据.h"

namespace {

constexpr double kFrame = BenchFight::kFrame;

struct Storm : BenchFight {
    旋风攻击* whirl = nullptr;
    size_t monsters = 0;

    Storm(const char* tag, int count) : BenchFight(tag, 7, count) {
        注册战斗场景(engine::SceneRegistry::global());
        globals().自动普攻开关 = false;
        start();
        if (!run_until_spawned(size_t(count))) return;
        // Gathered round the hero, inside the reach, spread like a crowd; no walking away
        // between ticks.
        monsters = gather(40.0, 600.0, count);
        whirl = 技能特效系统::生成旋风(5000, hero, 680.0, -1.0, 1e9);
        for (int k = 0; k < 30; ++k) tree.advance_frame(kFrame);  // grown in, entry gone
    }
};

void BM_旋风一次伤害(benchmark::State& s) {
    Storm w("whirlwind-tick", static_cast<int>(s.range(0)));
    if (w.whirl == nullptr) {
        s.SkipWithError("no whirlwind");
        return;
    }
    int64_t hits = 0;
    for (auto _ : s) {
        w.whirl->_命中目标.clear();
        w.whirl->_执行伤害();
        hits += int64_t(w.whirl->_命中目标.size()) * 旋风攻击::每单位命中数;
        s.PauseTiming();
        // The hit effects of the tick end before the next one.
        for (int i = 0; i < 14; ++i) w.tree.advance_frame(kFrame);
        s.ResumeTiming();
    }
    s.counters["hits_per_tick"] = double(hits) / double(s.iterations());
    s.counters["monsters"] = double(w.monsters);
}
BENCHMARK(BM_旋风一次伤害)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_旋风无伤害帧(benchmark::State& s) {
    Storm w("whirlwind-frame", static_cast<int>(s.range(0)));
    if (w.whirl == nullptr) {
        s.SkipWithError("no whirlwind");
        return;
    }
    const uint64_t before = bench::alloc_count();
    for (auto _ : s) w.whirl->_process(kFrame);
    s.counters["allocs_per_frame"] = double(bench::alloc_count() - before) / double(s.iterations());
}
BENCHMARK(BM_旋风无伤害帧)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
