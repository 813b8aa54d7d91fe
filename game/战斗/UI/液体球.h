#pragma once
// The HP and MP orbs: a dark glass disc with the liquid below its fill line, a rim and a
// highlight, painted by a plain function of the fill level and the liquid colour.
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Control.h"

class 液体球 : public engine::Control {
public:
    液体球(std::string_view name, engine::Color liquid_color);
    std::string_view class_name() const override { return "液体球"; }

    // The orb's picture, 边长 pixels square; fill_percent 0..1 (clamped) from the bottom.
    static engine::Image 绘制(int 边长, double fill_percent, engine::Color liquid_color);

    double fill_percent() const { return fill_; }
    // Repaints only when the level moved by half a percent or more (or reached an end).
    void set_fill_percent(double v);
    engine::Color liquid_color() const { return color_; }
    void set_liquid_color(engine::Color c);

protected:
    void _draw() override;

private:
    double fill_ = 1.0;
    double painted_ = -1.0;
    engine::Color color_;
    engine::TextureRef texture_;
};
