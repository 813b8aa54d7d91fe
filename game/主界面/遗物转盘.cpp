/*
 * Draws the wheel as filled sectors and works out which of them lies under the fixed pointer at
 * the top. The setters only store the count or the angle and ask for a redraw. Drawing and both
 * pointer queries derive everything from that same pair, so the picture and the reported sector
 * agree.
 */
#include "game/主界面/遗物转盘.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/DefaultTheme.h"

using engine::Color;
using engine::Vec2;

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr Color kPalette[8] = {
    Color::rgba8(0xC0, 0x39, 0x2B), Color::rgba8(0xD3, 0x84, 0x1F), Color::rgba8(0xB7, 0x95, 0x0B),
    Color::rgba8(0x27, 0xAE, 0x60), Color::rgba8(0x16, 0xA0, 0x85), Color::rgba8(0x29, 0x80, 0xB9),
    Color::rgba8(0x5B, 0x4C, 0xC4), Color::rgba8(0x9B, 0x3F, 0xA8),
};

// A point at that angle (degrees clockwise from the top) and distance from the centre.
Vec2 at(Vec2 c, double r, double deg) {
    // Screen y grows downward, so subtracting the cosine puts 0 degrees at the top, and 90 degrees
    // lands at c.x + r, to the right.
    const double a = deg * kPi / 180.0;
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

double wrap(double deg) {
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

}  // namespace

遗物转盘::遗物转盘(std::string_view name) : Control(name) { set_mouse_filter(engine::MouseFilter::IGNORE); }

void 遗物转盘::设置扇区数(size_t 数量) {
    count_ = 数量;
    queue_redraw();
}

void 遗物转盘::设置角度(double 角度) {
    angle_ = 角度;
    queue_redraw();
}

size_t 遗物转盘::指针扇区() const {
    const size_t n = std::max<size_t>(1, count_);
    const double sector = 360.0 / static_cast<double>(n);
    // The angle is negated because turning the wheel clockwise moves the pointer backwards through
    // the sectors. With 8 sectors of 45 degrees and an angle of 30, 330 / 45 = 7.33 gives sector
    // 7. The min catches a tiny negative angle, which wrap can round up to exactly 360.
    return std::min(n - 1, static_cast<size_t>(wrap(-angle_) / sector));
}

double 遗物转盘::指针偏移() const {
    const size_t n = std::max<size_t>(1, count_);
    const double sector = 360.0 / static_cast<double>(n);
    // In that example 7.33 - 7 - 0.5 = -0.17: the pointer is slightly nearer the sector's starting
    // edge.
    return wrap(-angle_) / sector - static_cast<double>(指针扇区()) - 0.5;
}

void 遗物转盘::_draw() {
    const Vec2 s = size();
    if (s.x < 10 || s.y < 10) return;
    const Vec2 c{s.x / 2, s.y / 2};
    const double r = 0.46 * std::min(s.x, s.y);
    const size_t n = std::max<size_t>(1, count_);
    const double sector = 360.0 / static_cast<double>(n);
    draw_ring(c, r + 2, r + 14, engine::UiColors::GOLD.with_alpha(0.45), 96);
    // Rim segments per sector: 8 sectors get 12 each, while 20 would get 4 and are raised to 6 to
    // keep the arc round.
    const int steps = std::max(6, static_cast<int>(96 / n));
    engine::Font& font = engine::Font::shared();
    for (size_t i = 0; i < n; ++i) {
        const double from = angle_ + sector * static_cast<double>(i);
        std::vector<Vec2> points{c};
        for (int k = 0; k <= steps; ++k) points.push_back(at(c, r, from + sector * k / steps));
        draw_polygon(points, count_ == 0 ? engine::UiColors::PANEL_LIGHT : kPalette[i % 8]);
        draw_line(c, at(c, r, from), Color(0, 0, 0, 0.35), 2.0, true);
        if (count_ == 0) continue;
        const std::string label = std::to_string(i + 1);
        const Vec2 mid = at(c, 0.85 * r, from + sector / 2);
        const int fs = 26;
        const Vec2 m = font.measure(label, fs);
        draw_string({mid.x - m.x / 2, mid.y + font.ascent(fs) / 2.0 - 2}, label, fs, Color(1, 1, 1, 1), 2,
                    Color(0, 0, 0, 0.7));
    }
    draw_circle(c, r * 0.12, engine::UiColors::PANEL);
    draw_ring(c, r * 0.12, r * 0.12 + 4, engine::UiColors::GOLD, 48);
}
