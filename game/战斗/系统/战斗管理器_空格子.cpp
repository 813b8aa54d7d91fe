// Free cells for the units the manager places: the centre search for the hero, the cached
// random search for single units and the batch search of the paced spawning, sharing one
// shuffled cache of the map's passable cells.
#include <algorithm>

#include "engine/core/Random.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Vec2i;

namespace {

size_t random_index(size_t size) {
    return static_cast<size_t>(engine::Random::range_int(0, static_cast<int64_t>(size) - 1));
}

}  // namespace

bool 战斗管理器::_格子空闲(Vec2i 格子) const {
    return 网格数据 && 网格数据->是否可通行(格子) && !网格数据->是否被占用(格子);
}

void 战斗管理器::_收集空格子(std::vector<Vec2i>& 出, const std::vector<Vec2i>& 除外) const {
    出.clear();
    if (!网格数据) return;
    for (int x = 0; x < 网格数据->网格宽度; ++x) {
        for (int y = 0; y < 网格数据->网格高度; ++y) {
            const Vec2i c{x, y};
            if (_格子空闲(c) && std::find(除外.begin(), 除外.end(), c) == 除外.end()) 出.push_back(c);
        }
    }
}

void 战斗管理器::_填充可用格子缓存() {
    _可用格子缓存.clear();
    if (!网格数据) return;
    for (int x = 0; x < 网格数据->网格宽度; ++x) {
        for (int y = 0; y < 网格数据->网格高度; ++y) {
            if (网格数据->是否可通行({x, y})) _可用格子缓存.push_back({x, y});
        }
    }
    engine::Random::shuffle(_可用格子缓存);
}

Vec2i 战斗管理器::_找左侧空格子() const {
    if (!网格数据) return {0, 0};
    const int W = 网格数据->网格宽度, H = 网格数据->网格高度;
    const Vec2i C{W / 2, H / 2};
    if (_格子空闲(C)) return C;
    for (int r = 1; r <= std::max(W, H) - 1; ++r) {
        for (int dx = -r; dx <= r; ++dx) {
            for (int dy = -r; dy <= r; ++dy) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                const Vec2i c{C.x + dx, C.y + dy};
                if (网格数据->是否在范围内(c) && _格子空闲(c)) return c;
            }
        }
    }
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (_格子空闲({x, y})) return {x, y};
    return {0, 0};
}

Vec2i 战斗管理器::_找右侧空格子() {
    // An empty cache answers (0,0) without a look at the map: the dummy fight stands its
    // dummy on that cell.
    if (_可用格子缓存.empty()) return {0, 0};
    const size_t tries = std::min<size_t>(50, _可用格子缓存.size());
    for (size_t i = 0; i < tries; ++i) {
        const size_t at = random_index(_可用格子缓存.size());
        const Vec2i c = _可用格子缓存[at];
        if (_格子空闲(c)) {
            _可用格子缓存.erase(_可用格子缓存.begin() + static_cast<ptrdiff_t>(at));
            return c;
        }
    }
    _收集空格子(_可用格子缓存, {});
    if (_可用格子缓存.empty()) return {0, 0};
    const size_t at = random_index(_可用格子缓存.size());
    const Vec2i c = _可用格子缓存[at];
    _可用格子缓存.erase(_可用格子缓存.begin() + static_cast<ptrdiff_t>(at));
    return c;
}

std::vector<Vec2i> 战斗管理器::_批量找空格子(int64_t 数量) {
    std::vector<Vec2i> found;
    if (数量 <= 0) return found;
    // A cache that is empty when the call begins is refilled too: otherwise every later batch
    // would give up its monsters while the map still has free cells.
    if (_可用格子缓存.empty()) {
        _收集空格子(_可用格子缓存, found);
        engine::Random::shuffle(_可用格子缓存);
        if (_可用格子缓存.empty()) return found;
    }
    const size_t want = static_cast<size_t>(数量);
    size_t tries = std::min<size_t>(10 * want, 2 * _可用格子缓存.size());
    found.reserve(want);
    while (found.size() < want && tries > 0) {
        --tries;
        if (_可用格子缓存.empty()) {
            _收集空格子(_可用格子缓存, found);
            engine::Random::shuffle(_可用格子缓存);
            if (_可用格子缓存.empty()) break;
        }
        const size_t at = random_index(_可用格子缓存.size());
        const Vec2i c = _可用格子缓存[at];
        if (_格子空闲(c)) {
            found.push_back(c);
            _可用格子缓存.erase(_可用格子缓存.begin() + static_cast<ptrdiff_t>(at));
        }
    }
    // Every try fell on a stale entry: an empty answer would give up the stage's pending
    // monsters, so it is kept for a map that has no free cell left.
    if (found.empty()) {
        _收集空格子(_可用格子缓存, found);
        engine::Random::shuffle(_可用格子缓存);
        while (found.size() < want && !_可用格子缓存.empty()) {
            const size_t at = random_index(_可用格子缓存.size());
            found.push_back(_可用格子缓存[at]);
            _可用格子缓存.erase(_可用格子缓存.begin() + static_cast<ptrdiff_t>(at));
        }
    }
    return found;
}
