#pragma once
// The two potion slots of the fight: slot 0 holds the potion worn as "药剂1", slot 1 the one
// worn as "药剂2". A potion is not used up: a use applies its effect (and its affixes as timed
// buffs) and starts a cooldown of one length for all potions, read from the potion table. The
// cooldowns outlive the fight scene through GlobalData until a revive clears them. The module
// also drinks automatically below the life and mana thresholds and draws both slots.
// A component of the fight scene root: it reads and writes the root's members through
// 战斗场景 and keeps no copy of them.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/scene/Node.h"

class 战斗场景;
class 主角;

class 战斗消耗品 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗消耗品模块";
    static constexpr std::string_view 药剂配置路径 = "数据/药剂配置.json";
    static constexpr double 默认冷却上限 = 30.0;
    static constexpr double _自动喝药检测间隔 = 1.0;
    static constexpr int 槽位数 = 2;
    // The three looks of a slot: background and border of each.
    enum class 外观 { 空, 冷却, 生命, 灵力 };

    战斗消耗品() : Node(节点名) {}
    std::string_view class_name() const override { return "战斗消耗品"; }

    ::战斗场景* 战斗场景 = nullptr;  // the owning root, set before the component enters

    // Collects the slot widgets and connects each slot's button to its use.
    void 缓存消耗品引用();
    // The cooldown length, the carried cooldowns and the two worn potions (repaired copies).
    void 从背包加载药剂();
    // A revive: every cooldown of the root and of GlobalData back to 0.
    void 清空药剂冷却();
    // Once a frame: the cooldowns count down; an ended one is logged.
    void 更新药剂冷却(double delta);
    // Once a frame: a check a second while the automatic switch is on, life first.
    void 检测自动喝药(double delta);
    // Uses the slot's potion: nothing for an empty slot, a dead or missing hero; only a prompt
    // while the slot cools down.
    void _on_消耗品使用(int 槽位);
    // Puts a deep copy of the record into slot 0 or 1.
    void 放置消耗品(int 槽位, const engine::Dictionary& 药剂);
    void _刷新消耗品栏();
    void _技能日志(std::string_view 文本);
    void _显示重要提示(std::string_view 文本, engine::Color 颜色 = engine::Color(1.0f, 0.85f, 0.3f));

    // The value a potion's tier word gives: "特级" 70, "高级" 50, "中级" 32, else 20.
    static int64_t 等级默认值(std::string_view 名称);
    // "基础效果值", else "恢复值", else 0.
    static int64_t 药剂效果值(const engine::Dictionary& 药剂);
    // The cooldown of every potion from the potion table ("全局冷却时间"; 30 without it).
    static double 读取冷却上限();
    // The timed potion buffs' length: 10 s x (1 + "Buff持续时间" / 100).
    double 药剂buff持续() const;
    // Whether the slot holds a potion and is not cooling down.
    bool 槽位就绪(int 槽位) const;
    // The look the slot is drawn in now.
    外观 槽位外观(int 槽位) const;

private:
    void _应用药剂词条(const engine::Dictionary& 药剂);
    // Life and mana as the fight stands: the hero's own life while he exists.
    int64_t 当前生命() const;
    void 设置生命(int64_t 值);
    void 刷新灵力显示();
    void _设置面板样式(int 槽位, 外观 样式);
    主角* 活着的主角() const;

    // What each slot shows now, so that an unchanged slot is not drawn again.
    struct 槽位显示 {
        bool valid = false;
        外观 look = 外观::空;
        int64_t seconds = -1;
        engine::Dictionary potion;
    };
    槽位显示 shown_[槽位数];
};
