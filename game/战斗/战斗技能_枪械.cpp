// The gun and MP5 basic attacks: aim, pellet angles, the volley record and the pooled piercing
// bullets; with effects hidden the shots are resolved at once along their lines (no walls).
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/穿透子弹.h"
#include "game/战斗/系统/配置读取.h"

using engine::Dictionary;
using engine::Vec2;

namespace {

// A number of the effects, or the default when absent or not a number.
constexpr auto 值 = 配置读取::number;

// The null test must come first; the tree test leaves out units that exist but are no longer in
// the scene.
bool 可作目标(const 单位核心* u) { return u != nullptr && u->is_inside_tree() && u->当前生命 > 0; }

// The aim from the hero: to the main target while it is in the scene, else to the nearest live
// enemy; false when there is nothing to aim at.
bool 瞄准(const 战斗技能& m, const 主角& hero, 单位核心* target, Vec2& dir) {
    const Vec2 from = hero.global_position();
    // A given target needs to be in the scene but not alive, so a shot at a main target that has
    // just died still goes towards its place.
    const 单位核心* to = target != nullptr && target->is_inside_tree() ? target : nullptr;
    if (to == nullptr) {
        double best = 0.0;
        for (单位核心* u : m._查询存活敌人()) {
            if (!可作目标(u)) continue;
            const double d = u->global_position().distance_squared_to(from);
            // The null test lets the first candidate in whatever its distance, since best starts
            // at 0 and nothing could be below that.
            if (to == nullptr || d < best) {
                to = u;
                best = d;
            }
        }
    }
    if (to == nullptr) return false;
    const Vec2 v = to->global_position() - from;
    // A target exactly on the hero gives no direction to normalize, so the aim falls back to the
    // right.
    dir = v.length_squared() > 0.0 ? v.normalized() : Vec2(1.0, 0.0);
    return true;
}

// Whether an enemy lies on the line from the hero along d within the range and radius.
bool 在线上(Vec2 from, Vec2 d, const 单位核心& u, double range, double radius) {
    // Splits the offset into a part along d and a rest across it, which needs d to have length 1.
    // With d = (1, 0) and an offset of (300, 20), p is 300 and the rest is 20, so the unit is hit
    // if the range is at least 300 and the radius above 20.
    const Vec2 v = u.global_position() - from;
    const double p = v.dot(d);
    // A negative p lies behind the hero.
    if (p < 0.0 || p > range) return false;
    return (v - d * p).length_squared() < radius * radius;
}

Vec2 朝向(double angle) { return {std::cos(angle), std::sin(angle)}; }

}  // namespace

double 战斗技能::_计算子弹发射角度(int64_t 序号, int64_t 数量, double 起始角, double 扩散, bool 环射) {
    if (环射) {
        // The circle is cut into equal sectors and each bullet gets a random angle inside its own.
        // With 8 bullets a step is 45 degrees: bullet 0 is centred on 22.5 and strays by up to
        // 22.5 either way, so neighbours do not swap places. The start angle and the spread are
        // not used.
        const double step = 2.0 * std::numbers::pi / double(std::max<int64_t>(1, 数量));
        return step * (double(序号) + 0.5) + engine::Random::range_real(-0.5, 0.5) * step;
    }
    // A single bullet flies along the aim, the fan's middle.
    if (数量 <= 1) return 起始角 + 扩散 / 2.0;
    // The first and last bullets fly along the fan's edges: 5 bullets sit at 0, 1/4, 1/2, 3/4 and
    // 1 of the spread. The case above keeps the divisor from being 0.
    return 起始角 + 扩散 * double(序号) / double(数量 - 1);
}

战斗技能::枪械参数 战斗技能::_枪械参数(const Dictionary& 功法, bool MP5) {
    const Dictionary e = _解析效果(功法);
    枪械参数 p;
    const double mult = 值(e, "damage_mult", MP5 ? 2.0 : 4.0);
    const double count = 值(e, "bullet_count", 3.0);
    // Gem bonuses are fractions and affixes percent points, both added: 4.0 with a gem bonus of
    // 0.5 and an affix of 50 gives 5.0.
    p.倍率 = mult + _获取宝石总加成(功法, "伤害加成") +
             double(_获取装备特殊词条加成(MP5 ? "MP5伤害" : "开枪伤害")) / 100.0;
    // The gems' sum is cut to a whole number, so a bonus of 0.9 adds no bullet. A base of 3 with 1
    // from gems and 1 from equipment gives 5.
    p.数量 = std::max<int64_t>(1, engine::num::trunc_to_int(count)) +
             engine::num::trunc_to_int(_获取宝石总加成(功法, "子弹数量")) +
             _获取装备特殊词条加成(MP5 ? "MP5子弹" : "开枪子弹");
    // Clamped again because the bonuses are added after the first clamp. Both volleys rely on at
    // least one bullet.
    p.数量 = std::max<int64_t>(1, p.数量);
    p.射程 = 值(e, "bullet_range", 850.0);
    if (!MP5) p.射程 += double(_获取装备特殊词条加成("开枪范围")) * 格子像素;
    p.速度 = 值(e, "bullet_speed", 1100.0);
    // Ring fire exists just for the gun. Any positive gem sum switches it on, and the hit radius
    // changes with it.
    p.环射 = !MP5 && _获取宝石总加成(功法, "环射") > 0.0;
    p.命中半径 = p.环射 ? 环射命中半径 : 穿透子弹::默认命中半径;
    return p;
}

void 战斗技能::_执行开枪(主角* 英雄, 单位核心* 主目标, const Dictionary& 功法) {
    ::战斗场景* root = 战斗场景.get();
    if (英雄 == nullptr || root == nullptr) return;
    const 枪械参数 p = _枪械参数(功法, false);
    Vec2 aim{1.0, 0.0};
    // Ring fire needs no aim and goes off even with no enemy left; otherwise no target means no
    // shot.
    if (!p.环射 && !瞄准(*this, *英雄, 主目标, aim)) return;
    // The fan begins half its width before the aim, which puts the aim in the middle.
    const double start = std::atan2(aim.y, aim.x) - 开枪扇形角 / 2.0;
    const Vec2 from = 英雄->global_position();

    if (技能特效系统::特效已屏蔽()) {
        const std::span<单位核心* const> live = _查询存活敌人();
        // The span is a mere view of the live list. Looping over an own copy keeps a hit that
        // changes that list from upsetting the loop.
        std::vector<单位核心*> list(live.begin(), live.end());
        // Shared by the whole volley, so an enemy covered by several pellets is hit once.
        std::vector<bool> hit(list.size(), false);
        int64_t total = 0;
        for (int64_t i = 0; i < p.数量; ++i) {
            const Vec2 d = 朝向(_计算子弹发射角度(i, p.数量, start, 开枪扇形角, p.环射));
            for (size_t k = 0; k < list.size(); ++k) {
                if (hit[k] || !可作目标(list[k]) || !在线上(from, d, *list[k], p.射程, p.命中半径)) continue;
                hit[k] = true;
                total += _技能命中(英雄, list[k], p.倍率).伤害;
            }
        }
        // Life steal is applied once to the volley's sum, not hit by hit.
        if (total > 0) 英雄->_应用生命偷取(total);
        return;
    }

    // One record is shared by the bullets of the volley and lives until its last holder lets go.
    // The count is set before any bullet enters the scene, and the hero is held weakly because he
    // may go while bullets still fly.
    auto record = std::make_shared<穿透子弹::偷取聚合>();
    record->剩余 = p.数量;
    record->主角 = engine::Weak<主角>(英雄);
    for (int64_t i = 0; i < p.数量; ++i) {
        const Vec2 d = 朝向(_计算子弹发射角度(i, p.数量, start, 开枪扇形角, p.环射));
        穿透子弹* b = _获取开枪子弹();
        b->初始化(英雄, d, p.速度, p.射程, p.倍率, 英雄->网格数据, record, p.命中半径);
        root->add_child(b);
        // Placed after add_child, so that the global position is taken under the scene that now
        // holds the bullet.
        b->set_global_position(from + d * 子弹出膛距离);
        b->set_z_index(英雄->z_index() - 1);
    }
    if (!_是倍速模式()) {
        技能日志(p.环射 ? engine::format("[color=#ffcc33]开枪：%d 颗子弹全方位环射[/color]", p.数量)
                        : engine::format("[color=#ffcc33]开枪：%d 颗子弹穿透射击[/color]", p.数量));
    }
}

void 战斗技能::_执行MP5(主角* 英雄, 单位核心* 主目标, const Dictionary& 功法) {
    ::战斗场景* root = 战斗场景.get();
    if (英雄 == nullptr || root == nullptr) return;
    const 枪械参数 p = _枪械参数(功法, true);
    Vec2 aim;
    // The whole burst follows this one aim, so without a target nothing is fired.
    if (!瞄准(*this, *英雄, 主目标, aim)) return;
    const Vec2 from = 英雄->global_position();

    if (技能特效系统::特效已屏蔽()) {
        const std::span<单位核心* const> live = _查询存活敌人();
        std::vector<单位核心*> list(live.begin(), live.end());
        int64_t total = 0;
        for (单位核心* u : list) {
            if (!可作目标(u) || !在线上(from, aim, *u, p.射程, 穿透子弹::默认命中半径)) continue;
            // Unlike the gun's pellets, the bullets of a burst can each hit the same enemy. The
            // test is repeated before each bullet: if the second of 3 kills, the third is not
            // counted.
            for (int64_t i = 0; i < p.数量 && 可作目标(u); ++i) total += _技能命中(英雄, u, p.倍率).伤害;
        }
        if (total > 0) 英雄->_应用生命偷取(total);
        return;
    }

    auto record = std::make_shared<穿透子弹::偷取聚合>();
    record->剩余 = p.数量;
    record->主角 = engine::Weak<主角>(英雄);
    const Vec2 spot = from + aim * 子弹出膛距离;
    for (int64_t i = 0; i < p.数量; ++i) {
        穿透子弹* b = _获取mp5子弹();
        // The last argument staggers the burst: bullet 0 gets 0, bullet 1 one interval, bullet 2
        // two.
        b->初始化(英雄, aim, p.速度, p.射程, p.倍率, 英雄->网格数据, record, 穿透子弹::默认命中半径,
                  double(i) * 连射间隔);
        root->add_child(b);
        b->set_global_position(spot);
        b->set_z_index(英雄->z_index() - 1);
    }
    if (!_是倍速模式()) 技能日志(engine::format("[color=#99ccff]MP5：%d 发子弹逐发连射[/color]", p.数量));
}

// ---- Bullet pools ----------------------------------------------------------------------

namespace {

// Takes from the back until a live bullet turns up. Entries leave the pool before they are tested,
// so dead handles are cleared on the way; nullptr tells the caller to make a new bullet.
穿透子弹* 取出(std::vector<engine::Weak<engine::Node>>& pool) {
    while (!pool.empty()) {
        engine::Node* n = pool.back().get();  // an entry freed meanwhile is dropped
        pool.pop_back();
        if (auto* b = dynamic_cast<穿透子弹*>(n)) return b;
    }
    return nullptr;
}

void 放回(std::vector<engine::Weak<engine::Node>>& pool, 穿透子弹* b) {
    // A pooled bullet must have no parent, because the next volley adds it to the scene again.
    if (engine::Node* parent = b->parent()) parent->remove_child(b);
    if (pool.size() < 战斗技能::子弹池上限) {
        pool.push_back(engine::Weak<engine::Node>(b));
    } else {
        b->queue_free();
    }
}

}  // namespace

穿透子弹* 战斗技能::_获取开枪子弹() {
    穿透子弹* b = 取出(_开枪子弹池);
    if (b == nullptr) b = new 穿透子弹(穿透子弹::种类::开枪);
    // A bullet can outlive this module, so the callback holds a weak handle instead of this. With
    // the module gone there is no pool to return to, and the bullet is taken out and freed.
    const engine::Weak<战斗技能> self(this);
    // Set on reused bullets too, so a bullet from the pool is bound in the same way as a new one.
    b->设置回收函数([self](穿透子弹* x) {
        if (战斗技能* m = self.get()) {
            m->_回收开枪子弹(x);
        } else {
            if (engine::Node* parent = x->parent()) parent->remove_child(x);
            x->queue_free();
        }
    });
    return b;
}

穿透子弹* 战斗技能::_获取mp5子弹() {
    穿透子弹* b = 取出(_mp5子弹池);
    // The kind is given at construction, which is why the two weapons keep separate pools.
    if (b == nullptr) b = new 穿透子弹(穿透子弹::种类::MP5);
    const engine::Weak<战斗技能> self(this);
    b->设置回收函数([self](穿透子弹* x) {
        if (战斗技能* m = self.get()) {
            m->_回收mp5子弹(x);
        } else {
            if (engine::Node* parent = x->parent()) parent->remove_child(x);
            x->queue_free();
        }
    });
    return b;
}

void 战斗技能::_回收开枪子弹(穿透子弹* 子弹) {
    if (子弹 != nullptr) 放回(_开枪子弹池, 子弹);
}

void 战斗技能::_回收mp5子弹(穿透子弹* 子弹) {
    if (子弹 != nullptr) 放回(_mp5子弹池, 子弹);
}
