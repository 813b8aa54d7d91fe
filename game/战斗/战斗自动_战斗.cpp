// Auto battle: the nearest monster, an attack position on the grid, a path to it and the walk.
#include <algorithm>
#include <cstdlib>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/战斗/地图/寻路系统.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗自动.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Vec2;
using engine::Vec2i;

namespace {

// Sums the two axis distances: (1, 2) to (4, 6) gives 3 + 4 = 7. The in-range test, the choice of
// monster and the order of the candidates use it.
int manhattan(Vec2i a, Vec2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
// Takes the larger axis distance: (1, 2) to (4, 6) gives 4. All cells within r form a square, the
// shape _寻找攻击位 scans.
int chebyshev(Vec2i a, Vec2i b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }
std::string cell_text(Vec2i c) { return engine::format("(%d, %d)", c.x, c.y); }

}  // namespace

// The early returns leave path, index and cooldown as they are, so a walk resumes where it
// stopped.
void 战斗自动::处理自动战斗(double delta) {
    if (战斗场景 == nullptr || !战斗场景->_自动战斗开关) return;
    ::战斗场景& s = *战斗场景;
    const 战斗管理器* m = s.管理器();
    主角* hero = m != nullptr ? m->主角.get() : nullptr;
    if (hero == nullptr || hero->当前生命 <= 0 || s._手势触摸索引 != -1) return;
    // The player steers: the path waits until he lets go.
    if (_计算移动方向().length_squared() > 0.01) return;

    const 单位核心* target = 最近怪物(*hero);
    if (target == nullptr) return;
    const int64_t range = hero->获取实际攻击范围();
    // With range 2 an offset of (1, 1) is close enough and (2, 1) is not. The path is dropped here
    // so that the hero does not resume a stale one once the monster moves off.
    if (manhattan(target->当前格子, hero->当前格子) <= range) {
        hero->_停止移动();
        s._自动战斗路径.clear();
        s._自动战斗路点索引 = 0;
        return;
    }
    s._自动战斗寻路冷却 -= delta;
    if (s._自动战斗寻路冷却 <= 0.0) {
        // Set before 规划, which puts it back to 0 when no path is found; the other order would undo
        // that retry.
        s._自动战斗寻路冷却 = _自动战斗寻路间隔;
        规划(*hero, *target, range);
    }
    沿路径移动(*hero, delta);
}

// Needs a root with a manager, which 处理自动战斗 has checked by then.
单位核心* 战斗自动::最近怪物(const 主角& 英雄) const {
    const 战斗管理器* m = 战斗场景->管理器();
    单位核心* best = nullptr;
    int best_d = 0;
    for (单位核心* u : *m->怪物列表) {
        if (u == nullptr || u->当前生命 <= 0) continue;
        const int d = manhattan(u->当前格子, 英雄.当前格子);
        // The strict comparison lets the earlier list entry win a tie.
        if (best == nullptr || d < best_d) {
            best = u;
            best_d = d;
        }
    }
    return best;
}

void 战斗自动::规划(主角& 英雄, const 单位核心& 怪物, int64_t 范围) {
    ::战斗场景& s = *战斗场景;
    const Vec2i goal = _寻找攻击位(英雄, 怪物, 范围);
    // (0, 0): already placed on both axes, or nowhere to stand; the current path stays.
    if (goal == Vec2i(0, 0) || goal == 英雄.当前格子 || !英雄.网格数据) return;
    // _寻找攻击位 leaves its path in found_ when it reached the goal. When it reached no candidate the
    // flag is false, and the pathfinder is asked about the goal here.
    const bool found = found_valid_ && found_target_ == goal
                           ? !found_.empty()
                           : PathfindingSystem::查找路径(*英雄.网格数据, 英雄.当前格子, goal, found_);
    // The stored path serves one plan only: by the next one the hero or the grid may have changed.
    found_valid_ = false;
    if (found && !found_.empty()) {
        s._自动战斗路径.assign(found_.begin(), found_.end());
        s._自动战斗路点索引 = 0;
        if (英雄.是否正在移动) 英雄._停止移动();
        return;
    }
    engine::Log::print(engine::format("[自动战斗] 寻路失败: 主角=%s → 目标=%s 怪物=%s 怪物格=%s", cell_text(英雄.当前格子),
                                      cell_text(goal), 怪物.单位名称, cell_text(怪物.当前格子)));
    s._自动战斗路径.clear();
    s._自动战斗路点索引 = 0;
    s._自动战斗寻路冷却 = 0.0;  // try again next frame
}

void 战斗自动::沿路径移动(主角& 英雄, double delta) {
    ::战斗场景& s = *战斗场景;
    if (s._自动战斗路径.empty()) return;
    if (s._自动战斗路点索引 < 0 || size_t(s._自动战斗路点索引) >= s._自动战斗路径.size()) {
        s._自动战斗路径.clear();
        s._自动战斗路点索引 = 0;
        return;
    }
    const Vec2 waypoint = GridData::格子转世界(s._自动战斗路径[size_t(s._自动战斗路点索引)]);
    const Vec2 to = waypoint - 英雄.position();
    // A waypoint counts as reached closer than 12 units. That frame only advances the index; below
    // this test the vector is at least 12 long, so normalising it is well defined.
    if (to.length() < 路点到达距离) {
        if (size_t(++s._自动战斗路点索引) >= s._自动战斗路径.size()) {
            s._自动战斗路径.clear();
            s._自动战斗路点索引 = 0;
        }
        return;
    }
    英雄.自由移动(to.normalized(), delta);
}

Vec2i 战斗自动::_寻找攻击位(const 主角& 英雄, const 单位核心& 怪物, int64_t 范围) {
    searches_ = 0;
    found_valid_ = false;
    const Vec2i from = 英雄.当前格子, at = 怪物.当前格子;
    if (chebyshev(from, at) <= 范围 || !英雄.网格数据) return {0, 0};
    const GridData& grid = *英雄.网格数据;
    // The clamp bounds the scan to 129 x 129 cells. Range 2 looks at 24 cells around the monster;
    // range 0 leaves only its own cell, which is skipped.
    const int r = int(std::clamp<int64_t>(范围, 0, 64));
    candidates_.clear();
    for (int dx = -r; dx <= r; ++dx) {
        for (int dy = -r; dy <= r; ++dy) {
            const Vec2i c{at.x + dx, at.y + dy};
            if (c == at || !grid.是否可通行(c) || grid.是否被占用(c)) continue;
            candidates_.emplace_back(manhattan(c, from), c);
        }
    }
    if (candidates_.empty()) return {0, 0};
    // Nearest first; equal distances keep their scan order, so a seeded run replays.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, c] : candidates_) {
        ++searches_;
        if (PathfindingSystem::查找路径(grid, from, c, search_)) {
            // The plan walks this very path: keep it rather than search for it again.
            found_.swap(search_);
            found_target_ = c;
            found_valid_ = true;
            return c;
        }
    }
    // No candidate has a path. Returning the nearest instead of (0, 0) makes 规划 report the failure
    // and clear the old path rather than keep it.
    return candidates_.front().second;
}
