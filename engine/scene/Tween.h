#pragma once
// A tween: steps run one after another; the tweeners of one step run side by side.
//
//   TweenRef tw = node->create_tween();                  // bound to node: dies with it
//   tw->tween_property(sprite, &Sprite::position, &Sprite::set_position, Vector2{10, 0}, 0.35)
//       .set_trans(Trans::CUBIC).set_ease(Ease::IN);
//   tw->tween_interval(0.3);
//   tw->tween_callback(Callable(this, "_on_done", [this] { ... }));
//   tw->finished.connect(...);
//
// Each tween_* call appends a new step, unless parallel() was called just before (join the
// last step) or set_parallel(true) is on (until chain()). Property values are read when their
// tweener starts. Tweens run in the tree's timers-and-tweens phase on game time (or real
// time with set_ignore_time_scale), pause with their bound node (or as set_pause_mode says),
// and are freed by the tree after they finish or are killed: keep the TweenRef that
// create_tween answers, never a Tween*, across frames.
//
// A kept tween (set_kept) stays with the tree once it has finished or was killed, so that
// replay() can run the same steps again without building them anew: a hit flash that repeats
// on every hit costs no allocation. Its property tweeners read their start values again on
// each run; their final values stay as built. The tree frees it with its bound node.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Easing.h"
#include "engine/scene/Tweener.h"

namespace engine {

class Node;
class SceneTree;

class Tween : public Object {
public:
    enum class PauseMode {
        BOUND,    // as the bound node (unbound: stops while the tree is paused)
        STOP,     // stops while the tree is paused
        PROCESS,  // runs even while the tree is paused
    };

    Tween() = default;
    std::string_view class_name() const override { return "Tween"; }

    Signal finished{this, "finished"};
    // Argument: the index of the step that ended / the number of loops done.
    Signal step_finished{this, "step_finished"};
    Signal loop_finished{this, "loop_finished"};

    // A value of target through a getter and a setter: member function pointers
    // (&T::position, &T::set_position), data member pointers, or callables taking T*.
    // The value type is the getter's (so 0 for a double property stays a double).
    template <class T, class G, class S, class V>
    auto& tween_property(T* target, G getter, S setter, const V& final_value, double duration) {
        using Val = std::decay_t<std::invoke_result_t<G&, T*>>;
        auto get = [target, getter]() -> Val { return static_cast<Val>(std::invoke(getter, target)); };
        auto set = [target, setter](const Val& v) { std::invoke(setter, target, v); };
        auto* tw = new PropertyTweener<Val>(target ? target->id() : ObjectId{}, get, set, static_cast<Val>(final_value),
                                            duration, default_trans_, default_ease_);
        append(tw);
        return *tw;
    }
    template <class T, class U, class V, class F>
        requires std::is_base_of_v<U, T>
    PropertyTweener<V>& tween_property(T* target, const TweenProperty<U, V>& prop, const F& final_value,
                                       double duration) {
        U* base = target;
        return tween_property(base, prop.get, prop.set, static_cast<V>(final_value), duration);
    }
    // Feeds eased values from..to to fn for the duration; owner (may be null) bounds its life.
    template <class V, class F>
    MethodTweener<V>& tween_method(const Object* owner, F fn, V from, V to, double duration) {
        auto* tw = new MethodTweener<V>(owner ? owner->id() : ObjectId{}, std::function<void(const V&)>(std::move(fn)),
                                        std::move(from), std::move(to), duration, default_trans_, default_ease_);
        append(tw);
        return *tw;
    }
    Tweener& tween_interval(double seconds);
    // A callable whose target is gone is skipped.
    Tweener& tween_callback(const Callable& c);
    template <class F>
    Tweener& tween_callback(F f) {
        return tween_callback(Callable(nullptr, "tween_callback", std::move(f)));
    }

    // The next tweener joins the last step.
    Tween& parallel() {
        next_parallel_ = true;
        return *this;
    }
    Tween& set_parallel(bool on = true) {
        parallel_all_ = on;
        return *this;
    }
    // The next tweener starts a new step (with set_parallel on, later ones join it).
    Tween& chain() {
        force_chain_ = true;
        return *this;
    }
    // 0 loops forever; a loop of zero length runs once.
    Tween& set_loops(int loops = 0) {
        loops_ = loops < 0 ? 0 : loops;
        return *this;
    }
    // Defaults for the tweeners appended afterwards.
    Tween& set_trans(Trans t) {
        default_trans_ = t;
        return *this;
    }
    Tween& set_ease(Ease e) {
        default_ease_ = e;
        return *this;
    }
    Tween& set_ignore_time_scale(bool on = true) {
        ignore_time_scale_ = on;
        return *this;
    }
    Tween& set_pause_mode(PauseMode m) {
        pause_mode_ = m;
        return *this;
    }
    Tween& set_speed_scale(double s) {
        speed_scale_ = s;
        return *this;
    }
    Tween& bind_node(Node* node);
    Tween& set_kept(bool on = true) {
        kept_ = on;
        return *this;
    }
    bool is_kept() const { return kept_; }
    // A kept tween starts again from its first step (running or not), placed after every
    // other tween of the tree as a new one would be. Answers false, doing nothing, for a
    // tween that is not kept, not in a tree, or whose bound node is gone.
    bool replay();

    // Stops for good: no more steps, no finished signal.
    void kill();
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    bool is_running() const { return valid_ && !paused_; }
    // False once finished or killed.
    bool is_valid() const { return valid_; }
    double elapsed_time() const { return total_elapsed_; }
    int loops_done() const { return loops_done_; }

    // Drives the tween by delta seconds; answers false once it has finished or was killed.
    // The tree calls this; tests may call it directly on a tween they own.
    bool step(double delta);

    // A tween that never runs, answered when no tree exists.
    static Tween* dead();

private:
    friend class SceneTree;
    void append(Tweener* t);
    void finish();
    void rewind();
    // Whether the tween advances this frame (given the tree's pause state); kills it when
    // its bound node is gone.
    bool should_process(bool tree_paused);

    std::vector<std::vector<std::unique_ptr<Tweener>>> steps_;
    size_t current_ = 0;
    double step_elapsed_ = 0;
    double total_elapsed_ = 0;
    double loop_length_ = 0;
    int loops_ = 1;
    int loops_done_ = 0;
    double speed_scale_ = 1.0;
    ObjectId bound_;
    bool bound_set_ = false;
    Trans default_trans_ = Trans::LINEAR;
    Ease default_ease_ = Ease::IN_OUT;
    PauseMode pause_mode_ = PauseMode::BOUND;
    bool ignore_time_scale_ = false;
    bool parallel_all_ = false;
    bool next_parallel_ = false;
    bool force_chain_ = false;
    bool paused_ = false;
    bool valid_ = true;
    bool started_ = false;
    bool dead_ = false;
    bool kept_ = false;
    // The tree that runs it, and where it lies in that tree's running or idle list.
    SceneTree* tree_ = nullptr;
    int32_t slot_ = -1;
    int32_t idle_slot_ = -1;
};

}  // namespace engine
