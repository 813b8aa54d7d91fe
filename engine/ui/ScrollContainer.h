#pragma once
// A window onto a larger child. Scrolls with the wheel (vertically, or sideways when only
// that axis scrolls or Shift is held; a control that keeps the wheel for itself, such as a
// zoom, keeps it), by dragging anywhere on its content
// once the pointer has moved past a dead zone (a press that becomes a drag presses no
// button), and by code (offsets readable and settable, ensure_control_visible). A thin bar
// shows where the view is. Presses over a popup above it never reach it.
#include <vector>

#include "engine/ui/Container.h"

namespace engine {

enum class ScrollMode : uint8_t {
    DISABLED,     // no scrolling; the child fits this axis
    AUTO,         // scrolls when the child is larger; bar shown then
    ALWAYS_SHOW,  // as AUTO, bar always shown
    NEVER_SHOW,   // scrolls, no bar
};

class ScrollContainer : public Container {
public:
    explicit ScrollContainer(std::string_view name = {});
    ~ScrollContainer() override;
    std::string_view class_name() const override { return "ScrollContainer"; }
    std::string_view theme_type() const override { return "ScrollContainer"; }

    Signal scroll_started{this, "scroll_started"};
    Signal scroll_ended{this, "scroll_ended"};

    ScrollMode horizontal_mode() const { return h_mode_; }
    ScrollMode vertical_mode() const { return v_mode_; }
    void set_horizontal_mode(ScrollMode m);
    void set_vertical_mode(ScrollMode m);

    // Offsets in pixels. Values set before the layout pass are kept and cut to the
    // content once it is known.
    double scroll_horizontal() const { return scroll_.x; }
    double scroll_vertical() const { return scroll_.y; }
    Vec2 scroll() const { return scroll_; }
    void set_scroll_horizontal(double x);
    void set_scroll_vertical(double y);
    void set_scroll(Vec2 s);
    Vec2 max_scroll() const;
    // Scrolls as little as needed so that c (a descendant) is in view.
    void ensure_control_visible(Control* c);
    // The same for a rectangle in c's own coordinates.
    void ensure_rect_visible(Control* c, const Rect2& local);
    void scroll_to_end();

    // Pixels the pointer must move before a press becomes a drag (theme "dead_zone").
    double dead_zone() const;
    void set_dead_zone(double px) { add_theme_constant_override("dead_zone", px); }
    bool is_dragging() const { return dragging_; }
    // The scrolled child (the first child control).
    Control* content() const;

    void _input(const InputEvent& e) override;
    void _process(double delta) override;

protected:
    Vec2 _get_minimum_size() const override;
    void _layout_children() override;
    void _draw() override {}
    void notify_children_changed() override;

private:
    class Bars;
    bool scrolls(int axis) const;
    void apply_scroll();
    bool claims(const InputEvent& e) const;

    Bars* bars_ = nullptr;
    ScrollMode h_mode_ = ScrollMode::AUTO;
    ScrollMode v_mode_ = ScrollMode::AUTO;
    Vec2 scroll_;
    Vec2 content_size_;
    bool tracking_ = false;
    bool dragging_ = false;
    bool reordering_ = false;
    Vec2 press_pos_;
    Vec2 drag_origin_;
    Vec2 scroll_origin_;
    struct Sample {
        double t;
        Vec2 pos;
    };
    std::vector<Sample> samples_;
    Vec2 fling_;
};

}  // namespace engine
