// The fight HUD's hot operations on a running fight of map 1: the live-enemy query over 150
// units (one frame's rebuild of the cache plus 100 radius queries of 3 cells), and showing one
// damage number from the warm pool (no drawing).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "BenchUserDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/主界面/战斗面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace {

struct Fight {
    BenchUserDir dir{"fight-hud"};
    engine::LogCapture quiet{false};
    engine::SceneTree tree;
    战斗场景* scene = nullptr;

    Fight() {
        engine::Random::seed(45);
        tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
        tree.add_singleton(new EventBus(), EventBus::节点名);
        auto* gd = new GlobalData();
        tree.add_singleton(gd, GlobalData::节点名);
        const engine::Variant table = RemoteConfig::instance()->读取JSON(战斗面板::关卡JSON路径);
        gd->当前战斗关卡 = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
        gd->当前关卡序号 = 1;
        scene = new 战斗场景();
        tree.set_current_scene(scene);
        tree.advance_frame(1.0 / 60.0);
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
