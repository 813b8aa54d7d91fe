#pragma once
// A soft additive glow that stands in for a point light: a radial gradient drawn with
// additive blending, radius texture_scale * 4 pixels, brightness following energy.
#include "engine/render/Node2D.h"

namespace engine {

class GlowSprite : public Node2D {
public:
    static constexpr double kPixelsPerScale = 4.0;

    GlowSprite();
    explicit GlowSprite(std::string_view name);
    std::string_view class_name() const override { return "GlowSprite"; }

    Color color() const { return color_; }
    void set_color(Color c);
    double energy() const { return energy_; }
    void set_energy(double e);
    double texture_scale() const { return texture_scale_; }
    void set_texture_scale(double s);
    double radius() const { return texture_scale_ * kPixelsPerScale; }

    // The shared gradient (white, alpha falling off to 0 at the rim).
    static const TextureRef& gradient();

protected:
    void _draw() override;

private:
    Color color_ = Color::white();
    double energy_ = 1.0;
    double texture_scale_ = 8.0;
};

}  // namespace engine
