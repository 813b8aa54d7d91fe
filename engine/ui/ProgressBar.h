#pragma once
// A bar filled to the value's ratio: styles "background" and "fill". No text by default.
#include "engine/ui/Range.h"

namespace engine {

enum class FillMode : uint8_t { LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP };

class ProgressBar : public Range {
public:
    explicit ProgressBar(std::string_view name = {});
    std::string_view class_name() const override { return "ProgressBar"; }
    std::string_view theme_type() const override { return "ProgressBar"; }

    FillMode fill_mode() const { return fill_; }
    void set_fill_mode(FillMode m);
    bool show_percentage() const { return show_percentage_; }
    void set_show_percentage(bool on);
    // The filled part inside the bar (tests read it).
    Rect2 fill_rect() const;

protected:
    Vec2 _get_minimum_size() const override;
    void _draw() override;

private:
    FillMode fill_ = FillMode::LEFT_TO_RIGHT;
    bool show_percentage_ = false;
};

}  // namespace engine
