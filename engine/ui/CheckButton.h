#pragma once
// A toggle button drawn as a switch (a pill with a knob) right of its caption.
#include "engine/ui/Button.h"

namespace engine {

class CheckButton : public Button {
public:
    explicit CheckButton(std::string_view name = {}, std::string_view text = {});
    std::string_view class_name() const override { return "CheckButton"; }
    std::string_view theme_type() const override { return "CheckButton"; }
    std::string_view theme_type_fallback() const override { return "Button"; }

protected:
    Vec2 indicator_size() const override;
    bool indicator_on_right() const override { return true; }
    void draw_indicator(const Rect2& area) override;
};

}  // namespace engine
