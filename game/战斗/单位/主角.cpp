/*
 * Works out the hero's fighting numbers and carries him through hits, recovery and death. Entering
 * the scene copies starting stats from the player record. The getters then combine a snapshot,
 * taken at most once a frame inside the tree, with two bonus sets that callers push in: the buff
 * dictionary and the technique table. A hit passes dodge, block and reductions before it lowers
 * 当前生命, and reaching zero ends in die(). Recovery runs on two clocks: the one-second tick driven
 * by _process, and the technique recovery, which _process does not call.
 */
#include "game/战斗/单位/主角.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/physics/Area.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/战斗场景接口.h"
#include "game/战斗/地图/网格数据.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/加成收集器.h"
#include "game/词条数据.h"

using engine::Dictionary;
using engine::Variant;

namespace {
// Events after which the player record may have changed: the snapshot is dropped.
constexpr std::string_view kInvalidating[] = {"等级提升", "物品更新", "称号佩戴变更", "灵宠跟随变更"};

// The technique keys and where each lives in the table.
struct TechKey {
    std::string_view key;
    // A pointer to member, so one loop can write whichever field a key names.
    double 主角::功法加成::*field;
};
// A key that is not listed here is ignored by 设置功法效果, so a new bonus field needs its own row
// before callers can set it.
constexpr TechKey kTechKeys[] = {
    {"atk_固定", &主角::功法加成::atk_固定},
    {"def_固定", &主角::功法加成::def_固定},
    {"atk_pct_boost", &主角::功法加成::atk_pct_boost},
    {"def_pct_boost", &主角::功法加成::def_pct_boost},
    {"speed_百分比", &主角::功法加成::speed_百分比},
    {"attack_range_固定", &主角::功法加成::attack_range_固定},
    {"attack_target_固定", &主角::功法加成::attack_target_固定},
    {"hp_regen", &主角::功法加成::hp_regen},
    {"mp_regen", &主角::功法加成::mp_regen},
    {"mp_regen_per_second", &主角::功法加成::mp_regen_per_second},
    {"hp_regen_interval", &主角::功法加成::hp_regen_interval},
    {"mp_regen_interval", &主角::功法加成::mp_regen_interval},
    {"damage_reduction", &主角::功法加成::damage_reduction},
    {"double_damage_chance", &主角::功法加成::double_damage_chance},
    {"crit_chance", &主角::功法加成::crit_chance},
    {"crit_damage", &主角::功法加成::crit_damage},
    {"hp_pct_boost", &主角::功法加成::hp_pct_boost},
    {"dodge_pct_boost", &主角::功法加成::dodge_pct_boost},
};
}  // namespace

主角::~主角() = default;

void 主角::_ready() {
    if (GlobalData* gd = GlobalData::instance()) {
        当前生命 = gd->当前生命();
        最大生命 = gd->最大生命();
        攻击力 = gd->攻击力();
        防御力 = gd->防御力();
        // Reach and target count start from at least 1, even when the record holds 0 or less.
        攻击范围 = std::max<int64_t>(1, gd->攻击范围());
        攻击目标数 = std::max<int64_t>(1, gd->攻击目标数());
    }
    // subscribed_ keeps a second _ready without an exit in between from registering the handlers
    // twice.
    if (EventBus* bus = EventBus::instance(); bus && !subscribed_) {
        for (std::string_view e : kInvalidating)
            bus->on(e, engine::Callable(this, "丢弃属性快照", [this] { 丢弃属性快照(); }));
        subscribed_ = true;
    }
    // The radius is fixed now, from the circle of 碰撞体 (0 without one).
    _缓存碰撞半径 = 0.0;
    if (engine::Area* area = 碰撞体(); area && !area->shapes().empty() &&
                                       area->shapes().front().kind == engine::Shape::Kind::CIRCLE)
        _缓存碰撞半径 = area->shapes().front().radius;
    _上次可通行位置 = position();
    look_ready();
    set_process(true);
}

// The handlers capture this, so they are taken off the bus as he leaves. Clearing subscribed_ lets
// a later _ready subscribe again.
void 主角::notify_exit_tree() {
    if (EventBus* bus = EventBus::instance(); bus && subscribed_) {
        for (std::string_view e : kInvalidating)
            bus->off(e, engine::Callable(this, "丢弃属性快照", [this] { 丢弃属性快照(); }));
        bus->off("称号佩戴变更", engine::Callable(this, "_刷新头顶称号名称", [] {}));
        bus->off("等级提升", engine::Callable(this, "_刷新头顶称号名称", [] {}));
        bus->off("账号数据已更新", engine::Callable(this, "刷新翅膀显示", [] {}));
    }
    subscribed_ = false;
    单位核心::notify_exit_tree();
}

// Returns a reference to the one stored snapshot, so its values can change under the caller once a
// later call rebuilds it. Inside a tree it is rebuilt on the first use in a new frame; without a
// tree, on every call. Pinned values are returned untouched until 丢弃属性快照 runs.
const PlayerData::全部属性& 主角::属性() {
    const engine::SceneTree* t = tree();
    const uint64_t frame = t ? t->frame() : 0;
    if (!pinned_ && (snapshot_frame_ != frame || !t)) {
        if (GlobalData* gd = GlobalData::instance()) {
            snapshot_ = gd->玩家.计算全部属性();
        } else {
            // No player record: the fallbacks of the getters.
            snapshot_ = PlayerData::全部属性{};
            snapshot_.攻击速度 = 词条数据::基础攻击速度;
            snapshot_.暴击伤害 = 100;
        }
        // Without a tree the mark stays UINT64_MAX, so these values are not taken for those of a
        // real frame later.
        snapshot_frame_ = t ? frame : UINT64_MAX;
    }
    return snapshot_;
}

// ---- Bonus sets ------------------------------------------------------------------------

double 主角::buff(std::string_view key, double def) const { return buff_.get_float(key, def); }

void 主角::更新buff加成(const Dictionary& 加成) { buff_ = 加成; }

// Only keys present in 效果 are written; the others keep their earlier value. To end a bonus the
// caller must send its neutral value, whereas 更新buff加成 replaces the whole set.
void 主角::设置功法效果(const Dictionary& 效果) {
    for (const TechKey& k : kTechKeys)
        if (const Variant* v = 效果.find(k.key)) tech_.*k.field = v->as_float(tech_.*k.field);
}

// ---- Getters ---------------------------------------------------------------------------

int64_t 主角::获取实际攻击力() {
    const auto& a = 属性();
    const int64_t base = engine::Random::range_int(a.攻击力最小值, a.攻击力最大值);
    return std::llround((double(base) + tech_.atk_固定) * buff("atk", 1.0) * (1.0 + tech_.atk_pct_boost));
}

double 主角::获取实际移动速度() {
    double factor = 1.0;
    // The snapshot speed counts only as a ratio to the base speed; a base of 0 or less leaves the
    // factor at 1 and avoids a division by zero.
    if (GlobalData* gd = GlobalData::instance(); gd && gd->玩家.基础速度 > 0) factor = 属性().移动速度 / gd->玩家.基础速度;
    // speed_百分比 is in percent (20 means 1.2 times), unlike atk_pct_boost and def_pct_boost, which
    // are fractions.
    return 移动速度 * factor * buff("speed", 1.0) * (1.0 + tech_.speed_百分比 / 100.0);
}

int64_t 主角::获取实际防御力() {
    // Without a player record the member copied on entering stands in.
    const int64_t base = GlobalData::instance() ? 属性().防御力 : 防御力;
    return std::llround((double(base) + tech_.def_固定) * buff("def", 1.0) * (1.0 + tech_.def_pct_boost));
}

int64_t 主角::获取实际攻击范围() {
    // The cast drops the fraction, so a bonus of 1.9 adds one cell.
    int64_t range = 攻击范围 + int64_t(tech_.attack_range_固定);
    engine::Node* scene = tree() ? tree()->current_scene() : nullptr;
    if (auto* cache = scene ? scene->as<特殊词条缓存接口>() : nullptr) range += cache->_获取特殊词条缓存("普攻距离");
    return range;
}

int64_t 主角::获取实际攻击目标数() const { return 攻击目标数 + int64_t(tech_.attack_target_固定); }

double 主角::获取攻击冷却() {
    const double speed = 属性().攻击速度 * buff("atk_speed", 1.0);
    // Speed is held to at least 0.3, which caps the wait at about 3.33 s and rules out a division
    // by zero. The 0.15 s floor takes over at speeds above about 6.67.
    return std::max(0.15, 1.0 / std::max(speed, 0.3));
}

double 主角::获取暴击率() {
    // All terms are in percent points except the buff, which is a fraction: 20 + 5 + 0 + 0.1 * 100
    // = 35, a chance of 0.35.
    const double pct = 属性().暴击率 + tech_.crit_chance + tech_.double_damage_chance + buff("crit_chance", 0.0) * 100.0;
    return std::clamp(pct / 100.0, 0.0, 1.0);
}

// Both parts are percents, and crit_damage itself starts at 100: a snapshot value of 100 with the
// default gives 2.0 times.
double 主角::获取暴击伤害倍率() { return (属性().暴击伤害 + tech_.crit_damage) / 100.0; }

bool 主角::是否触发双倍伤害() {
    const double p = 获取暴击率();
    return p > 0.0 && engine::Random::real() < p;
}

// Defence has falling returns: a value equal to 减伤系数 stops half the damage, and the cap of 0.85 is
// reached at about 5.67 times it.
double 主角::计算减伤率(int64_t 防御值) {
    const double d = double(防御值);
    return std::clamp(d / (d + double(GlobalData::减伤系数)), 0.0, 0.85);
}

// Piercing shrinks the defence before the reduction is worked out: 200 defence with 25 percent
// pierced counts as 150. The result is at least 1.
int64_t 主角::计算最终伤害(int64_t 攻击, int64_t 目标防御, double 破甲百分比) {
    const double b = std::clamp(破甲百分比, 0.0, 100.0);
    const int64_t effective = std::max<int64_t>(0, std::llround(double(目标防御) * (1.0 - b / 100.0)));
    const double r = 计算减伤率(effective);
    return std::max<int64_t>(1, std::llround(double(攻击) * (1.0 - r)));
}

// ---- Regeneration ----------------------------------------------------------------------

namespace {

// The four recovery bonuses of one source, summed as the bonus dictionary sums them, without
// building it: the recovery ticks every second of a fight.
class 恢复加成 final : public 加成收集器 {
public:
    using 加成收集器::加;
    void 加(std::string_view 键, double 值) override { 加到(键, {}, 值); }
    void 加(std::string_view 键, int64_t 值) override { 加到(键, {}, static_cast<double>(值)); }
    void 加(std::string_view 名, std::string_view 后缀, double 值) override { 加到(名, 后缀, 值); }
    void 加(std::string_view 名, std::string_view 后缀, int64_t 值) override {
        加到(名, 后缀, static_cast<double>(值));
    }
    // The second argument is ignored; a key outside kKeys reads as 0.
    double get_float(std::string_view 键, double) const {
        for (size_t i = 0; i < std::size(kKeys); ++i)
            if (kKeys[i] == 键) return 值_[i];
        return 0.0;
    }

private:
    static constexpr std::string_view kKeys[] = {"生命恢复_固定", "生命恢复_百分比", "灵力恢复_固定", "灵力恢复_百分比"};
    void 加到(std::string_view 名, std::string_view 后缀, double 值) {
        for (size_t i = 0; i < std::size(kKeys); ++i) {
            const std::string_view k = kKeys[i];
            // Matches the name and suffix against the key without joining them. The length test
            // makes the match exact, since otherwise the two pieces could overlap or leave a gap.
            if (k.size() == 名.size() + 后缀.size() && k.starts_with(名) && k.ends_with(后缀)) 值_[i] += 值;
        }
    }
    double 值_[std::size(kKeys)] = {};
};

}  // namespace

// One second's worth of recovery. Relics feed life only and talents mana only, while equipment
// feeds both. Each part is cut to a whole number before adding: with 最大生命 1000, base 5, flat 10
// and 3 percent in total, life gains 5 + 10 + 30 = 45.
void 主角::regen_tick() {
    GlobalData* gd = GlobalData::instance();
    if (!gd) return;
    恢复加成 equip, relic, talent;
    gd->累加装备属性加成(equip);
    gd->累加遗物加成(relic);
    gd->累加天赋属性加成(talent);
    // Bonuses come from files and tables: every cast and sum saturates instead of wrapping.
    using engine::num::add_sat;
    auto whole = [](double v) { return engine::num::trunc_to_int(v); };
    const int64_t life =
        add_sat(add_sat(add_sat(whole(生命回复速度), whole(equip.get_float("生命恢复_固定", 0))),
                        whole(relic.get_float("生命恢复_固定", 0))),
                whole(double(最大生命) * (equip.get_float("生命恢复_百分比", 0) + relic.get_float("生命恢复_百分比", 0)) /
                      100.0));
    // Zero life is left alone, so a tick cannot revive a dead hero.
    if (当前生命 > 0 && 当前生命 < 最大生命) {
        当前生命 = std::min(最大生命, add_sat(当前生命, life));
        gd->设置当前生命(当前生命);
    }
    const int64_t cap = gd->玩家.获取灵力上限();
    const int64_t mana = add_sat(add_sat(add_sat(whole(灵力回复速度), whole(equip.get_float("灵力恢复_固定", 0))),
                                         whole(talent.get_float("灵力恢复_固定", 0))),
                                 whole(double(cap) * equip.get_float("灵力恢复_百分比", 0) / 100.0));
    if (gd->玩家.当前灵力() < cap) gd->玩家.设置当前灵力(std::min(cap, add_sat(gd->玩家.当前灵力(), mana)));
}

// Pays at most once per call for each resource and carries the rest of the time over, so after a
// long delta the remaining payouts come on later calls. The timers stand still while their bonus
// is off.
void 主角::功法恢复更新(double delta) {
    const bool life_on = tech_.hp_regen > 0;
    const bool mana_on = tech_.mp_regen > 0 || tech_.mp_regen_per_second > 0;
    if (!life_on && !mana_on) return;
    GlobalData* gd = GlobalData::instance();
    if (life_on) {
        hp_timer_ += delta;
        if (hp_timer_ >= tech_.hp_regen_interval) {
            hp_timer_ -= tech_.hp_regen_interval;
            if (当前生命 > 0) {
                当前生命 = std::min(最大生命, engine::num::add_sat(当前生命, engine::num::trunc_to_int(tech_.hp_regen)));
                if (gd) gd->设置当前生命(当前生命);
            }
        }
    }
    if (mana_on) {
        mp_timer_ += delta;
        if (mp_timer_ >= tech_.mp_regen_interval) {
            mp_timer_ -= tech_.mp_regen_interval;
            if (gd) {
                const int64_t cap = gd->玩家.获取灵力上限();
                if (gd->玩家.当前灵力() < cap) {
                    int64_t add = engine::num::trunc_to_int(tech_.mp_regen);
                    // This part is a percent of the mana cap, added at each payout: a cap of 200,
                    // mp_regen 3 and 5 percent give 3 + 10 = 13.
                    if (tech_.mp_regen_per_second > 0)
                        add = engine::num::add_sat(add, engine::num::trunc_to_int(double(cap) * tech_.mp_regen_per_second / 100.0));
                    gd->玩家.设置当前灵力(std::min(cap, engine::num::add_sat(gd->玩家.当前灵力(), add)));
                }
            }
        }
    }
}

// ---- Damage and death ------------------------------------------------------------------

void 主角::受到攻击(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view 攻击类型, bool) {
    受到伤害(伤害值, 是否暴击, 伤害类型, 攻击类型);
}

// The order matters: a dodge ends the hit, a block shrinks it, then the general and type
// reductions multiply. With a 50 percent block, 20 percent general and 25 percent melee reduction,
// 100 becomes 50, 40, then 30. Defence is not applied here.
void 主角::受到伤害(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view 攻击类型) {
    // Further hits on a dead hero stop here, so die() and its signal do not run again.
    if (当前生命 <= 0) return;
    GlobalData* gd = GlobalData::instance();
    if ((伤害值 > 1000000 || 伤害值 < -1000000) && gd) {
        gd->记录运行日志(engine::format("主角受击：伤害=%d 类型=%s 攻击类型=%s 暴击=%s 剩余生命=%d", 伤害值, 伤害类型,
                                        攻击类型, 是否暴击 ? "true" : "false", 当前生命));
    }
    auto report = [&](int64_t shown, bool crit, std::string_view kind) { 报告受伤(shown, crit, kind, std::nullopt); };
    const auto& a = 属性();
    double dodge = a.闪避率;
    if (tech_.dodge_pct_boost > 0) dodge = std::clamp(dodge * (1.0 + tech_.dodge_pct_boost), 0.0, 100.0);
    if (dodge > 0 && engine::Random::real() * 100.0 < dodge) {
        engine::format_to(log_line_, "[主角] 闪避成功，闪避率=%.1f%%", dodge);
        engine::Log::print(log_line_);
        report(0, false, "闪避");
        return;
    }
    int64_t damage = 伤害值;
    if (a.格挡率 > 0 && engine::Random::real() * 100.0 < a.格挡率) {
        const int64_t before = damage;
        // A blocked hit still goes on to the reductions with at least 1 damage, so it is reported
        // twice: as a block with 0, then with the final amount.
        damage = std::max<int64_t>(1, int64_t(double(damage) * (1.0 - a.格挡伤害减免 / 100.0)));
        engine::format_to(log_line_, "[主角] 格挡成功，原伤害=%d，格挡后=%d，格挡率=%.1f%%", before, damage, a.格挡率);
        engine::Log::print(log_line_);
        report(0, false, "格挡");
    }
    const double reduction = a.伤害减免 + tech_.damage_reduction;
    const double type_reduction = 攻击类型 == "近战" ? a.近战减伤 : 攻击类型 == "远程" ? a.远程减伤 : 0.0;
    const int64_t final_damage =
        std::max<int64_t>(1, int64_t(double(damage) * (1.0 - reduction / 100.0) * (1.0 - type_reduction / 100.0)));
    engine::format_to(log_line_, "[主角] 受到伤害：原伤害=%d，减伤=%.1f%%，类型减伤=%.1f%%，实际伤害=%d，剩余生命=%d", damage,
                      reduction, type_reduction, final_damage, 当前生命 - final_damage);
    engine::Log::print(log_line_);
    当前生命 = std::max<int64_t>(0, 当前生命 - final_damage);
    report(final_damage, 是否暴击, 伤害类型);
    if (当前生命 > 0) {
        _停止移动();
        return;
    }
    engine::Log::print(engine::format("[主角] 主角死亡！当前生命=%d", 当前生命));
    die();
}

void 主角::_process(double delta) {
    if (当前生命 <= 0) return;
    movement_step(delta);
    step_timers(delta);
    look_step(delta);
    regen_acc_ += delta;
    // A loop, so a long frame catches up: 2.5 s gathered runs two ticks and keeps 0.5.
    while (regen_acc_ >= 1.0) {
        regen_acc_ -= 1.0;
        regen_tick();
    }
}

// Gives up his cell before the signal goes out, so listeners already find it cleared. He is hidden
// and stops processing, but the object is not freed here.
void 主角::die() {
    if (网格数据) 网格数据->清除占用(当前格子);
    死亡.emit(Variant(id()));
    hide();
    set_process(false);
}
