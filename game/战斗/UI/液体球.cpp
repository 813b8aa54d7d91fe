/*
 * Paints the orb pixel by pixel into an image, keeps it as a texture and draws that texture scaled
 * into the control. The setters only record the new value and mark the picture stale by setting
 * painted_ to -1; the next _draw repaints it. A small change of level therefore costs no new
 * picture.
 */
#include "game/战斗/UI/液体球.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Rect2.h"

using engine::Color;

namespace {
constexpr int kSide = 160;
}

液体球::液体球(std::string_view name, Color liquid_color) : Control(name), color_(liquid_color) {
    set_mouse_filter(engine::MouseFilter::IGNORE);
}

engine::Image 液体球::绘制(int 边长, double fill_percent, Color liquid_color) {
    const int side = std::clamp(边长, 8, 512);
    const double fill = std::clamp(fill_percent, 0.0, 1.0);
    engine::Image img(side, side);
    const double r = side * 0.5;
    // At side 160 the rim is 8 wide and the inner disc's radius 72. Fill 0.25 then puts the
    // surface at 80 + 72 - 36 = 116, and fill 1 at 8, the inner disc's top.
    const double rim_w = std::max(2.0, side * 0.05);
    const double inner = r - rim_w;
    // The liquid's surface: y from the top of the inner disc, the whole height at fill 0.
    const double surface = r + inner - 2.0 * inner * fill;
    const Color glass(0.06, 0.06, 0.09, 0.92);
    const Color rim(0.55, 0.47, 0.3, 1.0);
    const Color deep = liquid_color.darkened(0.45);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            // One pixel of soft edge outside.
            const double edge = std::clamp(r - d, 0.0, 1.0);
            Color c;
            if (d > inner) {
                c = rim;
            } else if (y + 0.5 >= surface) {
                // Darker towards the bottom and the sides, a light band at the surface.
                const double depth = std::clamp((y + 0.5 - surface) / (2.0 * inner), 0.0, 1.0);
                // The weights 0.7 and 0.3 add up to 1, so the blend reaches the deep tone only at
                // the very bottom of the disc.
                c = liquid_color.lerp(deep, depth * 0.7 + (d / inner) * 0.3);
                if (y + 0.5 - surface < 2.0) c = c.lightened(0.35);
            } else {
                c = glass;
            }
            c.a *= static_cast<float>(edge);
            img.set_pixel(x, y, c);
        }
    }
    // The glass highlight at the upper left.
    const double hx = r - inner * 0.38, hy = r - inner * 0.45, hr = inner * 0.28;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Stretching the vertical distance flattens the highlight: at side 160 it reaches
            // about 20 pixels sideways but 14 up and down.
            const double dx = x + 0.5 - hx, dy = (y + 0.5 - hy) * 1.4;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < hr) img.blend_pixel(x, y, Color(1, 1, 1, 0.35 * (1.0 - d / hr)));
        }
    return img;
}

void 液体球::set_fill_percent(double v) {
    v = std::clamp(v, 0.0, 1.0);
    fill_ = v;
    // Reaching exactly empty or full repaints even after a tiny step, such as from 0.998 to 1.
    const bool end = (v == 0.0 || v == 1.0) && v != painted_;
    // Measured against the painted level, not the last one set, so slow changes add up: painted at
    // 0.500, 0.503 is skipped and 0.506 repaints.
    if (!end && painted_ >= 0.0 && std::abs(v - painted_) < 0.005) return;
    painted_ = -1.0;
    queue_redraw();
}

void 液体球::set_liquid_color(Color c) {
    color_ = c;
    painted_ = -1.0;
    queue_redraw();
}

void 液体球::_draw() {
    if (painted_ < 0.0 || !texture_) {
        texture_ = engine::Texture::from_image(绘制(kSide, fill_, color_));
        painted_ = fill_;
    }
    const engine::Vec2 s = size();
    // The orb stays round in an oblong control: 200 by 160 gives a square of 160 drawn from x 20.
    const double side = std::min(s.x, s.y);
    draw_texture_rect(texture_, engine::Rect2((s.x - side) * 0.5, (s.y - side) * 0.5, side, side));
}
