#pragma once
// A canvas item with a position, a rotation (radians) and a scale.
#include "engine/render/CanvasItem.h"

namespace engine {

class Node2D : public CanvasItem {
public:
    Node2D() = default;
    explicit Node2D(std::string_view name) : CanvasItem(name) {}
    std::string_view class_name() const override { return "Node2D"; }

    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    double rotation() const { return rotation_; }
    void set_rotation(double radians) { rotation_ = radians; }
    double rotation_degrees() const;
    void set_rotation_degrees(double degrees);
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    void translate(Vec2 by) { position_ += by; }
    void rotate(double radians) { rotation_ += radians; }

    // In the canvas (the top of the canvas-item chain).
    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 p);
    double global_rotation() const { return global_transform().get_rotation(); }
    void set_global_rotation(double radians);
    Vec2 global_scale() const { return global_transform().get_scale(); }
    // Turns so that the positive x axis points at the canvas point.
    void look_at(Vec2 point);

    Transform2D local_transform() const override { return Transform2D::make(position_, rotation_, scale_); }

private:
    Vec2 position_;
    double rotation_ = 0.0;
    Vec2 scale_{1, 1};
};

}  // namespace engine
