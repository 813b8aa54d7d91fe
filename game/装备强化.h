#pragma once
// Enhancement rules: red and special-grade equipment go from +0 to +10. Each level raises the
// qualifying affix values of a piece by a fixed ratio of their plain value; stored values
// never change, whoever sums or shows them applies the multiplier. Costs and chances come
// from the cost table, read through the remote configuration and kept once it gave anything.
//
// The only write is "强化等级" of the record handed in: the caller's own record (a shared
// dictionary handle), so the caller sees the change.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Variant.h"

class 装备强化 {
public:
    static constexpr std::string_view 强化石ID = "enhance_stone";
    static constexpr std::string_view 强化配置路径 = "数据/强化装备材料表.json";
    static constexpr int64_t 强化上限 = 10;
    static constexpr double 每级提升比例 = 0.05;

    // The exact answers callers show.
    static constexpr std::string_view 消息_已满级 = "装备已满级";
    static constexpr std::string_view 消息_强化石不足 = "强化石不足";
    static constexpr std::string_view 消息_灵石不足 = "灵石不足";
    static constexpr std::string_view 消息_成功 = "强化成功";
    static constexpr std::string_view 消息_失败 = "强化失败";
    static constexpr std::string_view 消息_未强化 = "装备未强化";
    static constexpr std::string_view 消息_已重置 = "强化已重置";
    // A reset whose refund would not fit into the bag.
    static constexpr std::string_view 消息_无法返还 = "背包已满，无法返还强化材料";

    // An amount in, a yes or no out.
    using 数量回调 = std::function<bool(int64_t)>;

    static bool 是否可强化(const engine::Dictionary& 装备);
    // "special_quality" when not empty, else "红色".
    static std::string_view 获取品质档位(const engine::Dictionary& 装备);
    static int64_t 获取强化等级(const engine::Dictionary& 装备);
    static bool 是否满级(const engine::Dictionary& 装备);
    // {"强化石", "灵石"} of the next level; empty at the top or when that level has no row.
    static engine::Dictionary 获取强化消耗(const engine::Dictionary& 装备);
    static double 获取成功率(const engine::Dictionary& 装备);
    // 1 + ratio × level.
    static double 获取强化倍率(const engine::Dictionary& 装备);
    static bool 是否特殊词条(std::string_view 词条ID);
    static bool 是否享受强化加成(std::string_view 词条ID);
    static engine::Dictionary 应用强化到词条(const engine::Dictionary& final_stats, double 倍率);

    // One attempt. The callbacks run in the order check stones, check spirit stones, deduct
    // stones, deduct spirit stones, also for amounts of 0. When the spirit stones cannot be
    // deducted after the stones were, 返还强化石 (when given) gets the stones back.
    static engine::Dictionary 执行强化(engine::Dictionary 装备, const 数量回调& 检查强化石, const 数量回调& 检查灵石,
                                       const 数量回调& 扣除强化石, const 数量回调& 扣除灵石,
                                       const 数量回调& 返还强化石 = nullptr);

    static int64_t 获取累计强化石消耗(const engine::Dictionary& 装备);
    static int64_t 获取累计灵石消耗(const engine::Dictionary& 装备);
    // Back to +0, reporting half the cumulative cost (cut down); pays nothing itself. When
    // 可返还 is given and refuses the refund (stones, spirit stones), nothing changes.
    static engine::Dictionary 重置强化(engine::Dictionary 装备,
                                       const std::function<bool(int64_t, int64_t)>& 可返还 = nullptr);

    // The cost table as last read (empty until a read gave a non-empty dictionary).
    static const engine::Dictionary& _读取配置();
    static void _清除配置缓存();

private:
    static engine::Dictionary _配置缓存;
    static const engine::Dictionary& _获取等级行(const engine::Dictionary& 装备, int64_t 等级);
    static int64_t _累计消耗(const engine::Dictionary& 装备, std::string_view 键);
};
