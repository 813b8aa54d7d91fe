#pragma once
// The bonus keys the player record reads, gathered into a fixed table of reals so that the
// derived stats are computed without dictionaries. Keys the record never reads are dropped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Variant.h"
#include "game/加成收集器.h"

#define ZELVORAN_属性键列表(X) \
    X(生命值_固定)             \
    X(最大生命_固定)           \
    X(最大生命值_固定)         \
    X(生命值_百分比)           \
    X(最大生命_百分比)         \
    X(最大生命值_百分比)       \
    X(基础生命值)              \
    X(基础生命值_固定)         \
    X(攻击力_固定)             \
    X(攻击力_百分比)           \
    X(基础攻击力)              \
    X(防御力_固定)             \
    X(防御力_百分比)           \
    X(灵力值_固定)             \
    X(最大灵力_固定)           \
    X(最大灵力_百分比)         \
    X(基础灵力)                \
    X(攻击范围_固定)           \
    X(攻击目标数_固定)         \
    X(伤害减免_固定)           \
    X(伤害减免_百分比)         \
    X(闪避值_固定)             \
    X(闪避值_百分比)           \
    X(闪避率上限_百分比)       \
    X(格挡率_百分比)           \
    X(格挡伤害减免_百分比)     \
    X(技能伤害_百分比)         \
    X(神罚伤害_百分比)         \
    X(神罚目标数_固定)         \
    X(闪电连锁数_固定)         \
    X(近战减伤_百分比)         \
    X(远程减伤_百分比)         \
    X(破甲_固定)               \
    X(破甲_百分比)             \
    X(移动速度_百分比)         \
    X(移速百分比)              \
    X(攻击速度_固定)           \
    X(攻击速度_百分比)         \
    X(暴击率_固定)             \
    X(暴击率_百分比)           \
    X(暴击伤害_固定)           \
    X(暴击伤害_百分比)         \
    X(冷却缩减_百分比)         \
    X(生命偷取_百分比)         \
    X(生命恢复_固定)           \
    X(灵力恢复_固定)           \
    X(经验获取_百分比)

enum class 属性键 : uint8_t {
#define ZELVORAN_属性键_枚举(name) name,
    ZELVORAN_属性键列表(ZELVORAN_属性键_枚举)
#undef ZELVORAN_属性键_枚举
    数量
};

class 属性加成表 final : public 加成收集器 {
public:
    static constexpr size_t 键数 = static_cast<size_t>(属性键::数量);

    double operator[](属性键 k) const { return 值_[static_cast<size_t>(k)]; }
    double& operator[](属性键 k) { return 值_[static_cast<size_t>(k)]; }
    void 清空() { 值_.fill(0.0); }

    using 加成收集器::加;
    void 加(std::string_view 键, double 值) override;
    void 加(std::string_view 键, int64_t 值) override { 加(键, static_cast<double>(值)); }
    void 加(std::string_view 名, std::string_view 后缀, double 值) override;
    void 加(std::string_view 名, std::string_view 后缀, int64_t 值) override {
        加(名, 后缀, static_cast<double>(值));
    }
    // Adds every numeric entry of a Bonus dictionary.
    void 加字典(const engine::Dictionary& 字典);

    // The key's slot, or -1 for a key the record never reads.
    static int 查找(std::string_view 键);
    static std::string_view 键名(属性键 k);

private:
    std::array<double, 键数> 值_{};
};
