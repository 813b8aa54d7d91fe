/*
 * Draws a filled rounded box with optional shadow and border. Setters store their value, numeric
 * ones after bringing it into range, and then call changed() so that users are redrawn. Drawing
 * expands the rectangle, fits the radii to it, and paints from back to front: shadow, then centre
 * and border. Soft shadows and unequal borders are built as rings between two outlines whose
 * points match one to one.
 */
#include "engine/ui/StyleBoxFlat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/CanvasItem.h"

namespace engine {

namespace {
// NaN, infinity and negative values all become 0, so the drawing code can rely on finite,
// non-negative widths and radii.
double finite_nonneg(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }
}  // namespace

std::shared_ptr<StyleBoxFlat> StyleBoxFlat::make_rounded(Color bg, double radius, double border_width, Color border) {
    auto s = std::make_shared<StyleBoxFlat>(bg);
    s->set_corner_radius_all(radius);
    // Without a positive width the border colour is ignored and the style keeps its own border
    // defaults.
    if (border_width > 0) {
        s->set_border_width_all(border_width);
        s->set_border_color(border);
    }
    return s;
}

void StyleBoxFlat::set_bg_color(Color c) { bg_color_ = c; changed(); }
void StyleBoxFlat::set_draw_center(bool on) { draw_center_ = on; changed(); }
void StyleBoxFlat::set_border_width(Side s, double w) { border_[s] = finite_nonneg(w); changed(); }
void StyleBoxFlat::set_border_width_all(double w) {
    for (double& b : border_) b = finite_nonneg(w);
    changed();
}
void StyleBoxFlat::set_border_color(Color c) { border_color_ = c; changed(); }
void StyleBoxFlat::set_corner_radius(Corner c, double r) { radius_[c] = finite_nonneg(r); changed(); }
void StyleBoxFlat::set_corner_radius_all(double r) {
    for (double& x : radius_) x = finite_nonneg(r);
    changed();
}
// The detail is the number of segments per corner, so this also bounds the polygons that each ring
// draws.
void StyleBoxFlat::set_corner_detail(int d) { detail_ = std::clamp(d, 1, 32); changed(); }
void StyleBoxFlat::set_shadow_color(Color c) { shadow_color_ = c; changed(); }
void StyleBoxFlat::set_shadow_size(double s) { shadow_size_ = finite_nonneg(s); changed(); }
void StyleBoxFlat::set_shadow_offset(Vec2 o) {
    shadow_offset_ = (std::isfinite(o.x) && std::isfinite(o.y)) ? o : Vec2{};
    changed();
}
void StyleBoxFlat::set_expand_margin(Side s, double m) { expand_[s] = finite_nonneg(m); changed(); }
void StyleBoxFlat::set_expand_margin_all(double m) {
    for (double& e : expand_) e = finite_nonneg(m);
    changed();
}
void StyleBoxFlat::set_anti_aliased(bool on) { anti_aliased_ = on; changed(); }

void StyleBoxFlat::fit_radii(const Rect2& r, double radii[4]) {
    double w = std::max(0.0, r.size.x), h = std::max(0.0, r.size.y);
    for (int i = 0; i < 4; ++i) radii[i] = std::max(0.0, radii[i]);
    // Each side must hold the two radii at its ends; scale all down by the worst side.
    double scale = 1.0;
    auto fit = [&](double a, double b, double len) {
        // The test on the sum also prevents a division by zero. For a 100x40 box with all radii
        // 30, the vertical sides need 60 but have 40, so the scale is 2/3 and each radius becomes
        // 20.
        if (a + b > len && a + b > 0) scale = std::min(scale, len / (a + b));
    };
    fit(radii[CORNER_TOP_LEFT], radii[CORNER_TOP_RIGHT], w);
    fit(radii[CORNER_BOTTOM_LEFT], radii[CORNER_BOTTOM_RIGHT], w);
    fit(radii[CORNER_TOP_LEFT], radii[CORNER_BOTTOM_LEFT], h);
    fit(radii[CORNER_TOP_RIGHT], radii[CORNER_BOTTOM_RIGHT], h);
    if (scale < 1.0)
        for (int i = 0; i < 4; ++i) radii[i] *= scale;
}

void StyleBoxFlat::rounded_outline(const Rect2& r, const double radii[4], int detail, std::vector<Vec2>& out) {
    out.clear();
    detail = std::max(1, detail);
    const double x0 = r.position.x, y0 = r.position.y, x1 = r.end().x, y1 = r.end().y;
    // Each corner has its arc centre and start angle. With y pointing down, the quarter turns run
    // clockwise on screen, from the left end of the top-left arc round to the bottom-left one.
    struct C {
        double cx, cy, start;
    } corners[4] = {
        {x0 + radii[0], y0 + radii[0], std::numbers::pi},
        {x1 - radii[1], y0 + radii[1], std::numbers::pi * 1.5},
        {x1 - radii[2], y1 - radii[2], 0.0},
        {x0 + radii[3], y1 - radii[3], std::numbers::pi * 0.5},
    };
    for (int c = 0; c < 4; ++c) {
        // Both ends of the arc are included, so every outline has 4 * (detail + 1) points.
        // Outlines made with the same detail can therefore be paired by index, even where a zero
        // radius repeats a single point.
        for (int i = 0; i <= detail; ++i) {
            double a = corners[c].start + (std::numbers::pi * 0.5) * double(i) / double(detail);
            out.push_back({corners[c].cx + std::cos(a) * radii[c], corners[c].cy + std::sin(a) * radii[c]});
        }
    }
}

void StyleBoxFlat::draw_ring(CanvasItem& item, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner,
                             Color outer_color, Color inner_color) const {
    const size_t n = std::min(outer.size(), inner.size());
    std::vector<Vec2> quad(4);
    std::vector<Color> colors = {outer_color, outer_color, inner_color, inner_color};
    for (size_t i = 0; i < n; ++i) {
        // The wrap joins the last point to the first and closes the ring.
        size_t j = (i + 1) % n;
        // Only a quad that is collapsed on both edges is skipped. If just one edge is a single
        // point, as with a soft shadow around a square corner, the remaining triangle is still
        // needed to fill the corner.
        if (outer[i] == outer[j] && inner[i] == inner[j]) continue;  // square corners repeat points
        quad[0] = outer[i];
        quad[1] = outer[j];
        quad[2] = inner[j];
        quad[3] = inner[i];
        item.draw_polygon(quad, colors);
    }
}

void StyleBoxFlat::draw(CanvasItem& item, const Rect2& rect) const {
    Rect2 r(rect.position.x - expand_[SIDE_LEFT], rect.position.y - expand_[SIDE_TOP],
            rect.size.x + expand_[SIDE_LEFT] + expand_[SIDE_RIGHT], rect.size.y + expand_[SIDE_TOP] + expand_[SIDE_BOTTOM]);
    // Written as a negated test so that a NaN size is rejected as well as an empty one.
    if (!(r.size.x > 0 && r.size.y > 0)) return;
    double radii[4] = {radius_[0], radius_[1], radius_[2], radius_[3]};
    fit_radii(r, radii);
    float fr[4] = {float(radii[0]), float(radii[1]), float(radii[2]), float(radii[3])};

    // An offset alone gives a hard-edged shadow, while a size adds the fading ring. With neither,
    // the shadow would lie exactly under the box, so it is skipped.
    if (shadow_color_.a > 0 && (shadow_size_ > 0 || shadow_offset_ != Vec2{})) {
        Rect2 sr(r.position + shadow_offset_, r.size);
        item.draw_rounded_rect(sr, fr, shadow_color_);
        if (shadow_size_ > 0) {
            std::vector<Vec2> inner, outer;
            rounded_outline(sr, radii, detail_, inner);
            double grown[4];
            // Growing the radii by the same amount as the rectangle keeps each corner's arc centre
            // in place, so the shadow has the same width around the corners as along the sides.
            for (int i = 0; i < 4; ++i) grown[i] = radii[i] + shadow_size_;
            rounded_outline(sr.grow(shadow_size_), grown, detail_, outer);
            // The outer edge has alpha 0 and the inner edge the full shadow colour, which makes
            // the fade.
            draw_ring(item, outer, inner, shadow_color_.with_alpha(0.0), shadow_color_);
        }
    }

    bool any_border = border_color_.a > 0 && (border_[0] > 0 || border_[1] > 0 || border_[2] > 0 || border_[3] > 0);
    bool show_center = draw_center_ && bg_color_.a > 0;
    if (!any_border) {
        if (show_center) item.draw_rounded_rect(r, fr, bg_color_);
        return;
    }
    bool uniform = border_[0] == border_[1] && border_[1] == border_[2] && border_[2] == border_[3];
    // Equal borders need a single call, but only while they leave an interior. A 20 pixel high box
    // with borders of 10 fails this test and ends up filled with the border colour further down.
    if (uniform && border_[0] * 2 < std::min(r.size.x, r.size.y)) {
        item.draw_rounded_rect(r, fr, show_center ? bg_color_ : Color::transparent(), border_[0], border_color_,
                               show_center);
        return;
    }
    // Unequal sides: the border is the ring between the outline and the inset outline.
    double l = border_[SIDE_LEFT], t = border_[SIDE_TOP], rr = border_[SIDE_RIGHT], b = border_[SIDE_BOTTOM];
    Rect2 in(r.position.x + l, r.position.y + t, r.size.x - l - rr, r.size.y - t - b);
    // Borders that meet or overlap leave no centre, so the whole shape takes the border colour.
    if (!(in.size.x > 0 && in.size.y > 0)) {
        item.draw_rounded_rect(r, fr, border_color_);
        return;
    }
    // Each inner corner loses the thicker of its two adjacent borders: radius 12 with left 4 and
    // top 10 leaves 2. Borders thicker than the radius give a square inner corner.
    double inner_r[4] = {
        std::max(0.0, radii[0] - std::max(l, t)),
        std::max(0.0, radii[1] - std::max(rr, t)),
        std::max(0.0, radii[2] - std::max(rr, b)),
        std::max(0.0, radii[3] - std::max(l, b)),
    };
    // The centre is painted separately, so when it is off the ring leaves the middle open and what
    // lies behind shows through.
    if (show_center) {
        float fi[4] = {float(inner_r[0]), float(inner_r[1]), float(inner_r[2]), float(inner_r[3])};
        item.draw_rounded_rect(in, fi, bg_color_);
    }
    std::vector<Vec2> outer, inner;
    // Both outlines must use the same detail, because draw_ring pairs their points by index.
    rounded_outline(r, radii, detail_, outer);
    rounded_outline(in, inner_r, detail_, inner);
    draw_ring(item, outer, inner, border_color_, border_color_);
}

}  // namespace engine
