/*
 * Computes the border's colour for one point at a time and keeps no state. `着色` first asks `在边带上`
 * whether the point counts, then takes either a rainbow hue or a brightness from the time that the
 * caller advances with `推进时钟`.
 */
#include "game/主界面/流动边框.h"

#include <cmath>

using engine::Color;

bool 流动边框::在边带上(double u, double v, double 宽度) {
    const double w = 宽度 / 100.0;
    if (!(u <= w || u >= 1.0 - w || v <= w || v >= 1.0 - w)) return false;
    const double r = 圆角半径;
    // Inside a corner square only the quarter disc round the inner corner point survives.
    const double cx = u < r ? r : u > 1.0 - r ? 1.0 - r : -1.0;
    // -1 marks a coordinate outside the corner range; a point is in a corner square only when both
    // are set.
    const double cy = v < r ? r : v > 1.0 - r ? 1.0 - r : -1.0;
    if (cx < 0 || cy < 0) return true;
    return std::hypot(u - cx, v - cy) < r;
}

Color 流动边框::彩虹色(double 色相) {
    // The whole part picks one of six colour ramps and the fraction the place on it: hue 0.25
    // gives 1.5, so ramp 1 at one half, (0.5, 1, 0), which softens to (0.5, 0.9, 0.1).
    const double s = 6.0 * 色相;
    const int i = static_cast<int>(std::floor(s));
    const float f = static_cast<float>(s - i);
    const float q = 1.0f - f;
    Color c;
    switch (((i % 6) + 6) % 6) {
        case 0: c = Color(1, f, 0, 1); break;
        case 1: c = Color(q, 1, 0, 1); break;
        case 2: c = Color(0, 1, f, 1); break;
        case 3: c = Color(0, q, 1, 1); break;
        case 4: c = Color(f, 0, 1, 1); break;
        default: c = Color(1, 0, q, 1); break;
    }
    return Color(0.8f * c.r + 0.1f, 0.8f * c.g + 0.1f, 0.8f * c.b + 0.1f, 1.0f);
}

double 流动边框::亮度(double 时间) { return 0.5 + 0.5 * (0.5 + 0.5 * std::sin(时间)); }

Color 流动边框::着色(double u, double v, double 时间, Color 颜色, double 宽度, bool 彩虹) {
    if (!在边带上(u, v, 宽度)) return Color(0, 0, 0, 0);
    Color c;
    if (彩虹) {
        // 2.5 rainbows span the width, and subtracting time moves them to the right.
        const double h = 2.5 * u - 0.3 * 时间;
        c = 彩虹色(h - std::floor(h));
    } else {
        const float b = static_cast<float>(亮度(时间));
        c = Color(颜色.r * b, 颜色.g * b, 颜色.b * b, 1.0f);
    }
    c.a = 带透明度;
    return c;
}

double 流动边框::推进时钟(double 时钟, double 步长) {
    double t = 时钟 + 步长;
    while (t > 时钟周期) t -= 时钟周期;
    return t;
}
