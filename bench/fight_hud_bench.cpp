// The fight HUD's hot operations on a running fight of map 1: the live-enemy query over 150
// units (one frame's rebuild of the cache plus 100 radius queries of 3 cells), and showing one
// damage number from the warm pool (no drawing).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "BenchFight.h"
#include "engine/core/Random.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/战斗/系统/战斗管理器.h"

namespace {

struct Fight : BenchFight {
    Fight() : BenchFight("fight-hud", 45) {
        start();
        tree.advance_frame(kFrame);
        // Up to 150 units, the added ones spread over a 30 x 30-cell field around the hero.
        engine::Node* layer = scene->get_node("角色层");
        const engine::Vec2 centre = scene->当前主角() ? scene->当前主角()->global_position() : engine::Vec2();
        for (size_t n = tree.group_size("unit"); n < 150; ++n) {
            auto* m = new 怪物通用脚本();
            layer->add_child(m);
            m->set_process(false);
            m->set_position(centre + engine::Vec2(engine::Random::range_real(-1020, 1020),
                                                  engine::Random::range_real(-1020, 1020)));
            m->当前生命 = m->最大生命 = 100;
        }
    }
};

void BM_存活敌人查询(benchmark::State& s) {
    Fight f;
    std::vector<单位核心*> out;
    out.reserve(160);
    const engine::Vec2 centre = f.scene->当前主角() ? f.scene->当前主角()->global_position() : engine::Vec2();
    int64_t found = 0;
    const uint64_t before = bench::alloc_count();
    int64_t n = 0;
    for (auto _ : s) {
        f.scene->_缓存帧号 = -1;  // a new drawn frame
        for (int q = 0; q < 100; ++q) {
            f.scene->_查询存活敌人(centre + engine::Vec2(q * 7.0 - 350.0, q * 3.0 - 150.0), 3, out);
            found += int64_t(out.size());
        }
        benchmark::DoNotOptimize(found);
        ++n;
    }
    s.counters["units"] = double(f.tree.group_size("unit"));
    s.counters["enemies"] = double(f.scene->_缓存总数);
    s.counters["hits/query"] = double(found) / double(n * 100);
    s.counters["allocs/frame"] = double(bench::alloc_count() - before) / double(n);
}
BENCHMARK(BM_存活敌人查询)->Unit(benchmark::kMicrosecond);

void BM_显示伤害飘字(benchmark::State& s) {
    Fight f;
    单位核心* target = nullptr;
    for (engine::Node* node : f.tree.group_view("unit"))
        if (单位核心* u = 单位核心::转单位(node); u && u->阵营 == 1) target = u;
    if (target == nullptr || f.scene->_飘字池.empty()) {
        s.SkipWithError("no fight");
        return;
    }
    int64_t value = 12345;
    const uint64_t before = bench::alloc_count();
    int64_t n = 0;
    for (auto _ : s) {
        f.scene->_显示伤害飘字(target, value, (n & 7) == 0);
        value += 977;
        ++n;
    }
    s.counters["allocs/number"] = double(bench::alloc_count() - before) / double(n);
}
BENCHMARK(BM_显示伤害飘字)->Unit(benchmark::kNanosecond);

}  // namespace
