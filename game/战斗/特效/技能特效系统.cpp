/*
 * Launches attack visuals and, for enemy shots and the single fireball, delivers their damage when
 * the flight ends. Grid cells are walked first to see whether a wall stops an enemy shot; points
 * are then converted from the units' frame to that of the node holding the visual. Fireballs,
 * bursts and sparks are nodes with a tween that moves, scales or fades them, and its last callback
 * frees the node or returns a spark to the shared pool. Those callbacks can run after a unit has
 * died, so they carry weak handles and test them again. With effects hidden, damage takes a plain
 * timed wait instead.
 */
#include "game/战斗/特效/技能特效系统.h"

#include <algorithm>
#include <cmath>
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
#include "game/战斗/特效/敌人投射物.h"
#include "game/战斗/特效/火花节点.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/音频管理.h"
#include "game/通用/替身图.h"

using engine::Vec2;
using engine::Vec2i;

namespace {

// Calls visit(cell) along the line from a to b (both included) until it answers false.
template <class F>
void walk_line(Vec2i a, Vec2i b, F visit) {
    // Integer Bresenham: err holds the balance between the two axes, and one pass may step both,
    // which is a diagonal move. From (0,0) to (2,1) it starts at err = 1 and visits (0,0), (1,1),
    // (2,1); the reverse walk visits (2,1), (1,0), (0,0), so the order of the end points matters.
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

Vec2 to_frame(const engine::Node2D& unit, Vec2 local_point, const engine::Node* holder) {
    return 技能特效系统::_到父节点坐标(unit, local_point, holder);
}

bool effects_hidden() { return 技能特效系统::特效已屏蔽(); }

// Still there, still in the scene, life above 0.
bool alive(const 单位核心* t) { return t && t->is_inside_tree() && t->存活(); }

// Damage for the single fireball, used by both the drawn and the hidden path. The target is looked
// up on arrival, and one that has died, left the scene or cannot be hurt takes nothing.
void fireball_hit(const engine::Weak<单位核心>& target, int64_t damage, bool crit) {
    单位核心* t = target.get();
    if (!alive(t) || !t->可受伤()) return;
    t->受到攻击(damage, crit, "普通", "近战", true);
}

// The caller's picture, else the default fireball; the cache remembers missing files.
engine::TextureRef fireball_texture(std::string_view path) {
    engine::TextureRef tex;
    if (!path.empty()) tex = engine::TextureCache::load(path);
    if (!tex) tex = engine::TextureCache::load(技能特效系统::_默认火球纹理);
    // An empty picture counts as none, because make_fireball divides by its longer side.
    if (tex && (tex->width() <= 0 || tex->height() <= 0)) tex = nullptr;
    return tex;
}

// A fireball node: the texture scaled to the given longer side, or a glowing orange ball of
// that square's width trailing flame back along its flight.
engine::Node2D* make_fireball(engine::Node* parent, const engine::TextureRef& tex, double side, double square,
                              Vec2 trail) {
    auto* ball = parent->add_child(new engine::Node2D("火球"));
    ball->set_z_index(技能特效系统::火球层级);
    if (tex) {
        auto* sprite = ball->add_child(new engine::Sprite("贴图"));
        sprite->set_texture(tex);
        // Scales by the longer side and keeps the proportions: a 128x64 picture with side 64 gets
        // k = 0.5 and shows as 64x32.
        const double k = side / std::max(tex->width(), tex->height());
        sprite->set_scale({k, k});
    } else {
        const double r = square / 2.0;
        ball->set_draw_callback([r, trail](engine::CanvasItem& c) {
            替身图::绘制光球(c, Vec2(), r, 技能特效系统::火球替身颜色, trail);
        });
    }
    return ball;
}

void play_fireball_sound() {
    if (AudioManager* am = AudioManager::instance()) am->播放音效(技能特效系统::火球音效);
}

// Arrival of an enemy shot when effects are hidden. A blocked shot still gets its timer but ends
// here without damage.
void land(const engine::Weak<单位核心>& target, bool blocked, int64_t damage, const std::string& kind) {
    if (blocked) return;
    单位核心* t = target.get();
    if (!t || !t->存活() || !t->可受伤()) return;
    t->受到攻击(damage, false, "普通", kind, true);
}

}  // namespace

bool 技能特效系统::特效已屏蔽() {
    GlobalData* gd = GlobalData::instance();
    return gd && gd->屏蔽特效;
}

bool 技能特效系统::_可用父节点(const engine::Node* 父节点) { return 父节点 && 父节点->is_inside_tree(); }

// A unit's position is relative to its parent, so the point goes up through that parent and down
// into the holder. A side that is no CanvasItem has no transform to apply, and its step is
// skipped.
Vec2 技能特效系统::_到父节点坐标(const engine::Node2D& 单位, Vec2 点, const engine::Node* 父节点) {
    Vec2 global = 点;
    if (const auto* parent = dynamic_cast<const engine::CanvasItem*>(单位.parent())) global = parent->to_global(点);
    if (const auto* h = dynamic_cast<const engine::CanvasItem*>(父节点)) return h->to_local(global);
    return global;
}

std::vector<Vec2i> 技能特效系统::_射线格子(Vec2i a, Vec2i b) {
    std::vector<Vec2i> out;
    // Every step advances along the longer axis, so this is the exact cell count: (0,0) to (2,1)
    // gives 3.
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
        // Neither end cell is tested, so equal or neighbouring cells always see each other.
        // 发射敌人远程投射物 uses _找首个阻挡格 instead, which does test b.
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

engine::Color 技能特效系统::投射物配色(const 单位核心* 施法者) {
    // No caster gives an empty string and a caster without the tag gives "白色"; both fall through
    // to the default colour.
    const std::string quality = 施法者 != nullptr ? 施法者->get_meta("quality", "白色").as_string() : std::string();
    if (quality == "蓝色") return engine::Color(0.25, 0.55, 1.0);
    if (quality == "黄色") return engine::Color(1.0, 0.8, 0.15);
    if (quality == "红色" || quality == "紫色") return engine::Color(0.85, 0.3, 0.95);
    return 投射物替身颜色;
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
    // Both positions are read as points of one frame: the distance, the grid lookup and the later
    // conversion by the shooter's parent hold only if the two units share a parent frame.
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
    // Timed in the units' frame, before conversion to the scene's. At multiplier 1.0, 560 px take
    // 2 s, while 28 px would take 0.1 s and are raised to 0.15 s.
    const double flight = std::max(最短飞行时间, from.distance_to(end) / speed);
    const engine::Weak<单位核心> target(目标);
    const std::string kind(攻击类型);
    GlobalData* gd = GlobalData::instance();
    // Checked after the path is known, so a hidden shot keeps the same delay and the same wall
    // test as a drawn one.
    if (gd && gd->屏蔽特效) {
        engine::SceneTreeTimer* timer = tree->create_timer(flight);
        timer->timeout.connect(engine::Callable(nullptr, "敌人投射物命中", [target, blocked, 伤害, kind] {
            land(target, blocked, 伤害, kind);
        }));
        return;
    }
    // A shot that landed in this scene flies again: steady fights make no new nodes for them.
    敌人投射物* shot = 敌人投射物::取用(scene);
    shot->set_z_index(投射物层级);
    const Vec2 start = to_frame(*施法者, from, scene);
    const Vec2 stop = to_frame(*施法者, end, scene);
    engine::TextureRef tex;
    if (!贴图路径.empty() && engine::TextureCache::exists(贴图路径)) tex = engine::TextureCache::load(贴图路径);
    if (!tex && engine::TextureCache::exists(默认投射物贴图)) tex = engine::TextureCache::load(默认投射物贴图);
    if (tex && (tex->width() <= 0 || tex->height() <= 0)) tex = nullptr;
    // Without a picture: a round bolt in the shooter's quality colour, its trail pointing back at him.
    const engine::Color tint = tex ? engine::Color() : 投射物配色(施法者);
    const Vec2 path = stop - start;
    const Vec2 back = path.length_squared() > 0 ? -path.normalized() : Vec2();
    shot->发射(start, stop, flight, tex, 投射物边长, tint, back, 目标, blocked, 伤害, 攻击类型);
}

void 技能特效系统::触发攻击特效(单位核心* 施法者, 单位核心* 目标, const engine::Dictionary* 技能) {
    GlobalData* gd = GlobalData::instance();
    if ((gd && gd->屏蔽特效) || !施法者 || !目标 || !技能) return;
}

void 技能特效系统::触发主动技能(单位核心* 施法者, 单位核心* 目标, const engine::Dictionary* 技能) {
    触发攻击特效(施法者, 目标, 技能);
}

void 技能特效系统::发射火球并命中(engine::Node* 父节点, Vec2 /*起点*/, 单位核心* 目标, int64_t 伤害,
                                   std::string_view 贴图路径, bool 是否暴击) {
    if (!_可用父节点(父节点) || !目标) return;
    const engine::Weak<单位核心> target(目标);
    if (effects_hidden()) {
        父节点->wait_seconds(火球隐藏延迟, [target, 伤害, 是否暴击] { fireball_hit(target, 伤害, 是否暴击); });
        return;
    }
    play_fireball_sound();
    // The landing point is fixed at the cast, so a target that walks on is still hit; only the
    // burst is placed where it stands on arrival.
    const Vec2 aim = to_frame(*目标, 目标->position(), 父节点);
    // The offset points from the target back to the start, which is the trail's direction: (-60,
    // -80) has length 100 and becomes (-0.6, -0.8).
    engine::Node2D* ball =
        make_fireball(父节点, fireball_texture(贴图路径), 火球边长, 火球替身边长, 火球起点偏移.normalized());
    ball->set_position(aim + 火球起点偏移);
    engine::TweenRef tw = ball->create_tween();
    tw->tween_property(ball, &engine::Node2D::position, &engine::Node2D::set_position, aim, 火球飞行时间);
    tw->parallel().tween_property(ball, &engine::Node2D::scale, &engine::Node2D::set_scale, Vec2(火球放大, 火球放大),
                                  火球飞行时间);
    const engine::Weak<engine::Node2D> self(ball);
    const engine::Weak<engine::Node> holder(父节点);
    tw->tween_callback([target, 伤害, 是否暴击, self, holder] {
        单位核心* t = target.get();
        if (alive(t)) {
            fireball_hit(target, 伤害, 是否暴击);
            // The hit may have ended the fight; only a parent still there shows the burst.
            engine::Node* p = holder.get();
            // The handle is read again because the hit may also have removed the target.
            if (_可用父节点(p) && (t = target.get())) _播放火焰爆炸(p, to_frame(*t, t->position(), p));
        }
        if (engine::Node2D* b = self.get()) b->queue_free();
    });
}

void 技能特效系统::发射三火球向前(engine::Node* 父节点, Vec2 起点, 单位核心* 目标, int64_t /*伤害*/,
                                   std::string_view 贴图路径) {
    if (!_可用父节点(父节点) || !目标 || effects_hidden()) return;
    const Vec2 start = to_frame(*目标, 起点, 父节点);
    const Vec2 aim = to_frame(*目标, 目标->position(), 父节点);
    const Vec2 delta = aim - start;
    const double len = delta.length();
    // Falls back to the right when start and target coincide, where the line has no direction and
    // its length cannot divide.
    const Vec2 dir = len > 0.0 ? delta / len : Vec2(1.0, 0.0);
    const Vec2 across(-dir.y, dir.x);
    play_fireball_sound();
    const engine::TextureRef tex = fireball_texture(贴图路径);
    const engine::Weak<单位核心> target(目标);
    const engine::Weak<engine::Node> holder(父节点);
    // Only the starts are spread; all three balls end at aim. With dir (1, 0), across is (0, 1)
    // and they start 24 px above, on and 24 px below the start point.
    for (const double offset : {-三火球间距, 0.0, 三火球间距}) {
        engine::Node2D* ball = make_fireball(父节点, tex, 三火球边长, 三火球替身边长, -dir);
        ball->set_position(start + across * offset);
        engine::TweenRef tw = ball->create_tween();
        tw->tween_property(ball, &engine::Node2D::position, &engine::Node2D::set_position, aim, 三火球飞行时间);
        tw->parallel().tween_property(ball, &engine::Node2D::scale, &engine::Node2D::set_scale,
                                      Vec2(三火球放大, 三火球放大), 三火球飞行时间);
        const engine::Weak<engine::Node2D> self(ball);
        tw->tween_callback([target, self, holder] {
            单位核心* t = target.get();
            engine::Node* p = holder.get();
            // In the scene is enough here: the burst shows on a target that just died too.
            if (t && t->is_inside_tree() && _可用父节点(p)) _播放火焰爆炸(p, to_frame(*t, t->position(), p));
            if (engine::Node2D* b = self.get()) b->queue_free();
        });
    }
}

void 技能特效系统::_播放火焰爆炸(engine::Node* 父节点, Vec2 位置) {
    if (!_可用父节点(父节点)) return;
    auto* burst = 父节点->add_child(new engine::Node2D("火焰爆炸"));
    burst->set_z_index(爆炸层级);
    burst->set_position(位置);
    burst->set_draw_callback([](engine::CanvasItem& c) {
        const double h = 爆炸边长 / 2.0;
        c.draw_rect(engine::Rect2(-h, -h, 爆炸边长, 爆炸边长), 爆炸颜色);
    });
    engine::TweenRef tw = burst->create_tween();
    tw->tween_property(burst, &engine::Node2D::scale, &engine::Node2D::set_scale, Vec2(爆炸放大, 爆炸放大), 爆炸时长);
    tw->parallel().tween_property(burst, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                                  engine::Color(1, 1, 1, 0), 爆炸时长);
    const engine::Weak<engine::Node2D> self(burst);
    tw->tween_callback([self] {
        if (engine::Node2D* b = self.get()) b->queue_free();
    });
}

// Weak handles neither keep nor free the sparks: an idle entry is a parentless node that lives
// until it is reused or 释放进程状态 frees it.
std::vector<engine::Weak<火花节点>> 技能特效系统::_火花节点池;

void 技能特效系统::播放圆形攻击特效(engine::Node* 父节点, Vec2 位置, engine::Color 颜色, double 最大半径, double 时长) {
    if (!_可用父节点(父节点) || effects_hidden()) return;
    火花节点* spark = nullptr;
    while (!spark && !_火花节点池.empty()) {
        spark = _火花节点池.back().get();  // an entry freed meanwhile is dropped
        _火花节点池.pop_back();
    }
    if (!spark) spark = new 火花节点();
    spark->spark_color = 颜色;
    spark->spark_r = 最大半径;
    // A reused spark still has the end state of its last run, 1.5 times the size and fully
    // transparent, so both are reset.
    spark->set_scale({1.0, 1.0});
    spark->set_modulate(engine::Color::white());
    spark->set_z_index(火花层级);
    spark->set_visible(true);
    父节点->add_child(spark);
    // The spark's own centre is subtracted so that it falls on 位置 at scale 1.
    spark->set_position(位置 - spark->中心());
    spark->queue_redraw();
    engine::TweenRef tw = spark->create_tween();
    tw->tween_property(spark, &engine::Node2D::scale, &engine::Node2D::set_scale, Vec2(火花放大, 火花放大), 时长)
        .set_trans(engine::Trans::CUBIC)
        .set_ease(engine::Ease::OUT);
    tw->parallel().tween_property(spark, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                                  engine::Color(1, 1, 1, 0), 时长);
    const engine::Weak<火花节点> self(spark);
    tw->tween_callback([self] {
        火花节点* s = self.get();
        if (!s) return;
        if (_火花节点池.size() < _火花节点池上限) {
            // Detached before it is pooled: a spark left under the parent would be freed with it
            // and could not be added elsewhere.
            if (engine::Node* p = s->parent()) p->remove_child(s);
            _火花节点池.push_back(self);
        } else {
            s->queue_free();
        }
    });
}

void 技能特效系统::释放进程状态() {
    std::vector<engine::Weak<火花节点>> idle;
    idle.swap(_火花节点池);
    for (const engine::Weak<火花节点>& w : idle) {
        火花节点* s = w.get();
        // Idle sparks belong to no parent; one that somehow has one is left to it.
        if (s && !s->parent()) s->free();
    }
}
