/*
 * Stores an affine map as two basis vectors and an origin, and builds, applies, composes and
 * inverts it. Points pass through xform, which adds the origin, while directions pass through
 * basis_xform, which does not. Composition and inversion are both built on these two methods.
 */
#pragma once
// Affine 2D transform: p' = x * p.x + y * p.y + origin.
#include <cmath>

#include "engine/render/Rect2.h"
#include "engine/render/Vec2.h"

namespace engine {

struct Transform2D {
    Vec2 x{1.0, 0.0};
    Vec2 y{0.0, 1.0};
    Vec2 origin{0.0, 0.0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}

    static constexpr Transform2D translation(Vec2 t) { return {{1, 0}, {0, 1}, t}; }
    static constexpr Transform2D scaling(Vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
    static Transform2D rotation(double radians) {
        double c = std::cos(radians), s = std::sin(radians);
        return {{c, s}, {-s, c}, {0, 0}};
    }
    // Scale, then rotate, then translate: the usual node transform.
    static Transform2D make(Vec2 position, double radians, Vec2 scale) {
        double c = std::cos(radians), s = std::sin(radians);
        // With a quarter turn and scale {2, 3} the basis becomes x = {0, 2} and y = {-3, 0}, up to
        // rounding.
        return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
    }

    constexpr Vec2 xform(Vec2 p) const { return {x.x * p.x + y.x * p.y + origin.x, x.y * p.x + y.y * p.y + origin.y}; }
    // Direction only, no translation.
    constexpr Vec2 basis_xform(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }

    Transform2D affine_inverse() const {
        double det = determinant();
        // A collapsed basis, such as scale {0, 1}, has no inverse; only the translation is undone,
        // which avoids dividing by zero.
        if (std::fabs(det) < 1e-300) return Transform2D::translation(-origin);
        double id = 1.0 / det;
        Transform2D r{{y.y * id, -x.y * id}, {-y.x * id, x.x * id}, {0, 0}};
        // The basis of r must be complete first, because basis_xform reads it to carry the negated
        // origin through the inverse.
        r.origin = r.basis_xform(-origin);
        return r;
    }
    Vec2 xform_inv(Vec2 p) const { return affine_inverse().xform(p); }

    // (a * b).xform(p) == a.xform(b.xform(p))
    constexpr Transform2D operator*(const Transform2D& b) const {
        return {basis_xform(b.x), basis_xform(b.y), xform(b.origin)};
    }

    Vec2 get_scale() const {
        double det = determinant();
        // A reflection is reported on y: x = {-2, 0}, y = {0, 3} has determinant -6 and gives
        // scale {2, -3}, with get_rotation supplying the matching half turn.
        double sy = y.length();
        return {x.length(), det < 0 ? -sy : sy};
    }
    double get_rotation() const { return std::atan2(x.y, x.x); }
    // No rotation or skew: only scale and translation.
    constexpr bool is_axis_aligned() const { return x.y == 0.0 && y.x == 0.0; }
    // Bounding box of a transformed rectangle.
    Rect2 xform_rect(const Rect2& r) const {
        Vec2 p0 = xform(r.position);
        Rect2 out{p0, {0, 0}};
        out = out.expand_to(xform({r.position.x + r.size.x, r.position.y}));
        out = out.expand_to(xform({r.position.x, r.position.y + r.size.y}));
        out = out.expand_to(xform(r.end()));
        return out;
    }
    constexpr bool operator==(const Transform2D&) const = default;
};

}  // namespace engine
