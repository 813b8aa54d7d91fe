#pragma once
// One lightning or fire line of the fight: a node that carries its jagged point list, its
// colour and its two ends, and draws itself from them (the skill module's pool reuses it, so a
// line costs no new node once the pool is warm).
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Node2D.h"
#include "engine/render/Vec2.h"

class 闪电连线节点 : public engine::Node2D {
public:
    static constexpr double 线宽 = 2.5;
    static constexpr double 芯宽 = 1.0;
    static constexpr double 端点半径 = 1.25;
    static constexpr double 端点芯半径 = 0.5;
    static constexpr engine::Color 芯颜色{1.0, 1.0, 1.0, 0.6};

    闪电连线节点();
    std::string_view class_name() const override { return "闪电连线节点"; }

    // In the frame of the node's parent (the node itself stays at the origin).
    std::vector<engine::Vec2> 点列表;
    engine::Color 颜色 = engine::Color::white();
    engine::Vec2 起点, 终点;
};
