/*
 * Keeps a program-wide list of the live collision objects and answers whether two of them touch.
 * Constructors add an object and the destructor takes it out, so the list holds no pointer to a
 * destroyed one. The overlap test looks at shapes alone; layers, masks and the enabled flag are
 * left to the caller.
 */
#include "engine/physics/CollisionObject.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<CollisionObject*>& registry() {
    static std::vector<CollisionObject*> r;
    return r;
}
}  // namespace

CollisionObject::CollisionObject() { registry().push_back(this); }
CollisionObject::CollisionObject(std::string_view name) : Node2D(name) { registry().push_back(this); }
CollisionObject::~CollisionObject() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<CollisionObject*>& CollisionObject::all() { return registry(); }

void CollisionObject::set_layer_bit(int layer, bool on) {
    // Layer 1 is bit 0 and layer 32 is bit 31; a number outside that range would be an invalid
    // shift, so it is ignored.
    if (layer < 1 || layer > 32) return;
    uint32_t bit = 1u << (layer - 1);
    layer_ = on ? (layer_ | bit) : (layer_ & ~bit);
}

void CollisionObject::set_mask_bit(int layer, bool on) {
    if (layer < 1 || layer > 32) return;
    uint32_t bit = 1u << (layer - 1);
    mask_ = on ? (mask_ | bit) : (mask_ & ~bit);
}

void CollisionObject::set_enabled(bool on) {
    // is_enabled() keeps its old answer until the deferred call runs.
    call_deferred([this, on] { enabled_ = on; });
}

bool CollisionObject::overlaps(const CollisionObject& other) const {
    Transform2D ga = global_transform(), gb = other.global_transform();
    for (const Shape& a : shapes_) {
        if (a.disabled) continue;
        PlacedShape pa = place_shape(a, ga);
        for (const Shape& b : other.shapes_) {
            if (b.disabled) continue;
            if (shapes_overlap(pa, place_shape(b, gb))) return true;
        }
    }
    return false;
}

}  // namespace engine
