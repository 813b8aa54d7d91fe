#pragma once
// A timer node: one-shot or repeating, counting down in game time (or real time when it
// ignores the time scale) while it can process. It fires at most once per frame; an
// overshoot is carried into the next period. Freed with its parent like any node.
#include "engine/core/Signal.h"
#include "engine/scene/Node.h"

namespace engine {

class Timer : public Node {
public:
    Timer();
    explicit Timer(std::string_view name);
    ~Timer() override;

    std::string_view class_name() const override { return "Timer"; }

    Signal timeout{this, "timeout"};

    void set_wait_time(double seconds);
    double wait_time() const { return wait_time_; }
    void set_one_shot(bool on) { one_shot_ = on; }
    bool is_one_shot() const { return one_shot_; }
    // Starts by itself on entering the tree.
    void set_autostart(bool on) { autostart_ = on; }
    bool has_autostart() const { return autostart_; }
    void set_paused(bool on) { paused_ = on; }
    bool is_paused() const { return paused_; }

    // Starts (or restarts) with the given time, or the wait time when seconds <= 0.
    void start(double seconds = -1);
    void stop();
    bool is_stopped() const { return !running_; }
    double time_left() const { return running_ ? (time_left_ > 0 ? time_left_ : 0) : 0; }

protected:
    void notify_enter_tree() override;
    void notify_exit_tree() override;

private:
    friend class SceneTree;
    // Advances by delta; fires when due.
    void tick(double delta);
    void attach_to_tree();
    void detach_from_tree();

    double wait_time_ = 1.0;
    double time_left_ = 0;
    SceneTree* registered_ = nullptr;
    int32_t slot_ = -1;
    bool one_shot_ = false;
    bool autostart_ = false;
    bool paused_ = false;
    bool running_ = false;
};

}  // namespace engine
