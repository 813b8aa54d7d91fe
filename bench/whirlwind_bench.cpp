// The whirlwind of the toggle at ten cells (six rings, reach 673 px) following the hero over
// 150 monsters, all in reach.
//   BM_旋风一次伤害   one damage tick: 450 hits with their events, six hit effects;
//   BM_旋风无伤害帧   one frame of the whirlwind without a tick (follow, spin, grow, particles).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocCounter.h"
#include "BenchUserDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Storm {
    engine::SceneTree tree;
    engine::SceneRegistry scenes;
    engine::LogCapture quiet{false};
    主角* hero = nullptr;
    旋风攻击* whirl = nullptr;

    explicit Storm(int monsters) {
        engine::Random::seed(7);
        tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
        tree.add_singleton(new EventBus(), EventBus::节点名);
        tree.add_singleton(new GlobalData(), GlobalData::节点名);
        scenes.add(旋风攻击::场景路径, [] { return new 旋风攻击(); });
        tree.set_scene_registry(&scenes);
        auto* scene = new engine::Node2D("战斗场景");
        tree.root()->add_child(scene);
        tree.set_current_scene(scene);
        auto* layer = scene->add_child(new engine::Node2D("角色层"));
        hero = layer->add_child(new 主角());
        hero->set_position({2000, 2000});
        for (int i = 0; i < monsters; ++i) {
            auto* m = layer->add_child(new 怪物通用脚本());
            const double a = i * 2.39996, r = 40.0 + 600.0 * std::sqrt((i + 0.5) / monsters);
            m->set_position(hero->position() + engine::Vec2(std::cos(a), std::sin(a)) * r);
            m->当前生命 = m->最大生命 = int64_t(1) << 50;
            m->防御力 = 20000;
        }
        tree.advance_frame(kFrame);
        whirl = 技能特效系统::生成旋风(5000, hero, 680.0, -1.0, 1e9);
        for (int i = 0; i < 30; ++i) tree.advance_frame(kFrame);  // grown in, entry gone
    }
};

void BM_旋风一次伤害(benchmark::State& s) {
    BenchUserDir dir("whirlwind-tick");
    Storm w(static_cast<int>(s.range(0)));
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
}
BENCHMARK(BM_旋风一次伤害)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_旋风无伤害帧(benchmark::State& s) {
    BenchUserDir dir("whirlwind-frame");
    Storm w(static_cast<int>(s.range(0)));
    const uint64_t before = bench::alloc_count();
    for (auto _ : s) w.whirl->_process(kFrame);
    s.counters["allocs_per_frame"] = double(bench::alloc_count() - before) / double(s.iterations());
}
BENCHMARK(BM_旋风无伤害帧)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
