/*
 * Builds battlefield layouts and keeps track of who stands on which cell. A generator sizes the
 * grid through begin and then sets the cell kinds; the cave generator first works on a scratch
 * array of floor and wall bytes and copies it into the cells before its last two steps, which read
 * typed cells. Occupancy is stored as an id and resolved to a live object on lookup. Units must be
 * placed after generating, because begin wipes the occupants along with the layout.
 */
#include "game/战斗/地图/网格数据.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "game/战斗/单位/单位核心.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2i;

namespace {
constexpr uint8_t kFloor = 0;
constexpr uint8_t kWall = 1;
}  // namespace

// A size out of range is pulled to the nearest limit, not refused, so callers have to read 网格宽度
// and 网格高度 back rather than rely on what they asked for.
void GridData::begin(int64_t w, int64_t h) {
    网格宽度 = static_cast<int>(std::clamp(w, GlobalData::地图最小尺寸, GlobalData::地图最大尺寸));
    网格高度 = static_cast<int>(std::clamp(h, GlobalData::地图最小尺寸, GlobalData::地图最大尺寸));
    cells_.assign(static_cast<size_t>(网格宽度) * 网格高度, Cell{});
}

void GridData::生成简单网格(int64_t 宽度, int64_t 高度) {
    begin(宽度, 高度);
    for (int x = 0; x < 网格宽度; ++x)
        for (int y = 0; y < 网格高度; ++y)
            cells_[index({x, y})].type = ring(x, y) ? 格子类型::障碍 : 格子类型::可通行;
}

void GridData::生成圆形网格(int64_t 宽度, int64_t 高度) {
    begin(宽度, 高度);
    const double cx = (网格宽度 - 1) * 0.5, cy = (网格高度 - 1) * 0.5;
    // The radius stops one cell short of the nearer edge, which keeps the border an obstacle. At
    // 21 x 21 the centre is 10 and r is 9: (1, 10) lies at distance 9 and is open, (0, 10) at
    // distance 10 is not.
    const double r = std::min(cx, cy) - 1.0;
    for (int x = 0; x < 网格宽度; ++x)
        for (int y = 0; y < 网格高度; ++y) {
            const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            cells_[index({x, y})].type = d <= r ? 格子类型::可通行 : 格子类型::障碍;
        }
}

bool GridData::walkable_at(const std::vector<uint8_t>& kinds, int x, int y) const {
    return x >= 0 && y >= 0 && x < 网格宽度 && y < 网格高度 && kinds[index({x, y})] == kFloor;
}

int GridData::count_walkable_neighbours(const std::vector<uint8_t>& kinds, int x, int y) const {
    int n = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && walkable_at(kinds, x + dx, y + dy)) ++n;
    return n;
}

void GridData::生成洞穴网格(int64_t 宽度, int64_t 高度, double 填充比例) {
    begin(宽度, 高度);
    // The share is the chance of floor, not of wall.
    const double fill = std::clamp(填充比例, 0.3, 0.65);
    std::vector<uint8_t> kinds(cells_.size(), kWall);
    for (int x = 0; x < 网格宽度; ++x)
        for (int y = 0; y < 网格高度; ++y) {
            // Border cells keep the initial wall and take no random draw; drawing for them would
            // shift the sequence and change the cave a seed gives.
            if (ring(x, y)) continue;
            kinds[index({x, y})] = engine::Random::real() < fill ? kFloor : kWall;
        }
    // Two smoothing passes, each reading only the previous layout.
    std::vector<uint8_t> next(kinds.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int x = 0; x < 网格宽度; ++x)
            for (int y = 0; y < 网格高度; ++y) {
                const int i = index({x, y});
                // The cell's own kind plays no part: a wall with 3 open neighbours out of 8 opens,
                // a floor with only 2 closes.
                next[i] = ring(x, y) ? kinds[i] : (count_walkable_neighbours(kinds, x, y) >= 3 ? kFloor : kWall);
            }
        kinds.swap(next);
    }
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i].type = kinds[i] == kFloor ? 格子类型::可通行 : 格子类型::障碍;
    // Widening only opens cells beside an open one, so the single region left by this call stays
    // connected.
    keep_largest_region();
    widen_corridors();
}

// Flood-fills each open region through the four sides and turns the rest into obstacles. Regions
// that touch only at a corner count as separate.
void GridData::keep_largest_region() {
    const int n = static_cast<int>(cells_.size());
    std::vector<int> region(n, -1);
    std::vector<int> stack;
    int best = -1, best_size = 0, regions = 0;
    for (int start = 0; start < n; ++start) {
        if (cells_[start].type != 格子类型::可通行 || region[start] >= 0) continue;
        const int id = regions++;
        int size = 0;
        stack.assign(1, start);
        region[start] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            // The inverse of index: with a height of 10, index 37 is the cell (3, 7).
            const Vec2i c{i / 网格高度, i % 网格高度};
            const Vec2i around[4] = {{c.x, c.y - 1}, {c.x, c.y + 1}, {c.x - 1, c.y}, {c.x + 1, c.y}};
            for (const Vec2i& o : around) {
                if (!是否在范围内(o)) continue;
                const int j = index(o);
                if (cells_[j].type == 格子类型::可通行 && region[j] < 0) {
                    // Marked when pushed, not when popped, so a cell enters the stack once and
                    // size stays exact.
                    region[j] = id;
                    stack.push_back(j);
                }
            }
        }
        // Strictly larger: on a tie the region discovered first survives.
        if (size > best_size) {
            best_size = size;
            best = id;
        }
    }
    if (best < 0) return;
    for (int i = 0; i < n; ++i)
        if (cells_[i].type == 格子类型::可通行 && region[i] != best) cells_[i].type = 格子类型::障碍;
}

// Opens both side walls of one-cell-wide passages. It edits the cells in place, so a cell opened
// here already counts for the cells visited later in the same pass.
void GridData::widen_corridors() {
    auto wall = [&](int x, int y) { return cells_[index({x, y})].type == 格子类型::障碍; };
    auto open = [&](int x, int y) { cells_[index({x, y})].type = 格子类型::可通行; };
    for (int pass = 0; pass < 10; ++pass) {
        bool changed = false;
        // Starting at 2 and ending at size - 3 means the cells opened lie at 1 to size - 2, so the
        // border ring is never breached.
        for (int x = 2; x <= 网格宽度 - 3; ++x)
            for (int y = 2; y <= 网格高度 - 3; ++y) {
                if (wall(x, y)) continue;
                const bool l = wall(x - 1, y), r = wall(x + 1, y), u = wall(x, y - 1), d = wall(x, y + 1);
                if (l && r && (!u || !d)) {
                    open(x - 1, y);
                    open(x + 1, y);
                    changed = true;
                } else if (u && d && (!l || !r)) {
                    open(x, y - 1);
                    open(x, y + 1);
                    changed = true;
                }
            }
        if (!changed) break;
    }
}

engine::Variant GridData::获取格子(Vec2i c) const {
    if (!是否在范围内(c)) return engine::Dictionary();
    const Cell& cell = cells_[index(c)];
    engine::Dictionary d;
    engine::Array pos;
    pos.push_back(int64_t(c.x));
    pos.push_back(int64_t(c.y));
    d.set("坐标", pos);
    d.set("类型", int64_t(cell.type));
    engine::Node* who = 获取占用者(c);
    d.set("占用角色", who ? engine::Variant(who->id()) : engine::Variant());
    return d;
}

// Overwrites whatever the cell held; null frees it. Only this cell changes, so a unit that moves
// must also be cleared from its old cell. The faction is a snapshot: a later change of 阵营 shows
// only after setting again.
void GridData::设置占用(Vec2i c, const engine::Node* 单位) {
    if (!是否在范围内(c)) return;
    Cell& cell = cells_[index(c)];
    cell.occupant = 单位 ? 单位->id() : engine::ObjectId{};
    const auto* core = dynamic_cast<const 单位核心*>(单位);
    cell.faction = static_cast<int8_t>(core ? core->阵营 : -1);
    cell.unit = core != nullptr;
}

单位核心* GridData::获取单位(Vec2i c) const {
    if (!是否在范围内(c)) return nullptr;
    const Cell& cell = cells_[index(c)];
    if (!cell.unit || !cell.occupant.valid()) return nullptr;
    // Recorded as a unit when set; a live object under that id is that same unit.
    return static_cast<单位核心*>(engine::Object::from_id(cell.occupant));
}

void GridData::清除占用(Vec2i c) {
    if (!是否在范围内(c)) return;
    // The values follow Cell's field order (type, faction, unit, occupant), so reordering that
    // struct breaks this line.
    cells_[index(c)] = Cell{cells_[index(c)].type, -1, false, {}};
}

engine::Node* GridData::获取占用者(Vec2i c) const {
    if (!是否在范围内(c)) return nullptr;
    return dynamic_cast<engine::Node*>(engine::Object::from_id(cells_[index(c)].occupant));
}

bool GridData::是否被主角占用(Vec2i c) const {
    if (!是否在范围内(c)) return true;
    const Cell& cell = cells_[index(c)];
    return cell.faction == 0 && engine::Object::from_id(cell.occupant) != nullptr;
}

// Neither occupancy nor the walkability of the returned cells themselves is checked; callers
// filter for that.
int GridData::获取邻居(Vec2i c, Vec2i out[8], bool 含对角) const {
    int n = 0;
    const Vec2i orth[4] = {{c.x, c.y - 1}, {c.x, c.y + 1}, {c.x - 1, c.y}, {c.x + 1, c.y}};
    for (const Vec2i& o : orth)
        if (是否在范围内(o)) out[n++] = o;
    if (!含对角) return n;
    static constexpr int kDiag[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& d : kDiag) {
        const Vec2i o{c.x + d[0], c.y + d[1]};
        // Prevents cutting corners: from (3, 3) the cell (4, 4) is listed only if (4, 3) and (3,
        // 4) are both walkable.
        if (是否在范围内(o) && 是否可通行({c.x + d[0], c.y}) && 是否可通行({c.x, c.y + d[1]})) out[n++] = o;
    }
    return n;
}

std::vector<Vec2i> GridData::获取邻居(Vec2i c, bool 含对角) const {
    Vec2i buf[8];
    const int n = 获取邻居(c, buf, 含对角);
    return {buf, buf + n};
}

int GridData::可通行格子数() const {
    int n = 0;
    for (const Cell& c : cells_) n += c.type == 格子类型::可通行;
    return n;
}
