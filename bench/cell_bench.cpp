// The item cells of the equipment bag: 100 cells in a 5-column grid, a quarter of them with a
// flowing border. Idle: one frame with the borders running (the shared clock, the layers'
// redraw requests, then the layout pass and draw recording), nothing else changing.
#include <benchmark/benchmark.h>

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

}  // namespace
