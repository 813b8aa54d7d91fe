#pragma once
// Children one after another, down (vertical) or across, with a separation between them.
// Children that expand share the spare room; otherwise the row is aligned.
#include <vector>

#include "engine/ui/BoxLayout.h"
#include "engine/ui/Container.h"

namespace engine {

class BoxContainer : public Container {
public:
    explicit BoxContainer(bool vertical = true, std::string_view name = {});
    std::string_view class_name() const override { return "BoxContainer"; }
    std::string_view theme_type() const override { return "BoxContainer"; }

    bool vertical() const { return vertical_; }
    void set_vertical(bool v);
    BoxAlign alignment() const { return align_; }
    void set_alignment(BoxAlign a);
    // Shortcut for the "separation" constant.
    void set_separation(double px) { add_theme_constant_override("separation", px); }
    double separation() const { return get_theme_constant("separation"); }

protected:
    Vec2 _get_minimum_size() const override;
    void _layout_children() override;

private:
    bool vertical_;
    BoxAlign align_ = BoxAlign::BEGIN;
    std::vector<Control*> kids_;
    std::vector<BoxItem> items_;
    std::vector<LayoutSpan> spans_;
};

}  // namespace engine
