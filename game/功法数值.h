#pragma once
// The numbers a skill shows by level: cooldown and effect values, the cost row of a level and
// the text forms of values, effect keys, damage kinds and the built-in material names. Plain
// functions over the skill record, shared by the skill detail and its tests.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

class 功法数值 {
public:
    // base + per-level step × min(L − 1, cap − 1), never below "min_cooldown". The cap is the
    // per-level "最大冷却减少等级" (999 when absent); milestones never change it.
    static double 冷却(const engine::Dictionary& 功法, int64_t 等级);
    // effects k + per_level k × (L − 1) + every milestone bonus for k from level 1 to L;
    // "cooldown" is the cooldown above. Non-numbers count as 0.
    static double 效果值(const engine::Dictionary& 功法, std::string_view 键, int64_t 等级);
    // effects k, or the skill's "cooldown" for "cooldown".
    static double 基础值(const engine::Dictionary& 功法, std::string_view 键);

    struct 消耗 {
        bool 有行 = false;
        std::string 材料;
        int64_t 数量 = 0;
        int64_t 灵石 = 0;
        bool 有材料() const { return !材料.empty(); }
        // Whether the upgrade charges anything (a material, or stones alone).
        bool 收费() const { return 有材料() || 灵石 > 0; }
    };
    // The first row of upgrade "costs" whose "level" (as a whole number) is the target.
    static 消耗 消耗行(const engine::Dictionary& 功法, int64_t 目标等级);
    static engine::Array 消耗列表(const engine::Dictionary& 功法);

    // "%d%%/秒", "%d%%", "%.2fs", "%.1fs", "%d/秒", then "%d" or "%.1f", by key.
    static std::string 格式化效果值(std::string_view 键, double 值);
    // "fire" "火焰" ... ; any other word unchanged.
    static std::string 伤害类型文本(std::string_view 类型);
    // The label of an effect key; any other key unchanged.
    static std::string 效果属性名(std::string_view 键);
    // The built-in material names ("skill_001" "初级功法" ...): "" / the name unchanged when unknown.
    static std::string ID转名称(std::string_view id);
    static std::string 名称转物品ID(std::string_view 名称);
    // "普通攻击功法" 0, "主动技能" 1, "心法" 2, "光环功法" 3; -1 for any other.
    static int64_t 类别槽位(std::string_view 类别);
};
