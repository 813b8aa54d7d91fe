#include "game/战斗/地图/寻路系统.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/战斗/地图/网格数据.h"

using engine::Vec2i;

namespace {

struct HeapEntry {
    double f;
    uint32_t seq;   // insertion number of the node: the list order of the open list
    int32_t cell;
};

// Min-heap order: the least f first, among equals the node added first.
inline bool after(const HeapEntry& a, const HeapEntry& b) { return a.f > b.f || (a.f == b.f && a.seq > b.seq); }

struct Search {
    // Per cell, valid when stamp[cell] == generation.
    std::vector<uint32_t> stamp;
    std::vector<double> g;
    std::vector<double> f;
    std::vector<int32_t> parent;
    std::vector<uint32_t> seq;
    std::vector<uint8_t> closed;
    std::vector<HeapEntry> heap;
    uint32_t generation = 0;
    int visited = 0;

    void prepare(size_t cells) {
        if (stamp.size() < cells) {
            stamp.assign(cells, 0);
            g.resize(cells);
            f.resize(cells);
            parent.resize(cells);
            seq.resize(cells);
            closed.resize(cells);
            generation = 0;
        }
        if (++generation == 0) {  // wrapped: start the stamps afresh
            std::fill(stamp.begin(), stamp.end(), 0);
            generation = 1;
        }
        heap.clear();
        visited = 0;
    }
    void push(const HeapEntry& e) {
        heap.push_back(e);
        std::push_heap(heap.begin(), heap.end(), after);
    }
    HeapEntry pop() {
        std::pop_heap(heap.begin(), heap.end(), after);
        HeapEntry e = heap.back();
        heap.pop_back();
        return e;
    }
};

Search& search() {
    static Search s;
    return s;
}

}  // namespace

double PathfindingSystem::估价(Vec2i a, Vec2i b) {
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    const int lo = std::min(dx, dy), hi = std::max(dx, dy);
    return lo * 对角代价 + (hi - lo);
}

int PathfindingSystem::上次访问数() { return search().visited; }

std::vector<Vec2i> PathfindingSystem::查找路径(const GridData& 网格, Vec2i 起点, Vec2i 终点) {
    std::vector<Vec2i> out;
    查找路径(网格, 起点, 终点, out);
    return out;
}

bool PathfindingSystem::查找路径(const GridData& 网格, Vec2i 起点, Vec2i 终点, std::vector<Vec2i>& 路径) {
    路径.clear();
    Search& s = search();
    s.visited = 0;
    if (!网格.是否在范围内(起点) || !网格.是否在范围内(终点) || !网格.是否可通行(终点)) return false;
    if (起点 == 终点) return false;
    const int H = 网格.网格高度;
    s.prepare(static_cast<size_t>(网格.网格宽度) * H);
    const uint32_t gen = s.generation;
    auto idx = [H](Vec2i c) { return c.x * H + c.y; };
    uint32_t next_seq = 0;

    const int start = idx(起点), goal = idx(终点);
    s.stamp[start] = gen;
    s.g[start] = 0.0;
    s.f[start] = 估价(起点, 终点);
    s.parent[start] = -1;
    s.seq[start] = next_seq++;
    s.closed[start] = 0;
    s.push({s.f[start], s.seq[start], start});

    Vec2i around[8];
    while (!s.heap.empty()) {
        const HeapEntry top = s.pop();
        const int cur = top.cell;
        // Stale: the node was improved after this entry, or already taken.
        if (s.closed[cur] || top.f != s.f[cur]) continue;
        s.closed[cur] = 1;
        ++s.visited;
        if (cur == goal) {
            for (int i = goal; i != start; i = s.parent[i]) 路径.push_back({i / H, i % H});
            std::reverse(路径.begin(), 路径.end());
            return true;
        }
        const Vec2i c{cur / H, cur % H};
        const int n = 网格.获取邻居(c, around, true);
        for (int k = 0; k < n; ++k) {
            const Vec2i nb = around[k];
            const int ni = idx(nb);
            const bool known = s.stamp[ni] == gen;
            if (known && s.closed[ni]) continue;
            if (!网格.是否可通行(nb)) continue;
            if (ni != goal && 网格.是否被占用(nb)) continue;
            const double step = (nb.x != c.x && nb.y != c.y) ? 对角代价 : 直线代价;
            const double cost = s.g[cur] + step;
            if (!known) {
                s.stamp[ni] = gen;
                s.closed[ni] = 0;
                s.g[ni] = cost;
                s.f[ni] = cost + 估价(nb, 终点);
                s.parent[ni] = cur;
                s.seq[ni] = next_seq++;
                s.push({s.f[ni], s.seq[ni], ni});
            } else if (cost < s.g[ni]) {
                s.g[ni] = cost;
                s.f[ni] = cost + 估价(nb, 终点);
                s.parent[ni] = cur;
                s.push({s.f[ni], s.seq[ni], ni});
            }
        }
    }
    return false;
}
