#pragma once
// A thin line across (HSeparator) or down (VSeparator) its room.
#include "engine/ui/Control.h"

namespace engine {

class Separator : public Control {
public:
    explicit Separator(bool vertical, std::string_view name = {});
    std::string_view class_name() const override { return vertical_ ? "VSeparator" : "HSeparator"; }
    std::string_view theme_type() const override { return "Separator"; }
    bool vertical() const { return vertical_; }

protected:
    Vec2 _get_minimum_size() const override;
    void _draw() override;

private:
    bool vertical_;
};

}  // namespace engine
