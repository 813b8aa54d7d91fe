#pragma once
// The bomb shot's glowing fireball: three centred squares (the two outer ones grow on the way)
// and a glow, lobbed from its launch point to its blast point on an arc 100 px high. The skill
// module's flight timer drives it; the node only keeps where it flies and how far it is.
// Always drawn, whether or not effects are hidden.
#include "engine/render/Vec2.h"
#include "engine/render/Node2D.h"

namespace engine {
class GlowSprite;
class Polygon;
}

class Vorel火球 : public engine::Node2D {
public:
    static constexpr int 层级 = 90;
    static constexpr double 飞行时长 = 1.0;
    static constexpr double 弧高 = 100.0;
    static constexpr double 外层放大 = 0.5;  // at the end of the flight: 1.5 times

    Vorel火球(engine::Vec2 起点, engine::Vec2 终点);
    std::string_view class_name() const override { return "Vorel火球"; }

    // Adds a step of flight time and places the ball (global frame) and its squares; answers
    // whether it has arrived (then it does not move any more).
    bool 前进(double 步长);
    double 进度() const;
    double 已飞行 = 0.0;
    engine::Vec2 起点, 终点;

    engine::Polygon* 外层 = nullptr;
    engine::Polygon* 中层 = nullptr;
    engine::Polygon* 内核 = nullptr;
    engine::GlowSprite* 光 = nullptr;

protected:
    void _ready() override;
};
