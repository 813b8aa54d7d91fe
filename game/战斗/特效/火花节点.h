#pragma once
// The pooled spark of the effect library: one node that draws itself inside a box of 2R by
// 2R from its top-left corner (a ring, a dim disc and a pale-gold core), with its colour and
// radius as typed members, so a bullet's hit costs no child nodes and no metadata lookups.
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"

class 火花节点 : public engine::Node2D {
public:
    static constexpr double 默认半径 = 24.0;
    static constexpr engine::Color 核心颜色{1.0, 0.9, 0.6, 0.85};

    火花节点();
    std::string_view class_name() const override { return "火花节点"; }

    // "spark_color" and "spark_r": white and 24 px until set.
    engine::Color spark_color = engine::Color::white();
    double spark_r = 默认半径;

    // The centre of the drawing in the node's own frame.
    engine::Vec2 中心() const { return {spark_r, spark_r}; }
};
