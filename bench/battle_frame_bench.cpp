// One simulated fight frame without drawing: the battle manager's per-frame update (spawning,
// AI batch, collision pass, the hero's automatic attack, outcome check) with the units' own
// per-frame updates and fixed steps, at speed level 3, with the run log on.
//
// Arguments: the number of monsters, the disc's diameter in cells and, for the first three
// figures, how many of the monsters are bosses of the configured road (made after the paced
// spawning). The figures:
//   BM_战斗帧               a frame without spawning (the hero hits; nobody dies);
//   BM_战斗帧_生成批次      a frame in which a batch of 6 arrives;
//   BM_战斗帧_无命中        a frame without spawning, hits or kills, with its allocations;
//   BM_战斗管理器_无命中    the same frame's battle-manager update and monster movement alone
//                           (no tree, no hero updates), with its allocations;
//   BM_战斗帧_灵宠          BM_战斗帧 with an attacking pet beside the hero (it holds its target);
//   BM_战斗帧_灵宠寻敌      the same, the pet looking for a target in every frame: a scan of the
//                           whole monster list;
//   BM_灵宠寻敌             that scan alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "BenchUserDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSpeed = 3.0;

struct Fight {
    engine::SceneTree tree;
    战斗管理器* mgr = nullptr;
    主角* hero = nullptr;
    战斗灵宠* pet = nullptr;

    engine::LogCapture quiet{false, false};  // silent, and keeps no lines: they would count

    Fight(int monsters, int diameter, bool hits, int bosses = 0, bool with_pet = false) {
        engine::Random::seed(31);
        tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
        tree.add_singleton(new EventBus(), EventBus::节点名);
        auto* gd = new GlobalData();
        tree.add_singleton(gd, GlobalData::节点名);
        gd->自动普攻开关 = hits;
        auto* scene = new engine::Node2D("战斗场景");
        tree.root()->add_child(scene);
        tree.set_current_scene(scene);
        scene->add_child(new engine::Node2D("角色层"));
        scene->add_child(new engine::Node("UI层"))->add_child(new engine::Label("战斗信息"));
        mgr = scene->add_child(new 战斗管理器());
        tree.advance_frame(0);
        mgr->_加载怪物配置();
        mgr->_可选怪物IDs缓存 = engine::Array{1, 2, 3, 4, 5, 6};
        mgr->地图等级下限 = 40;
        mgr->地图等级上限 = 50;
        mgr->网格数据 = std::make_shared<GridData>();
        mgr->网格数据->生成圆形网格(diameter, diameter);
        hero = new 主角();
        hero->网格数据 = mgr->网格数据;
        scene->get_node("角色层")->add_child(hero);
        hero->设置到格子(mgr->_找左侧空格子());
        hero->当前生命 = hero->最大生命 = int64_t(1) << 50;
        mgr->主角 = hero;
        mgr->_填充可用格子缓存();
        if (with_pet) {
            // An attacker as the pet table writes one: it hunts the nearest monster of the map.
            mgr->_生成灵宠_带数据(mgr->角色层路径, engine::Dictionary{{"name", "灵狐"},
                                                                     {"attack_type", "attack"},
                                                                     {"attack_power", 30},
                                                                     {"attack_interval", 1.2},
                                                                     {"move_speed", 3.0}});
            pet = static_cast<战斗灵宠*>(mgr->灵宠实例.get());
        }
        mgr->当前状态 = 战斗管理器::进行中;
        tree.set_time_scale(kSpeed);
        // The stage arrives through the paced spawning itself; nobody dies, and without hits
        // nobody strikes the hero either.
        mgr->_开始分批生成(monsters - bosses);
        while (mgr->_生成中) {
            tree.advance_frame(kFrame);
            toughen(hits);
        }
        for (int i = 0; i < bosses; ++i) mgr->_生成Boss(engine::Dictionary());
        toughen(hits);
        for (int i = 0; i < 120; ++i) tree.advance_frame(kFrame);
    }
    void toughen(bool hits) {
        for (单位核心* u : *mgr->怪物列表) {
            if (u == nullptr || u->最大生命 == int64_t(1) << 50) continue;
            u->当前生命 = u->最大生命 = int64_t(1) << 50;
            if (hits) continue;
            if (auto* m = dynamic_cast<怪物通用脚本*>(u)) m->攻击冷却计时 = 1e12;
            if (auto* b = dynamic_cast<怪物_boss*>(u)) b->攻击冷却计时 = 1e12;
        }
    }
};

int bosses(const benchmark::State& s) { return static_cast<int>(s.range(2)); }

void BM_战斗帧(benchmark::State& s) {
    BenchUserDir dir("battle-frame");
    Fight f(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)), true, bosses(s));
    const uint64_t before = bench::alloc_count();
    for (auto _ : s) f.tree.advance_frame(kFrame);
    s.counters["allocs_per_frame"] = double(bench::alloc_count() - before) / double(s.iterations());
    s.counters["monsters"] = double(f.mgr->怪物列表->size());
    s.counters["bosses"] = double(f.tree.group_size("boss"));
}

void BM_战斗帧_生成批次(benchmark::State& s) {
    BenchUserDir dir("battle-frame-spawn");
    const int n = static_cast<int>(s.range(0));
    Fight f(n - 战斗管理器::每批数量, static_cast<int>(s.range(1)), true, bosses(s));
    for (auto _ : s) {
        s.PauseTiming();
        f.mgr->_开始分批生成(战斗管理器::每批数量);
        s.ResumeTiming();
        f.tree.advance_frame(kFrame);
        s.PauseTiming();
        // The batch leaves again, so every timed frame starts from the same crowd.
        auto& list = *f.mgr->怪物列表;
        for (size_t i = list.size() - 战斗管理器::每批数量; i < list.size(); ++i)
            if (单位核心* u = list[i]) u->free();
        list.移除已释放();
        s.ResumeTiming();
    }
    s.counters["monsters"] = double(n);
}

void BM_战斗帧_无命中(benchmark::State& s) {
    BenchUserDir dir("battle-frame-quiet");
    Fight f(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)), false, bosses(s));
    const uint64_t before = bench::alloc_count();
    for (auto _ : s) f.tree.advance_frame(kFrame);
    s.counters["allocs_per_frame"] = double(bench::alloc_count() - before) / double(s.iterations());
    s.counters["hero_life_lost"] = double((int64_t(1) << 50) - f.hero->当前生命);
}

void BM_战斗管理器_无命中(benchmark::State& s) {
    BenchUserDir dir("battle-manager-quiet");
    Fight f(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)), false);
    const double t = kFrame * kSpeed;
    const uint64_t before = bench::alloc_count();
    for (auto _ : s) {
        f.mgr->帧更新(t);
        for (单位核心* u : *f.mgr->怪物列表)
            if (u != nullptr && u->is_processing()) static_cast<怪物通用脚本*>(u)->_process(t);
    }
    s.counters["allocs_per_frame"] = double(bench::alloc_count() - before) / double(s.iterations());
}

void BM_战斗帧_灵宠(benchmark::State& s) {
    BenchUserDir dir("battle-frame-pet");
    Fight f(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)), true, 0, true);
    const uint64_t before = bench::alloc_count();
    for (auto _ : s) f.tree.advance_frame(kFrame);
    s.counters["allocs_per_frame"] = double(bench::alloc_count() - before) / double(s.iterations());
    s.counters["pet_attacking"] = f.pet && f.pet->当前行为 == 战斗灵宠::行为状态::攻击;
}

void BM_战斗帧_灵宠寻敌(benchmark::State& s) {
    BenchUserDir dir("battle-frame-pet-search");
    Fight f(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)), true, 0, true);
    for (auto _ : s) {
        // Back to wandering: this frame's pet update scans the whole list for a target.
        f.pet->当前行为 = 战斗灵宠::行为状态::漫游;
        f.pet->攻击目标.reset();
        f.tree.advance_frame(kFrame);
    }
    s.counters["pet_attacking"] = f.pet->当前行为 == 战斗灵宠::行为状态::攻击;
}

void BM_灵宠寻敌(benchmark::State& s) {
    BenchUserDir dir("pet-search");
    Fight f(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)), false, 0, true);
    const uint64_t before = bench::alloc_count();
    for (auto _ : s) benchmark::DoNotOptimize(f.pet->_检测附近敌人());
    s.counters["allocs_per_scan"] = double(bench::alloc_count() - before) / double(s.iterations());
    s.counters["listed"] = double(f.mgr->怪物列表->size());
}

}  // namespace

BENCHMARK(BM_战斗帧)->Args({150, 30, 0})->Args({150, 30, 13})->Args({1500, 50, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_战斗帧_生成批次)->Args({150, 30, 0})->Args({150, 30, 13})->Args({1500, 50, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_战斗帧_无命中)->Args({150, 30, 0})->Args({150, 30, 13})->Args({1500, 50, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_战斗管理器_无命中)->Args({150, 30})->Args({1500, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_战斗帧_灵宠)->Args({150, 30})->Args({1500, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_战斗帧_灵宠寻敌)->Args({150, 30})->Args({1500, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_灵宠寻敌)->Args({150, 30})->Args({1500, 50})->Unit(benchmark::kMicrosecond);
