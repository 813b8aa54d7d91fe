#pragma once
// The relic lottery's wheel: one filled sector per skill from a palette of eight, clockwise
// from the top, a translucent gold ring just outside the rim and each sector's number at 0.85
// of the radius, all turned by the wheel's angle. Drawn into the draw list; no textures.
#include <cstddef>
#include <string_view>

#include "engine/ui/Control.h"

class 遗物转盘 : public engine::Control {
public:
    explicit 遗物转盘(std::string_view name = "转盘");
    std::string_view class_name() const override { return "遗物转盘"; }

    // Sector count (at least 1 is drawn) and the turn in degrees, clockwise.
    void 设置扇区数(size_t 数量);
    size_t 扇区数() const { return count_; }
    void 设置角度(double 角度);
    double 角度() const { return angle_; }
    // The sector under the pointer at the top, from 0.
    size_t 指针扇区() const;
    // How far (in sectors) the pointer stands from that sector's middle: -0.5 .. 0.5.
    double 指针偏移() const;

protected:
    void _draw() override;

private:
    size_t count_ = 0;
    double angle_ = 0;
};
