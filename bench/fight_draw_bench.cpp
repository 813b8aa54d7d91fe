// Drawing one fight frame in the software renderer, offscreen: a 35 x 35 baked map with its
// corner dots and 150 common monsters at fight zoom, all in view with their cards and labels.
#include <benchmark/benchmark.h>

#include <memory>

#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/通用/替身图.h"

using namespace engine;

namespace {

constexpr int kMap = 35;
constexpr int kMonsters = 150;
const char* const kQualities[] = {"白色", "蓝色", "黄色"};

void build(SceneTree& tree, int variant) {
    auto* world = tree.root()->add_child(new Node2D("战斗场景"));
    auto grid = std::make_shared<GridData>();
    grid->生成圆形网格(kMap, kMap);
    auto* renderer = world->add_child(new 网格渲染器());
    renderer->设置地形("草地");
    renderer->设置网格数据(grid);
    auto* layer = world->add_child(new Node2D("角色层"));
    auto* camera = world->add_child(new 战斗相机());
    camera->适配网格(kMap, kMap);
    camera->make_current();
    const Vec2 centre = grid->像素尺寸() * 0.5;
    camera->set_position(centre);
    // The view shows about 13 x 23 cells: one monster a cell from the top, leaving gaps.
    const Rect2 view = camera->visible_rect();
    int placed = 0;
    for (int y = 0; y < kMap && placed < kMonsters; ++y)
        for (int x = 0; x < kMap && placed < kMonsters; ++x) {
            if ((x + y) % 5 == 0) continue;
            const Vec2 p = GridData::格子转世界({x, y});
            if (!grid->是否可通行({x, y}) || !view.grow(-40).has_point(p)) continue;
            auto* m = new 怪物通用脚本();
            m->单位名称 = format("怪物%d", placed);
            m->设置标记("quality", kQualities[placed % 3]);
            m->设置标记("level", int64_t(100 + placed));
            m->网格数据 = grid;
            layer->add_child(m);
            m->设置到格子({x, y});
            m->当前生命 = m->最大生命 * (placed % 10 + 1) / 10;
            m->_更新血条();
            if (variant == 1) m->图片节点()->hide();
            if (variant == 3) m->hide();
            ++placed;
        }
}

// Arg 0: the whole frame; 1: without the monsters' pictures; 3: the map alone.
void BM_FightFrameDraw(benchmark::State& state) {
    engine::Backend backend;
    if (!bench::open_offscreen(backend, state)) return;
    SceneTree tree;
    build(tree, int(state.range(0)));
    tree.step_frames(1);
    backend.render(tree.root());  // first frame: uploads and text rendering
    for (auto _ : state) backend.render(tree.root());
    int monsters = 0;
    tree.for_each_in_group("enemy", [&monsters](Node*) { ++monsters; });
    state.counters["monsters"] = monsters;
}
BENCHMARK(BM_FightFrameDraw)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
