#pragma once
// Children fill the rectangle less the margins (constants margin_left, margin_top,
// margin_right, margin_bottom).
#include "engine/ui/Container.h"

namespace engine {

class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string_view name = {}) : Container(name) {}
    std::string_view class_name() const override { return "MarginContainer"; }
    std::string_view theme_type() const override { return "MarginContainer"; }

    void set_margins(double left, double top, double right, double bottom);
    void set_margin_all(double m) { set_margins(m, m, m, m); }

protected:
    Vec2 _get_minimum_size() const override;
    void _layout_children() override;
};

}  // namespace engine
