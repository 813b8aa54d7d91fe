#pragma once
// A* over eight directions on a GridData: no corner cutting, cells held by any unit blocked
// except the goal. Ties go to the node found first; an improved node keeps its place. The
// open list is a binary heap keyed on (f, insertion number) with stale entries skipped, and
// every buffer is kept between calls, so a search allocates nothing per node.
#include <vector>

#include "engine/render/Vec2.h"

class GridData;

class PathfindingSystem {
public:
    static constexpr double 直线代价 = 1.0;
    static constexpr double 对角代价 = 1.414213562;

    // The steps from 起点 to 终点 in travel order, without the start and ending on the goal;
    // empty when there is no route or the two are equal.
    static std::vector<engine::Vec2i> 查找路径(const GridData& 网格, engine::Vec2i 起点, engine::Vec2i 终点);
    // The same into a caller's list (cleared first); answers whether a route was found.
    static bool 查找路径(const GridData& 网格, engine::Vec2i 起点, engine::Vec2i 终点, std::vector<engine::Vec2i>& 路径);
    // Octile distance.
    static double 估价(engine::Vec2i a, engine::Vec2i b);
    // Cells taken from the open list by the last search (tests, benchmarks).
    static int 上次访问数();
};
