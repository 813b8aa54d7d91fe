// The effect library on a bullet's path: every pierced enemy starts a pooled spark, so a
// spark's whole life (start, 0.25 s of tween steps, back to the pool) should stay cheap and
// allocate no node once the pool is warm. Measured per spark, 24 playing at once.
#include <benchmark/benchmark.h>

#include "engine/render/Node2D.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/特效/技能特效系统.h"

namespace {

void BM_PooledSparkLife(benchmark::State& state) {
    engine::SceneTree tree;
    auto* scene = new engine::Node2D("战斗场景");
    tree.set_current_scene(scene);
    tree.step_frames(1);
    const int n = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) 技能特效系统::播放圆形攻击特效(scene, engine::Vec2(10.0 * i, 40.0));
        tree.step_frames(16);  // 0.27 s: every spark ends and goes back
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["idle"] = double(技能特效系统::火花池空闲数());
    tree.step_frames(1);
    技能特效系统::释放进程状态();
}
BENCHMARK(BM_PooledSparkLife)->Arg(24);

void BM_SparkStartOnly(benchmark::State& state) {
    engine::SceneTree tree;
    auto* scene = new engine::Node2D("战斗场景");
    tree.set_current_scene(scene);
    tree.step_frames(1);
    for (int i = 0; i < 24; ++i) 技能特效系统::播放圆形攻击特效(scene, {});
    tree.step_frames(16);
    int64_t started = 0;
    for (auto _ : state) {
        技能特效系统::播放圆形攻击特效(scene, {});
        if (++started % 24 == 0) {
            state.PauseTiming();
            tree.step_frames(16);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(started);
    tree.step_frames(16);
    技能特效系统::释放进程状态();
}
BENCHMARK(BM_SparkStartOnly);

}  // namespace
