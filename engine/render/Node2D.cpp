/*
 * Converts canvas positions and angles into the parent's space before storing them; without a
 * parent item they are stored as given.
 */
#include "engine/render/Node2D.h"

#include <cmath>

namespace engine {

double Node2D::rotation_degrees() const { return rotation_ * 180.0 / M_PI; }
void Node2D::set_rotation_degrees(double degrees) { rotation_ = degrees * M_PI / 180.0; }

void Node2D::set_global_position(Vec2 p) {
    CanvasItem* parent = parent_item();
    position_ = parent ? parent->global_transform().affine_inverse().xform(p) : p;
}

void Node2D::set_global_rotation(double radians) {
    CanvasItem* parent = parent_item();
    // Under a parent turned by 90 degrees, asking for 120 stores 30, in radians.
    rotation_ = parent ? radians - parent->global_transform().get_rotation() : radians;
}

void Node2D::look_at(Vec2 point) {
    Vec2 from = global_position();
    set_global_rotation((point - from).angle());
}

}  // namespace engine
