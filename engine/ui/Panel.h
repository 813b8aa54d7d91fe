#pragma once
// A flat styled shape (style "panel"): backgrounds, cards, rings and discs. Its children
// are placed by their own anchors.
#include "engine/ui/Control.h"

namespace engine {

class Panel : public Control {
public:
    explicit Panel(std::string_view name = {});
    std::string_view class_name() const override { return "Panel"; }
    std::string_view theme_type() const override { return "Panel"; }

    // Shortcut for the "panel" style override.
    void set_style(StyleBoxRef style) { add_theme_stylebox_override("panel", std::move(style)); }
    StyleBoxRef style() const { return get_theme_stylebox("panel"); }

protected:
    void _draw() override;
};

}  // namespace engine
