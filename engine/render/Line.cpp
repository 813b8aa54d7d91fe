/*
 * Strokes the stored points as one polyline and adds end caps when asked. Each setter queues a
 * redraw after its change.
 */
#include "engine/render/Line.h"

namespace engine {

void Line::set_points(std::vector<Vec2> p) { points_ = std::move(p); queue_redraw(); }
void Line::add_point(Vec2 p) { points_.push_back(p); queue_redraw(); }
void Line::clear_points() { points_.clear(); queue_redraw(); }
void Line::set_width(double w) { width_ = w; queue_redraw(); }
void Line::set_color(Color c) { color_ = c; queue_redraw(); }
void Line::set_round_caps(bool on) { round_caps_ = on; queue_redraw(); }
void Line::set_closed(bool on) { closed_ = on; queue_redraw(); }
void Line::set_antialiased(bool on) { antialiased_ = on; queue_redraw(); }

void Line::_draw() {
    // This also protects the front() and back() calls below from an empty list.
    if (points_.size() < 2) return;
    std::vector<Vec2> pts = points_;
    // Three points become four, giving three segments; points_ itself stays unchanged.
    if (closed_) pts.push_back(points_.front());
    draw_polyline(pts, color_, width_, antialiased_);
    if (round_caps_ && !closed_) {
        // Half the width as radius makes the cap as wide as the stroke.
        draw_circle(points_.front(), width_ * 0.5, color_);
        draw_circle(points_.back(), width_ * 0.5, color_);
    }
}

}  // namespace engine
