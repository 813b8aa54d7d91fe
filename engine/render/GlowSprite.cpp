/*
 * Draws the glow as a single white gradient texture, tinted and stretched over a square centred on
 * the node's origin. The setters queue a redraw, and both constructors select additive blending.
 */
#include "engine/render/GlowSprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

GlowSprite::GlowSprite() { set_blend_mode(BlendMode::ADD); }
GlowSprite::GlowSprite(std::string_view name) : Node2D(name) { set_blend_mode(BlendMode::ADD); }

void GlowSprite::set_color(Color c) { color_ = c; queue_redraw(); }
void GlowSprite::set_energy(double e) { energy_ = std::max(0.0, e); queue_redraw(); }
void GlowSprite::set_texture_scale(double s) { texture_scale_ = std::max(0.0, s); queue_redraw(); }

// Built on the first call and shared by every sprite. Sampling at pixel centres keeps it
// symmetric.
const TextureRef& GlowSprite::gradient() {
    static TextureRef tex = [] {
        const int n = 128;
        Image img(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) / (n / 2.0);
                // Halfway out, d = 0.5 gives 0.25, stored as 64.
                double a = d >= 1.0 ? 0.0 : std::pow(1.0 - d, 2.0);
                img.set_rgba8(x, y, 255, 255, 255, uint8_t(std::lround(a * 255)));
            }
        return Texture::from_image(std::move(img));
    }();
    return tex;
}

void GlowSprite::_draw() {
    double r = radius();
    if (r <= 0 || energy_ <= 0) return;
    // Additive light saturates quickly; energy 1 is a gentle glow, 4 a bright flash.
    double strength = std::clamp(energy_ * 0.3, 0.0, 1.0);
    // Strength replaces the colour's own alpha, so energy 1 draws at 0.3.
    Color c(color_.r, color_.g, color_.b, strength);
    draw_texture_rect(gradient(), Rect2(-r, -r, 2 * r, 2 * r), c);
}

}  // namespace engine
