// One auto-battle plan on a 30 x 30 walled map holding 150 monsters: the attack-position
// search with the path to the chosen cell (the plan walks that very path). Reachable: the
// nearest free cell round the target can be reached. Unreachable: the target stands in a
// sealed pocket, so every candidate cell is searched (retried every frame while it lasts).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/SceneTree.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/战斗自动.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2i;

namespace {

struct Field {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    std::shared_ptr<GridData> grid = std::make_shared<GridData>();
    std::vector<std::unique_ptr<单位核心>> monsters;
    std::unique_ptr<主角> hero;
    战斗自动 auto_;
    单位核心* target = nullptr;

    // pocket: the target's ring at distance range + 1 is walled, so nothing round it is reached.
    Field(bool pocket, int range) {
        tree->add_singleton(new GlobalData(), GlobalData::节点名);
        grid->生成简单网格(30, 30);
        // Four inner walls with one gap of three cells each (kept free of monsters).
        for (int x : {6, 12, 18, 24})
            for (int y = 1; y < 29; ++y)
                if (!gap({x, y})) grid->设置类型({x, y}, 格子类型::障碍);
        const Vec2i at{26, 26};
        if (pocket)
            for (int dx = -range - 1; dx <= range + 1; ++dx)
                for (int dy = -range - 1; dy <= range + 1; ++dy)
                    if (std::max(std::abs(dx), std::abs(dy)) == range + 1) grid->设置类型({at.x + dx, at.y + dy}, 格子类型::障碍);
        hero = std::make_unique<主角>();
        hero->网格数据 = grid;
        hero->当前格子 = {2, 3};
        grid->设置占用(hero->当前格子, hero.get());
        target = add_monster(at);
        // 149 more on free cells spread over the map, away from the target's square.
        for (int i = 0; monsters.size() < 150 && i < 28 * 28; ++i) {
            const int k = (i * 37) % (28 * 28);  // every inner cell once, spread out
            const Vec2i c{k % 28 + 1, k / 28 + 1};
            if (!grid->是否可通行(c) || grid->是否被占用(c) || near_gap(c)) continue;
            if (std::max(std::abs(c.x - at.x), std::abs(c.y - at.y)) <= range + 1) continue;
            add_monster(c);
        }
    }
    static int gap_y(int x) { return (x * 7) % 23 + 3; }
    static bool gap(Vec2i c) { return std::abs(c.y - gap_y(c.x)) <= 1; }
    // The gap and the cells beside it, so that monsters never close a passage.
    static bool near_gap(Vec2i c) {
        for (int x : {6, 12, 18, 24})
            if (std::abs(c.x - x) <= 1 && std::abs(c.y - gap_y(x)) <= 1) return true;
        return false;
    }
    单位核心* add_monster(Vec2i c) {
        monsters.push_back(std::make_unique<单位核心>("怪物", 单位核心::单位 | 单位核心::敌人, 1));
        单位核心* m = monsters.back().get();
        m->当前生命 = m->最大生命 = 100;
        m->当前格子 = c;
        m->网格数据 = grid;
        grid->设置占用(c, m);
        return m;
    }
};

void BM_AutoBattlePlan(benchmark::State& s) {
    const bool pocket = s.range(0) != 0;
    const int range = int(s.range(1));
    Field f(pocket, range);
    Vec2i goal;
    for (auto _ : s) {
        goal = f.auto_._寻找攻击位(*f.hero, *f.target, range);
        benchmark::DoNotOptimize(goal);
    }
    s.counters["searches"] = f.auto_.上次寻路次数();
    s.counters["monsters"] = double(f.monsters.size());
}
BENCHMARK(BM_AutoBattlePlan)->ArgNames({"unreachable", "range"})->Args({0, 1})->Args({0, 3})->Args({1, 1})->Args({1, 3})->Unit(benchmark::kMicrosecond);

}  // namespace
