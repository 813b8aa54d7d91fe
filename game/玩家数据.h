#pragma once
// The hero's own record: nickname, level, experience, base stats, current life and spirit
// power, and the getters of every derived value. Derived values are never stored: each getter
// gathers the bonus sources of GlobalData afresh, so any change there shows at the next read.
#include <cstdint>
#include <string>

#include "engine/core/Variant.h"
#include "game/光环数值.h"
#include "game/属性加成表.h"

class GlobalData;

class PlayerData {
public:
    static constexpr int64_t 安全等级上限 = 100000000;
    static constexpr int64_t 突破攻击成长 = 5;
    static constexpr int64_t 突破防御成长 = 7;
    static constexpr int64_t 突破生命成长 = 20;
    static constexpr int64_t 突破灵力成长 = 2;

    std::string 玩家名称 = "无名修士";
    std::string 性别 = "男";
    int64_t 当前经验 = 0;
    int64_t 转生次数 = 0;
    int64_t 最大灵力 = 50;
    int64_t 基础生命 = 200;
    int64_t 基础攻击最小值 = 7;
    int64_t 基础攻击最大值 = 13;
    int64_t 基础防御 = 2;
    double 基础速度 = 8.0;
    int64_t 基础攻击范围 = 2;
    int64_t 基础攻击目标数 = 2;
    // Not clamped on write.
    int64_t 当前生命值 = 200;

    // A write stores the value clamped to 1 .. 获取等级上限().
    int64_t 等级() const { return _等级; }
    void 设置等级(int64_t v);
    // A write stores the value clamped to 0 .. 获取灵力上限() at that moment.
    int64_t 当前灵力() const { return _当前灵力; }
    void 设置当前灵力(int64_t v);

    // Level.
    int64_t 获取等级上限() const { return 安全等级上限; }
    bool 是否达到等级上限() const { return _等级 >= 安全等级上限; }
    int64_t 获取经验上限() const;

    // Life, attack, defence.
    int64_t 获取最大生命() const;
    int64_t 获取攻击力() const;  // a new roll in the attack band on every call
    int64_t 获取攻击力最小值() const;
    int64_t 获取攻击力最大值() const;
    int64_t 获取防御力() const;

    // Spirit power (after the seals of loadout slots 2 and 3).
    int64_t 获取灵力上限() const;
    // The same cap before the seal: what the MP orb shows as its maximum.
    int64_t 获取封印前灵力上限() const;
    double _获取功法封印比例() const;

    // Reach.
    int64_t 获取攻击范围() const;
    int64_t 获取攻击目标数() const;

    // Defensive percentages.
    double 获取伤害减免() const;
    double 获取闪避率() const;
    double 获取格挡率() const;
    double 获取格挡伤害减免() const;
    double 获取近战减伤() const;
    double 获取远程减伤() const;

    // Offensive values.
    double 获取破甲() const;
    double 获取暴击率() const;
    double 获取暴击伤害() const;
    double 获取技能伤害加成() const;
    double 获取神罚伤害加成() const;
    int64_t 获取神罚目标数加成() const;
    int64_t 获取闪电连锁数加成() const;
    double 获取冷却缩减() const;
    double 获取生命偷取() const;

    // Speeds.
    double 获取移动速度() const;
    double 获取攻击速度() const;

    int64_t 获取战斗力() const;

    // The bonus sources as Bonus dictionaries.
    engine::Dictionary _获取外在加成() const;  // equipment plus relic
    engine::Dictionary 获取转生加成() const;   // empty while 转生次数 <= 0
    engine::Dictionary _获取天赋加成() const;
    engine::Dictionary _获取称号加成() const;
    engine::Dictionary _获取翅膀加成() const;
    engine::Dictionary _获取灵宠加成() const;  // the following pet, or the no-pet bonus

    // All sources gathered once, typed.
    struct 属性来源 {
        属性加成表 外在;  // equipment and relic
        属性加成表 转生;
        属性加成表 天赋;
        属性加成表 称号;
        属性加成表 翅膀;
        属性加成表 灵宠;
        光环数值 光环;
        double 封印 = 0.0;
    };
    void 收集属性来源(属性来源& 来源) const;

    // Every derived value from one gathering of the sources (the character sheet, the fight).
    struct 全部属性 {
        int64_t 最大生命 = 0;
        int64_t 攻击力最小值 = 0;
        int64_t 攻击力最大值 = 0;
        int64_t 防御力 = 0;
        int64_t 灵力上限 = 0;
        int64_t 攻击范围 = 0;
        int64_t 攻击目标数 = 0;
        double 伤害减免 = 0;
        double 闪避率 = 0;
        double 格挡率 = 0;
        double 格挡伤害减免 = 0;
        double 近战减伤 = 0;
        double 远程减伤 = 0;
        double 破甲 = 0;
        double 暴击率 = 0;
        double 暴击伤害 = 0;
        double 技能伤害加成 = 0;
        double 神罚伤害加成 = 0;
        int64_t 神罚目标数加成 = 0;
        int64_t 闪电连锁数加成 = 0;
        double 冷却缩减 = 0;
        double 生命偷取 = 0;
        double 移动速度 = 0;
        double 攻击速度 = 0;
        int64_t 战斗力 = 0;
    };
    全部属性 计算全部属性() const;
    void 计算全部属性(const 属性来源& 来源, 全部属性& 结果) const;

    // Adds the pet bonus of a pet record (empty: no pet follows) to a collector.
    static void 累加灵宠加成(const engine::Dictionary& 当前灵宠, 加成收集器& 收集);

private:
    // The computations over gathered sources.
    int64_t 最大生命(const 属性来源& s) const;
    static int64_t 攻击力(const 属性来源& s, int64_t 档位);  // a band value to the attack value
    int64_t 攻击档下限() const;
    int64_t 攻击档上限() const;
    int64_t 防御力(const 属性来源& s) const;
    int64_t 灵力上限(const 属性来源& s) const;
    int64_t 攻击范围(const 属性来源& s) const;
    int64_t 攻击目标数(const 属性来源& s) const;
    static double 伤害减免(const 属性来源& s);
    static double 闪避率(const 属性来源& s);
    static double 格挡率(const 属性来源& s);
    static double 格挡伤害减免(const 属性来源& s);
    static double 近战减伤(const 属性来源& s);
    static double 远程减伤(const 属性来源& s);
    static double 破甲(const 属性来源& s);
    static double 暴击率(const 属性来源& s);
    static double 暴击伤害(const 属性来源& s);
    static double 冷却缩减(const 属性来源& s);
    double 移动速度(const 属性来源& s) const;
    static double 攻击速度(const 属性来源& s);
    static int64_t 战斗力(const 全部属性& a, const 属性来源& s);

    int64_t 攻击中值() const;

    int64_t _等级 = 1;
    int64_t _当前灵力 = 50;
};
