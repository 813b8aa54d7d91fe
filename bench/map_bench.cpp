// The grid map's hot work: A* on a 35 x 35 cave (ours beside a textbook one on
// std::priority_queue, for long routes and for failed searches that visit every reachable
// cell), and baking a 35 x 35 map with its floor effect (no upload), as at map build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/地图/寻路系统.h"
#include "game/战斗/地图/洞穴地面.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"

using engine::Vec2i;

namespace {

struct Cave {
    GridData grid;
    std::vector<std::pair<Vec2i, Vec2i>> long_routes;  // far-apart floor cells
    std::pair<Vec2i, Vec2i> walled_off;                // a goal sealed from the start
};

const Cave& cave() {
    static Cave c = [] {
        Cave c;
        engine::Random::seed(20250101);
        c.grid.生成洞穴网格(35, 35, 0.42);
        std::vector<Vec2i> floor;
        for (int x = 0; x < 35; ++x)
            for (int y = 0; y < 35; ++y)
                if (c.grid.是否可通行({x, y})) floor.push_back({x, y});
        // Pairs from opposite ends of the storage order: long routes across the cave.
        for (size_t i = 0; i < 8 && i < floor.size() / 2; ++i)
            c.long_routes.push_back({floor[i * 7 % floor.size()], floor[floor.size() - 1 - i * 5]});
        // Seal the last floor cell in: a walkable goal no route reaches.
        const Vec2i goal = floor.back();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) c.grid.设置类型({goal.x + dx, goal.y + dy}, 格子类型::障碍);
        c.walled_off = {floor.front(), goal};
        return c;
    }();
    return c;
}

// A textbook A*: std::priority_queue of (f, cell), fresh arrays per call, lazy deletion.
std::vector<Vec2i> textbook(const GridData& g, Vec2i from, Vec2i to) {
    std::vector<Vec2i> path;
    if (!g.是否在范围内(from) || !g.是否在范围内(to) || !g.是否可通行(to) || from == to) return path;
    const int H = g.网格高度, n = g.网格宽度 * H;
    auto idx = [H](Vec2i c) { return c.x * H + c.y; };
    std::vector<double> gc(n, 1e300);
    std::vector<int> parent(n, -1);
    std::vector<char> closed(n, 0);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    gc[idx(from)] = 0;
    open.push({PathfindingSystem::估价(from, to), idx(from)});
    Vec2i around[8];
    while (!open.empty()) {
        const int cur = open.top().second;
        open.pop();
        if (closed[cur]) continue;
        closed[cur] = 1;
        if (cur == idx(to)) {
            for (int i = cur; i != idx(from); i = parent[i]) path.push_back({i / H, i % H});
            std::reverse(path.begin(), path.end());
            return path;
        }
        const Vec2i c{cur / H, cur % H};
        const int k = g.获取邻居(c, around, true);
        for (int j = 0; j < k; ++j) {
            const Vec2i nb = around[j];
            const int ni = idx(nb);
            if (closed[ni] || !g.是否可通行(nb) || (ni != idx(to) && g.是否被占用(nb))) continue;
            const double cost = gc[cur] + ((nb.x != c.x && nb.y != c.y) ? PathfindingSystem::对角代价 : 1.0);
            if (cost < gc[ni]) {
                gc[ni] = cost;
                parent[ni] = cur;
                open.push({cost + PathfindingSystem::估价(nb, to), ni});
            }
        }
    }
    return path;
}

void BM_Path_Ours_Long(benchmark::State& state) {
    const Cave& c = cave();
    std::vector<Vec2i> path;
    size_t steps = 0;
    for (auto _ : state)
        for (const auto& [a, b] : c.long_routes) {
            PathfindingSystem::查找路径(c.grid, a, b, path);
            steps += path.size();
        }
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * int64_t(c.long_routes.size()));
}
BENCHMARK(BM_Path_Ours_Long);

void BM_Path_Textbook_Long(benchmark::State& state) {
    const Cave& c = cave();
    size_t steps = 0;
    for (auto _ : state)
        for (const auto& [a, b] : c.long_routes) steps += textbook(c.grid, a, b).size();
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * int64_t(c.long_routes.size()));
}
BENCHMARK(BM_Path_Textbook_Long);

void BM_Path_Ours_Failed(benchmark::State& state) {
    const Cave& c = cave();
    std::vector<Vec2i> path;
    for (auto _ : state) {
        PathfindingSystem::查找路径(c.grid, c.walled_off.first, c.walled_off.second, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["visited"] = PathfindingSystem::上次访问数();
}
BENCHMARK(BM_Path_Ours_Failed);

void BM_Path_Textbook_Failed(benchmark::State& state) {
    const Cave& c = cave();
    for (auto _ : state) benchmark::DoNotOptimize(textbook(c.grid, c.walled_off.first, c.walled_off.second));
}
BENCHMARK(BM_Path_Textbook_Failed);

// Bake and floor effect of a 35 x 35 disc map (2380 px square), as at map build.
void BM_MapBake_35(benchmark::State& state) {
    GridData g;
    g.生成圆形网格(35, 35);
    const auto& palette = 网格渲染器::查找配色("草地");
    engine::Image bake, shown;
    for (auto _ : state) {
        网格渲染器::烘焙(g, palette, bake);
        洞穴地面::应用(bake, shown, palette.着色器参数);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_MapBake_35)->Unit(benchmark::kMillisecond);

// The same map made in steps, one per frame, as behind the loading overlay: the time is the
// whole of it; "最慢一步_ms" is its slowest step and "步数" the number of steps (frames). A
// frame's time (not counted) passes between steps, as in the game, for the helper thread
// that makes the large images meanwhile.
void BM_MapBakeSteps_35(benchmark::State& state) {
    auto g = std::make_shared<GridData>();
    g->生成圆形网格(35, 35);
    engine::SceneTree tree;
    auto* renderer = tree.root()->add_child(new 网格渲染器());
    renderer->设置地形("草地");
    double slowest = 0;
    int steps = 0;
    for (auto _ : state) {
        renderer->分步设置网格数据(g);
        steps = 0;
        while (renderer->烘焙中()) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            renderer->烘焙一步();
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++steps;
        }
        benchmark::DoNotOptimize(renderer->显示图().data());
    }
    state.counters["最慢一步_ms"] = slowest;
    state.counters["步数"] = steps;
}
BENCHMARK(BM_MapBakeSteps_35)->Unit(benchmark::kMillisecond);

}  // namespace
