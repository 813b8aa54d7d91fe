#pragma once
// The model of one battlefield (or the hub): a rectangle of square cells, each walkable or an
// obstacle and held by at most one unit. Generates its layout (walled rectangle, disc, cave),
// answers bounds, walkability and occupancy questions and converts cells and pixels.
//
// Cells live in one flat array, column by column (index x * 高度 + y), as typed values; the
// record form of 获取格子 is built on demand for the callers that read records (minimaps).
// Occupants are held by id only: a freed unit reads as absent, and the grid never touches it.
// Until a generator has run the grid reports 8 x 8, holds no cells and answers every query as
// for a cell outside the grid.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Vec2.h"

namespace engine {
class Node;
}
class 单位核心;

enum class 格子类型 : uint8_t { 可通行 = 0, 障碍 = 1 };

class GridData {
public:
    static constexpr int 格子大小 = 68;

    int 网格宽度 = 8;
    int 网格高度 = 8;

    // ---- Generators: each replaces the whole content (size, cells, occupants).
    void 生成简单网格(int64_t 宽度, int64_t 高度);
    void 生成圆形网格(int64_t 宽度, int64_t 高度);
    // Draws from the process-wide random source in storage order, so a seed reproduces a cave.
    void 生成洞穴网格(int64_t 宽度, int64_t 高度, double 填充比例 = 0.65);
    // Changes one cell's kind (hand-made layouts, tests); ignored outside the grid.
    void 设置类型(engine::Vec2i c, 格子类型 t) {
        if (是否在范围内(c)) cells_[index(c)].type = t;
    }
    // Whether a generator has filled the grid.
    bool 已生成() const { return !cells_.empty(); }

    // ---- Queries (a cell outside the grid gets the fixed answers).
    bool 是否在范围内(engine::Vec2i c) const {
        return c.x >= 0 && c.y >= 0 && c.x < 网格宽度 && c.y < 网格高度 && !cells_.empty();
    }
    // {"坐标": [x, y], "类型": int, "占用角色": unit or null}; {} outside the grid.
    engine::Variant 获取格子(engine::Vec2i c) const;
    格子类型 类型(engine::Vec2i c) const {
        return 是否在范围内(c) ? cells_[index(c)].type : 格子类型::障碍;
    }
    bool 是否可通行(engine::Vec2i c) const {
        return 是否在范围内(c) && cells_[index(c)].type != 格子类型::障碍;
    }
    bool 是否被占用(engine::Vec2i c) const {
        if (!是否在范围内(c)) return true;
        const engine::ObjectId id = cells_[index(c)].occupant;
        return id.valid() && engine::Object::from_id(id) != nullptr;
    }
    void 设置占用(engine::Vec2i c, const engine::Node* 单位);
    void 清除占用(engine::Vec2i c);
    // The live occupant, or nullptr (outside the grid, free, or its unit is gone).
    engine::Node* 获取占用者(engine::Vec2i c) const;
    bool 是否被主角占用(engine::Vec2i c) const;
    // The live occupant when it is a unit (the typed form the fight's scans use), else nullptr.
    单位核心* 获取单位(engine::Vec2i c) const;
    // Orthogonal cells (above, below, left, right) inside the grid; then, with 含对角, the
    // diagonals (upper left, upper right, lower left, lower right) whose two side cells are
    // walkable. Writes up to 8 cells into out and answers the count (no allocation).
    int 获取邻居(engine::Vec2i c, engine::Vec2i out[8], bool 含对角 = false) const;
    std::vector<engine::Vec2i> 获取邻居(engine::Vec2i c, bool 含对角 = false) const;

    // ---- Conversions
    static engine::Vec2 格子转世界(engine::Vec2i c) {
        return {c.x * double(格子大小) + 格子大小 / 2.0, c.y * double(格子大小) + 格子大小 / 2.0};
    }
    // Real division, then truncation toward zero: (-10, 5) is (0, 0), (-68, 0) is (-1, 0).
    static engine::Vec2i 世界转格子(engine::Vec2 p) {
        return {static_cast<int>(p.x / 格子大小), static_cast<int>(p.y / 格子大小)};
    }
    engine::Vec2 像素尺寸() const { return {double(网格宽度) * 格子大小, double(网格高度) * 格子大小}; }

    // Number of walkable cells (tests, the battle manager's walkable-share check).
    int 可通行格子数() const;

private:
    friend class PathfindingSystem;  // walks the cells directly in its inner loop
    struct Cell {
        格子类型 type = 格子类型::可通行;
        int8_t faction = -1;          // the occupant's 阵营 when it was set
        bool unit = false;            // the occupant is a 单位核心
        engine::ObjectId occupant;    // empty: free
    };
    int index(engine::Vec2i c) const { return c.x * 网格高度 + c.y; }
    // Algorithm common to every generator: clamp the size and build fresh cells.
    void begin(int64_t w, int64_t h);
    bool ring(int x, int y) const { return x == 0 || y == 0 || x == 网格宽度 - 1 || y == 网格高度 - 1; }
    bool walkable_at(const std::vector<uint8_t>& kinds, int x, int y) const;
    int count_walkable_neighbours(const std::vector<uint8_t>& kinds, int x, int y) const;
    void keep_largest_region();
    void widen_corridors();

    std::vector<Cell> cells_;
};
