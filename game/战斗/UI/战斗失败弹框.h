#pragma once
// The popup of a lost fight: who killed the hero and the death penalty just taken, with two ways
// on: revive (复活) or back to the main screen (返回主界面). It only shows and reports; the fight
// scene takes the penalty first and acts on the answer. Each popup answers once and then frees
// itself at the end of the frame.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class Label;
class PanelContainer;
}  // namespace engine

class 战斗失败弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/战斗失败";
    static constexpr double 面板宽 = 600.0;

    战斗失败弹框();
    std::string_view class_name() const override { return "战斗失败弹框"; }
    static void 注册场景();

    engine::Signal 复活{this, "复活"};
    engine::Signal 返回主界面{this, "返回主界面"};

    // Fills the text, sets the revive button to "复活" and enabled, and shows the popup.
    void 显示(std::string_view 击杀者名称, int64_t 复活石惩罚, int64_t 灵石惩罚, int64_t 经验损失);
    // "被 %s 击败", and when any penalty is above 0 the line of all three.
    static std::string 描述文本(std::string_view 击杀者名称, int64_t 复活石惩罚, int64_t 灵石惩罚, int64_t 经验损失);

    engine::Label* 描述() const;
    engine::Button* 复活按钮() const;
    engine::Button* 返回按钮() const;

private:
    void answer(engine::Signal& which);
    bool answered_ = false;
};
