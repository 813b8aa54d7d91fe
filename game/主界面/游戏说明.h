#pragma once
// The game instructions: a fixed page on equipment qualities, defence, dodge and damage
// reduction, and relic drops. Lines on a quality take that quality's colour.
#include <span>
#include <string_view>

#include "engine/ui/Control.h"

class 游戏说明 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/游戏说明";

    enum class 行类型 { 标题, 段落, 分隔 };
    struct 行 {
        行类型 类型;
        std::string_view 文本;
        // The quality whose colour the line takes ("" the kind's own colour, "灰" grey).
        std::string_view 品质;
    };
    static std::span<const 行> 页面();

    游戏说明();
    std::string_view class_name() const override { return "游戏说明"; }
    void _ready() override;
};
