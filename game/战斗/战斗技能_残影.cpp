// Afterimages: a fixed pool of ghostly copies of the hero, made once at the fight start (the
// engine has no node duplication, so each visible picture of the hero is copied by hand), and
// the three executions that use them: the clone attack, the afterimage burst and the summoned
// clone.
//
// Every wait lives either in a tween on the afterimage itself or in a tree wait bound to this
// module, so a freed afterimage or a left fight stops the sequence. Targets are weak handles,
// tested again after each wait.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/系统/配置读取.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Node2D;
using engine::Variant;
using engine::Vec2;

namespace {

// Tweens reach a node through these getter and setter pairs. Movement uses the global position, so
// a target's place can be passed in without conversion.
const engine::TweenProperty<Node2D, Vec2> kGlobalPosition{
    [](Node2D* n) { return n->global_position(); }, [](Node2D* n, const Vec2& p) { n->set_global_position(p); }};
const engine::TweenProperty<Node2D, Vec2> kScale{[](Node2D* n) { return n->scale(); },
                                                 [](Node2D* n, const Vec2& s) { n->set_scale(s); }};
const engine::TweenProperty<Node2D, engine::Color> kModulate{
    [](Node2D* n) { return n->modulate(); }, [](Node2D* n, const engine::Color& c) { n->set_modulate(c); }};

// A number of the effects, or the default when absent or not a number.
constexpr auto 值 = 配置读取::number;
int64_t 截(double v) { return engine::num::trunc_to_int(v); }

// Looks at null and health alone; being in the scene is not tested.
bool 存活(const 单位核心* u) { return u != nullptr && u->当前生命 > 0; }

// One picture of the hero copied: its kind, texture, region, offset, flip, transform and tint
// (the hero's stand-in pictures are textures made from drawn images, so they copy the same
// way). Answers nullptr for a node that draws nothing we know of.
engine::CanvasItem* 复制画面(const engine::Node& src) {
    engine::CanvasItem* out = nullptr;
    // The plain Node2D case comes last, so a node that also matches a picture type is copied with
    // its texture and not as a bare transform.
    if (const auto* s = dynamic_cast<const engine::Sprite*>(&src)) {
        auto* c = new engine::Sprite(src.name());
        c->set_texture(s->texture());
        c->set_centered(s->is_centered());
        c->set_offset(s->offset());
        c->set_flip_h(s->flip_h());
        c->set_flip_v(s->flip_v());
        c->set_region(s->region());
        c->set_position(s->position());
        c->set_rotation(s->rotation());
        c->set_scale(s->scale());
        out = c;
    } else if (const auto* r = dynamic_cast<const engine::TextureRect*>(&src)) {
        auto* c = new engine::TextureRect(src.name());
        c->set_texture(r->texture());
        c->set_stretch_mode(r->stretch_mode());
        c->set_expand_mode(r->expand_mode());
        c->set_flip_h(r->flip_h());
        c->set_flip_v(r->flip_v());
        c->set_tint(r->tint());
        c->set_position(r->position());
        c->set_size(r->size());
        c->set_rotation(r->rotation());
        // The copy is decoration and must not catch the mouse.
        c->set_mouse_filter(engine::MouseFilter::IGNORE);
        out = c;
    } else if (const auto* n = dynamic_cast<const Node2D*>(&src)) {
        // Just the transform is taken over; the node's own children are not followed.
        auto* c = new Node2D(src.name());
        c->set_position(n->position());
        c->set_rotation(n->rotation());
        c->set_scale(n->scale());
        out = c;
    } else {
        return nullptr;
    }
    // The cast holds because each branch that gets here has matched a canvas type. The copy is
    // shown whatever the source's visibility.
    const auto& from = static_cast<const engine::CanvasItem&>(src);
    out->set_self_modulate(from.self_modulate());
    out->set_modulate(from.modulate());
    out->set_z_index(from.z_index());
    out->show();
    return out;
}

void 染色(Node2D& 残影) {
    // The tint sits on the children, which leaves the colour of the afterimage itself free for
    // fading.
    for (engine::Node* c : 残影.children())
        if (auto* item = dynamic_cast<engine::CanvasItem*>(c)) item->set_modulate(战斗技能::残影色调);
}

// Undoes what the executions change: a fade leaves alpha 0, a summon alters the tint and a punch
// the scale. Being hidden is also the pool's mark for free, so an afterimage must not be hidden
// while it is in use.
void 置为空闲(Node2D& 残影) {
    残影.hide();
    染色(残影);
    残影.set_scale(Vec2(1, 1) * 战斗技能::残影缩放);
    残影.set_z_index(战斗技能::残影层级);
    残影.set_modulate(engine::Color(1, 1, 1, 1));
    残影.set_rotation(0);
}

// A copy of the template with copies of its pictures.
Node2D* 复制残影(const Node2D& 模板, size_t 序号) {
    auto* a = new Node2D("残影" + std::to_string(序号));
    for (const engine::Node* c : 模板.children())
        if (engine::CanvasItem* copy = 复制画面(*c)) a->add_child(copy);
    置为空闲(*a);
    return a;
}

}  // namespace

// ---- Pool ---------------------------------------------------------------------------------

void 战斗技能::_初始化残影池(::战斗场景* 场景, engine::Node* 英雄) {
    // A filled pool is left alone, so repeated calls do no harm. After _释放残影池 has emptied it, the
    // next call builds it again.
    if (!_残影池.empty() || 英雄 == nullptr) return;
    if (_残影模板.get() == nullptr) {
        auto* t = new Node2D("残影模板");
        t->hide();
        t->set_scale(Vec2(1, 1) * 残影缩放);
        t->set_z_index(残影层级);
        for (std::string_view name : {"光环", "天使翅膀", "恶魔翅膀", "武器", "主角"}) {
            const auto* part = dynamic_cast<engine::CanvasItem*>(英雄->get_node(name));
            // Parts hidden at this moment are left out. The template is made once, so later
            // changes to the hero's look do not reach the copies.
            if (part == nullptr || !part->is_visible()) continue;
            if (engine::CanvasItem* copy = 复制画面(*part)) {
                copy->set_modulate(残影色调);
                t->add_child(copy);
            }
        }
        _残影模板 = t;
    }
    const Node2D* tmpl = _残影模板.get();
    _残影池.reserve(_残影池容量);
    for (size_t i = 0; i < _残影池容量; ++i) {
        Node2D* a = 复制残影(*tmpl, i + 1);
        // The copies start out hidden in the scene; without a scene they stay detached and are
        // freed by _释放残影池.
        if (场景 != nullptr) 场景->add_child(a);
        _残影池.emplace_back(a);
    }
}

// Lends out a free afterimage without removing it from the list. The pool does not grow here:
// nullptr means that none is free, and the caller has to cope.
Node2D* 战斗技能::_获取残影() {
    for (const auto& w : _残影池) {
        Node2D* a = w.get();
        if (a == nullptr || a->is_visible()) continue;
        // Detached because the borrower adds it to the scene itself.
        if (engine::Node* p = a->parent()) p->remove_child(a);
        // Showing it marks it as taken at once, so a second request cannot get the same one even
        // before it has been placed.
        a->show();
        return a;
    }
    return nullptr;
}

// The counterpart of _获取残影: detached, reset and hidden, the afterimage can be lent again.
void 战斗技能::_回收残影(Node2D* 残影) {
    if (残影 == nullptr) return;
    if (engine::Node* p = 残影->parent()) p->remove_child(残影);
    置为空闲(*残影);
    // A lent afterimage normally still has its entry. It is added only if none is found, since a
    // second entry would count it twice in 空闲残影数.
    const engine::Weak<Node2D> w(残影);
    for (const auto& e : _残影池)
        if (e == w) return;
    _残影池.push_back(w);
}

size_t 战斗技能::空闲残影数() const {
    size_t n = 0;
    for (const auto& w : _残影池)
        if (const Node2D* a = w.get(); a != nullptr && !a->is_visible()) ++n;
    return n;
}

void 战斗技能::_释放残影池() {
    // Those in the scene belong to it; the detached ones (and the template) are ours.
    for (const auto& w : _残影池)
        if (Node2D* a = w.get(); a != nullptr && a->parent() == nullptr) a->free();
    _残影池.clear();
    // The template is never given a parent, so nothing else would free it.
    if (Node2D* t = _残影模板.get()) t->free();
    _残影模板 = nullptr;
}

namespace {

// Puts an afterimage in the fight scene at the hero's place. False without a root.
bool 放出(::战斗场景* root, Node2D* a, const 主角& 英雄) {
    // On false the afterimage is still marked as taken and has no parent, so the caller must hand
    // it to _回收残影.
    if (root == nullptr) return false;
    root->add_child(a);
    a->set_global_position(英雄.global_position());
    a->show();
    return true;
}

// The gem bonus of the executions: every socketed gem's "伤害加成", whether the skill takes
// gems or not.
double 宝石伤害加成(战斗技能& m, const Dictionary& 功法) {
    const Variant* gems = 功法.find("gems");
    if (gems == nullptr || !gems->is_array()) return 0.0;
    double sum = 0.0;
    for (const Variant& g : gems->array_ref())
        if (g.is_dict() && !g.dict_ref().empty()) sum += m.获取宝石实际加成(g.dict_ref(), "伤害加成");
    return sum;
}

}  // namespace

// ---- Clone attack ---------------------------------------------------------------------------

struct 战斗技能::分身攻击进程 {
    // The state of one clone attack, shared by its callbacks through a shared_ptr. The handles are
    // weak because the hero or a target may be freed between two strikes.
    engine::Weak<主角> 英雄;
    std::vector<engine::Weak<单位核心>> 目标;
    double 每段倍率 = 1.0;
    int64_t 段数 = 1;
    Dictionary 记录;  // {"name": ...} for the attack-effect hook
};

void 战斗技能::_执行分身攻击(主角* 英雄, 单位核心* 主目标, int64_t, const Dictionary& 功法) {
    if (英雄 == nullptr) return;
    const Dictionary effects = _获取升级后效果(功法);
    const double M = 值(effects, "damage_mult", 1.5) + 宝石伤害加成(*this, 功法);
    const int64_t clones = 截(值(effects, "extra_targets", 2)) + _获取装备特殊词条加成("分身攻击目标数");
    // At least one strike, which also keeps the division of the factor below from meeting 0.
    const int64_t strikes = std::max<int64_t>(1, 1 + _获取装备特殊词条加成("分身攻击段数"));
    if (clones <= 0) return;

    std::vector<单位核心*> list;
    // The main target is left out; the clones go for the others.
    for (单位核心* u : _查询存活敌人())
        if (u != 主目标 && 存活(u)) list.push_back(u);
    if (list.empty()) return;
    const Vec2 from = 英雄->global_position();
    std::stable_sort(list.begin(), list.end(), [from](const 单位核心* a, const 单位核心* b) {
        return a->global_position().distance_squared_to(from) < b->global_position().distance_squared_to(from);
    });
    // Sorted nearest first, so the cut drops the farthest: 5 enemies and 2 clones leave the 2
    // closest to the hero.
    if (list.size() > size_t(clones)) list.resize(size_t(clones));

    auto run = std::make_shared<分身攻击进程>();
    run->英雄 = 英雄;
    run->目标.assign(list.begin(), list.end());
    run->段数 = strikes;
    // More strikes split the damage factor instead of adding to it: 1.5 over 3 strikes is 0.5
    // each.
    run->每段倍率 = M / double(strikes);
    const std::string name = 功法.get_string("name");
    run->记录 = Dictionary{{"name", name.empty() ? std::string("分身攻击") : name}};
    _分身攻击下一个(run, 0);
}

// Starts the attack on the next living target from i on and returns; the loop serves just to pass
// over the dead. The clones go one after another: _分身出击 calls back here with i + 1. A dead or
// missing hero ends the run.
void 战斗技能::_分身攻击下一个(const std::shared_ptr<分身攻击进程>& run, size_t i) {
    for (; i < run->目标.size(); ++i) {
        主角* h = run->英雄.get();
        if (!存活(h)) return;
        if (!存活(run->目标[i].get())) continue;
        Node2D* a = _获取残影();
        if (a == nullptr) return;  // all in use: the rest are not attacked
        if (!放出(战斗场景.get(), a, *h)) {
            // The afterimage was already taken from the pool, so it has to go back before giving
            // up.
            _回收残影(a);
            return;
        }
        _分身出击(run, i, a, 1);
        return;
    }
}

// One strike: fly to the target, hit, then either pause and strike again or fade out and hand over
// to the next target. 段 counts from 1.
void 战斗技能::_分身出击(const std::shared_ptr<分身攻击进程>& run, size_t i, engine::Weak<Node2D> 残影, int64_t 段) {
    Node2D* a = 残影.get();
    单位核心* target = run->目标[i].get();
    // A freed target does not end the run: the copy goes back and the next target gets its turn.
    if (a == nullptr || target == nullptr) {
        if (a != nullptr) _回收残影(a);
        _分身攻击下一个(run, i + 1);
        return;
    }
    // The destination is the target's place at take-off. The hit goes by the handle, so a target
    // that has moved meanwhile is still struck.
    engine::TweenRef tw = a->create_tween();
    tw->tween_property(a, kGlobalPosition, target->global_position(), 分身飞行时长)
        .set_trans(engine::Trans::SINE)
        .set_ease(engine::Ease::OUT);
    tw->tween_callback(engine::Callable(this, "_分身命中", [this, run, i, 残影, 段] {
        // Looked up again, as the target may have died or been freed during the flight. The hit is
        // then skipped, but the sequence goes on.
        单位核心* t = run->目标[i].get();
        主角* h = run->英雄.get();
        if (h != nullptr && 存活(t)) {
            _技能命中(h, t, run->每段倍率);
            if (!_是倍速模式()) 技能特效系统::触发攻击特效(h, t, &run->记录);
        }
        Node2D* a2 = 残影.get();
        if (a2 == nullptr) {
            _分身攻击下一个(run, i + 1);
            return;
        }
        // With 2 strikes, strike 1 pauses here and calls itself as strike 2, which falls through
        // to the fade.
        if (段 < run->段数) {
            engine::TweenRef pause = a2->create_tween();
            pause->tween_interval(分身停顿);
            pause->tween_callback(engine::Callable(this, "_分身下一段", [this, run, i, 残影, 段] {
                _分身出击(run, i, 残影, 段 + 1);
            }));
            return;
        }
        // The last strike: this copy fades while the next one sets off.
        engine::TweenRef fade = a2->create_tween();
        // Alpha is faded on the afterimage itself, over its children's tint. _回收残影 sets it back to
        // 1 for the next use.
        engine::Color clear = a2->modulate();
        clear.a = 0;
        fade->tween_property(a2, kModulate, clear, 分身淡出);
        fade->tween_callback(engine::Callable(this, "_分身淡出", [this, 残影] { _回收残影(残影.get()); }));
        _分身攻击下一个(run, i + 1);
    }));
}

// ---- Afterimage burst -------------------------------------------------------------------------

void 战斗技能::_执行残影爆发(主角* 英雄, int64_t 数量, double 倍率, std::string_view 名称, const Dictionary& 效果) {
    if (英雄 == nullptr || 数量 <= 0) return;
    // The range is cut to whole cells before it becomes a length, so 8.7 counts as 8.
    const double L = double(截(值(效果, "range", 8))) * 格子像素;
    // Weak handles, because a hit in the loops below may free an enemy that a later ray would look
    // at.
    std::vector<engine::Weak<单位核心>> enemies;
    for (单位核心* u : _查询存活敌人()) enemies.emplace_back(u);
    if (enemies.empty()) return;

    // The rays share the circle evenly, 8 of them 45 degrees apart, turned by a random start.
    // Pictures and hits use the same start and step, so the copies fly along the rays that deal
    // damage.
    const double step = 2.0 * std::numbers::pi / double(数量);
    const double start = engine::Random::real() * 2.0 * std::numbers::pi;
    const Vec2 origin = 英雄->global_position();
    GlobalData* gd = GlobalData::instance();
    const bool shown = !(gd != nullptr && gd->屏蔽特效);

    if (shown) {
        for (int64_t i = 0; i < 数量; ++i) {
            Node2D* a = _获取残影();
            if (a == nullptr) break;  // no free copy: the remaining rays show nothing
            if (!放出(战斗场景.get(), a, *英雄)) {
                _回收残影(a);
                break;
            }
            const double ang = start + double(i) * step;
            // Only the picture's end point is kept within the map; the hit test below uses the
            // full length L.
            const Vec2 end = _钳制到地图内(origin + Vec2(std::cos(ang), std::sin(ang)) * L);
            const engine::Weak<Node2D> w(a);
            engine::Color clear = a->modulate();
            clear.a = 0;
            engine::TweenRef tw = a->create_tween();
            tw->tween_property(a, kGlobalPosition, end, 爆发飞行时长)
                .set_trans(engine::Trans::CUBIC)
                .set_ease(engine::Ease::OUT);
            tw->tween_property(a, kModulate, clear, 分身淡出);
            // The copy is returned once it has flown out and faded. The damage does not wait for
            // this: it is dealt during the call.
            tw->tween_callback(engine::Callable(this, "_残影爆发收回", [this, w] { _回收残影(w.get()); }));
        }
    }

    // The numbers are read once for the whole burst.
    const int64_t attack = 英雄->获取实际攻击力();
    const PlayerData::全部属性& stats = 英雄->属性();
    const double penetration = stats.破甲;
    const double s = stats.技能伤害加成 / 100.0;
    const double crit_chance = 英雄->获取暴击率();
    const double crit_mult = 英雄->获取暴击伤害倍率();
    const Dictionary record{{"name", std::string(名称)}};
    const bool fast = _是倍速模式();
    const engine::Weak<主角> hero(英雄);
    // Shared by the rays, so an enemy close to the hero, where several rays overlap, is struck
    // once in the burst.
    std::vector<char> struck(enemies.size(), 0);
    for (int64_t i = 0; i < 数量; ++i) {
        const double ang = start + double(i) * step;
        const Vec2 dir(std::cos(ang), std::sin(ang));
        for (size_t k = 0; k < enemies.size(); ++k) {
            单位核心* u = enemies[k].get();
            if (struck[k] || !存活(u)) continue;
            const Vec2 v = u->global_position() - origin;
            const double p = v.dot(dir);
            // p is the distance along the ray. For a ray to the right and an enemy 100 across and
            // 10 down, p is 100 and the enemy is 10 off the line, which counts if the width is
            // above 10. Enemies behind the origin or beyond L are left to other rays.
            if (p < 0.0 || p > L || u->global_position().distance_to(origin + dir * p) >= 爆发命中宽度) continue;
            struck[k] = 1;
            int64_t damage = std::max<int64_t>(
                1, 截(double(主角::计算最终伤害(attack, u->防御力, penetration)) * 倍率 * (1.0 + s)));
            // With a chance of 0 no random number is drawn.
            const bool crit = crit_chance > 0.0 && engine::Random::real() < crit_chance;
            // The critical factor applies to the damage already cut to a whole number and raised
            // to at least 1: 7 at 1.5 is 10.5 and becomes 11.
            if (crit) damage = engine::num::round_half_away(double(damage) * crit_mult);
            u->受到攻击(damage, crit, "普通", "近战", true);
            // The hit may have led to the hero or the enemy being freed, so both are fetched again
            // before the effect is played.
            主角* h = hero.get();
            if (h == nullptr) return;
            if (!fast && enemies[k].get() != nullptr) 技能特效系统::触发攻击特效(h, enemies[k].get(), &record);
        }
    }
}

// ---- Summoned clone ---------------------------------------------------------------------------

struct 战斗技能::召唤分身进程 {
    // The state of one summoned clone, handed from turn to turn. The clone and the hero are weak
    // handles, tested at the start of each step.
    engine::Weak<Node2D> 分身;
    engine::Weak<主角> 英雄;
    int64_t 攻击 = 0;
    double 倍率 = 1.0;
    double 持续 = 0.0;
    // An absolute time on the engine clock, set when the first turn begins.
    int64_t 结束毫秒 = 0;
    double 加成 = 0.0;  // S, read once when the loop starts
};

void 战斗技能::_执行召唤分身(主角* 英雄, const Dictionary& 功法) {
    ::战斗场景* root = 战斗场景.get();
    if (英雄 == nullptr || root == nullptr) return;
    const Dictionary effects = _获取升级后效果(功法);
    double max_count = 值(effects, "summon_count", 1);
    double duration = 值(effects, "summon_duration", 5.0);
    double factor = 值(effects, "summon_damage", 0.5);
    double M = 值(effects, "damage_mult", 1.0);
    // These affixes belong to this one skill; other summoning skills use the plain values of their
    // effects.
    if (功法.get_string("id") == "atk_005") {
        max_count += double(_获取装备特殊词条加成("快来帮忙分身数"));
        duration += double(_获取装备特殊词条加成("快来帮忙时长"));
        factor += double(_获取装备特殊词条加成("快来帮忙伤害")) / 100.0;
    }
    // Clones are counted by their group among the scene's children. One that is fading out still
    // holds its place until it leaves the group.
    int64_t present = 0;
    for (const engine::Node* c : root->children())
        if (c->is_in_group(召唤分身组)) ++present;
    // With a maximum of 1 and one clone present nothing happens. A call adds at most one clone,
    // whatever the maximum.
    if (double(present) >= max_count) return;
    M += 宝石伤害加成(*this, 功法);
    创建分身实例(英雄, M, factor, duration);
    if (!_是倍速模式()) 技能日志("[color=#ffaa00]快来帮忙！召唤1个分身协助战斗！[/color]");
}

void 战斗技能::创建分身实例(主角* 英雄, double 倍率, double 分身伤害系数, double 持续) {
    ::战斗场景* root = 战斗场景.get();
    if (英雄 == nullptr || root == nullptr) return;
    Node2D* a = _获取残影();
    // The pool is shared with the clone attack and the burst, so none may be free; the summon then
    // fails without a sound.
    if (a == nullptr) return;
    // A random spot 40 to 80 away from the hero, pulled back into the map if it falls outside.
    const double ang = engine::Random::real() * 2.0 * std::numbers::pi;
    const double dist = engine::Random::range_real(40.0, 80.0);
    root->add_child(a);
    a->set_global_position(_钳制到地图内(英雄->global_position() + Vec2(std::cos(ang), std::sin(ang)) * dist));
    // Membership is what the limit in _执行召唤分身 counts, so it has to be removed again before the
    // afterimage returns to the pool.
    a->add_to_group(召唤分身组);
    a->show();
    a->set_modulate(残影色调);
    a->set_scale(Vec2(0.1, 0.1));
    engine::TweenRef tw = a->create_tween();
    tw->tween_property(a, kScale, Vec2(1, 1) * 残影缩放, 分身飞行时长)
        .set_trans(engine::Trans::BACK)
        .set_ease(engine::Ease::OUT);

    auto run = std::make_shared<召唤分身进程>();
    run->分身 = a;
    run->英雄 = 英雄;
    // The attack is fixed at the summon: 100 with a factor of 0.5 stays 50, even if the hero's
    // attack changes later.
    run->攻击 = 截(double(英雄->获取实际攻击力()) * 分身伤害系数);
    run->倍率 = 倍率;
    run->持续 = 持续;
    engine::SceneTree* t = root->tree();
    // Without a tree there is nothing to wait on, so the clone is given back at once.
    if (t == nullptr) {
        _召唤分身结束(run);
        return;
    }
    // The loop starts a frame later, and the lifetime is counted from there.
    t->wait_frames(this, 1, engine::Callable(this, "_召唤分身开始", [this, run] {
        主角* h = run->英雄.get();
        if (run->分身.get() == nullptr) return;
        if (h == nullptr) {
            // No hero to fight beside: leave at once rather than stand there for good.
            _召唤分身结束(run);
            return;
        }
        // Seconds to milliseconds: a duration of 5.0 ends 5000 after the current tick.
        run->结束毫秒 = engine::Clock::ticks_msec() + int64_t(std::llround(run->持续 * 1000.0));
        run->加成 = h->属性().技能伤害加成 / 100.0;
        _召唤分身回合(run);
    }));
}

// One turn: with an enemy near, fly there, strike and wait 0.6 seconds; otherwise wait 0.3, search
// farther and move closer. Both ways lead back here. The end time is tested at the start of a
// turn, so a strike under way is still finished.
void 战斗技能::_召唤分身回合(const std::shared_ptr<召唤分身进程>& run) {
    Node2D* a = run->分身.get();
    if (a == nullptr) return;
    engine::SceneTree* t = a->tree();
    if (t == nullptr || engine::Clock::ticks_msec() >= run->结束毫秒 || run->英雄.get() == nullptr) {
        _召唤分身结束(run);
        return;
    }
    if (单位核心* e = _寻找最近敌人(a->global_position(), 召唤近搜)) {
        const engine::Weak<单位核心> target(e);
        engine::TweenRef tw = a->create_tween();
        tw->tween_property(a, kGlobalPosition, e->global_position(), 分身飞行时长);
        tw->tween_callback(engine::Callable(this, "_召唤分身出拳", [this, run, target] {
            Node2D* a2 = run->分身.get();
            单位核心* u = target.get();
            主角* h = run->英雄.get();
            if (a2 == nullptr) return;
            // If the target is gone on arrival no blow falls, but the wait below still leads to
            // the next turn.
            if (u != nullptr && h != nullptr) {
                // The clone's attack and the skill bonus were fixed earlier, while the penetration
                // is the hero's current one. A result of 40 at factor 1.0 and a bonus of 0.2 gives
                // 48.
                int64_t damage = std::max<int64_t>(
                    1, 截(double(主角::计算最终伤害(run->攻击, u->防御力, h->属性().破甲)) * run->倍率 *
                          (1.0 + run->加成)));
                const bool crit = h->是否触发双倍伤害();
                if (crit) damage = engine::num::round_half_away(double(damage) * h->获取暴击伤害倍率());
                u->受到攻击(damage, crit, "普通", "近战", true);
                // A tween of its own, so the punch plays while the wait runs; its 0.1 seconds are
                // over well before the 0.6.
                engine::TweenRef punch = a2->create_tween();
                punch->tween_property(a2, kScale, Vec2(0.85, 0.85), 0.05);
                punch->tween_property(a2, kScale, Vec2(1, 1) * 残影缩放, 0.05);
            }
            // A copy that has left the tree gets no further turn.
            if (engine::SceneTree* t2 = a2->tree())
                t2->wait_seconds(this, 0.6, engine::Callable(this, "_召唤分身下一回合", [this, run] { _召唤分身回合(run); }));
        }));
        return;
    }
    t->wait_seconds(this, 0.3, engine::Callable(this, "_召唤分身远搜", [this, run] {
        Node2D* a2 = run->分身.get();
        if (a2 == nullptr) return;
        单位核心* e = _寻找最近敌人(a2->global_position(), 召唤远搜);
        if (e == nullptr) {
            // Going straight back does not spin: a turn without a near enemy passes through the
            // 0.3 second wait before it gets here again.
            _召唤分身回合(run);
            return;
        }
        engine::TweenRef tw = a2->create_tween();
        tw->tween_property(a2, kGlobalPosition, e->global_position(), 爆发飞行时长);
        // Arriving deals no damage. The next turn's near search finds the enemy if it is still
        // close, and strikes then.
        tw->tween_callback(engine::Callable(this, "_召唤分身赶到", [this, run] { _召唤分身回合(run); }));
    }));
}

void 战斗技能::_召唤分身结束(const std::shared_ptr<召唤分身进程>& run) {
    Node2D* a = run->分身.get();
    if (a == nullptr) return;
    // Outside the tree the fade could not run, so the clone is returned directly.
    if (!a->is_inside_tree()) {
        a->remove_from_group(召唤分身组);
        _回收残影(a);
        return;
    }
    engine::Color clear = a->modulate();
    clear.a = 0;
    engine::TweenRef tw = a->create_tween();
    tw->tween_property(a, kModulate, clear, 0.3);
    const engine::Weak<Node2D> w(a);
    tw->tween_callback(engine::Callable(this, "_召唤分身离场", [this, w] {
        if (Node2D* a2 = w.get()) {
            // Leaves the group before going back to the pool; otherwise the same afterimage, lent
            // next to a clone attack or a burst, would count as a summoned clone.
            a2->remove_from_group(召唤分身组);
            _回收残影(a2);
        }
    }));
}

单位核心* 战斗技能::_寻找最近敌人(Vec2 点, double 半径) const {
    单位核心* best = nullptr;
    // Starting from the radius lets one comparison serve both as limit and as search for the
    // minimum. With a radius of 100, enemies at 100, 80 and 60 give the one at 60; one exactly at
    // 100 does not count, and nullptr means none was closer.
    double best_d = 半径;
    for (单位核心* u : _查询存活敌人()) {
        if (!存活(u)) continue;
        const double d = u->global_position().distance_to(点);
        if (d < best_d) best = u, best_d = d;
    }
    return best;
}
