#pragma once
// The title glow, without shaders: a band of light that sweeps across the title label, in
// the title's colour. The band is a plain function of position and time; the control draws
// it over the label it is placed on.
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

class 称号流光 : public engine::Control {
public:
    static constexpr double 周期 = 2.4;  // seconds per sweep
    static constexpr double 带宽 = 0.18;  // half-width of the band, as a share of the label

    explicit 称号流光(std::string_view name = "流光");
    std::string_view class_name() const override { return "称号流光"; }

    // Brightness 0..1 of the band at x (0 left edge, 1 right edge) at time t.
    static double 强度(double x, double t);
    // The colour at x and t: the base colour lit toward white by the band.
    static engine::Color 颜色(engine::Color base_color, double x, double t);

    void 设置颜色(engine::Color base_color);
    engine::Color base_color() const { return base_; }
    void _process(double delta) override;

protected:
    void _draw() override;

private:
    engine::Color base_ = engine::Color::white();
    double time_ = 0.0;
};
