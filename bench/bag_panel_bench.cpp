// The bag panel over a full bag: a rebuild of the gem tab (60 gem cells, a few socketed) and of
// the material tab (40 of 45 material stacks), each with the layout pass, the frame that frees
// the old cells and draw recording; and an idle frame of the shown panel.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchUserDir.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/背包面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using namespace engine;

namespace {

struct 背包面板世界 {
    BenchUserDir dir{"bagpanel"};
    std::unique_ptr<SceneTree> tree;
    Canvas canvas;
    背包面板* panel = nullptr;

    explicit 背包面板世界(int tab) {
        Resources::set_root(dir.path());  // the shipped tables stay out
        tree = std::make_unique<SceneTree>();
        tree->add_singleton(new RemoteConfig(), RemoteConfig::节点名);
        tree->add_singleton(new EventBus(), EventBus::节点名);
        auto* gd = new GlobalData();
        tree->add_singleton(gd, GlobalData::节点名);
        for (int i = 0; i < 45; ++i) {
            gd->添加物品("mat_" + std::to_string(i), "材料" + std::to_string(i), 10 + i, "材料");
        }
        for (int i = 0; i < GlobalData::获取分类上限("宝石"); ++i) {
            gd->添加物品("gem_damage_" + std::to_string(i % 4), "增伤宝石", 1, "宝石");
        }
        // Two skills with both sockets filled: the marker test walks them for every gem cell.
        Array loadout;
        for (int s = 0; s < 2; ++s) {
            Array sockets;
            for (int k = 0; k < 2; ++k) {
                const Variant& gem = gd->背包物品[gd->背包物品.size() - 1 - static_cast<size_t>(s * 2 + k)];
                sockets.push_back(Dictionary{{"id", gem.dict_ref().get("id")}});
            }
            loadout.push_back(Dictionary{{"id", "skill_" + std::to_string(s)}, {"gems", sockets}});
        }
        gd->已装备功法 = loadout;
        panel = tree->root()->add_child(new 背包面板());
        tree->advance_frame(1.0 / 60.0);
        panel->切换标签(tab);
        tree->advance_frame(1.0 / 60.0);
        UiLayout::flush();
        canvas.collect(tree->root(), true);
    }
    ~背包面板世界() {
        tree.reset();
        Resources::reset_root();
    }
};

void 重建(benchmark::State& s, int tab) {
    背包面板世界 w(tab);
    for (auto _ : s) {
        w.panel->_生成背包网格();
        UiLayout::flush();
        w.tree->advance_frame(1.0 / 60.0);
        w.canvas.collect(w.tree->root(), true);
    }
    s.counters["cells"] = static_cast<double>(w.panel->物品网格->child_count());
}

void BM_背包面板_重建宝石(benchmark::State& s) { 重建(s, 2); }
BENCHMARK(BM_背包面板_重建宝石)->Unit(benchmark::kMicrosecond);

void BM_背包面板_重建材料(benchmark::State& s) { 重建(s, 1); }
BENCHMARK(BM_背包面板_重建材料)->Unit(benchmark::kMicrosecond);

void BM_背包面板_空闲帧(benchmark::State& s) {
    背包面板世界 w(2);
    for (auto _ : s) {
        w.tree->advance_frame(1.0 / 60.0);
        UiLayout::flush();
        w.canvas.collect(w.tree->root(), true);
    }
}
BENCHMARK(BM_背包面板_空闲帧)->Unit(benchmark::kMicrosecond);

}  // namespace
