// Drawing a whole fight in the offscreen software renderer: the fight scene of map 1's last
// stage after 8 s of fight (monsters arrived in batches, bosses, special monsters, the pet,
// the drops still lying), the camera on the hero.
#include <benchmark/benchmark.h>

#include "BenchFight.h"
#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

namespace {

void BM_战斗场景绘制(benchmark::State& s) {
    engine::Backend backend;
    if (!bench::open_offscreen(backend, s)) return;
    BenchFight f("fight-scene-draw", 21);
    GlobalData& gd = f.globals();
    gd.当前关卡序号 = 5;
    gd.当前地图修饰器 = engine::Array{engine::Dictionary{{"额外Boss数量", 2}}};
    gd.设置等级(40);
    gd.当前灵宠 = engine::Dictionary{{"name", "灵狐"}, {"quality", "白色"}, {"attack_type", "attack"}};
    战斗场景* scene = f.start();
    engine::SceneTree& tree = f.tree;
    tree.advance_frame(BenchFight::kFrame);
    // A sturdy hero, so that the fight is still on after 8 s.
    if (主角* hero = scene->当前主角()) hero->当前生命 = hero->最大生命 = int64_t(1) << 40;
    for (int i = 0; i < 8 * 60; ++i) tree.advance_frame(BenchFight::kFrame);
    backend.render(tree.root());  // first drawing: uploads and text
    for (auto _ : s) backend.render(tree.root());
    战斗管理器* m = scene->管理器();
    int64_t alive = 0, bosses = 0;
    for (单位核心* u : *m->怪物列表) {
        if (u == nullptr || u->当前生命 <= 0) continue;
        ++alive;
        bosses += u->标记值().is_boss;
    }
    s.counters["monsters"] = double(alive);
    s.counters["bosses"] = double(bosses);
    s.counters["drops"] = double(tree.group_size("掉落物"));
    s.counters["pet"] = m->灵宠实例.get() != nullptr ? 1 : 0;
    s.counters["state"] = double(m->当前状态);
}

}  // namespace

BENCHMARK(BM_战斗场景绘制)->Unit(benchmark::kMillisecond)->MinTime(1.0);
