#pragma once
// The rebirth popup, opened by the hub's rebirth master (at most one: its root node bears the
// name the NPC looks for under the tree root). It shows the level, the rebirth count, the level
// the next rebirth needs, the whole bonus held after the next rebirth and the talent points
// earned from rebirths, and offers rebirth once, the one-click chain, the overview and the
// reset, each behind a confirmation. Every change goes through GlobalData, which also saves.
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"

class 确认弹框;

class 转生弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/转生弹框";
    static constexpr std::string_view 节点名 = "转生弹框";
    static constexpr std::string_view 一览场景 = "场景/主界面/转生一览表";

    转生弹框();
    std::string_view class_name() const override { return "转生弹框"; }
    static void 注册场景();

    engine::Signal 关闭请求{this, "关闭请求"};

    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;

    // The three forms of a bonus value (a stat name without its "_固定"/"_百分比").
    static std::string _格式化固定值(const engine::Dictionary& 加成, std::string_view 属性);
    static std::string _格式化百分比值(const engine::Dictionary& 加成, std::string_view 属性);
    static std::string _格式化加成(const engine::Dictionary& 加成, std::string_view 属性);

    void _刷新显示();
    void _刷新天赋显示();
    // Each answers the confirmation it opened, or nullptr when the action is not allowed.
    确认弹框* _on_转生按钮按下();
    确认弹框* _on_一键转生按钮按下();
    确认弹框* _on_重置按钮按下();
    engine::Node* _on_一览按钮按下();
    void _关闭();

    engine::Label* 等级标签;
    engine::Label* 转生标签;
    engine::Label* 需求标签;
    engine::Label* 加成标题;
    engine::Label* 攻击加成;
    engine::Label* 攻击百分比加成;
    engine::Label* 防御加成;
    engine::Label* 生命加成;
    engine::Label* 灵力加成;
    engine::Label* 移速加成;
    engine::Label* 暴击率加成;
    engine::Label* 暴击伤害加成;
    engine::Label* 经验加成;
    engine::Label* 减伤加成;
    engine::Label* 掉落加成;
    engine::Label* 人物天赋点标签;
    engine::Label* 地图天赋点标签;
    engine::Button* 转生按钮;
    engine::Button* 一键转生按钮;
    engine::Button* 一览按钮;
    engine::Button* 重置按钮;
    engine::Button* 关闭按钮;

private:
    void _订阅(bool on);
    void _on_天赋奖励(const engine::Dictionary& 数据);
    // The highest count the level supports: level ÷ the step in force.
    int64_t _可达转数() const;
    bool _已订阅 = false;
};
