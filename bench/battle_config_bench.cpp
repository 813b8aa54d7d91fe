// Configuring one common monster from the shipped monster file with the batch's precomputed
// values (template split, level window, difficulty factors, quality floor), its run-log line
// included, as the paced spawning does for each monster of a batch.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Variant.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace {

void BM_配置一只怪物(benchmark::State& s) {
    engine::SceneTree tree;
    tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
    tree.add_singleton(new EventBus(), EventBus::节点名);
    tree.add_singleton(new GlobalData(), GlobalData::节点名);
    auto* manager = tree.root()->add_child(new 战斗管理器());
    manager->_加载怪物配置();
    const engine::Array ids{1, 2, 3, 4};
    战斗管理器::批次参数 batch;
    for (const engine::Variant& id : ids) {
        auto t = manager->怪物配置表.find(战斗管理器::编号文本(id));
        if (t == manager->怪物配置表.end()) continue;
        (t->second.攻击类型 == "远程" ? batch.远程IDs : batch.近战IDs).push_back(t->first);
    }
    batch.等级下限 = 40;
    batch.等级上限 = 46;
    batch.生命倍率 = batch.攻击倍率 = batch.防御倍率 = batch.速度倍率 = 1.0;
    batch.品质下限 = 0;
    auto unit = std::make_unique<怪物通用脚本>();
    for (auto _ : s) {
        manager->_应用怪物配置(unit.get(), ids, batch);
        benchmark::DoNotOptimize(unit->最大生命);
    }
}

}  // namespace

BENCHMARK(BM_配置一只怪物)->Unit(benchmark::kMicrosecond);
