#include "game/主界面/启动背景.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

using namespace engine;

启动背景::启动背景(std::string_view name) : Control(name) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
}

void 启动背景::_draw() {
    const Vec2 s = size();
    if (s.x <= 0 || s.y <= 0) return;

    // Sky: deep blue at the top to a warm dusk near the ridges.
    const Color top = Color::rgba8(0x08, 0x0A, 0x14);
    const Color mid = Color::rgba8(0x12, 0x14, 0x24);
    const Color low = Color::rgba8(0x24, 0x1C, 0x1A);
    const double split = s.y * 0.55;
    draw_polygon({{0, 0}, {s.x, 0}, {s.x, split}, {0, split}}, {top, top, mid, mid});
    draw_polygon({{0, split}, {s.x, split}, {s.x, s.y}, {0, s.y}}, {mid, mid, low, low});

    // Stars from a fixed sequence, so every frame and every run looks the same.
    uint32_t seed = 0x5EED1234u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 70; ++i) {
        const double x = next() * s.x;
        const double y = next() * s.y * 0.6;
        const double r = 0.8 + next() * 1.6;
        const double a = 0.25 + next() * 0.5;
        draw_circle({x, y}, r, Color(0.95, 0.92, 0.80, a * (1.0 - y / (s.y * 0.7))));
    }

    // Moon with a soft halo.
    const Vec2 moon{s.x * 0.82, s.y * 0.15};
    for (int i = 16; i >= 1; --i) draw_circle(moon, 42.0 + i * 6.0, Color(1.0, 0.84, 0.45, 0.012));
    draw_circle(moon, 44, Color(1.0, 0.93, 0.72, 0.92));
    draw_circle(moon + Vec2{12, -6}, 38, Color(0.98, 0.90, 0.66, 0.35));

    // Mountain ridges, far to near: each a row of thin columns under a sum of waves.
    struct Ridge {
        double base, height, f1, f2, phase;
        Color color;
    };
    const Ridge ridges[] = {
        {0.70, 0.10, 2.3, 7.1, 0.4, Color::rgba8(0x1E, 0x22, 0x34)},
        {0.79, 0.09, 3.1, 9.3, 1.7, Color::rgba8(0x16, 0x18, 0x26)},
        {0.88, 0.07, 4.2, 11.7, 2.9, Color::rgba8(0x0E, 0x0F, 0x18)},
    };
    const int columns = 72;
    for (const Ridge& r : ridges) {
        auto ridge_y = [&](double x) {
            const double t = x / s.x * 6.28318;
            const double wave = 0.55 * std::sin(t * r.f1 / 2 + r.phase) + 0.30 * std::sin(t * r.f2 / 2 + r.phase * 2) +
                                0.15 * std::sin(t * 13.0 + r.phase * 3);
            return s.y * (r.base - r.height * (0.5 + 0.5 * wave));
        };
        for (int i = 0; i < columns; ++i) {
            const double x0 = s.x * i / columns, x1 = s.x * (i + 1) / columns;
            draw_polygon({{x0, ridge_y(x0)}, {x1, ridge_y(x1)}, {x1, s.y}, {x0, s.y}}, r.color);
        }
    }
    // A thin golden mist line over the nearest ridge.
    draw_rect(Rect2({0, s.y * 0.93}, {s.x, s.y * 0.07}), Color(0.05, 0.05, 0.08, 0.9));
}
