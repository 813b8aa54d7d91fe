#pragma once
// An overlap area. Once per fixed step, while monitoring and enabled, it finds the enabled
// areas (monitorable ones) and bodies inside the tree whose collision layer meets its mask
// and whose shapes overlap its own, and emits the enter and exit signals for the changes
// since the last step (argument: the other object). Objects that leave the tree or are
// disabled exit; a disabled or non-monitoring area lets everything exit.
#include <vector>

#include "engine/physics/CollisionObject.h"

namespace engine {

class Area : public CollisionObject {
public:
    Area();
    explicit Area(std::string_view name);
    std::string_view class_name() const override { return "Area"; }

    Signal area_entered{this, "area_entered"};
    Signal area_exited{this, "area_exited"};
    Signal body_entered{this, "body_entered"};
    Signal body_exited{this, "body_exited"};

    bool is_monitoring() const { return monitoring_; }
    void set_monitoring(bool on) { monitoring_ = on; }
    bool is_monitorable() const { return monitorable_; }
    void set_monitorable(bool on) { monitorable_ = on; }

    // Overlaps as of the last step.
    std::vector<Area*> overlapping_areas() const;
    std::vector<CollisionObject*> overlapping_bodies() const;
    bool has_overlapping_areas() const { return !areas_.empty(); }
    bool has_overlapping_bodies() const { return !bodies_.empty(); }

    // One evaluation (called from the fixed step; tests may call it directly).
    void evaluate();
    void _physics_process(double delta) override;

protected:
    void notify_exit_tree() override;

private:
    std::vector<ObjectId> areas_, bodies_;
    bool monitoring_ = true;
    bool monitorable_ = true;
};

}  // namespace engine
