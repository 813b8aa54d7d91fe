#pragma once
// Children at their minimum size, centred (or at the top-left corner).
#include "engine/ui/Container.h"

namespace engine {

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string_view name = {}) : Container(name) {}
    std::string_view class_name() const override { return "CenterContainer"; }
    std::string_view theme_type() const override { return "CenterContainer"; }

    bool use_top_left() const { return top_left_; }
    void set_use_top_left(bool on);

protected:
    Vec2 _get_minimum_size() const override;
    void _layout_children() override;

private:
    bool top_left_ = false;
};

}  // namespace engine
