// Bosses among a crowd: 13 bosses chasing the hero on a 30 x 30 disc among 150 common monsters.
// Each frame every boss takes an AI step and its own update (the move with its overlap test
// against every member of "unit", then the separation passes), as in a fight without drawing;
// with the allocations counted (the scans and moves make none).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"

using namespace engine;

namespace {

constexpr int kMap = 30;
constexpr int kMonsters = 150;
constexpr int kBosses = 13;

// The hero as the bosses see him: side 0, alive, a body of 24 px; he never moves.
class StillHero : public 单位核心 {
public:
    StillHero() : 单位核心("主角", 单位核心::单位 | 单位核心::玩家, 0) {
        当前生命 = 最大生命 = 1000000000;
        _缓存碰撞半径 = 24;
        set_can_be_hit(true);
    }
    void 受到攻击(int64_t, bool, std::string_view, std::string_view, bool) override {}
};

void BM_BossesChasingAmongMonsters(benchmark::State& state) {
    Random::seed(5);
    SceneTree tree;
    auto* world = tree.root()->add_child(new Node2D("战斗场景"));
    tree.set_current_scene(world);
    auto* layer = world->add_child(new Node2D("角色层"));
    auto grid = std::make_shared<GridData>();
    grid->生成圆形网格(kMap, kMap);
    auto* hero = new StillHero();
    hero->网格数据 = grid;
    layer->add_child(hero);
    hero->设置到格子({kMap / 2, kMap / 2});
    std::vector<Vec2i> cells;
    for (int x = 0; x < kMap; ++x)
        for (int y = 0; y < kMap; ++y)
            if (grid->是否可通行({x, y}) && Vec2i(x, y) != hero->当前格子) cells.push_back({x, y});
    Random::shuffle(cells);
    size_t next = 0;
    for (int i = 0; i < kMonsters; ++i) {
        auto* m = new 怪物通用脚本();
        m->网格数据 = grid;
        layer->add_child(m);
        m->设置到格子(cells[next++]);
    }
    std::vector<怪物_boss*> bosses;
    std::vector<Vec2i> starts;
    for (int i = 0; i < kBosses; ++i) {
        auto* b = new 怪物_boss();
        b->网格数据 = grid;
        b->攻击力最小值 = b->攻击力最大值 = 1;
        b->攻击冷却时间 = 1e12;  // one strike each: the frames measured move, they do not strike
        layer->add_child(b);
        starts.push_back(cells[next++]);
        b->设置到格子(starts.back());
        bosses.push_back(b);
    }
    tree.step_frames(1);
    constexpr double dt = 1.0 / 60.0;
    int frame = 0;
    const uint64_t before = bench::alloc_count();
    for (auto _ : state) {
        // Every two seconds they start over, so the frames measured are mostly chasing ones.
        if (++frame % 120 == 0) {
            for (size_t i = 0; i < bosses.size(); ++i) {
                grid->清除占用(bosses[i]->当前格子);
                bosses[i]->设置到格子(starts[i]);
            }
        }
        for (怪物_boss* b : bosses) b->更新AI(hero, grid.get(), dt);
        tree.advance_frame(dt);
    }
    state.counters["allocs_per_frame"] = double(bench::alloc_count() - before) / double(state.iterations());
    int chasing = 0;
    for (怪物_boss* b : bosses) chasing += b->当前AI状态 == 怪物_boss::AI状态::追击;
    state.counters["units"] = static_cast<double>(tree.group_size("unit"));
    state.counters["chasing_at_end"] = chasing;
}
BENCHMARK(BM_BossesChasingAmongMonsters)->Unit(benchmark::kMicrosecond);

}  // namespace
