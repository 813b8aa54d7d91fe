// The hero's automatic basic attack: targets in range nearest first, damage per target with
// the skill multiplier, support gems, skill bonus and crit; the gun hand-off; life steal.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景接口.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/音频管理.h"

using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {

// Asks the current scene for an optional interface. The result is null when the hero is outside
// the tree, there is no scene, or the scene does not implement `I`, so each caller tests it and
// simply goes without that feature.
template <class I>
I* scene_offers(engine::Node& hero) {
    engine::SceneTree* t = hero.tree();
    engine::Node* scene = t ? t->current_scene() : nullptr;
    return scene ? scene->as<I>() : nullptr;
}

// "effects" is preferred to "effect", and an entry that is not a dictionary is passed over. The
// result is a reference into the skill or to the static empty dictionary, so it is valid only as
// long as the skill is.
const Dictionary& effects_of(const Dictionary* skill) {
    static const Dictionary none;
    if (!skill) return none;
    if (const Variant* e = skill->find("effects"); e && e->is_dict()) return e->dict_ref();
    if (const Variant* e = skill->find("effect"); e && e->is_dict()) return e->dict_ref();
    return none;
}

bool has_fire(const Dictionary& effects) {
    std::string a = effects.get_string("attribute", "");
    // The cast to unsigned char matters, because `tolower` is undefined for negative values, which
    // bytes of non-ASCII text can have.
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return a.find("fire") != std::string::npos;
}

}  // namespace

void 主角::step_timers(double delta) {
    攻击冷却计时 = std::max(0.0, 攻击冷却计时 - delta);
    _生命偷取冷却 = std::max(0.0, _生命偷取冷却 - delta);
}

// Adds the base value, the per-level gain for each level above the first, and every milestone from
// level 2 up to the gem's level. A level 5 gem with base 0.10, 0.02 per level and a milestone of
// 0.05 at "5" gives 0.10 + 0.08 + 0.05 = 0.23.
double 主角::_获取宝石实际效果(const Dictionary& 宝石, std::string_view 属性名) {
    if (宝石.empty()) return 0.0;
    int64_t level = 1;
    if (const Variant* v = 宝石.find("等级")) level = v->as_int(1);
    else if (const Variant* v = 宝石.find("level")) level = v->as_int(1);
    double value = 宝石.get_dict("效果").get_float(属性名, 0.0);
    const Dictionary up = 宝石.get_dict("升级");
    const Dictionary per = up.get_dict("每级");
    if (per.has(属性名)) value += per.get_float(属性名, 0.0) * double(level - 1);
    const Dictionary milestones = up.get_dict("里程碑");
    for (int64_t l = 2; l <= level; ++l) {
        const Variant* at = milestones.find(std::to_string(l));
        if (at && at->is_dict()) value += at->dict_ref().get_float(属性名, 0.0);
    }
    return value;
}

void 主角::自动攻击(double, std::span<单位核心* const> 怪物列表, engine::Node2D* 传送门) {
    GlobalData* gd = GlobalData::instance();
    if ((gd && !gd->自动普攻开关) || 是否正在移动 || 攻击冷却计时 > 0) return;
    auto alive = [](const 单位核心* m) { return m && m->当前生命 > 0; };
    // With a portal given and nobody left alive, the hero is only pointed at it; `movement_step`
    // does the walking. Manual control or automatic battle leaves his heading alone.
    if (传送门 && std::none_of(怪物列表.begin(), 怪物列表.end(), alive)) {
        if (!手动控制中 && !(gd && gd->自动战斗开关)) {
            _移动方向 = (传送门->global_position() - global_position()).normalized();
            是否正在移动 = true;
        }
        return;
    }
    const int64_t R = 获取实际攻击范围();
    const double P = double(R + 1) * GridData::格子大小;
    in_range_.clear();
    for (单位核心* m : 怪物列表) {
        if (!alive(m)) continue;
        const int cells = _格子距离(当前格子, m->当前格子);
        const double edge = std::max(0.0, position().distance_to(m->position()) - m->获取碰撞半径());
        // The second test measures to the monster's edge, so large bodies count sooner. With R =
        // 1, a centre 2.4 cells away and a radius of half a cell leave 1.9 cells, which is within
        // the limit of 2.
        if (cells <= R || edge <= P) in_range_.push_back({cells, m});
    }
    if (in_range_.empty()) return;
    // A negative target count becomes 0. The list is then empty and the attack returns before it
    // starts the cooldown.
    const size_t k = std::min<size_t>(size_t(std::max<int64_t>(获取实际攻击目标数(), 0)), in_range_.size());
    std::partial_sort(in_range_.begin(), in_range_.begin() + k, in_range_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    targets_.clear();
    for (size_t i = 0; i < k; ++i) targets_.push_back(in_range_[i].second);
    _执行多目标攻击(targets_);
}

void 主角::_执行多目标攻击(std::span<单位核心* const> 目标列表) {
    if (目标列表.empty()) return;
    if (auto* stuck = scene_offers<卡住计时接口>(*this)) stuck->重置卡住计时器(position());
    攻击冷却计时 = 获取攻击冷却();
    if (AudioManager* audio = AudioManager::instance()) audio->播放音效(普攻音效);
    GlobalData* gd = GlobalData::instance();
    const Dictionary* skill = gd ? gd->槽位功法(0) : nullptr;
    if (skill && skill->empty()) skill = nullptr;
    const Dictionary& effects = effects_of(skill);
    double mult = effects.get_float("damage_mult", 1.0);
    if (skill)
        for (const Variant& g : skill->get_array("gems"))
            if (g.is_dict() && !g.dict_ref().empty()) mult += _获取宝石实际效果(g.dict_ref(), "伤害加成");
    单位核心* first = 目标列表.front();
    const bool first_alive = first && first->is_inside_tree();
    const std::string proc = effects.get_string("proc_type", "");
    // A non-empty proc name can only come from a skill, so `skill` is not null here. The scene
    // takes over the shot, and the damage loop, life steal and procs below are skipped.
    if (proc == "gun_shot" || proc == "mp5_shot") {
        if (proc == "gun_shot") {
            if (auto* gun = scene_offers<开枪接口>(*this)) gun->_执行开枪(this, first_alive ? first : nullptr, *skill);
        } else if (auto* mp5 = scene_offers<MP5接口>(*this)) {
            mp5->_执行MP5(this, first_alive ? first : nullptr, *skill);
        }
        播放攻击脉冲();
        return;
    }
    const auto& a = 属性();
    const double bonus = a.技能伤害加成 / 100.0;
    const bool fire = has_fire(effects);
    auto* lines = (gd && gd->屏蔽特效) ? nullptr : scene_offers<闪电连线接口>(*this);
    int64_t main_damage = 0;
    bool hit_any = false;
    for (单位核心* t : 目标列表) {
        // Checked again for each target, since an earlier hit in this loop may have had effects on
        // the others.
        if (!t || !t->is_inside_tree() || t->当前生命 <= 0) continue;
        const int64_t base = 计算最终伤害(获取实际攻击力(), t->防御力, a.破甲);
        // Base 100 with a multiplier of 1.73 and a 20 percent bonus gives 207.6, cut to 207; a
        // crit factor of 2 then makes it 414. The floor of 1 is applied before the crit.
        int64_t damage = std::max<int64_t>(1, int64_t(double(base) * mult * (1.0 + bonus)));
        const bool crit = 是否触发双倍伤害();
        if (crit) damage = std::llround(double(damage) * 获取暴击伤害倍率());
        t->受到攻击(damage, crit, "普通", "近战", true);
        if (!hit_any) {
            hit_any = true;
            // Life steal counts only the first target actually struck, crit included, so more
            // targets do not heal more.
            main_damage = damage;
        }
        if (skill) 技能特效系统::触发攻击特效(this, t, skill);
        if (lines) lines->_生成闪电连线(global_position(), t->global_position(), fire);
    }
    if (hit_any && main_damage > 0) _应用生命偷取(main_damage);
    if (skill && first && first->is_inside_tree())
        if (auto* procs = scene_offers<普攻Proc接口>(*this)) procs->_处理普攻Proc(*skill, this, first, 0);
    播放攻击脉冲();
}

void 主角::_应用生命偷取(int64_t 伤害值) {
    if (伤害值 <= 0 || _生命偷取冷却 > 0 || 当前生命 <= 0) return;
    const double rate = 属性().生命偷取;
    if (rate <= 0) return;
    // Started only once a positive rate is known. A hit of 207 at 5 percent heals 10, at least 1
    // is given, and life stops at its maximum.
    _生命偷取冷却 = 生命偷取冷却时间;
    const int64_t heal = std::max<int64_t>(1, int64_t(double(伤害值) * rate / 100.0));
    当前生命 = std::min(最大生命, 当前生命 + heal);
    if (auto* numbers = scene_offers<吸血飘字接口>(*this)) numbers->_显示吸血飘字(heal, position());
}
