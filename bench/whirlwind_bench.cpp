// The whirlwind of the toggle at ten cells (six rings, reach 673 px) following the hero in a
// real fight scene over 150 monsters of the stage, all gathered in reach.
//   BM_旋风一次伤害   one damage tick: 450 hits with their "角色受伤" events and the fight
//                     root's damage numbers, and six hit effects;
//   BM_旋风无伤害帧   one frame of the whirlwind without a tick (follow, spin, grow, particles).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocCounter.h"
#include "BenchUserDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/主界面/战斗面板.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗场景注册.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kTough = int64_t(1) << 50;

struct Storm {
    engine::SceneTree tree;
    engine::LogCapture quiet{false};
    战斗场景* scene = nullptr;
    主角* hero = nullptr;
    旋风攻击* whirl = nullptr;
    size_t monsters = 0;

    explicit Storm(int count) {
        engine::Random::seed(7);
        注册战斗场景(engine::SceneRegistry::global());
        tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
        tree.add_singleton(new EventBus(), EventBus::节点名);
        auto* gd = new GlobalData();
        tree.add_singleton(gd, GlobalData::节点名);
        gd->自动普攻开关 = false;
        const engine::Variant table = RemoteConfig::instance()->读取JSON(战斗面板::关卡JSON路径);
        engine::Dictionary map = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
        map.set("阶段", engine::Array{engine::Dictionary{{"怪物数量最小值", count}, {"怪物数量最大值", count}}});
        gd->当前战斗关卡 = map;
        gd->当前关卡序号 = 1;
        scene = new 战斗场景();
        tree.set_current_scene(scene);
        战斗管理器* m = nullptr;
        for (int i = 0; i < 6000; ++i) {
            tree.advance_frame(kFrame);
            m = scene->管理器();
            hero = scene->当前主角();
            if (hero != nullptr) hero->当前生命 = hero->最大生命 = kTough;
            toughen(m);
            if (m != nullptr && !m->_生成中 && m->怪物列表->size() >= size_t(count)) break;
        }
        if (hero == nullptr || m == nullptr) return;
        // Gathered round the hero, inside the reach, spread like a crowd.
        size_t i = 0;
        for (单位核心* u : *m->怪物列表) {
            if (u == nullptr) continue;
            const double a = double(i) * 2.39996, r = 40.0 + 600.0 * std::sqrt((double(i) + 0.5) / count);
            u->set_global_position(hero->global_position() + engine::Vec2(std::cos(a), std::sin(a)) * r);
            u->set_process(false);  // no walking away between ticks
            ++i;
        }
        monsters = i;
        whirl = 技能特效系统::生成旋风(5000, hero, 680.0, -1.0, 1e9);
        for (int k = 0; k < 30; ++k) tree.advance_frame(kFrame);  // grown in, entry gone
    }
    static void toughen(战斗管理器* m) {
        if (m == nullptr) return;
        for (单位核心* u : *m->怪物列表) {
            if (u == nullptr || u->最大生命 == kTough) continue;
            u->当前生命 = u->最大生命 = kTough;
            if (auto* mon = dynamic_cast<怪物通用脚本*>(u)) mon->攻击冷却计时 = 1e12;
        }
    }
};

void BM_旋风一次伤害(benchmark::State& s) {
    BenchUserDir dir("whirlwind-tick");
    Storm w(static_cast<int>(s.range(0)));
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
    BenchUserDir dir("whirlwind-frame");
    Storm w(static_cast<int>(s.range(0)));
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
