// Settling one kill in a fight: the death handler of the battle manager for a level-100 blue
// monster, over the shipped data: the quest kill and statistics, the experience with its bonus
// sums, the drop manager's decisions, the generators and the drop nodes laid under the
// character layer. The run log is on (a user folder of its own). The drops are cleared every
// 64 kills outside the timing, so the layer stays the size of a fight's.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneTree.h"
#include "game/任务/任务管理器.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/掉落物.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"
#include "BenchUserDir.h"

namespace {

void BM_结算一次击杀_蓝色100级(benchmark::State& s) {
    BenchUserDir dir("kill-bench");
    if (!dir.ok()) {
        s.SkipWithError("no temp folder");
        return;
    }
    engine::LogCapture quiet;
    engine::Random::seed(7);
    {
        engine::SceneTree tree;
        tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
        tree.add_singleton(new EventBus(), EventBus::节点名);
        auto* gd = new GlobalData();
        tree.add_singleton(gd, GlobalData::节点名);
        tree.add_singleton(new QuestManager(), QuestManager::节点名);
        auto* scene = new engine::Node2D("战斗场景");
        tree.root()->add_child(scene);
        auto* layer = scene->add_child(new engine::Node2D("角色层"));
        auto* manager = scene->add_child(new 战斗管理器());
        manager->_加载怪物配置();
        auto* m = layer->add_child(new 怪物通用脚本());
        m->设置标记("quality", "蓝色");
        m->设置标记("level", int64_t(100));
        m->设置标记("exp_value", int64_t(400));
        m->set_position({500, 500});
        gd->设置等级(100);
        int64_t kills = 0, drops = 0;
        std::vector<engine::Node*> made;
        for (auto _ : s) {
            manager->_on_单位死亡(m);
            if (++kills % 64 == 0) {
                s.PauseTiming();
                made.clear();
                for (engine::Node* n : layer->children())
                    if (dynamic_cast<掉落物*>(n)) made.push_back(n);
                drops += static_cast<int64_t>(made.size());
                for (engine::Node* n : made) n->free();
                gd->设置等级(100);
                gd->设置当前经验(0);
                quiet.clear();
                s.ResumeTiming();
            }
        }
        s.counters["drops_per_kill"] = kills >= 64 ? double(drops) / double(kills - kills % 64) : 0.0;
        gd->刷新运行日志();
    }
}

}  // namespace

BENCHMARK(BM_结算一次击杀_蓝色100级)->Unit(benchmark::kMicrosecond);
