#pragma once
// A toggle button with a square check mark left of its caption.
#include "engine/ui/Button.h"

namespace engine {

class CheckBox : public Button {
public:
    explicit CheckBox(std::string_view name = {}, std::string_view text = {});
    std::string_view class_name() const override { return "CheckBox"; }
    std::string_view theme_type() const override { return "CheckBox"; }
    std::string_view theme_type_fallback() const override { return "Button"; }

protected:
    Vec2 indicator_size() const override;
    void draw_indicator(const Rect2& area) override;
};

}  // namespace engine
