/*
 * Runs a list of steps, each a set of tweeners fed the same elapsed time. append sorts new
 * tweeners into steps, should_process decides whether the tween may advance, and step moves the
 * clock, passes through the steps that are done and emits the signals. valid_ is the shared
 * switch: finish and kill clear it, rewind sets it again for replay, and step rechecks it after
 * running tweeners or emitting, since either may kill the tween.
 */
#include "engine/scene/Tween.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace engine {

namespace {

class IntervalTweener : public Tweener {
public:
    explicit IntervalTweener(double d) : duration_(d > 0 ? d : 0) {}

protected:
    double length() const override { return delay_ + duration_; }
    bool advance(double local) override { return local + kTweenEpsilon >= duration_; }

private:
    double duration_;
};

// Fires from start(), which update reaches once per run after the delay. The inherited advance
// then marks it done, so it adds no time beyond that delay.
class CallbackTweener : public Tweener {
public:
    explicit CallbackTweener(Callable c) : callable_(std::move(c)) {}

protected:
    void start() override { callable_.call(); }

private:
    Callable callable_;
};

}  // namespace

Tween* Tween::dead() {
    static Tween* t = [] {
        auto* d = new Tween();
        d->dead_ = true;
        d->valid_ = false;
        return d;
    }();
    return t;
}

void Tween::append(Tweener* t) {
    std::unique_ptr<Tweener> owned(t);
    if (dead_) {
        // Keep only the last one alive, so calls on the dead tween stay harmless and
        // do not pile up.
        steps_.clear();
        finished.disconnect_all();
        step_finished.disconnect_all();
        loop_finished.disconnect_all();
        steps_.emplace_back();
        steps_.back().push_back(std::move(owned));
        return;
    }
    // chain() outranks both parallel settings, but only for one tweener. With set_parallel on,
    // adding A and B, then chain(), then C and D gives the steps {A, B} and {C, D}.
    bool join = !steps_.empty() && !force_chain_ && (next_parallel_ || parallel_all_);
    if (!join) steps_.emplace_back();
    steps_.back().push_back(std::move(owned));
    next_parallel_ = false;
    force_chain_ = false;
}

Tweener& Tween::tween_interval(double seconds) {
    auto* t = new IntervalTweener(seconds);
    append(t);
    return *t;
}

Tweener& Tween::tween_callback(const Callable& c) {
    auto* t = new CallbackTweener(c);
    append(t);
    return *t;
}

Tween& Tween::bind_node(Node* node) {
    bound_ = node ? node->id() : ObjectId{};
    // Tells a tween that was never bound from one whose node has gone; the id lookup alone fails
    // for both.
    bound_set_ = node != nullptr;
    return *this;
}

void Tween::kill() { valid_ = false; }

void Tween::rewind() {
    valid_ = true;
    paused_ = false;
    started_ = false;
    current_ = 0;
    step_elapsed_ = 0;
    total_elapsed_ = 0;
    loop_length_ = 0;
    loops_done_ = 0;
    for (auto& s : steps_) {
        for (auto& t : s) t->reset();
    }
}

bool Tween::replay() {
    if (!kept_ || dead_ || tree_ == nullptr) return false;
    if (bound_set_ && Object::from_id(bound_) == nullptr) return false;
    rewind();
    tree_->requeue_tween(this);
    return true;
}

void Tween::finish() {
    valid_ = false;
    finished.emit();
}

bool Tween::should_process(bool tree_paused) {
    if (!valid_ || paused_) return false;
    if (bound_set_) {
        Object* o = Object::from_id(bound_);
        if (!o) {
            kill();
            return false;
        }
        auto* n = static_cast<Node*>(o);
        // Checked before the pause mode, so a bound node outside the tree holds even a PROCESS
        // tween. It waits and is not killed.
        if (!n->is_inside_tree()) return false;
        switch (pause_mode_) {
            case PauseMode::BOUND: return n->can_process();
            case PauseMode::STOP: return !tree_paused;
            case PauseMode::PROCESS: return true;
        }
    }
    return pause_mode_ == PauseMode::PROCESS || !tree_paused;
}

bool Tween::step(double delta) {
    if (!valid_) return false;
    if (steps_.empty()) {
        // Nothing was ever added: end quietly.
        finish();
        return false;
    }
    if (!started_) {
        started_ = true;
        current_ = 0;
        step_elapsed_ = 0;
        loop_length_ = 0;
    }
    double d = delta * speed_scale_;
    // A negative speed scale holds the tween still; it doesn't run backwards.
    if (d < 0) d = 0;
    total_elapsed_ += d;
    step_elapsed_ += d;
    // Sentinel against steps of zero length looping forever within one frame.
    for (int guard = 0; guard < 100000; ++guard) {
        auto& st = steps_[current_];
        double len = 0;
        for (size_t i = 0; i < st.size(); ++i) {
            // A tweener gets the time since the step began and subtracts its own delay.
            st[i]->update(step_elapsed_);
            if (!valid_) return false;  // a callback killed the tween
            double l = st[i]->length();
            if (l > len) len = l;
        }
        // The longest tweener sets the step's length, and the overshoot goes to the next step in
        // the same call. With lengths 0.3 and 0.5 and 0.6 elapsed, the step ends and the next one
        // starts at 0.1.
        if (step_elapsed_ + kTweenEpsilon < len) return true;
        step_elapsed_ -= len;
        // The epsilon can end a step slightly early, which would leave a tiny negative remainder.
        if (step_elapsed_ < 0) step_elapsed_ = 0;
        loop_length_ += len;
        step_finished.emit(static_cast<int64_t>(current_));
        if (!valid_) return false;
        ++current_;
        if (current_ < steps_.size()) continue;
        ++loops_done_;
        bool more = loops_ == 0 || loops_done_ < loops_;
        if (more && loop_length_ <= 0) more = false;  // an endless loop of zero length
        if (!more) {
            finish();
            return false;
        }
        loop_finished.emit(static_cast<int64_t>(loops_done_));
        if (!valid_) return false;
        current_ = 0;
        loop_length_ = 0;
        // Without this the tweeners would still count as done and the next loop would do nothing.
        // step_elapsed_ is left alone, so the overshoot carries into the new loop.
        for (auto& s : steps_) {
            for (auto& t : s) t->reset();
        }
    }
    return true;
}

}  // namespace engine
