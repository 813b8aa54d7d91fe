#pragma once
// A one-shot timer owned by the scene tree (SceneTree::create_timer). It counts down by the
// game step (or the real step when it ignores the time scale) and emits timeout once,
// then the tree frees it.
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class SceneTreeTimer : public Object {
public:
    SceneTreeTimer(double seconds, bool ignore_time_scale, bool process_always)
        : time_left_(seconds), ignore_time_scale_(ignore_time_scale), process_always_(process_always) {}

    std::string_view class_name() const override { return "SceneTreeTimer"; }

    Signal timeout{this, "timeout"};

    double time_left() const { return time_left_ > 0 ? time_left_ : 0; }
    void set_time_left(double seconds) { time_left_ = seconds; }
    bool ignores_time_scale() const { return ignore_time_scale_; }
    // Runs while the tree is paused.
    bool processes_always() const { return process_always_; }
    bool has_fired() const { return fired_; }

private:
    friend class SceneTree;
    double time_left_;
    bool ignore_time_scale_;
    bool process_always_;
    bool fired_ = false;
};

}  // namespace engine
