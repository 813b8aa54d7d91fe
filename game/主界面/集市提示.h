#pragma once
// The market's own floating prompt: one small panel with one label, in front of everything on
// the market (its quantity dialog included). Each prompt fades in, holds and fades out; a new
// one replaces the text and colour of the one on screen and starts the cycle again.
#include <string_view>

#include "engine/render/Color.h"
#include "engine/scene/TweenRef.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"

class 集市提示 : public engine::PanelContainer {
public:
    static constexpr engine::Color 金色{1, 0.9, 0.3, 1};
    static constexpr engine::Color 绿色{0.3, 1, 0.5, 1};
    static constexpr engine::Color 红色{1, 0.3, 0.3, 1};
    static constexpr engine::Color 琥珀色{1, 0.8, 0.3, 1};
    static constexpr engine::Color 橙色{1, 0.5, 0.2, 1};
    static constexpr engine::Color 灰色{0.5, 0.5, 0.5, 1};
    static constexpr engine::Color 浅红色{1, 0.5, 0.5, 1};
    // The reward cards' own: an already-claimed card, nothing to draw, the gem essence.
    static constexpr engine::Color 浅灰色{0.6, 0.6, 0.6, 1};
    static constexpr engine::Color 暖橙色{1, 0.6, 0.2, 1};
    static constexpr engine::Color 紫色{0.85, 0.45, 1, 1};
    static constexpr double 淡入秒 = 0.3;
    static constexpr double 停留秒 = 1.5;
    static constexpr double 淡出秒 = 0.4;

    集市提示();
    std::string_view class_name() const override { return "集市提示"; }

    void 显示(std::string_view 文本, engine::Color 颜色 = 金色);
    engine::Label* 文字() const { return label_; }

private:
    // Centred horizontally on the screen, its top 50 px above the vertically centred place.
    void _居中();

    engine::Label* label_ = nullptr;
    engine::TweenRef tween_;
};
