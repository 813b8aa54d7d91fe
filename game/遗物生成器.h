#pragma once
// Builds a relic: quality (given, or rolled from the monster level), affixes composed by quality
// from the relic affix tables, values rolled by level, then name, description, colour and icon.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

class 遗物生成器 {
public:
    // An empty dictionary when no relic results (no quality given and a level below 100).
    static engine::Dictionary 生成遗物(int64_t 怪物等级, std::string_view 指定品质 = "",
                                      const engine::Dictionary& 指定词缀 = engine::Dictionary(),
                                      double 五词条概率加成 = 0.0);
    static engine::Dictionary 获取掉落配置();

    // The skill an affix belongs to: the first skill name its first attribute's name begins with.
    static std::string _提取技能名(const engine::Dictionary& 词缀);
    // Group label: "通用", "长臂", "普攻功法" or "技能".
    static std::string _获取分组标签(const engine::Dictionary& 词缀);
    // Rolls "final_stats" into the affix (a copy) and rewrites its "描述" with the values.
    static void _随机化词缀数值(engine::Dictionary& 词缀, int64_t 等级);
    // Value from the first level band holding the level, else from the base range, else 1.
    static int64_t _根据等级范围获取数值(const engine::Dictionary& 等级段, int64_t 等级,
                                        const engine::Variant& 基础范围);
    static std::string _查找图标(const engine::Array& 词条);
    static std::string _匹配词缀图标(const engine::Dictionary& 词缀);

    static const engine::Array& 技能名列表();
    static const engine::Array& 普通攻击功法技能名();
    static const engine::Dictionary& 遗物图标映射();
    static constexpr std::string_view 默认遗物图标 = "资源/遗物/默认遗物.png";
    static constexpr std::string_view 兜底遗物图标 = "资源/装备图标/饰品/饰品1.png";
};
