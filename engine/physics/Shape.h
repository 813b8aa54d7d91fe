#pragma once
// A collision shape in its node's local coordinates: a circle, or a rectangle centred on
// the offset. No simulation: shapes only answer overlap questions.
#include <cstdint>

#include "engine/render/Rect2.h"
#include "engine/render/Transform2D.h"
#include "engine/render/Vec2.h"

namespace engine {

struct Shape {
    enum class Kind : uint8_t { CIRCLE, RECT };
    Kind kind = Kind::CIRCLE;
    double radius = 10.0;  // CIRCLE
    Vec2 size{20, 20};     // RECT
    Vec2 offset;
    bool disabled = false;

    static Shape circle(double r, Vec2 offset = {}) {
        Shape s;
        s.kind = Kind::CIRCLE;
        s.radius = r;
        s.offset = offset;
        return s;
    }
    static Shape rect(Vec2 size, Vec2 offset = {}) {
        Shape s;
        s.kind = Kind::RECT;
        s.size = size;
        s.offset = offset;
        return s;
    }
};

// A shape placed in the canvas: circles keep their roundness (scaled by the mean scale),
// rectangles become their bounding box (rotation is not modelled).
struct PlacedShape {
    Shape::Kind kind;
    Vec2 center;
    double radius;
    Rect2 box;
};

PlacedShape place_shape(const Shape& s, const Transform2D& global);
bool shapes_overlap(const PlacedShape& a, const PlacedShape& b);

}  // namespace engine
