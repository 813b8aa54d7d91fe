#pragma once
// A small turning arc with a caption: the "busy" sign of the start-up pages. It turns only
// while visible.
#include <string_view>

#include "engine/ui/Control.h"

class 加载动画 : public engine::Control {
public:
    explicit 加载动画(std::string_view name = "加载动画", std::string_view 文字 = "");
    std::string_view class_name() const override { return "加载动画"; }

    void _process(double delta) override;
    double 角度() const { return angle_; }

protected:
    engine::Vec2 _get_minimum_size() const override;
    void _draw() override;

private:
    std::string text_;
    double angle_ = 0;
};
