// The fight root's own frame, without the battle manager and the units: 150 living monsters
// round the hero, nothing cast, the HUD unchanged (the bag save, the clear timer, the frame
// rate with the monster counter twice a second, the cooldown step, the buffs, the orbs, the
// HP and MP watch, the stuck check). And one drag event of the tracked finger through the
// input router, which walks the canvas (150 monster cards on screen) for each pointer event.
//   BM_战斗场景帧          one call of the root's per-frame update, with its allocations
//   BM_战斗场景拖动事件    one drag event routed through the tree
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "BenchFight.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

namespace {

constexpr double kFrame = BenchFight::kFrame;
constexpr int kMonsters = 150;

struct FightRoot : BenchFight {
    FightRoot() : BenchFight("fight-frame-loop", 46) {
        GlobalData& gd = globals();
        gd.倍速档位 = 1;
        gd.自动普攻开关 = false;
        start();
        tree.advance_frame(kFrame);
        // The manager stops: the monsters stand where they are put, on an open room round the hero.
        战斗管理器* m = scene->管理器();
        m->set_process(false);
        hero = scene->当前主角();
        hero->当前生命 = hero->最大生命 = int64_t(1) << 40;
        hero->网格数据->生成简单网格(40, 40);
        hero->设置到格子({20, 20});
        for (单位核心* u : *m->怪物列表)
            if (u != nullptr) u->queue_free();
        m->怪物列表->clear();
        engine::Node* layer = scene->get_node("角色层");
        for (int i = 0; i < kMonsters; ++i) {
            auto* mon = new 怪物通用脚本();
            mon->网格数据 = hero->网格数据;
            layer->add_child(mon);
            mon->设置到格子({15 + i % 11, 13 + i / 11});
            mon->当前生命 = mon->最大生命 = 1000;
            m->怪物列表->添加(mon);
        }
        for (int i = 0; i < 60; ++i) tree.advance_frame(kFrame);  // every label and orb settled
    }
};

void BM_战斗场景帧(benchmark::State& s) {
    FightRoot f;
    const uint64_t a0 = bench::alloc_count();
    uint64_t frames = 0;
    for (auto _ : s) {
        f.scene->_process(kFrame);
        ++frames;
    }
    s.counters["allocs/frame"] = double(bench::alloc_count() - a0) / double(frames ? frames : 1);
    s.counters["monsters"] = double(f.scene->_查询存活敌人数量());
}

void BM_战斗场景拖动事件(benchmark::State& s) {
    FightRoot f;
    engine::InputRouter& router = engine::InputRouter::shared();
    const engine::Vec2 at{360, 700};
    router.dispatch(f.tree, engine::InputEvent::touch(0, at, true));
    double dx = 0;
    for (auto _ : s) {
        dx = dx > 60 ? 0 : dx + 1;
        router.dispatch(f.tree, engine::InputEvent::drag(0, at + engine::Vec2(dx, 0), engine::Vec2(1, 0)));
    }
    router.dispatch(f.tree, engine::InputEvent::touch(0, at, false));
    router.reset();
    s.counters["monsters"] = double(f.scene->_查询存活敌人数量());
}

}  // namespace

BENCHMARK(BM_战斗场景帧)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_战斗场景拖动事件)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
