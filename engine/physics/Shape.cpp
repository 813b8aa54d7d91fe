/*
 * Places shapes in canvas space and tests the placed results for overlap. place_shape() turns a
 * shape into a circle or an axis-aligned box, and shapes_overlap() compares two of these, so both
 * must be placed in the same space. Touching counts as overlapping for each pair of kinds.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlacedShape place_shape(const Shape& s, const Transform2D& g) {
    PlacedShape p;
    p.kind = s.kind;
    p.center = g.xform(s.offset);
    Vec2 sc = g.get_scale().abs();
    if (s.kind == Shape::Kind::CIRCLE) {
        // A negative radius counts as zero. With radius 10 and scale (2, 4) the result is 10 * 6 *
        // 0.5 = 30.
        p.radius = std::max(0.0, s.radius) * (sc.x + sc.y) * 0.5;
        p.box = Rect2(p.center - Vec2{p.radius, p.radius}, {2 * p.radius, 2 * p.radius});
    } else {
        p.radius = 0;
        p.box = g.xform_rect(Rect2(s.offset - s.size.abs() * 0.5, s.size.abs()));
        p.center = p.box.center();
    }
    return p;
}

namespace {
bool circle_rect(const PlacedShape& c, const Rect2& r) {
    // Clamping the centre to the rectangle gives its nearest point; a centre inside gives itself,
    // at distance 0.
    double x = std::clamp(c.center.x, r.position.x, r.end().x);
    double y = std::clamp(c.center.y, r.position.y, r.end().y);
    return Vec2(x, y).distance_squared_to(c.center) <= c.radius * c.radius;
}
}  // namespace

bool shapes_overlap(const PlacedShape& a, const PlacedShape& b) {
    using K = Shape::Kind;
    if (a.kind == K::CIRCLE && b.kind == K::CIRCLE) {
        double r = a.radius + b.radius;
        return a.center.distance_squared_to(b.center) <= r * r;
    }
    if (a.kind == K::CIRCLE) return circle_rect(a, b.box);
    if (b.kind == K::CIRCLE) return circle_rect(b, a.box);
    // Touching edges count, like touching circles.
    return a.box.position.x <= b.box.end().x && b.box.position.x <= a.box.end().x &&
           a.box.position.y <= b.box.end().y && b.box.position.y <= a.box.end().y;
}

}  // namespace engine
