#pragma once
// A plain filled rectangle (backdrops, dims, swatches). It stops the pointer by default.
#include "engine/ui/Control.h"

namespace engine {

class ColorRect : public Control {
public:
    explicit ColorRect(std::string_view name = {}, Color color = Color::white());
    std::string_view class_name() const override { return "ColorRect"; }
    std::string_view theme_type() const override { return "ColorRect"; }

    Color color() const { return color_; }
    void set_color(Color c);

protected:
    void _draw() override;

private:
    Color color_;
};

}  // namespace engine
