#include "game/战斗/特效/技能特效系统.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Callable.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/SceneTreeTimer.h"
#include "engine/scene/Tween.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/地图/网格数据.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using engine::Vec2i;

namespace {

// Calls visit(cell) along the line from a to b (both included) until it answers false.
template <class F>
void walk_line(Vec2i a, Vec2i b, F visit) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (!visit(a)) return;
        if (a == b) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

// A point of a unit's frame (the map) in the frame of the node that holds projectiles.
Vec2 to_frame(const engine::Node2D& unit, Vec2 local_point, const engine::Node* holder) {
    Vec2 global = local_point;
    if (const auto* parent = dynamic_cast<const engine::CanvasItem*>(unit.parent())) global = parent->to_global(local_point);
    if (const auto* h = dynamic_cast<const engine::CanvasItem*>(holder)) return h->to_local(global);
    return global;
}

void land(const engine::Weak<单位核心>& target, bool blocked, int64_t damage, const std::string& kind) {
    if (blocked) return;
    单位核心* t = target.get();
    if (!t || !t->存活() || !t->可受伤()) return;
    t->受到攻击(damage, false, "普通", kind, true);
}

}  // namespace

std::vector<Vec2i> 技能特效系统::_射线格子(Vec2i a, Vec2i b) {
    std::vector<Vec2i> out;
    out.reserve(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1);
    walk_line(a, b, [&](Vec2i c) {
        out.push_back(c);
        return true;
    });
    return out;
}

bool 技能特效系统::检测视线(const GridData* 网格, Vec2i a, Vec2i b) {
    if (!网格) return true;
    bool clear = true;
    walk_line(a, b, [&](Vec2i c) {
        if (c == a || c == b) return true;
        if (!网格->是否可通行(c)) clear = false;
        return clear;
    });
    return clear;
}

Vec2i 技能特效系统::_找首个阻挡格(const GridData* 网格, Vec2i a, Vec2i b) {
    if (!网格) return 无格子;
    Vec2i found = 无格子;
    walk_line(a, b, [&](Vec2i c) {
        if (c == a) return true;
        if (!网格->是否可通行(c)) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

std::string_view 技能特效系统::随机获取投射物贴图() {
    return _投射物贴图列表[static_cast<size_t>(engine::Random::range_int(0, int64_t(_投射物贴图列表.size()) - 1))];
}

double 技能特效系统::投射物速度倍率() {
    GlobalData* gd = GlobalData::instance();
    if (!gd) return 1.0;
    const double k = gd->获取难度Buff().get_float("投射物速度倍率", 1.0);
    // A tier of 0 or less would never arrive (or fly backwards); the neutral speed stands in.
    return k > 0.0 ? k : 1.0;
}

void 技能特效系统::发射敌人远程投射物(单位核心* 施法者, 单位核心* 目标, int64_t 伤害, const GridData* 网格,
                                       std::string_view 贴图路径, std::string_view 攻击类型) {
    if (!施法者 || !目标 || !目标->is_inside_tree()) return;
    engine::SceneTree* tree = 施法者->tree();
    engine::Node* scene = tree ? tree->current_scene() : nullptr;
    if (!scene) return;
    const double speed = 投射物基础速度 * 投射物速度倍率();
    const Vec2 from = 施法者->position();
    const Vec2 aim = 目标->position();
    Vec2 end = aim;
    bool blocked = false;
    if (网格) {
        const Vec2i wall = _找首个阻挡格(网格, GridData::世界转格子(from), GridData::世界转格子(aim));
        if (wall != 无格子) {
            end = GridData::格子转世界(wall);
            blocked = true;
        }
    }
    const double flight = std::max(最短飞行时间, from.distance_to(end) / speed);
    const engine::Weak<单位核心> target(目标);
    const std::string kind(攻击类型);
    GlobalData* gd = GlobalData::instance();
    if (gd && gd->屏蔽特效) {
        engine::SceneTreeTimer* timer = tree->create_timer(flight);
        timer->timeout.connect(engine::Callable(nullptr, "敌人投射物命中", [target, blocked, 伤害, kind] {
            land(target, blocked, 伤害, kind);
        }));
        return;
    }
    auto* shot = scene->add_child(new engine::Node2D("敌人投射物"));
    shot->set_z_index(投射物层级);
    shot->set_position(to_frame(*施法者, from, scene));
    const Vec2 stop = to_frame(*施法者, end, scene);
    engine::TextureRef tex;
    if (!贴图路径.empty() && engine::TextureCache::exists(贴图路径)) tex = engine::TextureCache::load(贴图路径);
    if (!tex && engine::TextureCache::exists(默认投射物贴图)) tex = engine::TextureCache::load(默认投射物贴图);
    engine::TweenRef tw = shot->create_tween();
    tw->tween_property(shot, &engine::Node2D::position, &engine::Node2D::set_position, stop, flight);
    if (tex && tex->width() > 0 && tex->height() > 0) {
        auto* sprite = shot->add_child(new engine::Sprite("贴图"));
        sprite->set_texture(tex);
        const double k = 投射物边长 / std::max(tex->width(), tex->height());
        sprite->set_scale({k, k});
        tw->parallel().tween_property(sprite, &engine::Sprite::scale, &engine::Sprite::set_scale, Vec2(k, k) * 1.2,
                                      flight);
    } else {
        shot->set_draw_callback([](engine::CanvasItem& c) {
            c.draw_rect(engine::Rect2(-8, -8, 16, 16), engine::Color(0.3, 0.6, 0.9));
        });
    }
    const engine::Weak<engine::Node2D> alive(shot);
    tw->tween_callback([target, blocked, 伤害, kind, alive] {
        land(target, blocked, 伤害, kind);
        if (engine::Node2D* s = alive.get()) s->queue_free();
    });
}

void 技能特效系统::触发攻击特效(单位核心* 施法者, 单位核心* 目标, const engine::Dictionary* 技能) {
    GlobalData* gd = GlobalData::instance();
    if ((gd && gd->屏蔽特效) || !施法者 || !目标 || !技能) return;
}

void 技能特效系统::播放巨力猛击(engine::Node* 父节点, Vec2, double) {
    GlobalData* gd = GlobalData::instance();
    if ((gd && gd->屏蔽特效) || !父节点) return;
}

void 技能特效系统::播放熔火攻击(engine::Node* 父节点, Vec2, Vec2, double) {
    GlobalData* gd = GlobalData::instance();
    if ((gd && gd->屏蔽特效) || !父节点) return;
}
