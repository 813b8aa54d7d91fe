// Portal waves: when the portal monster dies, common monsters pour out on the rings about its
// cell, one a step. The wave's monsters never sleep or hide by distance from the hero.
#include <algorithm>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Vec2i;

namespace {
bool holds(const std::vector<Vec2i>& cells, Vec2i c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }
}  // namespace

std::pair<int64_t, int64_t> 战斗管理器::_获取传送门怪物生成范围() const {
    if (地图等级上限 <= 10) return {1, 5};
    if (地图等级上限 <= 20) return {5, 10};
    if (地图等级上限 <= 30) return {10, 15};
    return {20, 35};
}

void 战斗管理器::_on_传送门怪物被击杀(单位核心* 角色) {
    const Vec2i centre = 角色 != nullptr ? 角色->当前格子 : Vec2i(0, 0);
    const auto [low, high] = _获取传送门怪物生成范围();
    const int64_t n = engine::Random::range_int(low, high);
    _传送门位置 = centre;
    _传送门待生成数 = n;
    _传送门已生成数 = 0;
    _传送门位置索引 = 0;
    _传送门生成计时器 = 0.0;
    _收集传送门候选位置(centre, n);
    _传送门待生成 = true;
    _显示信息(engine::format("⚠ 传送门怪物被摧毁！%d只怪物涌现！", n));
}

void 战斗管理器::_收集传送门候选位置(Vec2i 中心, int64_t 需要数量, const std::vector<Vec2i>& 已占用) {
    std::vector<Vec2i>& list = _传送门候选位置列表;
    list.clear();
    const GridData* grid = 网格数据.get();
    if (grid == nullptr) return;
    const auto wanted = static_cast<size_t>(std::max<int64_t>(需要数量, 0));
    std::vector<Vec2i> ring;
    for (int d = 1; d <= 8 && list.size() < wanted; ++d) {
        ring.clear();
        for (int a = 0; a < 360; a += 15) {
            const Vec2i c = _环上格子(中心, d, a);
            // Occupancy is not tested: the collision pass separates what lands on a unit.
            if (!grid->是否可通行(c) || holds(已占用, c) || holds(list, c) || holds(ring, c)) continue;
            ring.push_back(c);
        }
        engine::Random::shuffle(ring);
        list.insert(list.end(), ring.begin(), ring.end());
    }
    if (list.size() >= wanted) return;
    // A small or walled map: the rest comes from anywhere on the map.
    std::vector<Vec2i> rest;
    for (int x = 0; x < grid->网格宽度; ++x) {
        for (int y = 0; y < grid->网格高度; ++y) {
            const Vec2i c(x, y);
            if (grid->是否可通行(c) && !holds(list, c)) rest.push_back(c);
        }
    }
    engine::Random::shuffle(rest);
    const size_t missing = std::min(wanted - list.size(), rest.size());
    list.insert(list.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(missing));
}

void 战斗管理器::_推进传送门波次(double delta) {
    if (!_传送门待生成) return;
    _传送门生成计时器 += delta;
    if (_传送门生成计时器 < 传送门生成间隔秒) return;
    _传送门生成计时器 = 0.0;
    _处理传送门分帧生成();
}

void 战斗管理器::_处理传送门分帧生成() {
    const int64_t step = std::min(传送门每批数量, _传送门待生成数);
    for (int64_t i = 0; i < step; ++i) {
        if (_传送门位置索引 < static_cast<int64_t>(_传送门候选位置列表.size())) {
            _生成单个额外怪物(_传送门位置, _传送门候选位置列表[static_cast<size_t>(_传送门位置索引)]);
            ++_传送门位置索引;
        }
        ++_传送门已生成数;
    }
    _传送门待生成数 -= step;
    if (_传送门待生成数 <= 0) {
        _传送门待生成 = false;
        _传送门候选位置列表.clear();
    }
}

怪物通用脚本* 战斗管理器::_生成单个额外怪物(Vec2i 传送门位置, Vec2i 目标位置) {
    auto* m = new 怪物通用脚本();
    m->网格数据 = 网格数据;
    _应用怪物配置(m, _可选怪物IDs缓存.empty() ? engine::Array{"1"} : _可选怪物IDs缓存);
    const GridData* grid = 网格数据.get();
    Vec2i cell = 目标位置;
    if (grid == nullptr || !grid->是否可通行(cell)) {
        // No usable target: a free cell close to the portal, or nothing.
        Vec2i found[4 * 12];
        int n = 0;
        for (int d = 1; d <= 4 && grid != nullptr; ++d) {
            for (int a = 0; a < 360; a += 30) {
                const Vec2i c = _环上格子(传送门位置, d, a);
                if (grid->是否可通行(c) && !grid->是否被占用(c)) found[n++] = c;
            }
        }
        if (n == 0) {
            delete m;
            return nullptr;
        }
        cell = found[engine::Random::range_int(0, n - 1)];
    }
    m->设置标记("portal_spawned", true);
    m->set_visible(true);
    _放置怪物(m, cell);
    return m;
}
