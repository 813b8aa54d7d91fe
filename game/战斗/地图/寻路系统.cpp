#include "game/战斗/地图/寻路系统.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "game/战斗/地图/网格数据.h"

using engine::Vec2i;

namespace {

// Maps hold at most 50 x 50 cells, so a node's insertion number and its cell both fit in
// 12 bits; with the number in the high bits, comparing keys compares insertion order.
constexpr int kCellBits = 12;
static_assert((1 << kCellBits) >= 50 * 50);

// One 128-bit key per entry: the bits of f (costs are positive, and positive doubles order
// like their bit patterns) above the insertion number and the cell, so one integer compare
// picks the least f and, among equals, the node added first.
struct HeapEntry {
    unsigned __int128 k;
    int cell() const { return int(uint64_t(k) & ((1u << kCellBits) - 1)); }
    double f() const { return std::bit_cast<double>(uint64_t(k >> 32)); }
};
struct After {
    bool operator()(const HeapEntry& a, const HeapEntry& b) const { return a.k > b.k; }
};
inline HeapEntry entry(double f, uint32_t seq, int cell) {
    return {(static_cast<unsigned __int128>(std::bit_cast<uint64_t>(f)) << 32) | (seq << kCellBits | uint32_t(cell))};
}

struct NodeState {
    double g;
    double f;
    int32_t parent;
    uint32_t seq;
    uint32_t stamp;  // the node exists in this search when stamp == generation
    uint8_t closed;
};

struct Search {
    std::vector<NodeState> nodes;
    std::vector<HeapEntry> heap;
    uint32_t generation = 0;
    int visited = 0;

    void prepare(size_t cells) {
        if (nodes.size() < cells) {
            nodes.assign(cells, NodeState{});
            generation = 0;
        }
        if (++generation == 0) {  // wrapped: start the stamps afresh
            for (NodeState& n : nodes) n.stamp = 0;
            generation = 1;
        }
        heap.clear();
        visited = 0;
    }
    void push(const HeapEntry& e) {
        heap.push_back(e);
        std::push_heap(heap.begin(), heap.end(), After{});
    }
    HeapEntry pop() {
        std::pop_heap(heap.begin(), heap.end(), After{});
        HeapEntry e = heap.back();
        heap.pop_back();
        return e;
    }
};

Search& search() {
    static Search s;
    return s;
}

inline double octile(int ax, int ay, int bx, int by) {
    const int dx = std::abs(ax - bx), dy = std::abs(ay - by);
    const int lo = std::min(dx, dy), hi = std::max(dx, dy);
    return lo * PathfindingSystem::对角代价 + (hi - lo);
}

}  // namespace

double PathfindingSystem::估价(Vec2i a, Vec2i b) { return octile(a.x, a.y, b.x, b.y); }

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
    const int W = 网格.网格宽度, H = 网格.网格高度;
    s.prepare(static_cast<size_t>(W) * H);
    const uint32_t gen = s.generation;
    const GridData::Cell* cells = 网格.cells_.data();
    NodeState* nodes = s.nodes.data();
    auto walkable = [cells](int i) { return cells[i].type != 格子类型::障碍; };
    uint32_t next_seq = 0;

    const int start = 起点.x * H + 起点.y, goal = 终点.x * H + 终点.y;
    nodes[start] = NodeState{0.0, octile(起点.x, 起点.y, 终点.x, 终点.y), -1, next_seq++, gen, 0};
    s.push(entry(nodes[start].f, nodes[start].seq, start));

    // The neighbour order of the grid: above, below, left, right, then the four diagonals.
    static constexpr int kDx[8] = {0, 0, -1, 1, -1, 1, -1, 1};
    static constexpr int kDy[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
    while (!s.heap.empty()) {
        const HeapEntry top = s.pop();
        const int cur = top.cell();
        NodeState& cn = nodes[cur];
        // Stale: the node was improved after this entry was pushed, or already taken.
        if (cn.closed || top.f() != cn.f) continue;
        cn.closed = 1;
        ++s.visited;
        if (cur == goal) {
            for (int i = goal; i != start; i = nodes[i].parent) 路径.push_back({i / H, i % H});
            std::reverse(路径.begin(), 路径.end());
            return true;
        }
        const int cx = cur / H, cy = cur % H;
        const double base = cn.g;
        for (int k = 0; k < 8; ++k) {
            const int nx = cx + kDx[k], ny = cy + kDy[k];
            if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
            // A diagonal passes between two cells that must both be walkable.
            if (k >= 4 && (!walkable(nx * H + cy) || !walkable(cx * H + ny))) continue;
            const int ni = nx * H + ny;
            NodeState& nn = nodes[ni];
            const bool known = nn.stamp == gen;
            if (known && nn.closed) continue;
            if (!walkable(ni)) continue;
            if (ni != goal && cells[ni].occupant.valid() && engine::Object::from_id(cells[ni].occupant)) continue;
            const double cost = base + (k >= 4 ? 对角代价 : 直线代价);
            if (!known) {
                nn = NodeState{cost, cost + octile(nx, ny, 终点.x, 终点.y), cur, next_seq++, gen, 0};
                s.push(entry(nn.f, nn.seq, ni));
            } else if (cost < nn.g) {
                nn.g = cost;
                nn.f = cost + octile(nx, ny, 终点.x, 终点.y);
                nn.parent = cur;
                s.push(entry(nn.f, nn.seq, ni));
            }
        }
    }
    return false;
}
