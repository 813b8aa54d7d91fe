#pragma once
// The surface a talent tree is laid out on: a dark background with a square grid over its
// whole area. A screen sizes it, moves it to pan and scales it to zoom; the canvas knows
// nothing of talents. It lets the pointer through to the viewport that holds it.
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

class 画布 : public engine::Control {
public:
    explicit 画布(std::string_view name = "画布");
    std::string_view class_name() const override { return "画布"; }

    // Distance in canvas pixels between two vertical (horizontal) grid lines.
    int grid_width = 150;
    int grid_height = 150;
    engine::Color grid_color{0.25, 0.3, 0.4, 0.35};
    static constexpr engine::Color 默认底色{0.04, 0.06, 0.12, 1};
    engine::Color bg_color = 默认底色;

protected:
    void _draw() override;
    void _size_changed() override { queue_redraw(); }
};
