#include "engine/scene/Timer.h"

#include "engine/scene/SceneTree.h"

namespace engine {

namespace {
// Treat a remainder this close to zero as due, so sums of frame steps that land on the
// wait time fire on that frame despite rounding.
constexpr double kEpsilon = 1e-9;
}  // namespace

Timer::Timer() = default;
Timer::Timer(std::string_view name) : Node(name) {}

Timer::~Timer() { detach_from_tree(); }

void Timer::set_wait_time(double seconds) { wait_time_ = seconds > 0 ? seconds : 0.001; }

void Timer::start(double seconds) {
    if (seconds > 0) wait_time_ = seconds;
    time_left_ = wait_time_;
    running_ = true;
    if (is_inside_tree()) attach_to_tree();
}

void Timer::stop() {
    running_ = false;
    time_left_ = 0;
    detach_from_tree();
}

void Timer::notify_enter_tree() {
    Node::notify_enter_tree();
    if (autostart_ && !running_) {
        start();
        autostart_ = false;  // only the first entering starts it
    } else if (running_) {
        attach_to_tree();
    }
}

void Timer::notify_exit_tree() {
    detach_from_tree();
    Node::notify_exit_tree();
}

void Timer::attach_to_tree() {
    if (registered_ || !tree()) return;
    registered_ = tree();
    registered_->timer_started(this);
}

void Timer::detach_from_tree() {
    if (!registered_) return;
    registered_->timer_stopped(this);
    registered_ = nullptr;
}

void Timer::tick(double delta) {
    if (!running_ || paused_) return;
    time_left_ -= delta;
    if (time_left_ > kEpsilon) return;
    if (one_shot_) {
        stop();
    } else {
        time_left_ += wait_time_;
    }
    timeout.emit();
}

}  // namespace engine
