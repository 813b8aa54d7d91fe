// The skill module's lasting effects of the fight start: the passive method (slot 2) and the
// aura (slot 3) summed into the sixteen hero bonuses, the shield buff of a shielding aura, the
// aura picture, the life cap taken anew; and the pools let go when the module leaves.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;

namespace {

// How a key of the effects joins a bonus: cut to a whole number, or as a real.
enum class 取值 { 取整, 实数 };
struct 加成来源 {
    std::string_view 效果键;
    std::string_view 加成键;
    取值 方式;
};

constexpr 加成来源 kPassive[] = {
    {"atk_boost", "atk_固定", 取值::取整},
    {"def_boost", "def_固定", 取值::取整},
    {"移动速度_百分比", "speed_百分比", 取值::取整},
    {"攻击范围_固定", "attack_range_固定", 取值::取整},
    {"攻击目标数_固定", "attack_target_固定", 取值::取整},
    {"hp_regen", "hp_regen", 取值::取整},
    {"mp_regen", "mp_regen", 取值::取整},
    {"mp_regen_per_second", "mp_regen_per_second", 取值::实数},
    {"damage_reduction", "damage_reduction", 取值::取整},
    {"double_damage_chance", "double_damage_chance", 取值::取整},
};
constexpr 加成来源 kAura[] = {
    {"atk_boost_aura", "atk_固定", 取值::取整},
    {"def_boost_aura", "def_固定", 取值::取整},
    {"atk_pct_boost", "atk_pct_boost", 取值::实数},
    {"def_pct_boost", "def_pct_boost", 取值::实数},
    {"mp_regen_aura", "mp_regen", 取值::取整},
    {"mp_regen_per_second", "mp_regen_per_second", 取值::实数},
    {"hp_pct_boost", "hp_pct_boost", 取值::实数},
    {"dodge_pct_boost", "dodge_pct_boost", 取值::实数},
};

void add_in(Dictionary& bonus, const Dictionary& effects, std::span<const 加成来源> table) {
    for (const 加成来源& k : table) {
        const engine::Variant* v = effects.find(k.效果键);
        if (v == nullptr) continue;
        double x = v->as_float(0.0);
        if (k.方式 == 取值::取整) x = std::trunc(x);
        bonus.set(k.加成键, bonus.get_float(k.加成键, 0.0) + x);
    }
}

// The equipped record of a slot when it holds a skill, else nullptr.
const Dictionary* equipped(const GlobalData& gd, size_t slot) {
    if (slot >= gd.已装备功法.size() || !gd.已装备功法[slot].is_dict()) return nullptr;
    const Dictionary& d = gd.已装备功法[slot].dict_ref();
    return d.get_string("id").empty() ? nullptr : &d;
}

}  // namespace

战斗技能::~战斗技能() { _释放对象池(); }

void 战斗技能::_exit_tree() { _释放对象池(); }

void 战斗技能::_释放对象池() {
    for (auto* pool : {&_开枪子弹池, &_mp5子弹池, &_闪电连线池}) {
        for (const engine::Weak<engine::Node>& w : *pool)
            if (engine::Node* n = w.get()) n->free();
        pool->clear();
    }
    _释放残影池();
}

Dictionary 战斗技能::_构建功法加成(主角* 英雄, bool 应用) {
    Dictionary bonus;
    for (const 功法加成键& k : 功法加成表) bonus.set(k.键, k.初值);
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return bonus;

    if (const Dictionary* passive = equipped(*gd, 2)) {
        const Dictionary effects = _获取升级后效果(*passive);
        const std::string type = effects.get_string("type");
        if (type.empty() || type == "passive") {
            add_in(bonus, effects, kPassive);
            const double interval = effects.get_float("interval", 5.0);
            if (effects.has("hp_regen")) bonus.set("hp_regen_interval", interval);
            if (effects.has("mp_regen")) bonus.set("mp_regen_interval", interval);
        }
        if (应用 && effects.get_string("effect_type") == "orb_rotation") _创建护灵珠效果(英雄, effects, *passive);
        if (应用 && effects.get_bool("summon_sword", false)) _创建御剑效果(英雄, effects, *passive);
    }

    std::string aura_id;
    if (const Dictionary* aura = equipped(*gd, 3)) {
        aura_id = aura->get_string("id");
        const Dictionary effects = _获取升级后效果(*aura);
        const std::string type = effects.get_string("type");
        if (type == "aura" || type == "self_buff") {
            add_in(bonus, effects, kAura);
            // The aura comes after the passive method: its mana interval wins.
            if (effects.has("mp_regen_aura")) bonus.set("mp_regen_interval", effects.get_float("interval", 3.0));
            if (应用 && effects.has("shield")) {
                ::战斗场景* root = 战斗场景.get();
                if (buff管理器* buffs = root != nullptr ? root->buff管理() : nullptr) buffs->添加buff("buff_shield");
            }
        }
    }
    // An empty aura slot shows no aura picture.
    if (应用 && 英雄 != nullptr) 英雄->设置光环纹理(aura_id);
    return bonus;
}

void 战斗技能::应用功法效果() {
    ::战斗场景* root = 战斗场景.get();
    主角* hero = root != nullptr ? root->当前主角() : nullptr;
    GlobalData* gd = GlobalData::instance();
    if (hero != nullptr && gd != nullptr) {
        hero->设置功法效果(_构建功法加成(hero, true));
        // The aura's life bonus reaches the cap through the player record: take the cap anew,
        // add what it grew by, and never leave the hero above it.
        const int64_t cap = gd->玩家.获取最大生命();
        const int64_t grown = cap - hero->最大生命;
        if (grown > 0) hero->当前生命 += grown;
        hero->当前生命 = std::min(hero->当前生命, cap);
        hero->最大生命 = cap;
        gd->玩家.当前生命值 = hero->当前生命;
    }
    // The fight's number caches start empty, and the special affixes are summed for the fight.
    清空数值缓存();
    缓存特殊词条();
}
