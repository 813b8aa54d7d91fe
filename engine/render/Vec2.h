/*
 * Provides small value types for 2D arithmetic, one in doubles and one in ints. Operators return
 * new values, apart from the compound assignments, which change the left side. The measuring and
 * steering methods build on subtraction and length, and Vec2i crosses over to doubles through
 * to_vec2.
 */
#pragma once
// 2D vectors. Doubles, so game arithmetic never narrows on the way in.
#include <cmath>

namespace engine {

struct Vec2 {
    double x = 0.0, y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    // Component-wise product and quotient (scales).
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    Vec2& operator/=(double s) { x /= s; y /= s; return *this; }
    // Compares components exactly, without a tolerance, so results of rounding arithmetic can
    // differ from the value expected.
    constexpr bool operator==(const Vec2&) const = default;

    double length() const { return std::sqrt(x * x + y * y); }
    constexpr double length_squared() const { return x * x + y * y; }
    double distance_to(Vec2 o) const { return (*this - o).length(); }
    constexpr double distance_squared_to(Vec2 o) const { return (*this - o).length_squared(); }
    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies on the side that a positive rotated() turns towards: {1, 0} cross {0,
    // 1} is 1.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Unit vector; the zero vector stays zero.
    Vec2 normalized() const {
        double l = length();
        return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle from the positive x axis, radians (y grows downwards on screen).
    double angle() const { return std::atan2(y, x); }
    double angle_to_point(Vec2 to) const { return (to - *this).angle(); }
    Vec2 rotated(double radians) const {
        double c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    constexpr Vec2 orthogonal() const { return {-y, x}; }
    // t is not clamped: 0 gives this vector, 1 gives to, and 1.5 goes half the distance past it.
    constexpr Vec2 lerp(Vec2 to, double t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    Vec2 move_toward(Vec2 to, double delta) const {
        Vec2 d = to - *this;
        double l = d.length();
        // Snapping to the target prevents overshoot: from {0, 0} to {10, 0} in steps of 4 gives 4,
        // 8, then 10. The 1e-12 test also keeps a negative delta from dividing by a zero length.
        return (l <= delta || l < 1e-12) ? to : *this + d / l * delta;
    }
    Vec2 abs() const { return {std::fabs(x), std::fabs(y)}; }
    Vec2 floor() const { return {std::floor(x), std::floor(y)}; }
    // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    Vec2 round() const { return {std::round(x), std::round(y)}; }
    static Vec2 from_angle(double radians) { return {std::cos(radians), std::sin(radians)}; }
};

constexpr Vec2 operator*(double s, Vec2 v) { return {v.x * s, v.y * s}; }

struct Vec2i {
    int x = 0, y = 0;
    constexpr Vec2i() = default;
    constexpr Vec2i(int x_, int y_) : x(x_), y(y_) {}
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vec2i&) const = default;
    // The explicit casts are required, since brace initialisation rejects a narrowing int to
    // double conversion.
    constexpr Vec2 to_vec2() const { return {double(x), double(y)}; }
};

}  // namespace engine
