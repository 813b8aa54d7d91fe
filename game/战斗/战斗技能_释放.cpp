// Casting an equipped active skill: the shared skill hit and the dispatcher that picks the
// targets by the skill's target mode and starts the execution that deals the damage.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/RichTextMarkup.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特殊词条缓存.h"
#include "game/战斗/系统/配置读取.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {

// A number of the effects, or the default when absent or not a number.
constexpr auto 值 = 配置读取::number;
// The number is cut toward zero, so 2.9 in the data counts as 2; a default passes through the same
// path as a double.
int64_t 整(const Dictionary& e, std::string_view key, int64_t def) {
    return engine::num::trunc_to_int(值(e, key, double(def)));
}
int64_t 截(double v) { return engine::num::trunc_to_int(v); }

// Hands out a view of the text held by the dictionary, or of the default. It owns nothing, so the
// entry must stay in place for as long as the view is read.
std::string_view 文本(const Dictionary& d, std::string_view key, std::string_view def) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? std::string_view(v->as_string()) : def;
}

double 距离平方(const 单位核心* a, Vec2 p) { return a->global_position().distance_squared_to(p); }

// Squared distances give the same order as real ones and spare the root. The sort is stable:
// enemies equally far away keep the order the query gave them.
void 按距离排序(std::vector<单位核心*>& list, Vec2 from) {
    std::stable_sort(list.begin(), list.end(),
                     [from](const 单位核心* a, const 单位核心* b) { return 距离平方(a, from) < 距离平方(b, from); });
}

// The heaven-punishment affixes: not among the cached names, so summed here by the same rule
// over the worn weapon, relic and the title keys that contain the name (no generic titles).
int64_t 神罚词条(std::string_view 名称) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return 0;
    Dictionary titles;
    for (const auto& [key, v] : gd->获取佩戴称号加成())
        if (engine::str::contains(key, 名称)) titles.set(key, v);
    return 特殊词条缓存::计算(名称, gd->已装备栏.get_dict("武器"), gd->已装备栏.get_dict("遗物"), titles);
}

}  // namespace

// ---- The skill hit ---------------------------------------------------------------------

战斗技能::技能伤害 战斗技能::_计算技能伤害(主角& 英雄, 单位核心& 目标, double 倍率) {
    // Reads the attack afresh for this one hit; the overload below takes it from the caller, so
    // that a blast can use one value for all its hits.
    return _计算技能伤害(英雄, 目标, 倍率, 英雄.获取实际攻击力());
}

// Only reckons a hit and rolls its crit; the caller has to deal it. Base 101, multiplier 1.5 and
// bonus 50 give 101 * 1.5 * 1.5 = 227.25, cut to 227; a crit at 1.5 makes 340.5, rounded to 341.
// 基础 stays at 101, before multiplier, bonus and crit.
战斗技能::技能伤害 战斗技能::_计算技能伤害(主角& 英雄, 单位核心& 目标, double 倍率, int64_t 攻击) {
    const PlayerData::全部属性& a = 英雄.属性();
    技能伤害 out;
    out.基础 = 主角::计算最终伤害(攻击, 目标.防御力, a.破甲);
    const double s = a.技能伤害加成 / 100.0;
    // The floor of 1 comes before the crit, so even a multiplier of 0 leaves a hit of 1 for the
    // crit to raise.
    out.伤害 = std::max<int64_t>(1, 截(double(out.基础) * 倍率 * (1.0 + s)));
    out.暴击 = 英雄.是否触发双倍伤害();
    if (out.暴击) out.伤害 = engine::num::round_half_away(double(out.伤害) * 英雄.获取暴击伤害倍率());
    return out;
}

战斗技能::技能伤害 战斗技能::_技能命中(主角* 英雄, 单位核心* 目标, double 倍率) {
    if (英雄 == nullptr || 目标 == nullptr) return {};
    return _技能命中(英雄, 目标, 倍率, 英雄->获取实际攻击力());
}

战斗技能::技能伤害 战斗技能::_技能命中(主角* 英雄, 单位核心* 目标, double 倍率, int64_t 攻击) {
    if (英雄 == nullptr || 目标 == nullptr) return {};
    // The result goes back to the caller after the blow, because the single-target cast still
    // needs its 基础 for the procs.
    const 技能伤害 hit = _计算技能伤害(*英雄, *目标, 倍率, 攻击);
    目标->受到攻击(hit.伤害, hit.暴击, "普通", "近战", true);
    return hit;
}

// ---- The dispatcher --------------------------------------------------------------------

bool 战斗技能::释放装备功法(const Dictionary& 功法, 主角* 英雄) {
    // False means that nothing was cast: no skill, no hero, or no enemy the mode could use. True
    // means that the mode was carried out, even if it struck nobody, as a whirl in empty space
    // does.
    if (功法.empty() || 英雄 == nullptr) return false;

    // Log lines carry markup: the name from the data goes in escaped; the prompt is plain text.
    const std::string_view plain_name = 文本(功法, "name", "?");
    const std::string name = engine::RichTextMarkup::escape(plain_name);
    // Must live for the whole cast: type below is a view into it, and some executions receive it
    // as a whole.
    Dictionary effects = _解析效果(功法);
    const std::string_view type = 文本(effects, "type", "");
    const std::string target_mode(文本(effects, "target", "single"));
    const double M = 值(effects, "damage_mult", 1.0);
    // Null when the hero is outside a tree; it is passed on only to the fireball and lightning
    // effects.
    engine::Node* scene = 英雄->tree() != nullptr ? 英雄->tree()->current_scene() : nullptr;
    const bool fast = _是倍速模式();
    // Taken once, so searches, sorting and launch points all measure from where the hero stood
    // when the cast began.
    const Vec2 at = 英雄->global_position();
    // The two bonus sources differ in scale. A gives whole points, divided by 100 where they mean
    // damage; G gives damage as a fraction, added as it is. With M 1.5, A 20 and G 0.3 the factor
    // is 1.5 * (1 + 0.2 + 0.3) = 2.25.
    auto A = [this](std::string_view n) { return _获取装备特殊词条加成(n); };
    auto G = [this, &功法](std::string_view k) { return _获取宝石总加成(功法, k); };

    // Tested before the target mode, so a passive or aura deals no damage here, whatever its
    // target says.
    if (type == "passive" || type == "aura") {
        技能日志(type == "passive" ? engine::format("[color=#5cb874]%s：被动生效[/color]", name)
                                   : engine::format("[color=#e0b14a]%s：光环展开[/color]", name));
        if (!fast) 技能特效系统::触发攻击特效(英雄, 英雄, &功法);
        return true;
    }

    if (target_mode == "aoe") {
        // A radius in cells. The gem part is cut by itself before it is added: 3 + 1 + 1.7 gives
        // 5.
        const int64_t R = 整(effects, "radius", 3) + A("旋风斩范围") + 截(G("范围加成"));
        const double F = M * (1.0 + double(A("旋风斩伤害")) / 100.0 + G("伤害加成"));
        const int64_t hits = _执行AoE(英雄, R, F);
        // The effect gets a figure of its own, attack times F with no target's armour in it, and
        // at least 1.
        const int64_t W = std::max<int64_t>(1, 截(double(英雄->攻击力) * F));
        技能特效系统::生成旋风(W, 英雄, double(R) * 格子像素, 范围旋风时长);
        技能日志(engine::format("[color=#e0b14a]旋风斩：AoE(%d格) 命中 %d[/color]", R, hits));
        return true;
    }

    if (target_mode == "leap_smash") {
        const int64_t reach = 整(effects, "range", 10);
        const int64_t P = 整(effects, "splash", 2) + A("崩山击范围") + 截(G("范围加成"));
        std::vector<单位核心*> cands;
        _查询存活敌人(at, reach, cands);
        if (cands.empty()) {
            技能日志(engine::format("[color=#e85d3a]%s：%d格内无目标[/color]", name, reach));
            return false;
        }
        const double r = double(P) * 格子像素;
        单位核心* best = nullptr;
        // The landing target is the enemy with the most candidates within the splash, itself
        // included. Of three in a row, each one splash radius apart, the middle counts 3 and the
        // outer two 2. A tie keeps the earlier one, and starting at -1 means a non-empty list
        // always yields a target.
        int64_t best_count = -1;
        for (单位核心* c : cands) {
            int64_t count = 0;
            for (单位核心* o : cands)
                if (距离平方(o, c->global_position()) <= r * r) ++count;
            if (count > best_count) best = c, best_count = count;
        }
        const double F = M * (1.0 + double(A("崩山击伤害")) / 100.0 + G("伤害加成"));
        _执行崩山击(英雄, best, P, F, name);
        return true;
    }

    if (target_mode == "single_shot") {
        const int64_t reach =
            effects.has("range") ? 整(effects, "range", 10) : effects.has("radius") ? 整(effects, "radius", 10) : 10;
        std::vector<单位核心*> cands;
        _查询存活敌人(at, reach, cands);
        if (cands.empty()) {
            技能日志(engine::format("[color=#e85d3a]%s：附近无目标（共%d敌人）[/color]", name, _查询存活敌人数量()));
            return false;
        }
        按距离排序(cands, at);
        // Zero or less launches nothing, yet the cast still counts as done.
        const int64_t N = 整(effects, "fireball_count", 3) + A("火球术目标数");
        // Every socketed record counts here, whether or not the skill takes gems.
        double gems = 0.0;
        if (const Variant* list = 功法.find("gems"); list != nullptr && list->is_array())
            for (const Variant& g : list->array_ref())
                if (g.is_dict()) gems += 获取宝石实际加成(g.dict_ref(), "伤害加成");
        const double F = M * (1.0 + double(A("火球术伤害")) / 100.0 + gems);
        const std::string_view icon = 文本(功法, "icon", "");
        int64_t launched = 0;
        for (单位核心* t : cands) {
            if (launched >= N) break;
            // Damage and crit are settled at launch, separately for each target, and travel with
            // the fireball; this branch calls no hit itself.
            const 技能伤害 d = _计算技能伤害(*英雄, *t, F);
            技能特效系统::发射火球并命中(scene, at, t, d.伤害, icon, d.暴击);
            ++launched;
        }
        技能日志(engine::format("[color=#4a8fbf]%s：对%d个目标发射[/color]", name, launched));
        return true;
    }

    if (target_mode == "multi_dash") {
        const int64_t K = 整(effects, "hit_count", 5);
        const std::span<单位核心* const> all = _查询存活敌人();
        if (all.empty()) {
            技能日志(engine::format("[color=#e85d3a]%s：无法使用（无存活敌人）[/color]", name));
            _显示重要提示(engine::format("%s：无存活敌人", plain_name), engine::Color(1.0, 0.4, 0.3));
            return false;
        }
        std::vector<单位核心*> list;
        // A negative count would turn into a huge size_t here, so it is raised to 0 first.
        list.reserve(size_t(std::max<int64_t>(0, K)));
        // Drawn with replacement: the same enemy may come up several times, so 5 hits on 2 enemies
        // still make 5 entries. The upper bound is inclusive and needs the non-empty check above.
        for (int64_t i = 0; i < K; ++i)
            list.push_back(all[size_t(engine::Random::range_int(0, int64_t(all.size()) - 1))]);
        _执行狂风骤雨(英雄, list, M, name);
        return true;
    }

    if (target_mode == "chain") {
        单位核心* first = _获取最近存活敌人(at);
        if (first == nullptr) return false;
        const int64_t C = 整(effects, "range", 5) + 截(G("范围加成"));
        const double reach = double(C) * 格子像素;
        if (距离平方(first, at) > reach * reach) return false;
        const double F = M * (1.0 + G("伤害加成"));
        // The dictionary handed on must carry the range with the gems in it, the same one the
        // first target was tested against.
        effects.set("range", C);  // the cast's own copy
        _执行闪电链(英雄, first, F, effects, name);
        return true;
    }

    if (target_mode == "afterimage_burst") {
        // Summed first and cut once, so fractions can add up: 5.5 + 1 + 0.6 gives 7.
        const int64_t count = 截(值(effects, "afterimage_count", 5) + double(A("我发飙了残影")) + G("残影数量"));
        const double F = M * (1.0 + double(A("我发飙了伤害")) / 100.0 + G("伤害加成"));
        _执行残影爆发(英雄, count, F, name, effects);
        return true;
    }

    if (target_mode == "fire_wall" || target_mode == "bomb_shot") {
        const bool wall = target_mode == "fire_wall";
        // The reach may be a fraction of a cell, unlike the radii, which are cut to whole cells.
        const double reach = 值(effects, "range", wall ? 5.0 : 8.0) * 格子像素;
        std::vector<单位核心*> cands;
        if (engine::SceneTree* t = 英雄->tree())
            for (engine::Node* n : t->group_view("unit")) {
                单位核心* u = 单位核心::转单位(n);
                if (_是可见存活敌人(u) && 距离平方(u, at) <= reach * reach) cands.push_back(u);
            }
        if (cands.empty()) {
            技能日志(engine::format("[color=#e85d3a]%s：攻击范围内无目标[/color]", name));
            return false;
        }
        if (wall) {
            const int64_t R = 整(effects, "radius", 2) + 截(G("范围加成")) + A("火墙范围");
            const double D = 值(effects, "duration", 2.0), I = 值(effects, "tick_interval", 0.5);
            const double F = M * (1.0 + G("伤害加成") + double(A("火墙伤害")) / 100.0);
            // Without the affix there is still one wall.
            const int64_t walls = std::max<int64_t>(1, A("火墙数量"));
            std::vector<单位核心*> taken;
            // Each wall takes a different enemy as its centre, so 5 walls against 3 enemies end
            // after 3. All centres are fixed now; the first wall burns at once and wall k follows
            // after k intervals, at the spot its enemy held at the cast.
            for (int64_t k = 0; k < walls; ++k) {
                单位核心* t = _选取火墙最佳目标(cands, taken, double(R) * 格子像素);
                if (t == nullptr) break;
                taken.push_back(t);
                if (k == 0)
                    _执行火墙(英雄, t->global_position(), R, D, I, F, name);
                else
                    _延迟放置火墙(英雄, t->global_position(), R, D, I, F, name, double(k) * 火墙间隔);
            }
            return true;
        }
        const int64_t B = 整(effects, "explosion_radius", 2) + 截(G("范围加成"));
        const int64_t shots = 整(effects, "shot_count", 3);
        按距离排序(cands, at);
        const double F = M * (1.0 + G("伤害加成"));
        int64_t launched = 0;
        // One bomb per enemy, nearest first: 3 shots at 2 enemies launch 2. Each starts at a
        // random angle, 10 to 40 pixels from the hero.
        for (单位核心* t : cands) {
            if (launched >= shots) break;
            const double angle = engine::Random::range_real(0.0, 2.0 * std::numbers::pi);
            const double dist = engine::Random::range_real(10.0, 40.0);
            _执行VorelOut(英雄, at + Vec2(std::cos(angle), std::sin(angle)) * dist, t, B, F, name);
            ++launched;
        }
        技能日志(engine::format("[color=#4a8fbf]%s：发射%d个火球[/color]", name, launched));
        return true;
    }

    if (target_mode == "heaven_punishment") {
        const PlayerData::全部属性& a = 英雄->属性();
        // The worn weapon's and relic's affixes add bolts and damage beside the talents.
        const int64_t bolts = std::clamp<int64_t>(
            整(effects, "lightning_count", 5) + 截(G("目标加成")) + a.神罚目标数加成 + 神罚词条("神罚目标数"), 0, 神罚上限);
        const std::span<单位核心* const> alive = _查询存活敌人();
        // A copy, because the draw below removes entries and a span only looks at a list owned
        // elsewhere.
        std::vector<单位核心*> pool(alive.begin(), alive.end());
        if (pool.empty()) return false;
        const double T = (a.神罚伤害加成 + double(神罚词条("神罚伤害"))) / 100.0;
        const int64_t n = std::min<int64_t>(bolts, int64_t(pool.size()));
        for (int64_t i = 0; i < n; ++i) {
            // Drawn without replacement: the last entry fills the gap, so [a, b, c] with a picked
            // becomes [c, b]. No entry is struck twice, and n never exceeds the pool, so it is not
            // empty at a draw.
            const size_t pick = size_t(engine::Random::range_int(0, int64_t(pool.size()) - 1));
            单位核心* e = pool[pick];
            pool[pick] = pool.back();
            pool.pop_back();
            // Read before the hit, so the lightning can be placed afterwards without asking the
            // struck enemy.
            const Vec2 where = e->global_position();
            _技能命中(英雄, e, M * (1.0 + T));
            技能特效系统::播放雷电特效(scene, where);
        }
        return true;
    }

    // "single", and every mode not named above.
    单位核心* target = _获取最近存活敌人(at);
    if (target == nullptr) {
        技能日志(engine::format("[color=#e85d3a]%s：攻击范围内无目标[/color]", name));
        return false;
    }
    const Vec2 tp = target->global_position();
    // Distance in whole cells, the larger of the two axes, so a diagonal step counts as 1. Each
    // position is cut to its cell first: 3.9 and 5.1 are cells 3 and 5, hence 2 apart.
    const int64_t dx = std::abs(截(at.x / 格子像素) - 截(tp.x / 格子像素));
    const int64_t dy = std::abs(截(at.y / 格子像素) - 截(tp.y / 格子像素));
    if (std::max(dx, dy) > 英雄->获取实际攻击范围()) {
        技能日志(engine::format("[color=#e85d3a]%s：目标超出攻击范围[/color]", name));
        return false;
    }
    const 技能伤害 hit = _技能命中(英雄, target, M);
    // Of the branches here, this is the one that restarts the basic attack's cooldown, and only
    // once the hit has been made.
    英雄->攻击冷却计时 = 英雄->获取攻击冷却();
    if (!fast) {
        if (type == "active")
            技能特效系统::触发主动技能(英雄, target, &功法);
        else
            技能特效系统::触发攻击特效(英雄, target, &功法);
    }
    // The procs build on the base damage, so the skill's multiplier, bonus and crit do not carry
    // over into them.
    _处理普攻Proc(功法, 英雄, target, hit.基础);
    return true;
}

// ---- The root's fast mode ------------------------------------------------------------

bool 战斗技能::_是倍速模式() const {
    // Without a root the answer is false, the normal speed at which effects are shown.
    const ::战斗场景* root = 战斗场景.get();
    return root != nullptr && root->_是倍速模式;
}
