/*
 * Turns the player's base values, level and bonuses into final stats. 收集属性来源 asks GlobalData for
 * the bonuses and sorts them by origin into one 属性来源; the function for each stat then works from
 * that snapshot and the player's own fields. 计算全部属性 gathers once for the whole set, while a single
 * getter gathers again at each call. The same accumulating calls can also fill a dictionary
 * collector, which is how the bonus dictionaries are made. Whole-number sums saturate instead of
 * overflowing.
 */
#include "game/玩家数据.h"

#include <algorithm>
#include <limits>

#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "game/字典加成收集器.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/经验公式.h"
#include "game/词条数据.h"

using engine::Dictionary;
using engine::Variant;
using K = 属性键;

namespace {

// Cut toward zero, saturating (engine::num::trunc_to_int, inlined for the hot path).
inline int64_t cut(double v) {
    // The bound is 2^63, as the largest int64_t has no exact double. Casting a value outside the
    // range would be undefined behaviour, so both ends are caught first.
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    // NaN fails both comparisons above and is the only value unequal to itself; it becomes 0.
    if (v != v) return 0;
    return static_cast<int64_t>(v);
}
// The same, kept as a real for the sums it takes part in.
inline double cutd(double v) { return static_cast<double>(cut(v)); }

// Every sum and product of stats saturates: a piece from a file may carry any number.
using engine::num::add_sat;
using engine::num::mul_sat;

// base + (level - 1) * growth.
inline int64_t grown(int64_t base, int64_t level, int64_t growth) {
    // Level 1 gives the bare base: base 100 and growth 20 give 180 at level 5.
    return add_sat(base, mul_sat(level - 1, growth));
}

// Worn equipment and relic, summed key by key.
void gather_external(GlobalData& gd, 加成收集器& c) {
    gd.累加装备属性加成(c);
    gd.累加遗物加成(c);
}

}  // namespace

// ---- Stored values ----

void PlayerData::设置等级(int64_t v) { _等级 = engine::num::clampi(v, 1, 获取等级上限()); }

// The cap is applied only at the moment of setting; if it falls later, the stored value is not
// trimmed here.
void PlayerData::设置当前灵力(int64_t v) { _当前灵力 = engine::num::clampi(v, 0, 获取灵力上限()); }

int64_t PlayerData::获取经验上限() const { return 经验公式::玩家升级所需经验(_等级); }

// ---- Bonus sources ----

void PlayerData::累加灵宠加成(const Dictionary& 当前灵宠, 加成收集器& 收集) {
    // Having no pet is not neutral: it brings its own bonuses, 5 percent on attack, speed and
    // health and 20 percent on experience.
    if (当前灵宠.empty()) {
        收集.加("攻击力_百分比", int64_t{5});
        收集.加("移动速度_百分比", int64_t{5});
        收集.加("生命值_百分比", int64_t{5});
        收集.加("经验获取_百分比", int64_t{20});
        return;
    }
    auto apply = [&收集](const Variant& effect) {
        if (!effect.is_dict()) return;
        const Dictionary& e = effect.dict_ref();
        const Variant& type = e.get("type");
        if (!type.is_string()) return;
        const std::string& t = type.as_string();
        const char* key = nullptr;
        if (t == "attack_boost") key = "攻击力_百分比";
        else if (t == "speed_boost") key = "移动速度_百分比";
        else if (t == "hp_boost") key = "生命值_百分比";
        else if (t == "defense_boost") key = "防御力_百分比";
        else if (t == "crit_rate_boost") key = "暴击率_百分比";
        else if (t == "crit_damage_boost") key = "暴击伤害_百分比";
        else if (t == "exp_boost") key = "经验获取_百分比";
        // An unknown type is skipped without any error, so a new effect needs its own branch
        // above.
        if (key == nullptr) return;
        收集.加(key, e.get("value").as_int(0));
    };
    if (const Variant* list = 当前灵宠.find("special_effects")) {
        if (list->is_array()) {
            for (const Variant& effect : list->array_ref()) apply(effect);
        }
        // Once special_effects exists, special_effect is not read, even if the list is empty or
        // not an array.
        return;
    }
    if (const Variant* one = 当前灵宠.find("special_effect")) {
        if (one->is_dict() && !one->dict_ref().empty()) apply(*one);
    }
}

double PlayerData::_获取功法封印比例() const {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return 0.0;
    double total = 0.0;
    const engine::Array& loadout = gd->已装备功法;
    // Only indices 2 and 3 can seal, and a shorter loadout ends the loop early. The ratios are
    // added without a limit, 0.1 and 0.2 giving 0.3; 灵力上限 deals with sums of 1 or more.
    for (size_t slot = 2; slot <= 3 && slot < loadout.size(); ++slot) {
        const Variant& skill = loadout[slot];
        if (!skill.is_dict() || skill.dict_ref().empty()) continue;
        total += skill.dict_ref().get_float("seal_ratio", 0.0);
    }
    return total;
}

// Everything is cleared first, so a caller may reuse one 属性来源 without bonuses from the last
// gathering piling up.
void PlayerData::收集属性来源(属性来源& s) const {
    s.外在.清空();
    s.转生.清空();
    s.天赋.清空();
    s.称号.清空();
    s.翅膀.清空();
    s.灵宠.清空();
    s.光环 = {};
    s.封印 = 0.0;
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;  // no singleton: every source empty, no pet bonus either
    gather_external(*gd, s.外在);
    if (转生次数 > 0) gd->累加转生属性加成(s.转生);
    gd->累加天赋属性加成(s.天赋);
    gd->累加佩戴称号加成(s.称号);
    gd->累加翅膀加成(s.翅膀);
    累加灵宠加成(gd->当前灵宠, s.灵宠);
    s.光环 = gd->获取光环数值();
    s.封印 = _获取功法封印比例();
}

// This and the next functions run the same accumulation as 收集属性来源, only into a dictionary, so both
// forms follow the same rules. Without GlobalData the result is empty.
Dictionary PlayerData::_获取外在加成() const {
    字典加成收集器 c;
    if (GlobalData* gd = GlobalData::instance()) gather_external(*gd, c);
    return c.结果;
}

Dictionary PlayerData::获取转生加成() const {
    字典加成收集器 c;
    GlobalData* gd = GlobalData::instance();
    if (gd != nullptr && 转生次数 > 0) gd->累加转生属性加成(c);
    return c.结果;
}

Dictionary PlayerData::_获取天赋加成() const {
    字典加成收集器 c;
    if (GlobalData* gd = GlobalData::instance()) gd->累加天赋属性加成(c);
    return c.结果;
}

Dictionary PlayerData::_获取称号加成() const {
    字典加成收集器 c;
    if (GlobalData* gd = GlobalData::instance()) gd->累加佩戴称号加成(c);
    return c.结果;
}

Dictionary PlayerData::_获取翅膀加成() const {
    字典加成收集器 c;
    if (GlobalData* gd = GlobalData::instance()) gd->累加翅膀加成(c);
    return c.结果;
}

Dictionary PlayerData::_获取灵宠加成() const {
    字典加成收集器 c;
    if (GlobalData* gd = GlobalData::instance()) 累加灵宠加成(gd->当前灵宠, c);
    return c.结果;
}

// ---- Computations over gathered sources ----
// E: equipment and relic, R: rebirth, T: talents, H: titles, W: wings, P: pet.

int64_t PlayerData::攻击中值() const {
    // The two ends are added as doubles, so the sum can't overflow. With 10 and 15, level 3 and
    // growth 4: 12.5 is cut to 12, plus 8 gives 20.
    return add_sat(cut((static_cast<double>(基础攻击最小值) + static_cast<double>(基础攻击最大值)) / 2.0),
                   mul_sat(_等级 - 1, 突破攻击成长));
}

// The attack range is 12 percent either side of the middle: 100 gives 88 to 112.
int64_t PlayerData::攻击档下限() const { return cut(static_cast<double>(攻击中值()) * 0.88); }
int64_t PlayerData::攻击档上限() const { return cut(static_cast<double>(攻击中值()) * 1.12); }

int64_t PlayerData::最大生命(const 属性来源& s) const {
    const auto& E = s.外在;
    const auto& R = s.转生;
    const auto& T = s.天赋;
    const int64_t base = grown(基础生命, _等级, 突破生命成长);
    // Equipment values are added with their fractions, while the other sources are cut one by one
    // first. Two equipment values of 0.6 thus add 1, two rebirth values of 0.6 add nothing.
    const int64_t flat = cut(E[K::生命值_固定] + E[K::最大生命_固定] + cutd(s.称号[K::基础生命值]) +
                             cutd(R[K::生命值_固定]) + cutd(R[K::最大生命值_固定]) + cutd(T[K::基础生命值_固定]));
    const int64_t percent =
        cut(E[K::生命值_百分比] + E[K::最大生命_百分比] + s.灵宠[K::生命值_百分比] + s.翅膀[K::生命值_百分比] +
            cutd(R[K::最大生命值_百分比]) + cutd(T[K::最大生命值_百分比]) + static_cast<double>(s.光环.生命百分比));
    // Flat bonuses go in before the percentage, so they are scaled too: (1000 + 200) with 25
    // percent gives 1500.
    return cut(static_cast<double>(add_sat(base, flat)) * (1.0 + static_cast<double>(percent) / 100.0));
}

// 档位 is the attack before bonuses: the lower end, the upper end or a roll between them.
int64_t PlayerData::攻击力(const 属性来源& s, int64_t 档位) {
    const auto& E = s.外在;
    const auto& R = s.转生;
    const int64_t flat = cut(E[K::攻击力_固定] + cutd(s.称号[K::基础攻击力]) + cutd(R[K::攻击力_固定]));
    const int64_t percent = cut(E[K::攻击力_百分比] + s.灵宠[K::攻击力_百分比] + s.翅膀[K::攻击力_百分比] +
                                cutd(R[K::攻击力_百分比]) + cutd(s.天赋[K::攻击力_百分比]));
    // The aura's percentage is a fraction, where the others are in percent points. With 档位 100,
    // flat 20, aura 10 and 0.1, and 25 percent: 130 * 1.35 = 175.5, cut to 175.
    return cut(static_cast<double>(add_sat(add_sat(档位, flat), s.光环.攻击固定)) *
               (1.0 + static_cast<double>(percent) / 100.0 + s.光环.攻击百分比));
}

int64_t PlayerData::防御力(const 属性来源& s) const {
    const auto& E = s.外在;
    const auto& R = s.转生;
    const int64_t base = grown(基础防御, _等级, 突破防御成长);
    const int64_t flat = cut(E[K::防御力_固定] + cutd(R[K::防御力_固定]));
    const int64_t percent = cut(E[K::防御力_百分比] + s.翅膀[K::防御力_百分比] + cutd(R[K::防御力_百分比]) +
                                cutd(s.天赋[K::防御力_百分比]));
    return cut(static_cast<double>(add_sat(add_sat(base, flat), s.光环.防御固定)) *
               (1.0 + static_cast<double>(percent) / 100.0 + s.光环.防御百分比));
}

int64_t PlayerData::灵力上限(const 属性来源& s) const {
    const auto& E = s.外在;
    const int64_t base = grown(最大灵力, _等级, 突破灵力成长);
    const int64_t flat = cut(E[K::灵力值_固定] + E[K::最大灵力_固定] + cutd(s.称号[K::基础灵力]) +
                             cutd(s.转生[K::最大灵力_固定]));
    const int64_t percent = cut(E[K::最大灵力_百分比] + cutd(s.天赋[K::最大灵力_百分比]));
    double x = static_cast<double>(add_sat(base, flat));
    // A negative percentage is ignored here, unlike in the stats above.
    if (percent > 0) x *= 1.0 + static_cast<double>(percent) / 100.0;
    // The seal takes its share after all bonuses: 200 with 10 percent and a seal of 0.3 gives 200
    // * 1.1 * 0.7 = 154.
    x *= 1.0 - s.封印;
    // Rounded, not cut. A total seal of 1 or more makes x zero or negative, and the floor of 1
    // then holds.
    return std::max<int64_t>(1, engine::num::round_half_away(x));
}

int64_t PlayerData::攻击范围(const 属性来源& s) const {
    // Negative bonuses can't push the range below 1; the target count keeps the same floor.
    return std::max<int64_t>(1, add_sat(基础攻击范围, cut(s.外在[K::攻击范围_固定] + cutd(s.天赋[K::攻击范围_固定]))));
}

int64_t PlayerData::攻击目标数(const 属性来源& s) const {
    return std::max<int64_t>(
        1, add_sat(基础攻击目标数, cut(s.外在[K::攻击目标数_固定] + cutd(s.天赋[K::攻击目标数_固定]))));
}

double PlayerData::伤害减免(const 属性来源& s) {
    const double v = s.外在[K::伤害减免_固定] + s.外在[K::伤害减免_百分比] + s.天赋[K::伤害减免_百分比] +
                     s.转生[K::伤害减免_百分比];
    // In percent points, so at most 80 percent of the damage is taken off, whatever the sources
    // add up to.
    return engine::num::clampf(v, 0.0, 80.0);
}

double PlayerData::闪避率(const 属性来源& s) {
    double v = s.外在[K::闪避值_固定] * (1.0 + s.外在[K::闪避值_百分比] / 100.0);
    if (s.光环.闪避 > 0.0) v *= 1.0 + s.光环.闪避;
    // Leaves before the division below, whose divisor would be 0 at v = -300000.
    if (v <= 0.0) return 0.0;
    // The curve flattens as v grows: 100000 gives 25 percent and 300000 gives 50, the cap without
    // a talent. Beyond that, more dodge helps only if a talent raises the cap.
    const double cap = 50.0 + s.天赋[K::闪避率上限_百分比];
    // A cap talent below -50 would invert the range; the rate never goes below 0.
    return std::max(0.0, std::min(v / (v + 300000.0) * 100.0, cap));
}

double PlayerData::格挡率(const 属性来源& s) { return engine::num::clampf(s.天赋[K::格挡率_百分比], 0.0, 100.0); }

double PlayerData::格挡伤害减免(const 属性来源& s) {
    // Starts from 30 percent even without talents.
    return engine::num::clampf(30.0 + s.天赋[K::格挡伤害减免_百分比], 0.0, 100.0);
}

double PlayerData::近战减伤(const 属性来源& s) { return engine::num::clampf(s.外在[K::近战减伤_百分比], 0.0, 40.0); }
double PlayerData::远程减伤(const 属性来源& s) { return engine::num::clampf(s.外在[K::远程减伤_百分比], 0.0, 40.0); }

double PlayerData::破甲(const 属性来源& s) {
    const double v = s.外在[K::破甲_固定] + s.天赋[K::破甲_固定] + s.外在[K::破甲_百分比] + s.天赋[K::破甲_百分比];
    return engine::num::clampf(v, 0.0, 100.0);
}

double PlayerData::暴击率(const 属性来源& s) {
    // The base rate is 10 percent; no upper limit is applied here, so the result can pass 100.
    return 10.0 + s.外在[K::暴击率_百分比] + s.外在[K::暴击率_固定] + s.翅膀[K::暴击率_百分比] +
           s.转生[K::暴击率_百分比] + s.天赋[K::暴击率_百分比];
}

double PlayerData::暴击伤害(const 属性来源& s) {
    // The 100 is the base, which 战斗力 takes off again so that only the surplus counts.
    return 100.0 + s.外在[K::暴击伤害_百分比] + s.外在[K::暴击伤害_固定] + s.翅膀[K::暴击伤害_百分比] +
           s.转生[K::暴击伤害_百分比] + s.天赋[K::暴击伤害_百分比];
}

double PlayerData::冷却缩减(const 属性来源& s) { return engine::num::clampf(s.外在[K::冷却缩减_百分比], 0.0, 80.0); }

double PlayerData::移动速度(const 属性来源& s) const {
    const int64_t percent = cut(s.外在[K::移动速度_百分比] + s.灵宠[K::移动速度_百分比] + s.翅膀[K::移动速度_百分比] +
                                cutd(s.称号[K::移速百分比]) + cutd(s.转生[K::移动速度_百分比]) +
                                cutd(s.天赋[K::移动速度_百分比]));
    // The summed percentage is whole, but the speed itself keeps its fraction.
    return 基础速度 * (1.0 + static_cast<double>(percent) / 100.0);
}

double PlayerData::攻击速度(const 属性来源& s) {
    // The flat bonus joins the base before the percentage, so it is scaled too; nothing is cut.
    return (词条数据::基础攻击速度 + s.外在[K::攻击速度_固定]) *
           (1.0 + (s.外在[K::攻击速度_百分比] + s.天赋[K::攻击速度_百分比]) / 100.0);
}

int64_t PlayerData::战斗力(const 全部属性& a, const 属性来源& s) {
    // Each term becomes a whole number before the sum, so fractions of different stats never add
    // up to a point. An attack of 88 to 112 counts 3 * 100 = 300, a crit rate of 12.5 counts 150.
    const int64_t terms[] = {
        // A saturated sum only halves to a mean whose triple saturates as well.
        mul_sat(3, add_sat(a.攻击力最小值, a.攻击力最大值) / 2),
        cut(static_cast<double>(a.最大生命) * 0.5),
        cut(static_cast<double>(a.灵力上限) * 0.8),
        mul_sat(2, a.防御力),
        cut(a.攻击速度 * 80.0),
        cut(a.暴击率 * 12.0),
        cut((a.暴击伤害 - 100.0) * 2.0),
        mul_sat(5, cut(a.伤害减免)),
        add_sat(mul_sat(10, cut(s.外在[K::生命恢复_固定])), mul_sat(15, cut(s.外在[K::灵力恢复_固定]))),
        cut(a.移动速度 * 15.0),
        cut(engine::num::clampf(s.外在[K::冷却缩减_百分比], 0.0, 80.0) * 8.0),
    };
    int64_t sum = 0;
    for (int64_t t : terms) sum = add_sat(sum, t);
    // Crit damage under 100 makes its term negative, so the sum needs a floor.
    return std::max<int64_t>(1, sum);
}

// Works only on the s it is given and overwrites r, so a caller can keep both and choose when to
// gather.
void PlayerData::计算全部属性(const 属性来源& s, 全部属性& r) const {
    r.最大生命 = 最大生命(s);
    r.攻击力最小值 = 攻击力(s, 攻击档下限());
    r.攻击力最大值 = 攻击力(s, 攻击档上限());
    r.防御力 = 防御力(s);
    r.灵力上限 = 灵力上限(s);
    r.攻击范围 = 攻击范围(s);
    r.攻击目标数 = 攻击目标数(s);
    r.伤害减免 = 伤害减免(s);
    r.闪避率 = 闪避率(s);
    r.格挡率 = 格挡率(s);
    r.格挡伤害减免 = 格挡伤害减免(s);
    r.近战减伤 = 近战减伤(s);
    r.远程减伤 = 远程减伤(s);
    r.破甲 = 破甲(s);
    r.暴击率 = 暴击率(s);
    r.暴击伤害 = 暴击伤害(s);
    r.技能伤害加成 = s.天赋[K::技能伤害_百分比];
    r.神罚伤害加成 = s.天赋[K::神罚伤害_百分比];
    r.神罚目标数加成 = cut(s.天赋[K::神罚目标数_固定]);
    r.闪电连锁数加成 = cut(s.天赋[K::闪电连锁数_固定]);
    r.冷却缩减 = 冷却缩减(s);
    r.生命偷取 = s.外在[K::生命偷取_百分比];
    r.移动速度 = 移动速度(s);
    r.攻击速度 = 攻击速度(s);
    // Must stay last: it reads the attack, health, defence and other fields filled in above.
    r.战斗力 = 战斗力(r, s);
}

PlayerData::全部属性 PlayerData::计算全部属性() const {
    属性来源 s;
    收集属性来源(s);
    全部属性 r;
    计算全部属性(s, r);
    return r;
}

// ---- Getters: each gathers its sources afresh ----

#define ZELVORAN_GATHER \
    属性来源 s;         \
    收集属性来源(s)

// Several getters in a row repeat the whole gathering each time; for more than one stat, 计算全部属性
// does it once and takes all values from the same snapshot.
int64_t PlayerData::获取最大生命() const { ZELVORAN_GATHER; return 最大生命(s); }

int64_t PlayerData::获取攻击力() const {
    ZELVORAN_GATHER;
    // Rolled anew at each call, so two calls can differ. The roll is made on the base range, and
    // the bonuses are applied to the rolled value.
    return 攻击力(s, engine::Random::range_int(攻击档下限(), 攻击档上限()));
}

int64_t PlayerData::获取攻击力最小值() const { ZELVORAN_GATHER; return 攻击力(s, 攻击档下限()); }
int64_t PlayerData::获取攻击力最大值() const { ZELVORAN_GATHER; return 攻击力(s, 攻击档上限()); }
int64_t PlayerData::获取防御力() const { ZELVORAN_GATHER; return 防御力(s); }
int64_t PlayerData::获取灵力上限() const { ZELVORAN_GATHER; return 灵力上限(s); }
int64_t PlayerData::获取封印前灵力上限() const {
    ZELVORAN_GATHER;
    // Cleared after gathering, so every other bonus still counts and only the seal is left out.
    s.封印 = 0.0;
    return 灵力上限(s);
}
int64_t PlayerData::获取攻击范围() const { ZELVORAN_GATHER; return 攻击范围(s); }
int64_t PlayerData::获取攻击目标数() const { ZELVORAN_GATHER; return 攻击目标数(s); }
double PlayerData::获取伤害减免() const { ZELVORAN_GATHER; return 伤害减免(s); }
double PlayerData::获取闪避率() const { ZELVORAN_GATHER; return 闪避率(s); }
double PlayerData::获取格挡率() const { ZELVORAN_GATHER; return 格挡率(s); }
double PlayerData::获取格挡伤害减免() const { ZELVORAN_GATHER; return 格挡伤害减免(s); }
double PlayerData::获取近战减伤() const { ZELVORAN_GATHER; return 近战减伤(s); }
double PlayerData::获取远程减伤() const { ZELVORAN_GATHER; return 远程减伤(s); }
double PlayerData::获取破甲() const { ZELVORAN_GATHER; return 破甲(s); }
double PlayerData::获取暴击率() const { ZELVORAN_GATHER; return 暴击率(s); }
double PlayerData::获取暴击伤害() const { ZELVORAN_GATHER; return 暴击伤害(s); }
double PlayerData::获取技能伤害加成() const { ZELVORAN_GATHER; return s.天赋[K::技能伤害_百分比]; }
double PlayerData::获取神罚伤害加成() const { ZELVORAN_GATHER; return s.天赋[K::神罚伤害_百分比]; }
int64_t PlayerData::获取神罚目标数加成() const { ZELVORAN_GATHER; return cut(s.天赋[K::神罚目标数_固定]); }
int64_t PlayerData::获取闪电连锁数加成() const { ZELVORAN_GATHER; return cut(s.天赋[K::闪电连锁数_固定]); }
double PlayerData::获取冷却缩减() const { ZELVORAN_GATHER; return 冷却缩减(s); }
double PlayerData::获取生命偷取() const { ZELVORAN_GATHER; return s.外在[K::生命偷取_百分比]; }
double PlayerData::获取移动速度() const { ZELVORAN_GATHER; return 移动速度(s); }
double PlayerData::获取攻击速度() const { ZELVORAN_GATHER; return 攻击速度(s); }

// The power is built from the finished stats, so the full set has to be computed for it.
int64_t PlayerData::获取战斗力() const { return 计算全部属性().战斗力; }

#undef ZELVORAN_GATHER
