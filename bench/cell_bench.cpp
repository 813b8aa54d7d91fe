// The item cells of the equipment bag: 100 cells in a 5-column grid, a quarter of them with a
// flowing border. Idle: one frame with the borders running (the shared clock, the layers'
// redraw requests, then the layout pass and draw recording), nothing else changing.
//
// The equipment bag popup over a full equipment category (100 pieces, a quarter of a special
// grade): a rebuild of the "全部" tab (filter, sort, 100 cells, the layout pass, the frame that
// frees the old cells, draw recording), and an idle frame of the open popup. A rebuild fills
// the cells of the last build again; the tab switch from an empty tab builds them all anew.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchUserDir.h"
#include "engine/io/Resources.h"
#include "game/主界面/装备背包弹框.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/格子布局.h"

using namespace engine;

namespace {

void BM_格子_流光空闲帧(benchmark::State& s) {
    SceneTree tree;
    Canvas canvas;
    auto* grid = tree.root()->add_child(new GridContainer(5, "装备网格"));
    const char* grades[] = {"太古", "先祖", "远古"};
    for (int i = 0; i < 100; ++i) {
        auto* cell = grid->add_child(new 格子布局(格子布局::样式::装备));
        const char* grade = i % 4 == 0 ? grades[(i / 4) % 3] : "";
        cell->设置数据("玄铁重剑", 1, "", Color(0.9, 0.3, 0.24), false, 100, i % 7 == 0, grade, i % 11);
    }
    UiLayout::flush();
    canvas.collect(tree.root(), true);
    for (auto _ : s) {
        tree.advance_frame(1.0 / 60.0);
        UiLayout::flush();
        canvas.collect(tree.root(), true);
    }
}
BENCHMARK(BM_格子_流光空闲帧)->Unit(benchmark::kMicrosecond);

struct 背包世界 {
    BenchUserDir dir{"bagpopup"};
    std::unique_ptr<SceneTree> tree;
    Canvas canvas;
    GlobalData* gd = nullptr;
    装备背包弹框* popup = nullptr;

    背包世界() {
        Resources::set_root(dir.path());  // the shipped tables stay out
        tree = std::make_unique<SceneTree>();
        tree->add_singleton(new RemoteConfig(), RemoteConfig::节点名);
        tree->add_singleton(new EventBus(), EventBus::节点名);
        gd = new GlobalData();
        tree->add_singleton(gd, GlobalData::节点名);
        const char* slots[] = {"武器", "衣服", "头盔", "护手", "鞋子", "饰品"};
        const char* qualities[] = {"白色", "蓝色", "黄色", "橙色", "红色"};
        const char* grades[] = {"太古", "先祖", "远古"};
        for (int i = 0; i < GlobalData::装备上限; ++i) {
            const bool special = i % 4 == 0;
            const engine::Dictionary record{{"slot", slots[i % 6]},
                                            {"quality", special ? "红色" : qualities[i % 5]},
                                            {"special_quality", special ? grades[(i / 4) % 3] : ""},
                                            {"等级", 10 + i},
                                            {"强化等级", i % 11},
                                            {"锁定", i % 7 == 0}};
            gd->添加物品("equip_bench", "玄铁重剑" + std::to_string(i), 1, "装备", record);
        }
        popup = tree->root()->add_child(new 装备背包弹框());
        tree->advance_frame(1.0 / 60.0);
        UiLayout::flush();
        canvas.collect(tree->root(), true);
    }
    ~背包世界() {
        tree.reset();
        Resources::reset_root();
    }
};

void BM_装备背包_重建全部(benchmark::State& s) {
    背包世界 w;
    for (auto _ : s) {
        w.popup->_刷新装备列表();
        UiLayout::flush();
        w.tree->advance_frame(1.0 / 60.0);
        w.canvas.collect(w.tree->root(), true);
    }
    s.counters["cells"] = static_cast<double>(w.popup->装备物品列表().size());
}
BENCHMARK(BM_装备背包_重建全部)->Unit(benchmark::kMicrosecond);

// A rebuild from no cells: from an empty tab to "全部" (100 new cells) and back (100 freed).
void BM_装备背包_空标签切到全部再切回(benchmark::State& s) {
    背包世界 w;
    for (auto _ : s) {
        w.popup->_切换Tab("遗物");
        UiLayout::flush();
        w.tree->advance_frame(1.0 / 60.0);
        w.popup->_切换Tab("全部");
        UiLayout::flush();
        w.tree->advance_frame(1.0 / 60.0);
        w.canvas.collect(w.tree->root(), true);
    }
}
BENCHMARK(BM_装备背包_空标签切到全部再切回)->Unit(benchmark::kMicrosecond);

void BM_装备背包_空闲帧(benchmark::State& s) {
    背包世界 w;
    for (auto _ : s) {
        w.tree->advance_frame(1.0 / 60.0);
        UiLayout::flush();
        w.canvas.collect(w.tree->root(), true);
    }
}
BENCHMARK(BM_装备背包_空闲帧)->Unit(benchmark::kMicrosecond);

}  // namespace
