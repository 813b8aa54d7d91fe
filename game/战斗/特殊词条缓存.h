#pragma once
// The special-affix sums of one fight: for each of a fixed list of names, the bonus that the
// worn weapon's and relic's affixes and the worn titles give the one skill that reads it.
// Built once at the fight start and only read afterwards (the hero reads "普攻距离" every
// attack), so the values sit in a plain array in the order of the names.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Variant.h"

class 特殊词条缓存 {
public:
    static constexpr std::array<std::string_view, 33> 名称表 = {
        "旋风斩范围",   "火球术目标数",   "崩山击范围",   "火墙范围",     "旋风斩伤害",   "崩山击伤害",
        "火球术伤害",   "火墙伤害",       "烈火刀法目标数", "烈火刀法概率", "雷霆刀法目标数", "雷霆刀法概率",
        "分身攻击目标数", "分身攻击概率", "分身攻击段数", "快来帮忙分身数", "快来帮忙时长", "快来帮忙伤害",
        "我发飙了残影", "我发飙了伤害",   "普攻距离",     "Buff持续时间", "火墙数量",     "闪电链连锁数",
        "闪电链伤害",   "闪电链范围",     "开枪范围",     "开枪子弹",     "开枪伤害",     "寒冰剑法穿透",
        "寒冰剑法概率", "MP5子弹",        "MP5伤害",
    };

    // Every name summed from GlobalData's worn "武器" and "遗物" and its worn titles' bonuses.
    void 构建();
    // Every name summed from the given sources (a slot record may be empty).
    void 构建(const engine::Dictionary& 武器, const engine::Dictionary& 遗物, const engine::Dictionary& 称号加成);
    void 清空();
    bool 已构建() const { return built_; }

    // The cached value; 0 for a name outside the list and before the first build.
    int64_t 获取(std::string_view 名称) const;

    // The sum of one name: the positive values added and rounded up, plus only the mildest
    // negative value (negatives never pile up).
    static int64_t 计算(std::string_view 名称, const engine::Dictionary& 武器, const engine::Dictionary& 遗物,
                        const engine::Dictionary& 称号加成);
    // Whether a title bonus key that does not contain the name still counts for it.
    static bool 通用称号匹配(std::string_view 称号键, std::string_view 名称);

private:
    std::array<int64_t, 名称表.size()> values_{};
    bool built_ = false;
};
