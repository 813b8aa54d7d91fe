#pragma once
// The bomb's blast: two centred squares that spread to the blast's size while they fade, and
// a glow that fades with them, over 0.4 s. The skill module's animation timer (a child of this
// node) drives it; the hits are the module's. Always drawn, whether or not effects are hidden.
#include "engine/render/Node2D.h"

namespace engine {
class GlowSprite;
class Polygon;
}

class Vorel爆炸 : public engine::Node2D {
public:
    static constexpr int 层级 = 95;
    static constexpr double 时长 = 0.4;
    static constexpr double 外层边长 = 20.0;
    static constexpr double 内层边长 = 12.0;
    static constexpr double 初始亮度 = 4.0;

    explicit Vorel爆炸(double 半径像素);
    std::string_view class_name() const override { return "Vorel爆炸"; }

    // Adds a step of animation time and sets the squares and the glow; answers whether the
    // animation is over (then nothing changes any more).
    bool 前进(double 步长);
    double 进度() const;
    // The outer and inner squares' current width and height.
    double 外层宽() const;
    double 内层宽() const;
    double 已播放 = 0.0;
    double 半径 = 0.0;

    engine::Polygon* 外层 = nullptr;
    engine::Polygon* 内层 = nullptr;
    engine::GlowSprite* 光 = nullptr;
};
