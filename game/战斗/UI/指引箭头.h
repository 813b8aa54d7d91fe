#pragma once
// A small bobbing arrow with a caption in the hub world. Over an NPC (the marker form) a
// triangle points down at it with the task above; held by the hero (the pointer form) a shaft
// and a head point along the arrow's x axis, the caption at the head and kept level however
// the hub turns the pointer. The hub sets the caption, the form and the colour before the
// arrow enters the scene, and frees it.
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"

namespace engine {
class Label;
}

class 指引箭头 : public engine::Node2D {
public:
    static constexpr int 绘制层级 = 100;
    static constexpr int 文字层级 = 101;
    static constexpr int 文字字号 = 15;

    指引箭头();
    explicit 指引箭头(std::string_view name);
    std::string_view class_name() const override { return "指引箭头"; }

    std::string 指引文字;
    bool 主角模式 = false;
    engine::Color 箭头颜色{1.0, 0.85, 0.1, 1.0};
    double 半径 = 34.0;
    double 起点偏移 = 10.0;
    double 跳动幅度 = 6.0;
    double 跳动周期 = 1.0;
    double _时间 = 0.0;

    // The bobbing offset now: 跳动幅度 × sin(2π × _时间 / 跳动周期).
    double 跳动偏移() const;
    engine::Label* 文字标签() const { return label_.get(); }

    void _ready() override;
    void _process(double delta) override;

protected:
    void _draw() override;

private:
    void place_label();

    engine::Weak<engine::Label> label_;
};
