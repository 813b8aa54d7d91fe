#pragma once
// One flying sword, the scene "场景/战斗/飞剑": a blade of pale light with a guard and a hilt,
// drawn in code (the game ships no sword picture), its point upwards (-y) so that a turn of
// the direction + pi/2 points it along that direction.
#include <string_view>

#include "engine/render/Node2D.h"

class 飞剑 : public engine::Node2D {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/飞剑";
    static constexpr double 剑长 = 46.0;  // point to pommel, px

    飞剑();
    std::string_view class_name() const override { return "飞剑"; }

protected:
    void _draw() override;
};
