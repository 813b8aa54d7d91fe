// Bag operations on a full bag of 400 entries: the fight adds every pick-up, the screens and
// the skills count and consume materials, so one operation should stay under 2 microseconds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "engine/io/Resources.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "engine/scene/SceneTree.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// 400 entries across every category, with materials of a catalogue of 60 ids.
struct BagWorld {
    std::unique_ptr<engine::SceneTree> tree;
    GlobalData* gd = nullptr;
    std::string dir;

    BagWorld() {
        char tmpl[] = "/tmp/zelvoran-bagbench-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::UserDir::set_root(dir);
        engine::Resources::set_root(dir);  // the shipped tables stay out
        tree = std::make_unique<engine::SceneTree>();
        auto* rc = new RemoteConfig();
        tree->add_singleton(rc, RemoteConfig::节点名);
        tree->add_singleton(new EventBus(), EventBus::节点名);
        gd = new GlobalData();
        tree->add_singleton(gd, GlobalData::节点名);

        Array defs;
        defs.push_back(Dictionary{{"编号", "stone_001"}, {"名称", "灵石"}, {"堆叠上限", 99999999}});
        for (int i = 0; i < 60; ++i) {
            defs.push_back(Dictionary{{"编号", "mat_" + std::to_string(i)},
                                      {"名称", "材料" + std::to_string(i)},
                                      {"品质", "蓝色"},
                                      {"颜色代码", "#3498db"},
                                      {"图标", "资源/掉落物/材料.png"},
                                      {"描述", "一种材料"},
                                      {"堆叠上限", 999999}});
        }
        rc->设置远程副本("数据/掉落物品.json", defs);
        gd->_加载物品名称表();

        Array& bag = gd->背包物品;
        auto unique = [&](const std::string& id, const char* type, const char* quality) {
            bag.push_back(Dictionary{{"id", id},
                                     {"_背包条目_id", id},
                                     {"name", id},
                                     {"count", 1},
                                     {"type", type},
                                     {"category", type},
                                     {"equip_data", Dictionary{{"quality", quality}}},
                                     {"slot", "武器"},
                                     {"quality", quality},
                                     {"icon", ""},
                                     {"color", "#FFFFFF"},
                                     {"special_quality", ""},
                                     {"锁定", false}});
        };
        for (int i = 0; i < 95; ++i) unique("equip_" + std::to_string(i) + "_inst_1_1", "装备", "蓝色");
        for (int i = 0; i < 45; ++i) unique("pot_" + std::to_string(i) + "_inst_1_1", "药剂", "白色");
        for (int i = 0; i < 35; ++i) unique("relic_" + std::to_string(i) + "_inst_1_1", "遗物", "白色遗物");
        for (int i = 0; i < 55; ++i) unique("gem_" + std::to_string(i) + "_0a1b2c3d", "宝石", "橙色");
        auto stack = [&](const std::string& id, const char* type, int64_t count) {
            bag.push_back(Dictionary{{"id", id}, {"name", id}, {"count", count}, {"type", type}, {"icon", ""},
                                     {"quality", "白色"}, {"color", "#FFFFFF"}, {"desc", ""}});
        };
        for (int i = 0; i < 35; ++i) stack("hjs_" + std::to_string(10000 + i), "换界石", 5);
        for (int i = 0; i < 45; ++i) stack("skill_" + std::to_string(i), "功法", 5);
        for (int i = 0; i < 89; ++i) stack("mat_" + std::to_string(i % 60), "材料", 1000);
        stack("stone_001", "材料", 5000000);
        gd->获取物品数量("warm");  // the first walk builds the index
    }
    ~BagWorld() {
        tree.reset();
        engine::WriterThread::stop();  // the run-log lines land before their folder goes
        engine::UserDir::reset_root();
        engine::Resources::reset_root();
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
};

// Adding to a stack late in the bag and taking it out again: two operations per iteration.
void BM_AddAndConsumeStack(benchmark::State& state) {
    BagWorld w;  // built by each benchmark: none leaves its state to the next
    GlobalData& g = *w.gd;
    engine::LogCapture quiet(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.添加物品("mat_55", "材料55", 3));
        benchmark::DoNotOptimize(g.消耗物品("mat_55", 3));
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["bag"] = static_cast<double>(g.背包物品.size());
}
BENCHMARK(BM_AddAndConsumeStack);

// Consuming by name (the identifier matches no id), then adding back.
void BM_ConsumeByNameAndAdd(benchmark::State& state) {
    BagWorld w;  // built by each benchmark: none leaves its state to the next
    GlobalData& g = *w.gd;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.消耗物品("mat_30", 2));
        benchmark::DoNotOptimize(g.添加物品("mat_30", "mat_30", 2));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ConsumeByNameAndAdd);

// The currency: gain, spend and read.
void BM_SpiritStones(benchmark::State& state) {
    BagWorld w;  // built by each benchmark: none leaves its state to the next
    GlobalData& g = *w.gd;
    for (auto _ : state) {
        g.增加灵石(120);
        benchmark::DoNotOptimize(g.消耗灵石(120));
        benchmark::DoNotOptimize(g.获取灵石());
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_SpiritStones);

// The checks a screen makes before it adds.
void BM_CountAndFullTest(benchmark::State& state) {
    BagWorld w;  // built by each benchmark: none leaves its state to the next
    GlobalData& g = *w.gd;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.获取物品数量("skill_7"));
        benchmark::DoNotOptimize(g.背包是否已满("mat_12", "材料"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CountAndFullTest);

// A unique piece in and out (the add also writes the auto-salvage line of the run log).
void BM_AddAndRemoveEquipment(benchmark::State& state) {
    BagWorld w;  // built by each benchmark: none leaves its state to the next
    GlobalData& g = *w.gd;
    const Dictionary rec{{"name", "剑"}, {"quality", "红色"}, {"slot", "武器"}, {"base_stats", Dictionary{{"攻击力", 10}}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.添加物品("equip_weapon_1", "剑", 1, "装备", rec));
        const std::string id = g.背包物品.back().as_dict().get_string("id");
        benchmark::DoNotOptimize(g.消耗物品(id, 1));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AddAndRemoveEquipment);

}  // namespace
