#pragma once
// The rules of support gems, written once for the skill screens and the fight: the gem table,
// the catalogue id of a gem record, completing a record from its definition, the effect of a
// gem at its level, the picker's filter and the bonus summary of a skill's sockets.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"

class 宝石规则 {
public:
    static constexpr std::string_view 宝石表路径 = "数据/技能辅助宝石.json";
    static constexpr std::string_view 掉落物品路径 = "数据/掉落物品.json";

    // The gem table as an object; empty (and no message) when missing, malformed or not an object.
    static engine::Dictionary 读取宝石表();
    // Its "宝石列表" (empty when absent).
    static engine::Array 宝石列表(const engine::Dictionary& 宝石表);
    // The definition whose "编号" is the id, or nullptr.
    static const engine::Dictionary* 查找定义(const engine::Array& 宝石列表, std::string_view 编号);

    // A non-empty "编号"; else the "id" cut before "_inst_" or before a last "_" and exactly
    // eight hexadecimal digits; else the id itself ("" without one).
    static std::string 目录ID(const engine::Dictionary& 宝石);
    // "等级", else "level", else 1.
    static int64_t 等级(const engine::Dictionary& 宝石);
    // "name", else "名称", else "?".
    static std::string 名称(const engine::Dictionary& 宝石);

    // A field that is absent, null, or an empty text, list or object.
    static bool 缺失或空(const engine::Variant* 值);
    // Fills, where missing or empty, "name" (from "名称"), "类型", "适用类型" ("all"), "效果" and
    // "升级" (deep copies) and "最大等级" (also when 0; 10) from the definition, in place.
    static void 补全(engine::Dictionary& 宝石, const engine::Dictionary& 定义);

    // A non-empty "消耗引用" that names a list of 通用消耗 becomes "消耗" (a deep copy) and is
    // removed; a name the table lacks leaves both as they are.
    static void 解析消耗引用(engine::Dictionary& 升级, const engine::Dictionary& 通用消耗);

    // The gem's own "效果" and "升级" at its level: 效果 + 每级 × (L − 1) (a 每级 key 效果 lacks
    // starts at 0) + every milestone keyed 2..L. Keys in order of first appearance; reals.
    static engine::Dictionary 实际效果(const engine::Dictionary& 宝石);

    // Whether a bag entry is a support gem: type "宝石", or an id (else "编号") that, cut before
    // "_inst_", begins with "gem_"; "gem_essence" never is.
    static bool 是宝石(const engine::Dictionary& 条目);

    enum class 适配 { 通过, 同槽位, 不适配普通攻击, 不适配技能, 专属不适配 };
    // The picker's rules, in order: the other socket's catalogue id, then "适用类型" ("all" when
    // absent): "mana_skill" not for the basic attack, "basic_attack" only for it, a skill id
    // only for that skill.
    static 适配 检查适配(const engine::Dictionary& 宝石, const engine::Dictionary& 功法, std::string_view 另一槽编号);
    static std::string_view 适配日志(适配 结果);

    // The sum of the sockets by the gem table's definitions: 效果 + 每级 × (L − 1) for the keys
    // of 效果 only, plus every milestone keyed at most L (one keyed "1" counts at level 1).
    static engine::Dictionary 加成汇总(const engine::Array& 插槽, const engine::Array& 宝石列表);
    // "当前加成效果: 无", or "当前加成效果: " and the items joined by two spaces.
    static std::string 汇总文本(const engine::Dictionary& 汇总);

    // "触发" #f1c40f ... "专属" #f39c12; any other white.
    static engine::Color 类型颜色(std::string_view 类型);
};
