/*
 * Does rectangle arithmetic on a corner and a size. The far corner is derived from the two when
 * needed, and the combining methods take minimums and maximums of the edges, then turn the result
 * back into a size. Sizes are stored unchecked; has_area tells whether both are positive.
 */
#pragma once
// Axis-aligned rectangle: position is the top-left corner.
#include <algorithm>

#include "engine/render/Vec2.h"

namespace engine {

struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 pos, Vec2 sz) : position(pos), size(sz) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5; }
    constexpr double width() const { return size.x; }
    constexpr double height() const { return size.y; }
    constexpr bool has_area() const { return size.x > 0.0 && size.y > 0.0; }
    // Half-open on the far edges, so two rectangles side by side never both hold a point.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    // Strict comparisons: rectangles that merely touch do not intersect. Spans 0 to 10 and 10 to
    // 20 fail on 10 < 10.
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    Rect2 intersection(const Rect2& o) const {
        double x0 = std::max(position.x, o.position.x), y0 = std::max(position.y, o.position.y);
        double x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
        // A gap would give a negative size: spans 0 to 4 and 6 to 9 have x0 = 6 and x1 = 4.
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0, 0.0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // A zero-size rectangle still counts: one at the origin merged with (5, 5, 2, 2) gives (0, 0,
    // 7, 7).
    Rect2 merge(const Rect2& o) const {
        double x0 = std::min(position.x, o.position.x), y0 = std::min(position.y, o.position.y);
        double x1 = std::max(end().x, o.end().x), y1 = std::max(end().y, o.end().y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // A point beyond the far edges lands exactly on the new edge, where has_point still answers
    // false.
    Rect2 expand_to(Vec2 p) const {
        double x0 = std::min(position.x, p.x), y0 = std::min(position.y, p.y);
        double x1 = std::max(end().x, p.x), y1 = std::max(end().y, p.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr Rect2 grow(double by) const {
        return {position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by};
    }
    constexpr bool operator==(const Rect2&) const = default;
};

}  // namespace engine
