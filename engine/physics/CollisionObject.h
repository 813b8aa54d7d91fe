#pragma once
// What areas and bodies share: shapes, a collision layer and mask, and an enabled flag whose
// changes take effect at the end of the frame (so an overlap callback may switch it safely).
#include <cstdint>
#include <vector>

#include "engine/physics/Shape.h"
#include "engine/render/Node2D.h"

namespace engine {

class CollisionObject : public Node2D {
public:
    CollisionObject();
    explicit CollisionObject(std::string_view name);
    ~CollisionObject() override;

    void add_shape(const Shape& s) { shapes_.push_back(s); }
    void clear_shapes() { shapes_.clear(); }
    std::vector<Shape>& shapes() { return shapes_; }
    const std::vector<Shape>& shapes() const { return shapes_; }

    uint32_t collision_layer() const { return layer_; }
    void set_collision_layer(uint32_t bits) { layer_ = bits; }
    uint32_t collision_mask() const { return mask_; }
    void set_collision_mask(uint32_t bits) { mask_ = bits; }
    // Layers numbered from 1, as in the editor convention.
    void set_layer_bit(int layer, bool on);
    void set_mask_bit(int layer, bool on);

    bool is_enabled() const { return enabled_; }
    // Takes effect at the end of the frame.
    void set_enabled(bool on);
    // Takes effect now (set-up code outside any callback).
    void set_enabled_now(bool on) { enabled_ = on; }

    // Whether any shape of this object overlaps any of other's.
    bool overlaps(const CollisionObject& other) const;

    static const std::vector<CollisionObject*>& all();

private:
    std::vector<Shape> shapes_;
    uint32_t layer_ = 1;
    uint32_t mask_ = 1;
    bool enabled_ = true;
};

}  // namespace engine
