/*
 * Computes a skill's numbers for a given level from its config record and turns keys and values
 * into display text. Cooldown, effect values and upgrade costs are read from the record on each
 * call, and no state is kept between calls. The texts come from constant tables searched from
 * front to back, and the value format is chosen by the effect's key.
 */
#include "game/功法数值.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Strings.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::format;

namespace {

// Anything that is not a number counts as 0, so a missing or textual effect adds nothing to a sum.
double 数(const Variant& v) { return v.is_number() ? v.as_float() : 0.0; }

// Cut toward zero, but a value that is a whole number up to rounding noise (0.29 × 100) keeps it.
int64_t 截断(double v) {
    const double r = std::round(v);
    // The noise limit is narrow: 28.7 lies 0.3 from 29 and is cut to 28.
    if (std::fabs(v - r) < 1e-9) return static_cast<int64_t>(r);
    return static_cast<int64_t>(std::trunc(v));
}

bool 结尾是(std::string_view s, std::string_view end) {
    // The size test must come first; for a shorter string the subtraction would wrap around and
    // substr would throw.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kDamageKinds = {{
    {"fire", "火焰"}, {"ice", "冰霜"}, {"lightning", "雷电"}, {"magic", "法术"},
    {"physical", "物理"}, {"wind", "风"}, {"earth", "土"}, {"water", "水"},
}};

// The row count is part of the type: raise it with each new row. A count that is too high compiles
// and leaves empty pairs at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 41> kEffectNames = {{
    {"damage_mult", "伤害倍率"}, {"proc_chance", "触发概率"}, {"cooldown", "冷却时间"},
    {"mp_per_second", "每秒灵力消耗"}, {"atk_boost_aura", "攻击加成"}, {"def_boost_aura", "防御加成"},
    {"atk_pct_boost", "攻击力%"}, {"def_pct_boost", "防御力%"}, {"hp_pct_boost", "生命值%"},
    {"dodge_pct_boost", "闪避值%"}, {"buff_atk_percent", "攻击加成%"}, {"buff_def_percent", "防御加成%"},
    {"mp_regen_aura", "灵力回复"}, {"mp_regen_per_second", "灵力回复%"}, {"radius", "作用范围"},
    {"fireball_count", "火球数"}, {"range", "追踪范围"}, {"splash", "溅射范围"},
    {"hit_interval", "攻击间隔"}, {"damage_reduction", "伤害减免"}, {"环射", "全方位环射"},
    {"orb_count", "灵珠数量"}, {"orb_radius", "灵珠范围"}, {"orb_speed", "灵珠速度"},
    {"orb_damage_mult", "灵珠伤害"}, {"orb_hit_interval", "灵珠间隔"}, {"orb_speed_seek", "灵珠追踪速度"},
    {"seek_range", "寻敌范围"}, {"extra_targets", "额外目标"}, {"chain_count", "连锁数"},
    {"chain_damage_mult", "连锁伤害"}, {"effect_scale", "效果倍率"}, {"duration", "持续时间"},
    {"tick_interval", "触发间隔"}, {"cost", "灵力消耗"}, {"lightning_count", "雷电目标数"},
    {"lightning_count_per_2", "每2级雷电数"}, {"summon_count", "分身数量"}, {"summon_duration", "分身持续"},
    {"summon_damage", "分身伤害"}, {"afterimage_count", "残影数量"},
}};

// Searched in both directions, by id and by name, so the names must be unique as well.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kMaterials = {{
    {"skill_001", "初级功法"}, {"skill_002", "中级功法"}, {"skill_003", "高级功法"},
    {"skill_004", "特级功法"}, {"skill_shard_004", "特级功法残卷"}, {"gem_essence", "宝石精华"},
}};

}  // namespace

// Level 1 has the base value, and the step stops counting at level "最大冷却减少等级". With base 10, step
// -0.5 and a cap of 4, level 5 uses min(4, 3) = 3 steps and gives 8.5, which "min_cooldown" may
// then raise.
double 功法数值::冷却(const Dictionary& 功法, int64_t 等级) {
    const Dictionary per = 功法.get_dict("upgrade").get_dict("per_level");
    const double base = 功法.get_float("cooldown", 0.0);
    const double step = per.get_float("cooldown", 0.0);
    const int64_t cap = per.get_int("最大冷却减少等级", 999);
    const double value = base + step * static_cast<double>(std::min(等级 - 1, cap - 1));
    return std::max(value, 功法.get_float("min_cooldown", 0.0));
}

// Sums the base, the step for each level above 1 and the milestones reached. With base 1.0, step
// 0.1 and a milestone "5" of 0.5, level 6 gives 1.0 + 0.5 + 0.5 = 2.0.
double 功法数值::效果值(const Dictionary& 功法, std::string_view 键, int64_t 等级) {
    // Cooldown lies at the top of the record, outside "effects", and has its own cap and floor.
    if (键 == "cooldown") return 冷却(功法, 等级);
    const Dictionary upgrade = 功法.get_dict("upgrade");
    double v = 数(功法.get_dict("effects").get(键)) +
               数(upgrade.get_dict("per_level").get(键)) * static_cast<double>(等级 - 1);
    for (const auto& [level, bonus] : upgrade.get_dict("milestones")) {
        int64_t at = 0;
        // Skips keys that are no whole number, levels below 1 or not yet reached, and bonuses that
        // are not objects.
        if (!engine::str::parse_int(level, at) || at < 1 || at > 等级 || !bonus.is_dict()) continue;
        v += 数(bonus.dict_ref().get(键));
    }
    return v;
}

// Unlike 效果值 at level 1, this leaves out "min_cooldown" and a milestone at level 1.
double 功法数值::基础值(const Dictionary& 功法, std::string_view 键) {
    if (键 == "cooldown") return 功法.get_float("cooldown", 0.0);
    return 数(功法.get_dict("effects").get(键));
}

Array 功法数值::消耗列表(const Dictionary& 功法) { return 功法.get_dict("upgrade").get_array("costs"); }

// The first row with the target level wins. 有行 tells a missing row from one that costs nothing, as
// both have amounts of 0.
功法数值::消耗 功法数值::消耗行(const Dictionary& 功法, int64_t 目标等级) {
    消耗 out;
    for (const Variant& row : 消耗列表(功法)) {
        if (!row.is_dict()) continue;
        const Dictionary& r = row.dict_ref();
        const Variant& level = r.get("level");
        // Compared after truncation, so a level stored as 3.0 matches 3.
        if (!level.is_number() || static_cast<int64_t>(std::trunc(level.as_float())) != 目标等级) continue;
        out.有行 = true;
        out.材料 = r.get_string("material");
        out.数量 = r.get_int("material_count", 0);
        out.灵石 = r.get_int("gold", 0);
        break;
    }
    return out;
}

std::string 功法数值::格式化效果值(std::string_view 键, double 值) {
    // This value is already in percent points, so 5 prints as "5%/秒"; the keys below hold
    // fractions, and 0.05 prints as "5%".
    if (键 == "mp_regen_per_second") return format("%d%%/秒", 截断(值));
    if (结尾是(键, "_percent") || 结尾是(键, "_pct_boost") || 结尾是(键, "_chance") || 键 == "伤害加成" ||
        键 == "触发概率加成" || 键 == "灵力消耗降低" || 键 == "冷却降低" || 键 == "summon_damage")
        return format("%d%%", 截断(值 * 100.0));
    if (键 == "hit_interval" || 键 == "cooldown") return format("%.2fs", 值);
    if (键 == "duration" || 键 == "tick_interval" || 键 == "summon_duration") return format("%.1fs", 值);
    if (键 == "mp_per_second") return format("%d/秒", 截断(值));
    // Other values lose their decimals when they are whole: 3.0 prints as "3", 2.5 as "2.5".
    if (std::fabs(值 - std::round(值)) < 1e-9) return format("%d", static_cast<int64_t>(std::round(值)));
    return format("%.1f", 值);
}

std::string 功法数值::伤害类型文本(std::string_view 类型) {
    for (const auto& [k, v] : kDamageKinds)
        if (k == 类型) return std::string(v);
    return std::string(类型);
}

// An unknown key is returned as it is, so an effect without a label still shows something.
std::string 功法数值::效果属性名(std::string_view 键) {
    for (const auto& [k, v] : kEffectNames)
        if (k == 键) return std::string(v);
    return std::string(键);
}

std::string 功法数值::ID转名称(std::string_view id) {
    for (const auto& [k, v] : kMaterials)
        if (k == id) return std::string(v);
    // Empty for an unknown id, which a caller can test for; 名称转物品ID instead hands back its input,
    // so an id passed to it stays an id.
    return {};
}

std::string 功法数值::名称转物品ID(std::string_view 名称) {
    for (const auto& [k, v] : kMaterials)
        if (v == 名称) return std::string(k);
    return std::string(名称);
}

int64_t 功法数值::类别槽位(std::string_view 类别) {
    if (类别 == "普通攻击功法") return 0;
    if (类别 == "主动技能") return 1;
    if (类别 == "心法") return 2;
    if (类别 == "光环功法") return 3;
    // Marks a category without a slot; test for it before using the result as an index.
    return -1;
}
