/*
 * Compares what overlaps an area at each physics step with what the previous evaluation found, and
 * emits the differences as exit and enter signals. The overlaps are kept as ids rather than
 * pointers, so an object may be destroyed between steps. The overlapping_* getters answer from
 * these stored ids and test no geometry themselves.
 */
#include "engine/physics/Area.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"

namespace engine {

Area::Area() { set_physics_process(true); }
Area::Area(std::string_view name) : CollisionObject(name) { set_physics_process(true); }

void Area::_physics_process(double) { evaluate(); }

void Area::evaluate() {
    std::vector<ObjectId> now_areas, now_bodies;
    // When this fails both new lists stay empty, so everything held so far is reported as exited.
    if (monitoring_ && is_enabled() && is_inside_tree()) {
        for (CollisionObject* o : CollisionObject::all()) {
            if (o == this || !o->is_inside_tree() || !o->is_enabled()) continue;
            // One-way test: mask 6 meets layer 4 (6 & 4 = 4), whatever the other object's own mask
            // says.
            if ((collision_mask() & o->collision_layer()) == 0) continue;
            auto* area = dynamic_cast<Area*>(o);
            if (area && !area->monitorable_) continue;
            if (!area && !dynamic_cast<PhysicsBody*>(o)) continue;
            if (!overlaps(*o)) continue;
            (area ? now_areas : now_bodies).push_back(o->id());
        }
    }
    // A handler may destroy this area, so the handle is checked before each emit and before
    // bodies_ is touched.
    Weak<Area> self(this);
    auto diff = [&](std::vector<ObjectId>& before, const std::vector<ObjectId>& after, Signal& exited, Signal& entered) {
        std::vector<ObjectId> gone, came;
        for (ObjectId id : before)
            if (std::find(after.begin(), after.end(), id) == after.end()) gone.push_back(id);
        for (ObjectId id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) came.push_back(id);
        // Stored before emitting, so handlers calling the getters see the new state. From {1, 2}
        // to {2, 3}, 1 exits, then 3 enters.
        before = after;
        for (ObjectId id : gone) {
            if (!self.get()) return;
            exited.emit(Variant(id));
        }
        for (ObjectId id : came) {
            if (!self.get()) return;
            // An earlier handler may have destroyed the newcomer; exits are emitted even for dead
            // ids.
            if (is_instance_valid(id)) entered.emit(Variant(id));
        }
    };
    diff(areas_, now_areas, area_exited, area_entered);
    if (!self.get()) return;
    diff(bodies_, now_bodies, body_exited, body_entered);
}

void Area::notify_exit_tree() {
    CollisionObject::notify_exit_tree();
    // Leaving the tree ends the overlaps quietly: the area is not there to hear about them.
    areas_.clear();
    bodies_.clear();
}

std::vector<Area*> Area::overlapping_areas() const {
    std::vector<Area*> out;
    // Ids whose object has died since the last evaluation are skipped.
    for (ObjectId id : areas_)
        if (auto* a = Weak<Area>::from_id(id).get()) out.push_back(a);
    return out;
}

std::vector<CollisionObject*> Area::overlapping_bodies() const {
    std::vector<CollisionObject*> out;
    for (ObjectId id : bodies_)
        if (auto* b = Weak<CollisionObject>::from_id(id).get()) out.push_back(b);
    return out;
}

}  // namespace engine
