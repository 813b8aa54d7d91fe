#pragma once
// A styled panel (style "panel") whose children fill its content rectangle.
#include "engine/ui/Container.h"

namespace engine {

class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string_view name = {});
    std::string_view class_name() const override { return "PanelContainer"; }
    std::string_view theme_type() const override { return "PanelContainer"; }

    // Shortcut for the "panel" style override.
    void set_style(StyleBoxRef style) { add_theme_stylebox_override("panel", std::move(style)); }

protected:
    Vec2 _get_minimum_size() const override;
    void _layout_children() override;
    void _draw() override;
};

}  // namespace engine
