/*
 * Fills the offset points with one colour or with tinted vertex colours, and hit-tests the same
 * offset shape.
 */
#include "engine/render/Polygon.h"

namespace engine {

void Polygon::set_points(std::vector<Vec2> p) { points_ = std::move(p); queue_redraw(); }
void Polygon::set_color(Color c) { color_ = c; queue_redraw(); }
void Polygon::set_vertex_colors(std::vector<Color> c) { colors_ = std::move(c); queue_redraw(); }
void Polygon::set_texture(TextureRef t, std::vector<Vec2> uvs) {
    texture_ = std::move(t);
    uvs_ = std::move(uvs);
    queue_redraw();
}
void Polygon::set_offset(Vec2 o) { offset_ = o; queue_redraw(); }

bool Polygon::contains(Vec2 p) const {
    bool in = false;
    size_t n = points_.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = points_[i] + offset_, b = points_[j] + offset_;
        // Only edges that cross p's row pass the first test, so the division never meets equal
        // heights. In a square from 0 to 10, point (5, 5) has only the right edge beyond it, one
        // flip, hence inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

void Polygon::_draw() {
    if (points_.size() < 3) return;
    std::vector<Vec2> pts = points_;
    for (Vec2& p : pts) p += offset_;
    // Vertex colours count only when there is one per point; otherwise color_ fills everything.
    std::vector<Color> cols = colors_.size() == pts.size() ? colors_ : std::vector<Color>{};
    if (cols.empty()) {
        draw_polygon(pts, std::vector<Color>(pts.size(), color_), uvs_, texture_);
    } else {
        for (Color& c : cols) c = c * color_;
        draw_polygon(pts, cols, uvs_, texture_);
    }
}

}  // namespace engine
