// The start of a fight of a 150-monster stage, as the fight scene runs it in the frame it
// opens: the deferred fight start (tables, map build with its attempts, the renderer's bake and
// texture, the camera, the hero, the free-cell cache, the pet, bosses and special monsters)
// and the end of that frame. With a second argument of 1 the first drawing of the scene in the
// offscreen renderer follows, which uploads the map's texture.
#include <benchmark/benchmark.h>

#include "BenchUserDir.h"
#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/主界面/战斗面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace {

void BM_战斗开始(benchmark::State& s) {
    BenchUserDir dir("fight-start");
    engine::LogCapture quiet{false};
    const bool draw = s.range(0) == 1;
    engine::Backend backend;
    if (draw) {
        engine::BackendOptions o;
        o.headless = true;
        if (!backend.open(o)) {
            s.SkipWithError("no offscreen renderer");
            return;
        }
    }
    engine::Random::seed(11);
    engine::SceneTree tree;
    tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
    tree.add_singleton(new EventBus(), EventBus::节点名);
    auto* gd = new GlobalData();
    tree.add_singleton(gd, GlobalData::节点名);
    const engine::Variant table = RemoteConfig::instance()->读取JSON(战斗面板::关卡JSON路径);
    engine::Dictionary map = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
    // One stage of 150 monsters, the last of the map.
    map.set("阶段", engine::Array{engine::Dictionary{{"怪物数量最小值", 150}, {"怪物数量最大值", 150}}});
    gd->当前战斗关卡 = map;
    gd->当前关卡序号 = 1;
    for (auto _ : s) {
        s.PauseTiming();
        auto* scene = new 战斗场景();
        tree.set_current_scene(scene);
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
