/*
 * Flies one bullet through its states. 初始化 puts it into waiting or flight; _process then moves it,
 * tests for hits, and ends the flight at a wall or at the range. 结束飞行 settles the life steal and
 * starts the fade, and 交回 returns the bullet to its pool or frees it. Damage is summed on the
 * bullet first and reaches the volley's shared record when the flight ends.
 */
#include "game/战斗/特效/穿透子弹.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/NodeCast.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"

using engine::Color;
using engine::Vec2;

namespace {

// Values follow the field order of 外观. At speed 1100 a range of 850 lasts about 0.77 s.
const 穿透子弹::外观 kGun{
    "开枪子弹", 1100.0, 850.0, 4.0, 20.0, 34.0, Color(1.0, 0.85, 0.2), 26.0, 0.18, -12.0, 9.0,
    Color(1.0, 0.45, 0.08, 0.9), Color(1.0, 0.85, 0.25), Color(1.0, 1.0, 0.85), Color(0.55, 0.35, 0.05), 2.0};
const 穿透子弹::外观 kMp5{
    "mp5子弹", 1100.0, 850.0, 2.0, 16.0, 26.0, Color(0.9, 0.92, 0.95), 22.0, 0.15, -10.0, 5.0,
    Color(0.8, 0.8, 0.85, 0.6), Color(0.85, 0.87, 0.9), Color::white(), Color(0.3, 0.32, 0.38), 1.5};

// Body, tip and the closed outline in the bullet's own frame (x forward).
const std::vector<Vec2> kGunBody{{30, 0}, {-12, -11}, {-8, 0}, {-12, 11}};
const std::vector<Vec2> kGunTip{{30, 0}, {16, -7}, {16, 7}};
const std::vector<Vec2> kGunOutline{{30, 0}, {-12, -11}, {-8, 0}, {-12, 11}, {30, 0}};
const std::vector<Vec2> kMp5Body{{24, 0}, {-10, -7}, {-7, 0}, {-10, 7}};
const std::vector<Vec2> kMp5Tip{{24, 0}, {13, -4}, {13, 4}};
const std::vector<Vec2> kMp5Outline{{24, 0}, {-10, -7}, {-7, 0}, {-10, 7}, {24, 0}};

// Affects the picture and the sparks alone; a hidden bullet flies and hits just the same.
bool hidden() { return 技能特效系统::特效已屏蔽(); }

}  // namespace

const 穿透子弹::外观& 穿透子弹::外观表(种类 k) { return k == 种类::开枪 ? kGun : kMp5; }

穿透子弹::穿透子弹(种类 k) : Node2D(外观表(k).类名), kind_(k) {
    const 外观& a = 外观表(k);
    速度 = a.速度;
    射程 = a.射程;
    伤害倍率 = a.倍率;
    _尾焰长度 = a.尾焰最短;
    // _draw writes the three flame points by index, so the buffer must have its size from here on.
    flame_.resize(3);
    set_process(false);
}

穿透子弹::~穿透子弹() = default;

void 穿透子弹::初始化(主角* 英雄, Vec2 p方向, double p速度, double p射程, double p倍率,
                      std::shared_ptr<GridData> p网格, std::shared_ptr<偷取聚合> 聚合, double p命中半径,
                      double 发射延迟) {
    const 外观& a = 外观表(kind_);
    // Must have length 1: the position moves by direction times step, while the flown distance
    // counts the step alone.
    方向 = p方向;
    速度 = p速度;
    射程 = p射程;
    伤害倍率 = p倍率;
    网格数据 = std::move(p网格);
    _偷取聚合 = std::move(聚合);
    命中半径 = kind_ == 种类::开枪 ? p命中半径 : 默认命中半径;
    _待发射延迟 = kind_ == 种类::MP5 ? 发射延迟 : 0.0;
    _主角弱引用 = engine::Weak<主角>(英雄);
    _已飞距离 = 0.0;
    _命中列表.clear();
    _总伤害 = 0;
    _敌人缓存.clear();
    // Zero makes the first hit test fill the cache at once instead of waiting out an interval.
    _敌人缓存计时 = 0.0;
    _尾焰长度 = a.尾焰最短;
    _尾焰计时 = 0.0;
    _淡出计时 = 0.0;
    set_modulate(Color::white());
    // The shapes point along +x, so the angle of the direction is the rotation needed.
    set_rotation(std::atan2(方向.y, 方向.x));
    state_ = _待发射延迟 > 0.0 ? 状态::等待 : 状态::飞行;
    set_visible(!hidden() && state_ == 状态::飞行);
    set_process(true);
    queue_redraw();
}

void 穿透子弹::_process(double delta) {
    主角* hero = _主角弱引用.get();
    // Without a hero in the tree nobody can be credited with hits, so the bullet goes back at
    // once, without a fade.
    if (hero == nullptr || !hero->is_inside_tree()) {
        交回();
        return;
    }
    if (state_ == 状态::淡出) {
        _淡出计时 += delta;
        const double left = std::max(0.0, 1.0 - _淡出计时 / 淡出时长);
        set_modulate(Color(1, 1, 1, left));
        if (_淡出计时 >= 淡出时长) 交回();
        return;
    }
    if (state_ == 状态::等待) {
        _待发射延迟 -= delta;
        if (_待发射延迟 <= 0.0) {
            state_ = 状态::飞行;
            if (!hidden()) set_visible(true);
        }
        return;  // a waiting bullet neither moves nor hits in this frame
    }
    if (state_ != 状态::飞行) return;

    const double step = 速度 * delta;
    // At 60 frames a second and speed 1100 a step is about 18 px, well below the default hit
    // radius of 52, so an enemy in the path is not jumped over.
    set_position(position() + 方向 * step);
    _已飞距离 += step;

    if (is_visible()) {
        _尾焰计时 += delta;
        if (_尾焰计时 > 尾焰换帧间隔) {
            _尾焰计时 = 0.0;
            const 外观& a = 外观表(kind_);
            _尾焰长度 = engine::Random::range_real(a.尾焰最短, a.尾焰最长);
            queue_redraw();
        }
    }

    // Runs before the wall and range tests, so an enemy reached on the bullet's last step is still
    // hit.
    命中检测(delta);
    if (state_ != 状态::飞行) return;

    if (网格数据) {
        const engine::Vec2i cell = GridData::世界转格子(global_position());
        // Cells outside the grid do not stop the bullet; there it flies on to its range.
        if (网格数据->是否在范围内(cell) && !网格数据->是否可通行(cell)) {
            结束飞行();
            return;
        }
    }
    if (_已飞距离 >= 射程) 结束飞行();
}

// Asks the fight scene when that is the parent and otherwise falls back to the "enemy" group. Ids
// are stored because a unit may be gone before the next refresh.
void 穿透子弹::刷新敌人缓存() {
    _敌人缓存.clear();
    if (auto* root = engine::node_cast<::战斗场景>(parent())) {
        for (单位核心* u : root->_查询存活敌人())
            if (u != nullptr && u->is_inside_tree()) _敌人缓存.push_back(u->id());
        return;
    }
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    for (engine::Node* n : t->group_view("enemy"))
        if (单位核心* u = 单位核心::转单位(n); u != nullptr && u->is_inside_tree()) _敌人缓存.push_back(u->id());
}

void 穿透子弹::命中检测(double delta) {
    _敌人缓存计时 -= delta;
    // Refreshing every 0.1 s spares a query per frame; in return a new enemy can go unnoticed for
    // up to that long. Positions and life are read fresh below.
    if (_敌人缓存计时 <= 0.0) {
        _敌人缓存计时 = 敌人缓存刷新间隔;
        刷新敌人缓存();
    }
    主角* hero = _主角弱引用.get();
    if (hero == nullptr) return;
    const Vec2 here = global_position();
    const double r2 = 命中半径 * 命中半径;
    for (engine::ObjectId id : _敌人缓存) {
        auto* node = dynamic_cast<engine::Node*>(engine::Object::from_id(id));
        单位核心* u = 单位核心::转单位(node);
        if (u == nullptr || !u->is_inside_tree() || u->当前生命 <= 0) continue;
        if (u->global_position().distance_squared_to(here) > r2) continue;
        // The list lasts for the whole flight, which is what lets the bullet pass through a unit
        // over many frames and hurt it once.
        if (std::find(_命中列表.begin(), _命中列表.end(), id) != _命中列表.end()) continue;
        const 战斗技能::技能伤害 hit = 战斗技能::_技能命中(hero, u, 伤害倍率);
        _命中列表.push_back(id);
        _总伤害 += hit.伤害;
        if (!hidden()) {
            engine::SceneTree* t = tree();
            engine::Node* holder = t != nullptr ? t->current_scene() : nullptr;
            if (holder != nullptr) {
                const 外观& a = 外观表(kind_);
                // The unit's position is converted into the holder's frame, since the two may have
                // different parents.
                技能特效系统::播放圆形攻击特效(holder, 技能特效系统::_到父节点坐标(*u, u->position(), holder),
                                             a.火花颜色, a.火花半径, a.火花时长);
            }
        }
    }
}

void 穿透子弹::结束飞行() {
    if (_偷取聚合) {
        偷取聚合& v = *_偷取聚合;
        v.总伤害 += _总伤害;
        v.剩余 -= 1;
        // With three bullets that dealt 100, 0 and 250, the first two only add their sums; the
        // third brings 剩余 to 0 and 350 is applied once. A bullet that hit nothing must still count
        // itself off, or the volley would never settle.
        if (v.剩余 <= 0 && v.总伤害 > 0)
            if (主角* h = v.主角.get()) h->_应用生命偷取(v.总伤害);
        _偷取聚合.reset();
    } else if (_总伤害 > 0) {
        if (主角* h = _主角弱引用.get()) h->_应用生命偷取(_总伤害);
    }
    state_ = 状态::淡出;
    _淡出计时 = 0.0;
}

void 穿透子弹::交回() {
    state_ = 状态::空闲;
    set_process(false);
    // A pooled bullet may lie idle for long, so it lets go of the shared record and the grid here.
    _偷取聚合.reset();
    网格数据.reset();
    if (_回收函数) {
        _回收函数(this);  // the pool frees with queue_free: this stays valid until the frame ends
        return;
    }
    queue_free();
}

void 穿透子弹::_draw() {
    if (hidden()) return;
    const 外观& a = 外观表(kind_);
    const bool gun = kind_ == 种类::开枪;
    // The flame's point lies behind the tail: for the gun at x = -12 - 20 = -32 when shortest and
    // -46 when longest.
    flame_[0] = {a.尾部x, -a.尾焰半宽};
    flame_[1] = {a.尾部x - _尾焰长度, 0.0};
    flame_[2] = {a.尾部x, a.尾焰半宽};
    draw_polygon(flame_, a.尾焰颜色);
    draw_polygon(gun ? kGunBody : kMp5Body, a.弹体颜色);
    draw_polygon(gun ? kGunTip : kMp5Tip, a.弹尖颜色);
    draw_polyline(gun ? kGunOutline : kMp5Outline, a.描边颜色, a.描边宽度, true);
}
