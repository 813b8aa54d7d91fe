#pragma once
// The flowing border of special-grade equipment cells, as a plain function of a point of the
// layer (u, v in 0..1), the shared clock and the border's settings: a band along the edges with
// rounded outer corners, coloured as a scrolling rainbow or as one breathing colour.
//
// The shared clock runs once per frame however many cells show a border, and wraps at 10 s,
// where the rainbow's scroll (0.3 cycles a second) falls on whole cycles.
#include "engine/render/Color.h"

class 流动边框 {
public:
    static constexpr double 圆角半径 = 0.1;
    static constexpr double 时钟周期 = 10.0;
    static constexpr float 带透明度 = 0.55f;

    // Whether the point lies on the band (width in percent of the card, 3 or 5).
    static bool 在边带上(double u, double v, double 宽度);
    // The colour at a point: alpha 0.55 on the band, 0 elsewhere.
    static engine::Color 着色(double u, double v, double 时间, engine::Color 颜色, double 宽度, bool 彩虹);
    // The rainbow colour at a hue in [0, 1), mixed 20 % toward grey.
    static engine::Color 彩虹色(double 色相);
    // The breathing brightness of the single-colour mode, 0.5 to 1.0.
    static double 亮度(double 时间);
    // The clock after a step: wraps by subtracting 10 once past it (exactly 10 stays).
    static double 推进时钟(double 时钟, double 步长);
};
