#pragma once
// A body that areas can detect (units). It does not move by itself: code sets its position.
#include "engine/physics/CollisionObject.h"

namespace engine {

class PhysicsBody : public CollisionObject {
public:
    PhysicsBody() = default;
    explicit PhysicsBody(std::string_view name) : CollisionObject(name) {}
    std::string_view class_name() const override { return "PhysicsBody"; }
};

}  // namespace engine
