// The skills panel over the data set's whole skill catalogue with a sample loadout.
//   Rebuild: the list rebuilt (as after an upgrade or an unlock), laid out and recorded.
//   Idle:    one frame of the shown panel with nothing changed.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/功法场景.h"
#include "game/主界面/功法面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

namespace {

struct SkillsScreen {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    GlobalData* gd = new GlobalData();
    功法面板* panel = nullptr;
    engine::Canvas canvas;

    SkillsScreen() {
        engine::Canvas::set_screen_size({720, 1280});
        tree->add_singleton(new EventBus(), EventBus::节点名);
        tree->add_singleton(gd, GlobalData::节点名);
        gd->_加载功法数据();
        功法预览状态();
        panel = tree->root()->add_child(new 功法面板());
        frame();
    }
    void frame() {
        tree->advance_frame(1.0 / 60.0);
        engine::UiLayout::flush();
        canvas.collect(tree->root(), true);
    }
};

void BM_SkillsPanelRebuild(benchmark::State& s) {
    SkillsScreen w;
    for (auto _ : s) {
        w.panel->_生成功法列表();
        w.frame();
    }
    s.counters["skills"] = double(w.gd->全部功法数据.size());
}
BENCHMARK(BM_SkillsPanelRebuild)->Unit(benchmark::kMillisecond);

void BM_SkillsPanelIdle(benchmark::State& s) {
    SkillsScreen w;
    for (auto _ : s) w.frame();
}
BENCHMARK(BM_SkillsPanelIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
