#pragma once
// The scene node: a named object in a tree. A node owns its children; freeing a node frees
// its subtree. Create nodes with new and hand them to add_child (the parent then owns them),
// or to SceneTree (root, singletons, scenes).
//
// Hooks for subclasses (all optional, default do nothing):
//   _enter_tree()            entered the tree (parents before children)
//   _ready()                 once, after the first entering, children before parents
//   _exit_tree()             about to leave the tree (children before parents)
//   _process(delta)          every frame while set_process(true): the scaled frame step
//   _physics_process(delta)  every fixed step (1/60 s of game time) while set_physics_process(true)
//   _input(event)            every input event while set_process_input(true)
//   _unhandled_input(event)  events nothing consumed, while set_process_unhandled_input(true)
// Per-frame and fixed updates are OFF until switched on (usually in the constructor or _ready).
//
// Lifetime: queue_free() frees at the end of the frame (the node still answers until then);
// free() frees now (not from inside the node's own hooks). Keep a Weak<Node> (or ObjectId),
// never a raw pointer, across frames and callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/scene/TweenRef.h"

namespace engine {

class InputEvent;  // defined by the input layer (engine/input/InputEvent.h)
class SceneTree;

enum class ProcessMode : uint8_t {
    INHERIT,      // as the parent (the root counts as PAUSABLE)
    PAUSABLE,     // runs unless the tree is paused
    WHEN_PAUSED,  // runs only while the tree is paused
    ALWAYS,       // runs paused or not
    DISABLED,     // never runs
};

class Node : public Object {
public:
    Node();
    explicit Node(std::string_view name);
    ~Node() override;

    std::string_view class_name() const override { return "Node"; }

    // ---- Signals (declared on every node)
    Signal tree_entered{this, "tree_entered"};
    Signal tree_exiting{this, "tree_exiting"};
    Signal tree_exited{this, "tree_exited"};
    Signal ready{this, "ready"};

    // ---- Name and tree structure
    const std::string& name() const { return name_; }
    // Keeps sibling names unique: a taken name gets a number ("Name2", "Name3", ...).
    void set_name(std::string_view name);

    Node* parent() const { return parent_; }
    size_t child_count() const { return children_.size(); }
    // Negative indices count from the end; out of range answers nullptr.
    Node* child(int64_t index) const;
    const std::vector<Node*>& children() const { return children_; }
    // Position among the parent's children, -1 without a parent.
    int64_t index() const;

    // Takes ownership. A child with a parent already is refused (false, error logged).
    // A name taken among the siblings gets a number; an empty name becomes the class name
    // (readable_name) or a unique "@Class@id" name.
    // Answers the child (or nullptr when refused), typed as given.
    template <class T>
    T* add_child(T* child, bool readable_name = false) {
        return add_child_node(child, readable_name) ? child : nullptr;
    }
    bool add_child_node(Node* child, bool readable_name = false);
    // Detaches without freeing: the caller owns the child again (pools re-attach it later).
    bool remove_child(Node* child);
    // Moves a child to a new index among its siblings (clamped; negative counts from the end).
    void move_child(Node* child, int64_t to_index);
    bool is_ancestor_of(const Node* other) const;

    // "A/B/C" relative, "../X" through the parent, "/root/X" absolute. nullptr when missing.
    Node* get_node(std::string_view path) const;
    bool has_node(std::string_view path) const { return get_node(path) != nullptr; }
    template <class T>
    T* get_node_as(std::string_view path) const {
        Node* n = get_node(path);
        return n ? dynamic_cast<T*>(n) : nullptr;
    }
    // First descendant (depth first, in child order) whose name matches; '*' and '?' are
    // wildcards. Not recursive: direct children only.
    Node* find_child(std::string_view pattern, bool recursive = true) const;
    std::vector<Node*> find_children(std::string_view pattern, bool recursive = true) const;
    // Absolute path such as "/root/Main/UI"; a node outside the tree gives its path from its
    // top ancestor without the leading slash.
    std::string path() const;

    // ---- Capabilities: a typed question "does this node offer interface I?"
    template <class I>
    I* as() {
        return dynamic_cast<I*>(this);
    }
    template <class I>
    const I* as() const {
        return dynamic_cast<const I*>(this);
    }
    template <class I>
    bool offers() const {
        return dynamic_cast<const I*>(this) != nullptr;
    }

    // ---- Tree membership and lifetime
    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* tree() const { return tree_; }
    bool is_node_ready() const { return ready_done_; }
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }
    // Frees now (detaching first). Prefer queue_free from inside callbacks.
    void free();

    // ---- Groups: membership in insertion order, kept while outside the tree
    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // ---- Updates
    void set_process(bool on);
    bool is_processing() const { return process_on_; }
    void set_physics_process(bool on);
    bool is_physics_processing() const { return physics_on_; }
    void set_process_input(bool on) { input_on_ = on; }
    bool is_processing_input() const { return input_on_; }
    void set_process_unhandled_input(bool on) { unhandled_input_on_ = on; }
    bool is_processing_unhandled_input() const { return unhandled_input_on_; }
    void set_process_mode(ProcessMode mode);
    ProcessMode process_mode() const { return process_mode_; }
    // Whether updates run now, given the tree's pause state and the inherited process mode.
    bool can_process() const;
    // The per-frame step of this node ignores the time scale (real time).
    void set_ignore_time_scale(bool on) { ignore_time_scale_ = on; }
    bool ignores_time_scale() const { return ignore_time_scale_; }
    // Caps the step this node's _process receives (0 = no cap).
    void set_max_step(double seconds) { max_step_ = seconds > 0 ? seconds : 0; }
    double max_step() const { return max_step_; }

    // ---- Metadata
    void set_meta(std::string_view key, const Variant& value);
    Variant get_meta(std::string_view key, const Variant& def = Variant()) const;
    bool has_meta(std::string_view key) const;
    void remove_meta(std::string_view key);

    // ---- Owner-bound conveniences (nothing happens once this node is gone)
    // Runs f at the end of this frame (deferred calls).
    template <class F>
    void call_deferred(F f) {
        queue_deferred(Callable(this, "call_deferred", std::move(f)));
    }
    // Runs f at the start of the frame n frames from now (n < 1 counts as 1).
    template <class F>
    void wait_frames(int n, F f) {
        queue_wait_frames(n, Callable(this, "wait_frames", std::move(f)));
    }
    // Runs f after the given seconds of game time (real time when real_time).
    template <class F>
    void wait_seconds(double seconds, F f, bool real_time = false) {
        queue_wait_seconds(seconds, real_time, Callable(this, "wait_seconds", std::move(f)));
    }
    // Runs f once, at the next emit of the signal (with its arguments). Each wait is its own
    // connection, so several may wait on the same signal.
    template <class F>
    void wait_signal(Signal& signal, F f) {
        signal.connect(Callable(this, next_wait_name(), std::move(f)), CONNECT_ONE_SHOT);
    }
    // A tween bound to this node: it pauses with the node and dies with it.
    TweenRef create_tween();

    // ---- Hooks (see the top of this file). Public so that routers and tests can drive them.
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*delta*/) {}
    virtual void _physics_process(double /*delta*/) {}
    virtual void _input(const InputEvent& /*event*/) {}
    virtual void _unhandled_input(const InputEvent& /*event*/) {}

protected:
    // For engine base classes (canvas items, controls) that must hear about tree changes
    // whatever their subclasses override. Overrides call the base version.
    virtual void notify_enter_tree() {}
    virtual void notify_exit_tree() {}
    // A child was added, removed or moved.
    virtual void notify_children_changed() {}

private:
    friend class SceneTree;

    // Frees every node queued with queue_free (and those queued meanwhile); answers how many.
    static size_t flush_free_queue();
    static std::string next_wait_name();
    void queue_deferred(const Callable& c);
    void queue_wait_frames(int n, const Callable& c);
    void queue_wait_seconds(double seconds, bool real_time, const Callable& c);

    std::string unique_child_name(std::string_view wanted, const Node* exclude) const;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void unregister_subtree_silently();
    void resolve_process_mode();

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    SceneTree* tree_ = nullptr;
    std::vector<std::string> groups_;
    Dictionary* meta_ = nullptr;

    double max_step_ = 0;
    int32_t process_slot_ = -1;
    int32_t physics_slot_ = -1;
    ProcessMode process_mode_ = ProcessMode::INHERIT;
    ProcessMode resolved_mode_ = ProcessMode::PAUSABLE;
    bool process_on_ = false;
    bool physics_on_ = false;
    bool input_on_ = false;
    bool unhandled_input_on_ = false;
    bool ignore_time_scale_ = false;
    bool ready_done_ = false;
    bool queued_free_ = false;
};

}  // namespace engine
