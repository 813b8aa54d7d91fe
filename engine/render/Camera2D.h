#pragma once
// A 2D camera: while current, its view shows the canvas around its position (the centre of
// the view) magnified by zoom (one world pixel covers zoom view pixels), kept inside limits.
// Each view (the main screen or a sub-view) has at most one current camera; the first enabled
// camera to enter a view with none becomes current.
#include <limits>

#include "engine/render/Node2D.h"

namespace engine {

class Camera2D : public Node2D {
public:
    static constexpr int kNoLimit = 10000000;

    Camera2D();
    explicit Camera2D(std::string_view name);
    ~Camera2D() override;
    std::string_view class_name() const override { return "Camera2D"; }

    Vec2 zoom() const { return zoom_; }
    void set_zoom(Vec2 z);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool on);
    void make_current();
    bool is_current() const;

    int limit_left() const { return limits_[0]; }
    int limit_top() const { return limits_[1]; }
    int limit_right() const { return limits_[2]; }
    int limit_bottom() const { return limits_[3]; }
    void set_limits(int left, int top, int right, int bottom);
    void set_limit_left(int v) { limits_[0] = v; }
    void set_limit_top(int v) { limits_[1] = v; }
    void set_limit_right(int v) { limits_[2] = v; }
    void set_limit_bottom(int v) { limits_[3] = v; }

    // Size in pixels of the view the camera renders into.
    Vec2 view_size() const;
    // Canvas point at the centre of the view, after limits.
    Vec2 screen_center_position() const;
    // Canvas rectangle the view shows.
    Rect2 visible_rect() const;
    // Canvas -> view pixels.
    Transform2D view_transform() const;

    // The current camera of a view (nullptr: the main screen), or nullptr when it has none.
    static Camera2D* current_in_view(const SubView* view);
    // The current camera of the view that draws `item`.
    static Camera2D* current_for(const CanvasItem* item);

protected:
    void notify_enter_tree() override;
    void notify_exit_tree() override;

private:
    Vec2 zoom_{1, 1};
    Vec2 offset_;
    int limits_[4] = {-kNoLimit, -kNoLimit, kNoLimit, kNoLimit};
    bool enabled_ = true;
    bool current_ = false;
};

}  // namespace engine
