#pragma once
// What create_tween answers: a weak handle to a tween that is safe to keep across frames.
// Once the tween has finished or was killed the tree frees it; the handle then answers
// false / nullptr, and -> reaches a dead tween on which every call does nothing. A kept
// tween (Tween::set_kept) is not freed then: the handle answers false, but get() and
// replay() still reach it until its bound node goes.
#include "engine/core/Object.h"
#include "engine/scene/Tween.h"

namespace engine {

class TweenRef {
public:
    TweenRef() = default;
    TweenRef(std::nullptr_t) {}
    explicit TweenRef(Tween* t) : weak_(t) {}

    // The live tween or nullptr.
    Tween* get() const { return weak_.get(); }
    Tween* operator->() const {
        Tween* t = weak_.get();
        return t ? t : Tween::dead();
    }
    Tween& operator*() const { return *operator->(); }
    explicit operator bool() const { return is_valid(); }
    bool is_valid() const {
        Tween* t = weak_.get();
        return t && t->is_valid();
    }
    bool is_running() const {
        Tween* t = weak_.get();
        return t && t->is_running();
    }
    // Kills the tween if it still runs; the handle is cleared.
    void kill() {
        if (Tween* t = weak_.get()) t->kill();
        weak_.reset();
    }
    void reset() { weak_.reset(); }
    // Runs a kept tween again from its start (Tween::replay); false when there is none to run.
    bool replay() const {
        Tween* t = weak_.get();
        return t && t->replay();
    }
    bool operator==(const TweenRef& o) const { return weak_ == o.weak_; }

private:
    Weak<Tween> weak_;
};

}  // namespace engine
