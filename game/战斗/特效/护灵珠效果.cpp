/*
 * Moves a ring of orbs around a parent node and turns contacts and darts into damage. Orb data
 * lives in parallel vectors sharing one index, filled and cleared together. Each frame either
 * places the orbs on the circle or runs one state per orb: circling and idle orbs search, a found
 * target starts a chase, the chase ends in a return, and landing starts a rest before circling
 * again. Area entries and finished chases meet in one strike method that queues the damage.
 */
#include "game/战斗/特效/护灵珠效果.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/physics/Area.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"

using engine::Vec2;

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// The enemy an area stands for: the area itself when it is one, else its parent (units carry
// their area as a child); nullptr for anything that is not an enemy unit.
单位核心* enemy_of(engine::Node* area) {
    if (area == nullptr) return nullptr;
    engine::Node* n = area->is_in_group("enemy") ? area : area->parent();
    if (n == nullptr || !n->is_in_group("enemy")) return nullptr;
    return 单位核心::转单位(n);
}

}  // namespace

std::string_view 护灵珠效果::状态名(状态 s) {
    switch (s) {
        case 状态::旋转: return "rotating";
        case 状态::空闲: return "idle";
        case 状态::寻敌: return "seeking";
        case 状态::返回: return "returning";
        case 状态::冷却: return "cooldown";
    }
    return "rotating";
}

engine::TextureRef 护灵珠效果::替身纹理(engine::Color 颜色) {
    static std::vector<std::pair<uint32_t, engine::TextureRef>> cache;
    const uint32_t key = 颜色.to_rgba32();
    for (const auto& [k, tex] : cache)
        if (k == key) return tex;
    // At most sixteen colours are held; the next new colour empties the cache, and earlier colours
    // are baked again when asked for.
    if (cache.size() >= 16) cache.clear();
    // A 64 px picture: the halo fades out to the rim, the shared disc sits in the middle at
    // 11/16 of the width, and a white core brightens its centre.
    constexpr int kSide = 64;
    constexpr double kDisc = 44.0;
    engine::Image img(kSide, kSide);
    const engine::Color glow = 颜色.lightened(0.3);
    const double c = kSide * 0.5;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;  // 0 centre .. 1 rim
            if (r >= 1.0) continue;
            engine::Color p = glow;
            // Fades faster than linearly: halfway out, r = 0.5 gives 0.8 x 0.354, an alpha of
            // about 0.28.
            p.a = static_cast<float>(0.8 * std::pow(1.0 - r, 1.5));
            img.set_pixel(x, y, p);
        }
    if (engine::TextureRef disc = 替身图::贴图(颜色, "", 替身图::形状::圆形, int(kDisc))) {
        const engine::Image& d = disc->image();
        const int at = int(c - d.width() * 0.5);
        img.blend_from(d, 0, 0, d.width(), d.height(), at, at);
    }
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) / (kDisc * 0.3);
            if (r < 1.0) img.blend_pixel(x, y, engine::Color(1, 1, 1, static_cast<float>(0.6 * (1.0 - r))));
        }
    engine::TextureRef tex = engine::Texture::from_image(std::move(img));
    cache.emplace_back(key, tex);
    return tex;
}

护灵珠效果::护灵珠效果() : Node2D(节点名) { set_process(true); }

护灵珠效果::~护灵珠效果() = default;

void 护灵珠效果::初始化(engine::TextureRef 纹理, int64_t 数量, double 半径, double 速度, double 倍率, double 间隔,
                        std::string_view 模式, int64_t 范围, double 寻敌速度值) {
    灵珠纹理 = std::move(纹理);
    灵珠数量 = 数量;
    旋转半径 = 半径;
    // A given speed of 2.0 turns the circle at 0.8 radians per second. The values here are stored
    // without the floors the setters apply.
    旋转速度 = 速度 * 速度折算;
    伤害倍率 = 倍率;
    攻击间隔 = 间隔;
    攻击模式 = std::string(模式);
    寻敌范围 = 范围;
    寻敌速度 = 寻敌速度值;
    创建灵珠();
}

// A parent that is a Node2D but not a 主角 still serves as the centre for seeking, but 打击 then deals
// nothing.
void 护灵珠效果::notify_enter_tree() {
    Node2D::notify_enter_tree();
    auto* owner = dynamic_cast<engine::Node2D*>(parent());
    _父节点 = owner;
    hero_ = dynamic_cast<主角*>(owner);
}

主角* 护灵珠效果::英雄() const { return hero_.get(); }

void 护灵珠效果::创建灵珠() {
    // Zero or a negative count still builds one orb, which also keeps the division by n below
    // valid.
    const size_t n = size_t(std::max<int64_t>(灵珠数量, 1));
    for (size_t i = 0; i < n; ++i) {
        auto* sprite = add_child(new engine::Sprite(engine::format("灵珠_%d", int(i))));
        sprite->set_texture(灵珠纹理);
        // Fits the texture to the orb size on each axis: 64 px at size 32 gives 0.5. The checks
        // keep an empty texture from dividing by zero.
        if (灵珠纹理 && 灵珠纹理->width() > 0 && 灵珠纹理->height() > 0)
            sprite->set_scale(Vec2(灵珠大小 / 灵珠纹理->width(), 灵珠大小 / 灵珠纹理->height()));
        sprite->set_z_index(灵珠层级);

        auto* area = add_child(new engine::Area(engine::format("灵珠碰撞体_%d", int(i))));
        area->set_monitoring(true);
        area->set_monitorable(false);
        area->set_collision_layer(1);
        area->set_collision_mask(1);
        area->add_shape(engine::Shape::circle(碰撞半径));
        area->area_entered.connect(
            engine::Callable(this, "_on_灵珠碰撞", [this](engine::ObjectId other) { _on_灵珠碰撞(other); }));

        _灵珠精灵.push_back(sprite);
        _灵珠碰撞体.push_back(area);
        _角度偏移.push_back(double(i) * kTau / double(n));
        _灵珠状态.push_back(状态::旋转);
        _灵珠目标.emplace_back();
        _灵珠冷却计时器.push_back(0.0);
        _灵珠最近目标.emplace_back();
        放置(i, 环绕位置(i, 1.0));
    }
}

void 护灵珠效果::释放灵珠() {
    // Taken out at once, so the new orbs keep their names; freed at the end of the frame.
    auto drop = [this](engine::Node* n) {
        if (n == nullptr) return;
        remove_child(n);
        n->queue_free();
    };
    for (engine::Sprite* s : _灵珠精灵) drop(s);
    for (engine::Area* a : _灵珠碰撞体) drop(a);
    // The vectors hold raw pointers, so they are emptied before another frame can reach nodes due
    // to be freed.
    _灵珠精灵.clear();
    _灵珠碰撞体.clear();
    _角度偏移.clear();
    _灵珠状态.clear();
    _灵珠目标.clear();
    _灵珠冷却计时器.clear();
    _灵珠最近目标.clear();
}

// ---- Setters -------------------------------------------------------------------------

void 护灵珠效果::设置攻击模式(std::string_view 模式) {
    if (模式 != "static" && 模式 != "active") return;
    攻击模式 = std::string(模式);
    if (!是静态模式()) return;
    for (size_t i = 0; i < _灵珠状态.size(); ++i) {
        _灵珠状态[i] = 状态::旋转;
        _灵珠目标[i] = nullptr;
    }
}

void 护灵珠效果::设置灵珠数量(int64_t 数量) {
    // Must come before 创建灵珠, which appends to the vectors. The new orbs start circling with no
    // target, rest or last enemy.
    释放灵珠();
    灵珠数量 = std::max<int64_t>(1, 数量);
    创建灵珠();
}

void 护灵珠效果::设置寻敌范围(int64_t 范围) { 寻敌范围 = std::max<int64_t>(1, 范围); }
void 护灵珠效果::设置寻敌速度(double 速度) { 寻敌速度 = std::max(1.0, 速度); }
void 护灵珠效果::设置伤害倍率(double 倍率) { 伤害倍率 = std::max(0.01, 倍率); }

// ---- Frame ---------------------------------------------------------------------------

Vec2 护灵珠效果::灵珠位置(size_t i) const {
    return i < _灵珠精灵.size() && _灵珠精灵[i] != nullptr ? _灵珠精灵[i]->position() : Vec2();
}

// The angle comes from the clock and is not accumulated, so a chasing orb needs no stored angle.
// At 10 s and 0.8 radians per second, f = 1 gives 8 radians and f = 0.5 gives 4, plus the offset.
Vec2 护灵珠效果::环绕位置(size_t i, double f) const {
    const double t = double(engine::Clock::ticks_msec()) / 1000.0;
    const double angle = t * 旋转速度 * f + (i < _角度偏移.size() ? _角度偏移[i] : 0.0);
    return Vec2::from_angle(angle) * 旋转半径;
}

// Sprite and area move together so that contacts happen where the orb is drawn. The index is not
// checked.
void 护灵珠效果::放置(size_t i, Vec2 p) {
    _灵珠精灵[i]->set_position(p);
    _灵珠碰撞体[i]->set_position(p);
}

void 护灵珠效果::_process(double delta) {
    const GlobalData* gd = GlobalData::instance();
    set_visible(gd == nullptr || !gd->屏蔽特效);
    if (是静态模式())
        静态模式();
    else
        主动模式(delta);
}

void 护灵珠效果::静态模式() {
    for (size_t i = 0; i < _灵珠精灵.size(); ++i) 放置(i, 环绕位置(i, 1.0));
}

void 护灵珠效果::主动模式(double delta) {
    for (size_t i = 0; i < _灵珠精灵.size(); ++i) {
        switch (_灵珠状态[i]) {
            case 状态::旋转:
                放置(i, 环绕位置(i, 1.0));
                寻找目标(i);
                break;
            case 状态::空闲:
                放置(i, 环绕位置(i, 空闲速度系数));
                寻找目标(i);
                break;
            case 状态::寻敌: 寻敌(i, delta); break;
            case 状态::返回: 返回(i, delta); break;
            case 状态::冷却:
                放置(i, 环绕位置(i, 冷却速度系数));
                冷却(i, delta);
                break;
        }
    }
}

void 护灵珠效果::寻找目标(size_t i) {
    engine::Node2D* owner = _父节点.get();
    engine::SceneTree* t = tree();
    if (_灵珠冷却计时器[i] > 0.0 || owner == nullptr || t == nullptr) return;
    const Vec2 from = owner->global_position();
    // Measured from the owner, not from the orb: 5 steps reach 320 px.
    const double reach = double(寻敌范围) * 寻敌步长;
    double best_d2 = reach * reach;
    单位核心* best = nullptr;
    for (engine::Node* n : t->group_view("enemy")) {
        单位核心* e = 单位核心::转单位(n);
        if (e == nullptr) continue;
        // The enemy struck last is skipped, unless it is a boss.
        if (e->id() == _灵珠最近目标[i] && !e->is_in_group("boss")) continue;
        const double d2 = from.distance_squared_to(e->global_position());
        // An enemy exactly at the reach is accepted, and of two equally near the first in the
        // group wins.
        if (d2 > best_d2 || (best != nullptr && d2 == best_d2)) continue;
        best_d2 = d2;
        best = e;
    }
    if (best != nullptr) {
        _灵珠目标[i] = best;
        _灵珠状态[i] = 状态::寻敌;
    } else {
        _灵珠状态[i] = 状态::空闲;
    }
}

void 护灵珠效果::寻敌(size_t i, double delta) {
    单位核心* target = _灵珠目标[i].get();
    engine::Node2D* owner = _父节点.get();
    if (target == nullptr || owner == nullptr) {
        _灵珠目标[i] = nullptr;
        _灵珠状态[i] = 状态::返回;
        return;
    }
    // The chase goes on wherever the target goes, in or out of the seek range.
    const Vec2 goal = target->global_position() - owner->global_position();
    const Vec2 at = 灵珠位置(i);
    // Taken before the move, so the strike comes a frame after the orb gets close. At 300 px/s and
    // 1/60 s a step is 5 px: from 16 px it moves to 11, then strikes on the next frame if the
    // target stands still.
    const double before = at.distance_to(goal);
    放置(i, at.move_toward(goal, 寻敌速度 * delta));
    if (before < 击中距离) {
        打击(target);
        // Kept until another chase ends in a strike, so an orb facing one ordinary enemy goes idle
        // after its rest; contact still hurts that enemy.
        _灵珠最近目标[i] = target->id();
        _灵珠目标[i] = nullptr;
        _灵珠状态[i] = 状态::返回;
    }
}

void 护灵珠效果::返回(size_t i, double delta) {
    const Vec2 at = 灵珠位置(i);
    const double before = at.length();
    // Heads for the centre, not for the orb's place on the circle. With radius 60, an orb at 62 px
    // steps 5 px to 57 and is put at 60 in the same direction; one already inside the circle lands
    // at once.
    const Vec2 now = at.move_toward(Vec2(), 寻敌速度 * delta);
    if (now.length() <= 旋转半径 || before < 归位距离) {
        // Landed: back on the circle where it came in, resting.
        放置(i, Vec2::from_angle(now.angle()) * 旋转半径);
        _灵珠冷却计时器[i] = 攻击间隔;
        _灵珠状态[i] = 状态::冷却;
        return;
    }
    放置(i, now);
}

void 护灵珠效果::冷却(size_t i, double delta) {
    _灵珠冷却计时器[i] -= delta;
    if (_灵珠冷却计时器[i] > 0.0) return;
    _灵珠冷却计时器[i] = 0.0;
    _灵珠状态[i] = 状态::旋转;
}

// ---- Damage --------------------------------------------------------------------------

void 护灵珠效果::打击(单位核心* 敌人) {
    主角* hero = 英雄();
    if (hero == nullptr || 敌人 == nullptr) return;
    const int64_t attack = hero->获取实际攻击力();
    if (attack <= 0) return;
    // The hero's attack is read now, though the hit lands later. Fractions are cut: an attack of
    // 10 at 0.33 gives 3.
    const int64_t damage = engine::num::trunc_to_int(double(attack) * 伤害倍率);
    // Dealt at the end of the frame, to the enemy that is still there then.
    ++pending_;
    call_deferred([this, target = engine::Weak<单位核心>(敌人), damage] {
        --pending_;
        if (单位核心* e = target.get()) e->受到攻击(damage, false, "普通", "近战", true);
    });
}

// Runs whatever the orb's state, so a dart can hurt its target on contact as well as at its end.
void 护灵珠效果::_on_灵珠碰撞(engine::ObjectId 区域) {
    if (单位核心* e = enemy_of(engine::Weak<engine::Node>::from_id(区域).get())) 打击(e);
}
