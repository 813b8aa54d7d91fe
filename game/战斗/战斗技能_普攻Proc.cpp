// The basic attack's procs: the chance roll after each basic attack and three of its effects,
// the fire cleave, the thunder chain and the frost attack buff.
#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/系统/配置读取.h"
#include "game/自动加载/全局数据.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {

// In each pair the first colour is for the wave at the main target and the second, the same hue at
// alpha 0.6, for the waves at the extra targets.
constexpr Color kFireWave{1.0, 0.35, 0.05, 0.8}, kFireWaveAt{1.0, 0.35, 0.05, 0.6};
constexpr Color kThunderWave{0.15, 0.55, 1.0, 0.8}, kThunderWaveAt{0.15, 0.55, 1.0, 0.6};

// A number of the effects, or the default when absent or not a number.
constexpr auto 值 = 配置读取::number;

// An absent key and a value that is not a string both give an empty view. The view owns no text,
// so the dictionary must outlive it; _处理普攻Proc holds its effects in a local for that reason.
std::string_view 文本(const Dictionary& d, std::string_view key) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? std::string_view(v->as_string()) : std::string_view();
}

// Without GlobalData the effects count as shown. In this module the answer gates just the
// connecting lines; the shockwaves depend on fast mode.
bool 特效显示() {
    const GlobalData* gd = GlobalData::instance();
    return gd == nullptr || !gd->屏蔽特效;
}

// A proc's hit: the hero's formula times the factor and the skill-damage bonus, at least 1,
// never critical.
void 无暴击命中(主角& 英雄, 单位核心& 目标, double 系数) {
    const PlayerData::全部属性& a = 英雄.属性();
    const int64_t base = 主角::计算最终伤害(英雄.获取实际攻击力(), 目标.防御力, a.破甲);
    const double s = a.技能伤害加成 / 100.0;
    // The percentage becomes a fraction first: base 40, factor 0.5 and a bonus of 20 give 40 * 0.5
    // * 1.2 = 24. The fraction is cut, not rounded, before the floor of 1 applies.
    const int64_t damage = std::max<int64_t>(1, engine::num::trunc_to_int(double(base) * 系数 * (1.0 + s)));
    目标.受到攻击(damage, false, "普通", "近战", true);
}

}  // namespace

// Distance in cells where a diagonal step counts as one: 3 cells across and 1 down is 3, not 4.
// Positions are turned into cells before subtracting, so two units in the same cell are at
// distance 0.
int64_t 战斗技能::_单位格子距离(const 单位核心& 甲, const 单位核心& 乙) {
    const Vec2 a = 甲.global_position(), b = 乙.global_position();
    auto cell = [](double v) { return engine::num::trunc_to_int(v / double(单位核心::格子大小)); };
    return std::max(std::abs(cell(a.x) - cell(b.x)), std::abs(cell(a.y) - cell(b.y)));
}

double 战斗技能::_计算Proc概率(const Dictionary& 功法, const Dictionary& 效果) {
    // Gem bonuses are fractions and the equipment affix is in percent points: 0.3 with a gem of
    // 0.05 and an affix of 10 gives 0.3 + 0.05 + 0.1 = 0.45. The sum is not capped.
    double chance = 值(效果, "proc_chance", 0.3);
    // Every socketed gem counts here, whether or not the skill takes gems.
    if (const Variant* gems = 功法.find("gems"); gems != nullptr && gems->is_array())
        for (const Variant& g : gems->array_ref())
            if (g.is_dict() && !g.dict_ref().empty())
                chance += 获取宝石实际加成(g.dict_ref(), "触发概率加成");
    // The skill id picks the affix that raises its chance. For other ids the name stays empty and
    // the equipment is not asked.
    const std::string_view id = 文本(功法, "id");
    std::string_view affix;
    if (id == "atk_001") affix = "烈火刀法概率";
    else if (id == "atk_002") affix = "雷霆刀法概率";
    else if (id == "atk_004") affix = "分身攻击概率";
    if (!affix.empty()) chance += double(_获取装备特殊词条加成(affix)) / 100.0;
    return chance;
}

void 战斗技能::_处理普攻Proc(const Dictionary& 功法, 主角* 英雄, 单位核心* 主目标, int64_t 基础伤害) {
    if (英雄 == nullptr || 功法.empty()) return;
    // This dictionary owns the text that the type below points into, so it has to live until the
    // last comparison.
    const Dictionary effects = _解析效果(功法);
    const std::string_view type = 文本(effects, "proc_type");
    if (type.empty()) return;
    // Random::real() lies in [0, 1): a chance of 1 or more always fires.
    if (engine::Random::real() > _计算Proc概率(功法, effects)) return;
    // The roll is already won here; an unknown type simply does nothing. The frost buff and the
    // summon take no main target, so they also work when it is null, while the cleave and the
    // chain return at once.
    if (type == "cleave") _执行烈火Cleave(英雄, 主目标, 基础伤害, 功法);
    else if (type == "lightning_chain") _执行雷霆连锁(英雄, 主目标, 基础伤害, 功法);
    else if (type == "atk_buff") _执行寒冰攻击Buff(英雄, 功法);
    else if (type == "afterimage") _执行分身攻击(英雄, 主目标, 基础伤害, 功法);
    else if (type == "summon_assistant") _执行召唤分身(英雄, 功法);
}

// The base damage is left unnamed because the hits are worked out afresh from the hero's attack
// and the target's defence in 无暴击命中.
void 战斗技能::_执行烈火Cleave(主角* 英雄, 单位核心* 主目标, int64_t, const Dictionary& 功法) {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr || 英雄 == nullptr || 主目标 == nullptr) return;
    const Dictionary effects = _解析效果(功法);
    // Gem bonuses add to the factor rather than multiply it: 1.0 with two gems of 0.1 gives 1.2.
    double M = 值(effects, "damage_mult", 1.0);
    if (const Variant* gems = 功法.find("gems"); gems != nullptr && gems->is_array())
        for (const Variant& g : gems->array_ref())
            if (g.is_dict() && !g.dict_ref().empty()) M += 获取宝石实际加成(g.dict_ref(), "伤害加成");
    const int64_t reach = 英雄->获取实际攻击范围();

    // A scratch list shared with the thunder chain, so its content holds for one call and must be
    // cleared first.
    _proc候选.clear();
    for (单位核心* u : root->_查询存活敌人())
        if (u != 主目标 && u != nullptr && u->当前生命 > 0 && _单位格子距离(*u, *主目标) <= reach)
            _proc候选.push_back(u);
    const Vec2 at = 英雄->global_position();
    // Candidates were filtered by their distance to the main target but are ranked by their
    // distance to the hero. Squared distances give the same order without a root, and the stable
    // sort keeps the query's order among equals.
    std::stable_sort(_proc候选.begin(), _proc候选.end(), [at](const 单位核心* a, const 单位核心* b) {
        return a->global_position().distance_squared_to(at) < b->global_position().distance_squared_to(at);
    });
    const int64_t count = engine::num::trunc_to_int(值(effects, "extra_targets", 2)) + _获取装备特殊词条加成("烈火刀法目标数");
    // The count is raised to 0 before the cast, since a negative number would become a huge
    // size_t. With 5 candidates, 2 extra targets and an affix of 1, n is 3.
    const size_t n = std::min(_proc候选.size(), size_t(std::max<int64_t>(0, count)));

    const bool fast = root->_是倍速模式, shown = 特效显示();
    const Vec2 from = 主目标->global_position();
    if (!fast) 技能特效系统::播放分层冲击波(root, from, kFireWave);
    for (size_t i = 0; i < n; ++i) {
        单位核心* u = _proc候选[i];
        无暴击命中(*英雄, *u, M);
        // Fast mode drops the pictures but not the hit, so the damage is the same at either speed.
        if (fast) continue;
        if (shown) _生成闪电连线(from, u->global_position(), true);
        技能特效系统::播放分层冲击波(root, u->global_position(), kFireWaveAt);
    }
}

void 战斗技能::_执行雷霆连锁(主角* 英雄, 单位核心* 主目标, int64_t, const Dictionary& 功法) {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr || 英雄 == nullptr || 主目标 == nullptr) return;
    const Dictionary effects = _解析效果(功法);
    const double M = 值(effects, "damage_mult", 1.0);
    const int64_t links = engine::num::trunc_to_int(值(effects, "chain_count", 2)) + _获取装备特殊词条加成("雷霆刀法目标数");
    // The factor is applied once to each link and does not shrink further along the chain: with
    // 1.0 and 0.5, the first and the second link both strike at 0.5.
    const double link_factor = 值(effects, "chain_damage_mult", 0.5);
    const int64_t reach = 英雄->获取实际攻击范围();

    _proc候选.clear();
    for (单位核心* u : root->_查询存活敌人())
        if (u != 主目标 && u != nullptr && u->当前生命 > 0 && _单位格子距离(*u, *主目标) <= reach)
            _proc候选.push_back(u);
    const Vec2 from = 主目标->global_position();
    // Unlike the cleave, the ranking is by distance to the main target, where the lines start.
    std::stable_sort(_proc候选.begin(), _proc候选.end(), [from](const 单位核心* a, const 单位核心* b) {
        return a->global_position().distance_squared_to(from) < b->global_position().distance_squared_to(from);
    });
    const size_t n = std::min(_proc候选.size(), size_t(std::max<int64_t>(0, links)));

    const bool fast = root->_是倍速模式, shown = 特效显示();
    if (!fast) 技能特效系统::播放分层冲击波(root, from, kThunderWave);
    // Every link strikes at once and every line starts at the main target.
    for (size_t i = 0; i < n; ++i) {
        单位核心* u = _proc候选[i];
        无暴击命中(*英雄, *u, M * link_factor);
        if (fast) continue;
        if (shown) _生成闪电连线(from, u->global_position(), false);
        技能特效系统::播放分层冲击波(root, u->global_position(), kThunderWaveAt);
    }
}

void 战斗技能::_执行寒冰攻击Buff(主角* 英雄, const Dictionary& 功法) {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr || 英雄 == nullptr) return;
    const Dictionary effects = _解析效果(功法);
    double P = 值(effects, "buff_atk_percent", 0.1);
    const double duration = 值(effects, "buff_duration", 5.0);
    // Both affixes are turned into extra attack: a pierce of 2 adds 0.1 and a chance of 20 adds
    // 0.2 * 0.5 = 0.1, so a base of 0.1 ends at 0.3.
    if (const int64_t pierce = _获取装备特殊词条加成("寒冰剑法穿透"); pierce > 0) P += double(pierce) * 0.05;
    if (const double rate = double(_获取装备特殊词条加成("寒冰剑法概率")) / 100.0; rate > 0) P += rate * 0.5;
    // The buff manager takes percent, so 0.3 goes in as 30. If the scene has no manager of this
    // type, the cast gives null and no buff is added.
    if (auto* buffs = dynamic_cast<buff管理器*>(root->_buff管理器)) buffs->添加寒冰Buff(P * 100.0, duration);
}
