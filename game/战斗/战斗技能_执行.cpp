// The area hit, the leap and the chain of dashes, with the small operations every execution
// shares: the nearest visible live enemy, the live-enemy query and the clamp into the map.
//
// The leap and the dashes live in tweens on the hero: when he is freed they stop with him.
// Targets are weak handles, tested again when each tween ends.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/physics/Area.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Vec2;

namespace {

// Reads and writes in global space, so another unit's global position can serve as the end value
// whatever the hero's parent node is.
const engine::TweenProperty<engine::Node2D, Vec2> kGlobalPosition{
    [](engine::Node2D* n) { return n->global_position(); },
    [](engine::Node2D* n, const Vec2& p) { n->set_global_position(p); }};

// A leg of the dash: neither detecting nor detected, and on no layer, until it ends.
void 冲刺碰撞(主角& 英雄, bool on) {
    // Switching on writes bit 0 to both layer and mask; the earlier values are not saved, so this
    // fits only a hero who rests on that one layer.
    const uint32_t bits = on ? 1u : 0u;
    if (engine::Area* area = 英雄.碰撞体()) {
        area->set_enabled(on);
        area->set_collision_layer(bits);
        area->set_collision_mask(bits);
    }
    if (auto* body = 英雄.get_node_as<engine::PhysicsBody>("主体")) {
        body->set_collision_layer(bits);
        body->set_collision_mask(bits);
    }
}

}  // namespace

// Accepts null, so callers can pass the result of 转单位 straight in.
bool 战斗技能::_是可见存活敌人(const 单位核心* 单位) {
    return 单位 != nullptr && 单位->当前生命 > 0 && 单位->阵营 == 1 && 单位->is_visible();
}

单位核心* 战斗技能::_获取最近存活敌人(Vec2 点) const {
    engine::SceneTree* t = engine::SceneTree::instance();
    if (t == nullptr) return nullptr;
    单位核心* best = nullptr;
    double best_d = 0.0;
    for (engine::Node* n : t->group_view("unit")) {
        单位核心* u = 单位核心::转单位(n);
        if (!_是可见存活敌人(u)) continue;
        const double d = u->global_position().distance_squared_to(点);
        // Squared distances are enough to compare. The strict test leaves a tie with the unit that
        // comes first in the group.
        if (best == nullptr || d < best_d) best = u, best_d = d;
    }
    return best;
}

// The span owns nothing: don't keep it beyond changes to the list behind it.
std::span<单位核心* const> 战斗技能::_查询存活敌人() const {
    ::战斗场景* root = 战斗场景.get();
    return root != nullptr ? root->_查询存活敌人() : std::span<单位核心* const>();
}

int64_t 战斗技能::_查询存活敌人数量() const {
    ::战斗场景* root = 战斗场景.get();
    return root != nullptr ? root->_查询存活敌人数量() : 0;
}

void 战斗技能::_查询存活敌人(Vec2 位置, int64_t 半径格, std::vector<单位核心*>& 输出) const {
    // Cleared before the scene test, so without a scene the caller gets an empty list and not the
    // last query's units.
    输出.clear();
    if (::战斗场景* root = 战斗场景.get()) root->_查询存活敌人(位置, 半径格, 输出);
}

Vec2 战斗技能::_钳制到地图内(Vec2 点) const {
    const ::战斗场景* root = 战斗场景.get();
    const 战斗管理器* m = root != nullptr ? root->管理器() : nullptr;
    if (m == nullptr || !m->网格数据) return 点;
    // Keeps the point half a cell inside each edge: with 64-pixel cells and a width of 10, x stays
    // within 32 to 608.
    const double half = 格子像素 / 2.0;
    const double w = 格子像素 * m->网格数据->网格宽度 - half, h = 格子像素 * m->网格数据->网格高度 - half;
    // std::clamp needs low <= high; the max keeps that true for a grid of zero width or height,
    // where w or h would be negative.
    return {std::clamp(点.x, half, std::max(half, w)), std::clamp(点.y, half, std::max(half, h))};
}

int64_t 战斗技能::_执行AoE(主角* 英雄, int64_t 半径格, double 倍率) {
    if (英雄 == nullptr || 英雄->tree() == nullptr) return 0;
    // Gather first: a hit may change the group (a death spawns, a boss splits).
    std::vector<单位核心*> hit;
    for (engine::Node* n : 英雄->tree()->group_view("unit")) {
        单位核心* u = 单位核心::转单位(n);
        if (_是可见存活敌人(u) && 单位核心::_格子距离(英雄->当前格子, u->当前格子) <= 半径格) hit.push_back(u);
    }
    // Of three gathered units, if the first hit frees the third, its handle reads null and the
    // count returned is 2.
    std::vector<engine::Weak<单位核心>> weak(hit.begin(), hit.end());
    int64_t count = 0;
    for (const auto& w : weak) {
        if (单位核心* u = w.get()) {
            _技能命中(英雄, u, 倍率);
            ++count;
        }
    }
    return count;
}

void 战斗技能::_执行崩山击(主角* 英雄, 单位核心* 目标, int64_t 溅射格, double 倍率, std::string_view 名称) {
    (void)名称;  // the slam writes no log line
    if (英雄 == nullptr || 目标 == nullptr) return;
    // Copied once: the leap and the splash stay on this spot even if the target moves or is freed
    // in flight.
    const Vec2 landing = 目标->global_position();
    英雄->手动控制中 = false;
    英雄->_停止移动();
    if (engine::Area* area = 英雄->碰撞体()) area->set_enabled(false);

    const engine::Weak<主角> hero(英雄);
    engine::TweenRef tw = 英雄->create_tween();
    tw->tween_property(英雄, kGlobalPosition, landing, 崩山击时长)
        .set_trans(engine::Trans::CUBIC)
        .set_ease(engine::Ease::IN);
    tw->tween_callback(engine::Callable(this, "_崩山击落地", [this, hero, landing, 溅射格, 倍率] {
        主角* h = hero.get();
        if (h == nullptr) return;
        if (engine::Area* area = h->碰撞体()) area->set_enabled(true);
        // The tween wrote only a position, so the cell is worked out from it here, before the
        // hits.
        h->设置到格子(GridData::世界转格子(h->position()));
        std::vector<engine::Weak<单位核心>> struck;
        if (engine::SceneTree* t = h->tree())
            for (engine::Node* n : t->group_view("unit")) {
                单位核心* u = 单位核心::转单位(n);
                // Measured in pixels from the landing point, not between cells as in _执行AoE. The
                // edge counts: with a splash of 2 and 64-pixel cells, 128 pixels is in and 129 is
                // out.
                if (_是可见存活敌人(u) && u->global_position().distance_to(landing) / 格子像素 <= double(溅射格))
                    struck.emplace_back(u);
            }
        for (const auto& w : struck)
            if (单位核心* u = w.get()) _技能命中(h, u, 倍率);
        engine::Node* scene = h->tree() != nullptr ? h->tree()->current_scene() : nullptr;
        技能特效系统::播放崩山击砸地(scene, landing, double(溅射格) * 格子像素);
    }));
}

namespace {

// One dash run: its entries and where it stands.
struct 冲刺 {
    std::vector<engine::Weak<单位核心>> 目标;
    double 倍率 = 1.0;
    std::string 名称;
    // Lives in the shared run because the hook is given its address; each pending callback that
    // holds the run keeps it valid.
    engine::Dictionary 记录;  // {"name": ...} for the attack-effect hook
};

}  // namespace

// Legs run one after another: collision off, tween to the target, collision on, hit, pause, next
// entry. A unit listed twice is struck twice if it lives, and an empty list goes straight to the
// log line and gives control back.
void 战斗技能::_执行狂风骤雨(主角* 英雄, const std::vector<单位核心*>& 目标列表, double 倍率, std::string_view 名称) {
    if (英雄 == nullptr) return;
    英雄->手动控制中 = false;
    英雄->_停止移动();
    auto run = std::make_shared<冲刺>();
    run->目标.assign(目标列表.begin(), 目标列表.end());
    run->倍率 = 倍率;
    run->名称 = std::string(名称);
    run->记录 = engine::Dictionary{{"name", run->名称}};

    // Each step either starts a leg (and returns) or skips a dead entry and goes on at once.
    auto step = std::make_shared<std::function<void(size_t)>>();
    const engine::Weak<主角> hero(英雄);
    *step = [this, run, hero, weak_step = std::weak_ptr<std::function<void(size_t)>>(step)](size_t i) {
        // The function holds itself only weakly, since a strong pointer would be a cycle that
        // never frees. The locked copy passed to the callbacks keeps it alive between legs, after
        // the outer pointer has gone.
        auto self = weak_step.lock();
        for (;; ++i) {
            主角* h = hero.get();
            if (h == nullptr || h->当前生命 <= 0) return;
            if (i >= run->目标.size()) {
                h->手动控制中 = true;
                // Logs the length of the list, skipped entries included: five entries with two
                // dead still read 5.
                技能日志(engine::format("[color=#e0b14a]%s：连斩%d次[/color]", run->名称, int64_t(run->目标.size())));
                return;
            }
            单位核心* target = run->目标[i].get();
            if (target == nullptr || target->当前生命 <= 0) continue;
            冲刺碰撞(*h, false);
            engine::TweenRef tw = h->create_tween();
            // The end point is fixed when the leg starts, so a target that moves meanwhile is not
            // followed.
            tw->tween_property(static_cast<engine::Node2D*>(h), kGlobalPosition,
                               _钳制到地图内(target->global_position()), 冲刺时长)
                .set_trans(engine::Trans::CUBIC)
                .set_ease(engine::Ease::IN);
            tw->tween_callback(engine::Callable(this, "_狂风骤雨落点", [this, run, hero, i, self] {
                主角* h2 = hero.get();
                if (h2 == nullptr) return;
                // Comes before the target test, so collision returns even when the target died
                // during the leg.
                冲刺碰撞(*h2, true);
                单位核心* t = run->目标[i].get();
                if (t == nullptr || t->当前生命 <= 0) {
                    (*self)(i + 1);
                    return;
                }
                _技能命中(h2, t, run->倍率);
                if (!_是倍速模式()) 技能特效系统::触发攻击特效(h2, t, &run->记录);
                // The pause lasts as long as a leg and also follows the last hit: at 0.1 seconds,
                // three live targets take about 0.6 seconds before control returns.
                engine::TweenRef pause = h2->create_tween();
                pause->tween_interval(冲刺时长);
                pause->tween_callback(engine::Callable(this, "_狂风骤雨下一段", [self, i] { (*self)(i + 1); }));
            }));
            // Leaves the loop once a leg is under way; its callback calls the function again with
            // i + 1.
            return;
        }
    };
    (*step)(0);
}
