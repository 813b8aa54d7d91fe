/*
 * Picks the current camera of a view and turns its position, offset, zoom and limits into the
 * transform and rectangle used for drawing. A shared list of live cameras is searched by view, so
 * cameras of different sub-views do not compete. screen_center_position() applies the limits, and
 * both visible_rect() and view_transform() build on it, so they agree on what is shown.
 */
#include "engine/render/Camera2D.h"

#include <algorithm>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/SubView.h"

namespace engine {

namespace {
// Live cameras, for finding the current one of a view.
std::vector<Camera2D*>& cameras() {
    static std::vector<Camera2D*> list;
    return list;
}
}  // namespace

Camera2D::Camera2D() { cameras().push_back(this); }
Camera2D::Camera2D(std::string_view name) : Node2D(name) { cameras().push_back(this); }
Camera2D::~Camera2D() {
    auto& l = cameras();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Camera2D::set_zoom(Vec2 z) {
    // A zero zoom would divide by zero; keep it tiny instead.
    zoom_ = {std::max(std::abs(z.x), 1e-4), std::max(std::abs(z.y), 1e-4)};
}

void Camera2D::set_enabled(bool on) {
    enabled_ = on;
    // Claims the view only if no camera is current there. Switching a camera off appoints no
    // successor.
    if (on && is_inside_tree() && !current_in_view(sub_view())) current_ = true;
}

void Camera2D::make_current() {
    SubView* mine = sub_view();
    for (Camera2D* c : cameras())
        if (c != this && c->sub_view() == mine) c->current_ = false;
    current_ = true;
}

bool Camera2D::is_current() const { return current_ && enabled_ && is_inside_tree(); }

void Camera2D::set_limits(int left, int top, int right, int bottom) {
    limits_[0] = left;
    limits_[1] = top;
    limits_[2] = right;
    limits_[3] = bottom;
}

Vec2 Camera2D::view_size() const {
    SubView* v = sub_view();
    return v ? v->size().to_vec2() : Canvas::screen_size();
}

Vec2 Camera2D::screen_center_position() const {
    Vec2 c = global_position() + offset_;
    // Dividing by zoom turns view pixels into canvas units: a 720 wide view at zoom 2 shows 360
    // units, so half is 180.
    Vec2 half = view_size() / zoom_ * 0.5;
    auto clamp_axis = [](double v, double half_extent, double lo, double hi) {
        // A view wider than the limits sits at the low limit.
        if (hi - lo <= half_extent * 2) return lo + half_extent;
        // The test above keeps the low bound below the high one, as std::clamp requires. Limits 0
        // and 1000 with a half extent of 180 keep the centre within 180 to 820.
        return std::clamp(v, lo + half_extent, hi - half_extent);
    };
    c.x = clamp_axis(c.x, half.x, limits_[0], limits_[2]);
    c.y = clamp_axis(c.y, half.y, limits_[1], limits_[3]);
    return c;
}

Rect2 Camera2D::visible_rect() const {
    Vec2 extent = view_size() / zoom_;
    return {screen_center_position() - extent * 0.5, extent};
}

Transform2D Camera2D::view_transform() const {
    Vec2 c = screen_center_position();
    // Applied from right to left: the centre moves to the origin, zoom scales around it, then it
    // lands in the middle of the view.
    return Transform2D::translation(view_size() * 0.5) * Transform2D::scaling(zoom_) * Transform2D::translation(-c);
}

Camera2D* Camera2D::current_in_view(const SubView* view) {
    for (Camera2D* c : cameras())
        if (c->is_current() && c->sub_view() == view) return c;
    return nullptr;
}

Camera2D* Camera2D::current_for(const CanvasItem* item) { return current_in_view(item ? item->sub_view() : nullptr); }

void Camera2D::notify_enter_tree() {
    Node2D::notify_enter_tree();
    if (enabled_ && !current_in_view(sub_view())) current_ = true;
}

void Camera2D::notify_exit_tree() {
    Node2D::notify_exit_tree();
    // Otherwise the camera would still claim to be current on entering a tree again, next to one
    // that took its place.
    current_ = false;
}

}  // namespace engine
