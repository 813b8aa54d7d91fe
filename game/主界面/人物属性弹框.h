#pragma once
// The character stats popup: nineteen labelled stat rows and the experience-bonus breakdown,
// all arriving as finished text from the character panel (刷新属性). Its close button hides
// it, emits 关闭弹框 and frees it, so closed popups do not pile up; the panel makes a new one
// at the next press.
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "game/主界面/弹框入口.h"

class 人物属性弹框 : public engine::Control, public 弹框入口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/人物属性弹框";
    struct 行 {
        const char* 键;
        const char* 标签;
    };
    static constexpr 行 属性行[] = {
        {"生命", "生命值"},         {"灵力", "灵力值"},     {"攻击", "攻击力"},       {"防御", "防御力"},
        {"防御值减伤", "防御值减伤"}, {"暴击率", "暴击率"},   {"暴击伤害", "暴击伤害"}, {"攻击速度", "攻击速度"},
        {"生命恢复", "生命恢复"},   {"灵力恢复", "灵力恢复"}, {"伤害减免", "百分比减伤"}, {"功法减伤", "功法减伤"},
        {"闪避值", "闪避值"},       {"闪避率", "闪避率"},   {"近战减伤", "近战减伤"}, {"远程减伤", "远程减伤"},
        {"格挡率", "格挡率"},       {"格挡减伤", "格挡减伤"}, {"光环加成", "光环加成"},
    };

    人物属性弹框();
    std::string_view class_name() const override { return "人物属性弹框"; }

    void 刷新属性(const engine::Dictionary& 属性值) override;
    void 刷新经验加成明细(const engine::Array& 明细);
    void 打开() override;
    void _on_关闭按钮();

    // The value label of a sheet key's row, or null.
    engine::Label* 数值标签(std::string_view 键) const;

    engine::Signal 关闭弹框{this, "关闭弹框"};

    engine::PanelContainer* 面板;
    engine::GridContainer* 属性详情网格;
    engine::GridContainer* 加成明细网格;
    engine::Button* 关闭按钮;

private:
    engine::Label* 数值_[std::size(属性行)] = {};
};
