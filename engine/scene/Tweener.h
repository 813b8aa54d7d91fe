#pragma once
// One track of a tween step: a property change, a method fed with eased values, an interval
// or a callback. A tweener is a function of the time elapsed in its step, so a step can be
// replayed for loops.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/scene/Easing.h"

namespace engine {

// Interpolation used by property and method tweeners. A type without + - and * double
// (a colour, say) provides its own overload next to the type, found by argument-dependent
// lookup:   Color tween_lerp(const Color& a, const Color& b, double t);
// (and tween_add for as_relative).
template <class V>
V tween_lerp(const V& a, const V& b, double t) {
    if constexpr (std::is_integral_v<V>) {
        return static_cast<V>(static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t);
    } else if constexpr (requires { a + (b - a) * t; }) {
        return a + (b - a) * t;
    } else {
        static_assert(sizeof(V) == 0, "declare tween_lerp(const V&, const V&, double) for this type");
        return b;
    }
}
template <class V>
V tween_add(const V& a, const V& b) {
    if constexpr (requires { a + b; }) {
        return a + b;
    } else {
        return b;  // no sum for this type: relative tweens move to the value itself
    }
}

// A named, tweenable value of a class: declared once next to the class, e.g.
//   inline const TweenProperty<CanvasItem, double> kAlpha{
//       [](CanvasItem* c) { return c->modulate().a; },
//       [](CanvasItem* c, const double& a) { ... }};
template <class T, class V>
struct TweenProperty {
    V (*get)(T*);
    void (*set)(T*, const V&);
};

// Time sums of frame steps drift by rounding; a track this close to its end counts as ended.
inline constexpr double kTweenEpsilon = 1e-9;

class Tweener {
public:
    virtual ~Tweener() = default;
    Tweener& set_delay(double seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    double delay() const { return delay_; }

protected:
    friend class Tween;
    // Total time this tweener occupies in its step.
    virtual double length() const { return delay_; }
    // Called with the time elapsed in the step; starts the tweener once its delay passed.
    void update(double elapsed) {
        if (done_ || elapsed + kTweenEpsilon < delay_) return;
        if (!started_) {
            started_ = true;
            start();
        }
        if (advance(elapsed - delay_)) done_ = true;
    }
    void reset() { started_ = done_ = false; }
    virtual void start() {}
    // Answers true once the tweener has reached its end.
    virtual bool advance(double /*local*/) { return true; }

    double delay_ = 0;
    bool started_ = false;
    bool done_ = false;
};

// Moves a value of the target from its current value (read when the tweener starts) to the
// final value. The target may die meanwhile: the tweener then does nothing.
template <class V>
class PropertyTweener : public Tweener {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;

    PropertyTweener(ObjectId target, Getter get, Setter set, V final_value, double duration, Trans trans,
                    Ease ease)
        : target_(target), get_(std::move(get)), set_(std::move(set)), final_(std::move(final_value)),
          duration_(duration > 0 ? duration : 0), trans_(trans), ease_(ease) {}

    PropertyTweener& set_trans(Trans t) {
        trans_ = t;
        return *this;
    }
    PropertyTweener& set_ease(Ease e) {
        ease_ = e;
        return *this;
    }
    PropertyTweener& set_delay(double seconds) {
        Tweener::set_delay(seconds);
        return *this;
    }
    // Starts from this value instead of the current one.
    PropertyTweener& from(V v) {
        from_ = std::move(v);
        has_from_ = true;
        return *this;
    }
    // Aims the track anew, for a kept tween before its replay.
    PropertyTweener& set_final(V v) {
        final_ = std::move(v);
        return *this;
    }
    PropertyTweener& set_duration(double seconds) {
        duration_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    // The final value is an offset added to the start value.
    PropertyTweener& as_relative() {
        relative_ = true;
        return *this;
    }

protected:
    double length() const override { return delay_ + duration_; }
    void start() override {
        if (!Object::from_id(target_)) return;
        start_ = has_from_ ? from_ : get_();
        end_ = relative_ ? tween_add(start_, final_) : final_;
    }
    bool advance(double local) override {
        if (!Object::from_id(target_)) return true;
        double p = duration_ > 0 ? local / duration_ : 1.0;
        if (local + kTweenEpsilon >= duration_) {
            set_(end_);
            return true;
        }
        set_(tween_lerp(start_, end_, ease_progress(trans_, ease_, p)));
        return false;
    }

private:
    ObjectId target_;
    Getter get_;
    Setter set_;
    V final_;
    V from_{};
    V start_{};
    V end_{};
    double duration_;
    Trans trans_;
    Ease ease_;
    bool has_from_ = false;
    bool relative_ = false;
};

// Feeds eased values from a to b to a function (any value through a setter).
template <class V>
class MethodTweener : public Tweener {
public:
    MethodTweener(ObjectId owner, std::function<void(const V&)> fn, V from, V to, double duration, Trans trans,
                  Ease ease)
        : owner_(owner), fn_(std::move(fn)), from_(std::move(from)), to_(std::move(to)),
          duration_(duration > 0 ? duration : 0), trans_(trans), ease_(ease) {}
    MethodTweener& set_trans(Trans t) {
        trans_ = t;
        return *this;
    }
    MethodTweener& set_ease(Ease e) {
        ease_ = e;
        return *this;
    }
    MethodTweener& set_delay(double seconds) {
        Tweener::set_delay(seconds);
        return *this;
    }

protected:
    double length() const override { return delay_ + duration_; }
    bool advance(double local) override {
        if (owner_.valid() && !Object::from_id(owner_)) return true;
        double p = duration_ > 0 ? local / duration_ : 1.0;
        if (local + kTweenEpsilon >= duration_) {
            fn_(to_);
            return true;
        }
        fn_(tween_lerp(from_, to_, ease_progress(trans_, ease_, p)));
        return false;
    }

private:
    ObjectId owner_;
    std::function<void(const V&)> fn_;
    V from_, to_;
    double duration_;
    Trans trans_;
    Ease ease_;
};

}  // namespace engine
