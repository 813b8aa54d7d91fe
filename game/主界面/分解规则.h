#pragma once
// The salvage rules and the relic operations of the character panel. They work on the bag and
// the worn slots of GlobalData and need no panel on screen, so the auto-salvage, the bag, the
// detail popups and the panel itself call them (修炼面板 forwards its names here).
//
// A salvage first makes sure that what it pays fits into the bag; when it would not, it
// removes nothing and pays nothing. A relic operation never loses a relic: it refuses rather
// than drop one.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

class 分解规则 {
public:
    // ---- Salvage rules --------------------------------------------------------------------
    // The item's "quality", else its equipment record's, else "白色"; a relic quality loses
    // its "遗物" ("橙色遗物" gives "橙色").
    static std::string 提取装备品质(const engine::Dictionary& 物品);
    // Stone units by quality and the extra units by special grade; 20 spirit stones each.
    static int64_t 分解石数量(std::string_view 品质);
    static int64_t 特殊品质分解石加成(std::string_view 特殊品质);
    static constexpr int64_t 每单位灵石 = 20;
    // Half (cut down) of the enhancement stones the piece's levels cost.
    static int64_t 计算强化石返还(const engine::Dictionary& 物品);
    // 0 "太古", 1 "远古", 2 "先祖", 3 red ... 7 white, 99 anything else.
    static int64_t _获取装备排序值(const engine::Dictionary& 物品);
    static int64_t _获取洗练石数量(const engine::Dictionary& 物品);
    // Removes the first bag entry with the item's "_背包条目_id" (else its "id").
    static bool 移除装备条目(const engine::Dictionary& 物品);
    // The spirit stones paid, or -1 when nothing was done (locked, not in the bag, or the
    // payout would not fit).
    static int64_t 单件分解装备(const engine::Dictionary& 物品);
    // Salvages every unlocked piece whose quality is listed (every quality for an empty list).
    // A call made while another runs returns at once.
    static void 批量分解装备(const engine::Array& 品质列表 = engine::Array());
    static int64_t 药剂分解宝石精华数(std::string_view 品质);
    static void 批量分解药剂(const engine::Array& 品质列表 = engine::Array());

    // ---- Relic operations ------------------------------------------------------------------
    static constexpr std::string_view 有效遗物品质[] = {"白色遗物", "蓝色遗物", "黄色遗物", "橙色遗物"};
    // Wears a bag relic in slot "遗物"; the worn one goes back to the bag as a new entry.
    // Refused (false, nothing changed) for a quality that is not a relic quality and for a
    // relic whose bag entry is gone.
    static bool 装备遗物(const engine::Dictionary& 遗物);
    // Gives the worn relic back to the bag. False when none is worn, or when the relic bag is
    // full (then "提示信息" says so and the slot keeps it).
    static bool 卸下遗物();
    // A worn potion or relic back into the bag as a new entry ("pot_return" or "relic_return",
    // count 1, the record's own fields); answers whether it was placed.
    static bool 归还穿戴物品(const engine::Dictionary& 记录, bool 遗物);

    // Set while a batch of that kind runs.
    static bool _装备批量分解中;
    static bool _药剂批量分解中;
};
