// One redraw of the fight minimap, recording and drawing, in the software renderer offscreen:
// a 50 x 50 disc with 150 monsters (a few bosses among them) and the hero, in a 230 x 248 panel.
// Arg 0: the redraw; 1: the same frame with the minimap hidden (clearing and presenting alone).
#include <benchmark/benchmark.h>

#include <memory>

#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/系统/战斗管理器.h"

using namespace engine;

namespace {

void BM_小地图重绘(benchmark::State& state) {
    engine::Backend backend;
    if (!bench::open_offscreen(backend, state)) return;
    SceneTree tree;
    auto* scene = tree.root()->add_child(new Node2D("战斗场景"));
    auto grid = std::make_shared<GridData>();
    grid->生成圆形网格(50, 50);
    auto* renderer = scene->add_child(new 网格渲染器());
    renderer->设置地形("草地");
    renderer->hide();
    auto* mgr = scene->add_child(new 战斗管理器());
    mgr->网格数据 = grid;
    auto* layer = scene->add_child(new Node2D("角色层"));
    layer->hide();
    auto* hero = new 主角();
    hero->网格数据 = grid;
    layer->add_child(hero);
    hero->设置到格子({10, 25});
    mgr->主角 = hero;
    const char* qualities[] = {"白色", "蓝色", "黄色"};
    Random::seed(4);
    int placed = 0;
    while (placed < 150) {
        const Vec2i c(int(Random::range_int(0, 49)), int(Random::range_int(0, 49)));
        if (!grid->是否可通行(c) || grid->是否被占用(c)) continue;
        auto* m = new 怪物通用脚本();
        m->网格数据 = grid;
        m->设置标记("quality", qualities[placed % 3]);
        if (placed % 30 == 0) m->设置标记("is_boss", true);
        layer->add_child(m);
        m->设置到格子(c);
        mgr->怪物列表->添加(m);
        ++placed;
    }
    auto* map = scene->add_child(new Node2D("UI层"))->add_child(new Node2D("上区"))->add_child(new 小地图());
    map->set_size({230, 248});
    if (state.range(0) == 1) map->hide();  // the frame without the minimap: what the renderer costs anyway
    tree.step_frames(70);  // found its references and drew once
    backend.render(tree.root());
    for (auto _ : state) {
        map->queue_redraw();
        backend.render(tree.root());
    }
    state.counters["commands"] = double(map->draw_list().size());
}
BENCHMARK(BM_小地图重绘)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
