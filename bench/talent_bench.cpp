// The talent-tree screens on the shipped data set.
//   Build: the character (map) tree opened (file read, every node widget, the first layout, the
//          deferred link refresh and the first draw recording) and freed again.
//   Idle:  a frame of the open screen with nothing changing: the tree step, layout and
//          draw recording.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/人物天赋场景.h"
#include "game/主界面/地图天赋场景.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

namespace {

struct TalentState {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    engine::Canvas canvas;

    TalentState() {
        tree->add_singleton(new EventBus(), EventBus::节点名);
        auto* gd = new GlobalData();
        tree->add_singleton(gd, GlobalData::节点名);
        gd->_加载天赋配置();
        engine::Canvas::set_screen_size({720, 1280});
    }
    void frame() {
        tree->advance_frame(1.0 / 60.0);
        engine::UiLayout::flush();
        canvas.collect(tree->root(), true);
    }
};

template <class Screen>
void BM_Build(benchmark::State& s) {
    TalentState t;
    for (auto _ : s) {
        auto* screen = t.tree->root()->add_child(new Screen());
        t.frame();
        benchmark::DoNotOptimize(screen->技能按钮字典.size());
        s.PauseTiming();
        screen->queue_free();
        t.frame();
        s.ResumeTiming();
    }
}

template <class Screen>
void BM_Idle(benchmark::State& s) {
    TalentState t;
    t.tree->root()->add_child(new Screen());
    t.frame();
    t.frame();
    for (auto _ : s) t.frame();
}

}  // namespace

BENCHMARK(BM_Build<人物天赋场景>)->Name("BM_人物天赋_打开")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Idle<人物天赋场景>)->Name("BM_人物天赋_空闲帧")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build<地图天赋场景>)->Name("BM_地图天赋_打开")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Idle<地图天赋场景>)->Name("BM_地图天赋_空闲帧")->Unit(benchmark::kMicrosecond);
