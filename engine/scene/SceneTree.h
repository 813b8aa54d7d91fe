#pragma once
// The scene tree: the root node, singletons, the current scene, groups, timers, tweens,
// waits, pause and the time scale, and one frame's work in a fixed order:
//
//   advance_frame(real_step):
//     0. the outcomes of finished background writes (WriterThread::poll)
//     1. fixed steps: 60 per second of game time (_physics_process)
//     2. frame waits that are due, tree timers, Timer nodes, tweens
//     3. per-frame updates in tree order (_process with the scaled step)
//     4. deferred calls (first in first out, calls queued meanwhile included),
//        queued frees, a pending scene change; repeated until nothing is left
//
// Input comes before (dispatch_input / dispatch_unhandled_input) and drawing after; the
// main loop (engine/app/MainLoop) calls those around advance_frame.
//
// A real step is cut to 0.25 s; the game step is that times the time scale.
// One tree is the process's tree at a time (instance()); nodes outside any tree use it for
// queue_free, deferred calls and waits.
#include <cstdint>
#include <memory>
#include <string>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTreeTimer.h"
#include "engine/scene/TweenRef.h"

namespace engine {

class Timer;
class Tween;

class SceneTree {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr double kMaxRealStep = 0.25;
    // Bounds the fixed steps of one frame (a huge time scale must not stall the frame).
    static constexpr int kMaxFixedStepsPerFrame = 64;

    // Takes ownership of root (a plain Node named "root" when null).
    explicit SceneTree(Node* root = nullptr);
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // The tree of this process (the most recently built one still alive), or nullptr.
    static SceneTree* instance();

    Node* root() const { return root_; }

    // ---- Singletons: children of the root, before the current scene, in the order added.
    void add_singleton(Node* node, std::string_view name);
    Node* singleton(std::string_view name) const;
    template <class T>
    T* singleton_as(std::string_view name) const {
        Node* n = singleton(name);
        return n ? dynamic_cast<T*>(n) : nullptr;
    }

    // ---- Scenes
    Node* current_scene() const { return current_scene_.get(); }
    // Makes node the current scene (adding it under the root when it has no parent).
    void set_current_scene(Node* node);
    // Switches through the scene registry. Unknown path: error logged, no switch, false.
    // The old scene leaves the tree now and is freed at the end of the frame; the new one
    // is built and added at the end of the frame.
    bool change_scene(std::string_view path);
    bool reload_current_scene();
    const std::string& current_scene_path() const { return current_scene_path_; }
    // Whether a scene path is packaged (registered).
    bool has_scene(std::string_view path) const;
    SceneRegistry& scenes() const { return *scenes_; }
    // Uses another registry (tests); the tree does not own it.
    void set_scene_registry(SceneRegistry* registry);
    // Adds a node directly under the root, above the current scene.
    Node* add_popup(Node* node);
    const std::vector<Node*>& root_children() const { return root_->children(); }

    // ---- Quit
    // Asks the main loop to stop after this frame. The first ask emits quitting at once, so
    // whoever holds state in memory can hand it over before the process ends; a tree that is
    // just destroyed emits nothing.
    void quit(int exit_code = 0);
    Signal quitting{nullptr, "quitting"};
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    // ---- Time
    uint64_t frame() const { return frame_; }
    void set_time_scale(double scale);
    double time_scale() const { return time_scale_; }
    void set_paused(bool paused) { paused_ = paused; }
    bool is_paused() const { return paused_; }
    // Total game time (scaled) and real time stepped so far.
    double game_time() const { return game_time_; }
    double real_time() const { return real_time_; }
    // The last frame's steps: real (after the cut) and scaled.
    double last_real_step() const { return last_real_step_; }
    double last_step() const { return last_step_; }

    // ---- Groups (insertion order)
    std::vector<Node*> nodes_in_group(std::string_view group) const;
    // The members themselves, read-only and without a copy: valid while the group does not
    // change (no member joins, leaves, enters or exits the tree). For scans that change no
    // membership and run too often to copy the list each time.
    std::span<Node* const> group_view(std::string_view group) const;
    Node* first_node_in_group(std::string_view group) const;
    size_t group_size(std::string_view group) const;
    bool has_group(std::string_view group) const { return group_size(group) > 0; }
    // Calls f on every member (a snapshot: members freed meanwhile are skipped).
    template <class F>
    void for_each_in_group(std::string_view group, F f) const {
        std::vector<ObjectId> ids = group_ids(group);
        for (ObjectId id : ids) {
            if (Node* n = Weak<Node>::from_id(id).get()) f(n);
        }
    }

    // ---- Timers, waits, tweens
    // A one-shot timer owned by the tree; the pointer is valid until it fires (keep a
    // Weak<SceneTreeTimer> beyond that). Connect to its timeout signal.
    SceneTreeTimer* create_timer(double seconds, bool ignore_time_scale = false, bool process_always = true);
    // Owner-bound waits: f does nothing when owner is gone (owner may be null: no owner).
    void wait_frames(const Object* owner, int frames, const Callable& c);
    void wait_seconds(const Object* owner, double seconds, const Callable& c, bool ignore_time_scale = false);
    // A tween not bound to a node (runs until it finishes or is killed).
    TweenRef create_tween();
    size_t tween_count() const;
    size_t timer_count() const { return timers_.size(); }

    // ---- The frame
    void advance_frame(double real_step);
    // Test and script helpers: n frames of the given real step; or frames of that step
    // until at least the given real time has passed.
    void step_frames(int64_t frames, double real_step = kFixedStep);
    void step_seconds(double seconds, double real_step = kFixedStep);
    // Runs the end-of-frame work now: deferred calls, queued frees, scene change.
    void flush_end_of_frame();

    // ---- Input (the input layer calls these; see engine/input)
    // Offers the event to _input hooks, last node in tree order first, until one marks it
    // handled. Answers whether it was handled.
    bool dispatch_input(const InputEvent& event);
    bool dispatch_unhandled_input(const InputEvent& event);
    void set_input_as_handled() { input_handled_ = true; }
    bool is_input_handled() const { return input_handled_; }

private:
    friend class Node;
    friend class Timer;
    friend class Tween;

    void node_entered(Node* n);
    void node_exiting(Node* n);
    void tree_changed() { lists_dirty_ = true; }
    void rebuild_lists();
    void group_add(Node* n, const std::string& group);
    void group_remove(Node* n, const std::string& group);
    std::vector<ObjectId> group_ids(std::string_view group) const;
    void timer_started(Timer* t);
    void timer_stopped(Timer* t);
    void adopt_tween(Tween* t);
    // Moves a replayed tween (running or idle) to the end of the running list.
    void requeue_tween(Tween* t);
    // Frees the idle kept tweens whose bound node is gone.
    void sweep_idle_tweens();

    void run_fixed_steps(double step);
    void run_waits_and_timers(double scaled, double real);
    void run_tweens(double scaled, double real);
    void run_process(double scaled, double real);
    bool apply_pending_scene();

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct FrameWait {
        uint64_t due_frame;
        Callable callable;
    };

    Node* root_ = nullptr;
    Weak<Node> current_scene_;
    std::string current_scene_path_;
    std::string pending_scene_path_;
    bool scene_change_pending_ = false;
    SceneRegistry* scenes_;

    std::unordered_map<std::string, std::vector<Node*>, StringHash, std::equal_to<>> groups_;

    std::vector<Node*> process_list_;
    std::vector<Node*> physics_list_;
    bool lists_dirty_ = true;
    bool in_process_pass_ = false;

    std::vector<std::unique_ptr<SceneTreeTimer>> timers_;
    std::vector<Timer*> timer_nodes_;
    // Running tweens, and those finished or killed this frame; a slot emptied by a replay
    // holds nullptr until the next pass compacts the list.
    std::vector<std::unique_ptr<Tween>> tweens_;
    // Kept tweens that have finished or were killed, waiting for a replay.
    std::vector<std::unique_ptr<Tween>> idle_tweens_;
    size_t idle_sweep_at_ = 64;
    std::vector<FrameWait> frame_waits_;

    uint64_t frame_ = 0;
    double time_scale_ = 1.0;
    bool paused_ = false;
    double game_time_ = 0;
    double real_time_ = 0;
    double fixed_accumulator_ = 0;
    double last_real_step_ = 0;
    double last_step_ = 0;

    bool quit_requested_ = false;
    int exit_code_ = 0;
    bool input_handled_ = false;
};

}  // namespace engine
