/*
 * Checks which overlaps an Area reports and when. Log connects to the area's four signals and
 * turns each into a short text such as "body+Unit", so a test compares one list for content, order
 * and repeats. Mostly evaluate() is called by hand after a change; the last check leaves that to a
 * frame of the scene tree.
 */
#include "engine/physics/Area.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

namespace {
struct Log {
    std::vector<std::string> events;
    void watch(Area* a) {
        a->area_entered.connect(Callable(a, "ae", [this](const Variant& v) { add("area+", v); }));
        a->area_exited.connect(Callable(a, "ax", [this](const Variant& v) { add("area-", v); }));
        a->body_entered.connect(Callable(a, "be", [this](const Variant& v) { add("body+", v); }));
        a->body_exited.connect(Callable(a, "bx", [this](const Variant& v) { add("body-", v); }));
    }
    void add(const char* what, const Variant& v) {
        // A value that is not a Node is logged as "?" and not dropped, so it still shows in the
        // comparison.
        Node* n = object_cast<Node>(v);
        events.push_back(std::string(what) + (n ? n->name() : std::string("?")));
    }
};
}  // namespace

TEST(Area, EnterAndExitOncePerChange) {
    SceneTree tree;
    auto* zone = tree.root()->add_child(new Area("Zone"));
    zone->add_shape(Shape::circle(50));
    auto* unit = tree.root()->add_child(new PhysicsBody("Unit"));
    unit->add_shape(Shape::rect({20, 20}));
    unit->set_position({200, 0});
    auto* other = tree.root()->add_child(new Area("Other"));
    other->add_shape(Shape::circle(10));
    // The radii add up to 50 + 10 = 60 and the centres are 55 apart, so the circles overlap.
    other->set_position({0, 55});
    // An area that does not monitor looks for no overlaps itself but can still be found by others.
    other->set_monitoring(false);
    Log log;
    log.watch(zone);

    zone->evaluate();
    EXPECT_EQ(log.events, (std::vector<std::string>{"area+Other"}));
    unit->set_position({55, 0});  // the box's near edge at 45: inside the circle
    zone->evaluate();
    zone->evaluate();
    EXPECT_EQ(log.events, (std::vector<std::string>{"area+Other", "body+Unit"}));
    unit->set_position({100, 0});
    // Other has not moved: no longer being monitorable is enough to end the overlap.
    other->set_monitorable(false);
    zone->evaluate();
    EXPECT_EQ(log.events, (std::vector<std::string>{"area+Other", "body+Unit", "area-Other", "body-Unit"}));
}

TEST(Area, LayersMasksAndDeferredEnabling) {
    SceneTree tree;
    auto* zone = tree.root()->add_child(new Area("Zone"));
    zone->add_shape(Shape::rect({100, 100}));
    // Clears the whole mask first, so that layer 2 is the only one the zone looks at.
    zone->set_collision_mask(0);
    zone->set_mask_bit(2, true);
    auto* unit = tree.root()->add_child(new PhysicsBody("Unit"));
    unit->add_shape(Shape::circle(5));
    Log log;
    log.watch(zone);
    zone->evaluate();
    EXPECT_TRUE(log.events.empty());  // layer 1 is not in the mask
    // The unit has been inside the zone all along; only its layer now matches the mask.
    unit->set_layer_bit(2, true);
    zone->evaluate();
    EXPECT_EQ(log.events.size(), 1u);
    // Disabling waits for the end of the frame.
    unit->set_enabled(false);
    EXPECT_TRUE(unit->is_enabled());
    // The change asked for above takes effect here, and the next evaluation reports the unit as
    // gone.
    tree.flush_end_of_frame();
    EXPECT_FALSE(unit->is_enabled());
    zone->evaluate();
    EXPECT_EQ(log.events.back(), "body-Unit");
    // The fixed step evaluates by itself.
    unit->set_enabled_now(true);
    // No evaluate() is called here: a frame of 1/60 second is enough for the fixed step to run.
    tree.advance_frame(1.0 / 60.0);
    EXPECT_EQ(log.events.back(), "body+Unit");
    EXPECT_EQ(zone->overlapping_bodies().size(), 1u);
}
