// The quest manager on the paths that run in a fight: one kill (every monster death), the
// collection recount (every bag change, several per picked-up drop) and the list rows the
// quest popup rebuilds on each progress signal. The shipped quest table throughout.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;

namespace {

struct QuestWorld {
    engine::LogCapture quiet{false};
    GlobalData gd;
    QuestManager qm;
    QuestWorld() {
        qm._加载任务配置();
        gd.设置等级(60);
        const char* qualities[] = {"白色", "蓝色", "黄色", "橙色", "红色"};
        for (int i = 0; i < 100; ++i) {
            gd.背包物品.push_back(Dictionary{{"id", "equip_" + std::to_string(i)}, {"name", "装备"}, {"count", 1},
                                             {"type", "装备"}, {"quality", qualities[i % 5]}});
        }
        for (int i = 0; i < 40; ++i) {
            gd.背包物品.push_back(Dictionary{{"id", "mat_" + std::to_string(i)}, {"name", "材料"}, {"count", 20},
                                             {"type", "材料"}, {"quality", "蓝色"}});
        }
    }
};

void BM_QuestKill(benchmark::State& state) {
    QuestWorld w;
    for (auto _ : state) w.qm.记录击杀();
    benchmark::DoNotOptimize(w.qm.每日进度.size());
}
BENCHMARK(BM_QuestKill);

void BM_QuestCollectionRecount(benchmark::State& state) {
    QuestWorld w;
    const Variant payload{Dictionary()};
    for (auto _ : state) w.qm._on_物品更新(payload);
    benchmark::DoNotOptimize(w.qm.轮询进度.size());
}
BENCHMARK(BM_QuestCollectionRecount);

void BM_QuestListAchievements(benchmark::State& state) {
    QuestWorld w;
    for (auto _ : state) benchmark::DoNotOptimize(w.qm.获取任务列表("achievement"));
}
BENCHMARK(BM_QuestListAchievements);

}  // namespace
