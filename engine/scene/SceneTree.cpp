/*
 * Drives a tree of nodes it owns through each frame, from fixed steps over waits, timers and
 * tweens to per-frame updates and the end-of-frame clean-up. Nodes, Timer nodes and running tweens
 * remember their slot in the tree's lists. Whatever leaves a list early has its slot set to null
 * instead of erased, so a pass in progress keeps its indexes, and the holes are closed later.
 * Passes read the list's length before they start, so entries appended meanwhile wait for a later
 * pass. Scene changes are only noted when asked for and carried out in flush_end_of_frame.
 */
#include "engine/scene/SceneTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CallableQueue.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/WriterThread.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Timer.h"
#include "engine/scene/Tween.h"

namespace engine {

namespace {
// Live trees, newest last; the newest is the process's tree.
std::vector<SceneTree*>& live_trees() {
    static std::vector<SceneTree*> v;
    return v;
}
// Seconds of rounding allowed when a countdown or the fixed-step accumulator is compared.
// Repeatedly subtracting 1/60 can leave a tiny rest above zero, which would otherwise delay a
// timeout or a fixed step by a frame.
constexpr double kTimerEpsilon = 1e-9;
}  // namespace

// The tree joins the live list before the root enters it, so hooks run by propagate_enter and
// propagate_ready can already reach it through instance(). The enter pass is finished before the
// ready pass begins.
SceneTree::SceneTree(Node* root) : scenes_(&SceneRegistry::global()) {
    live_trees().push_back(this);
    root_ = root ? root : new Node("root");
    if (root_->name().empty()) root_->set_name("root");
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Leave the tree properly first so exit hooks run on whole objects.
    root_->propagate_exit();
    // Nodes queued for freeing go with the rest.
    Node::flush_free_queue();
    // The tree is still in the live list here, so code run by node destructors can find it through
    // instance(). It leaves the list as the last step.
    delete root_;
    root_ = nullptr;
    timers_.clear();
    tweens_.clear();
    idle_tweens_.clear();
    frame_waits_.clear();
    // Calls left for a frame that will not come must not reach a later tree.
    CallableQueue::main().clear();
    auto& live = live_trees();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

SceneTree* SceneTree::instance() { return live_trees().empty() ? nullptr : live_trees().back(); }

// ---------------------------------------------------------------- singletons and scenes

void SceneTree::add_singleton(Node* node, std::string_view name) {
    // The new node takes the current scene's index and pushes the scene back by one: with root
    // children A, scene, popup, adding B gives A, B, scene, popup. Without a current scene
    // directly under the root, the node stays where add_child_node put it.
    if (!node) return;
    if (!name.empty()) node->name_ = std::string(name);
    Node* scene = current_scene();
    root_->add_child_node(node);
    // Singletons stay in front of the current scene.
    if (scene && scene->parent() == root_) root_->move_child(node, scene->index());
}

// Looks through all direct children of the root, so a scene or popup with that name is found too;
// the first match wins.
Node* SceneTree::singleton(std::string_view name) const {
    for (Node* c : root_->children()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

// A node that already has a parent stays where it is. The previous scene is neither removed nor
// freed, and current_scene_path_ keeps its value, so reload_current_scene still refers to the last
// scene built from the registry.
void SceneTree::set_current_scene(Node* node) {
    if (node && !node->parent()) root_->add_child_node(node);
    current_scene_ = Weak<Node>(node);
}

bool SceneTree::has_scene(std::string_view path) const { return scenes_->has(path); }

void SceneTree::set_scene_registry(SceneRegistry* registry) {
    scenes_ = registry ? registry : &SceneRegistry::global();
}

bool SceneTree::change_scene(std::string_view path) {
    // Checked before anything is touched, so an unknown path leaves the running scene as it was.
    if (!scenes_->has(path)) {
        Log::error(format("[scene] cannot change to unknown scene: %s", std::string(path)));
        return false;
    }
    if (Node* old = current_scene()) {
        TextCache::log_counts(current_scene_path_.empty() ? old->name() : current_scene_path_);
        if (old->parent()) old->parent()->remove_child(old);
        old->queue_free();
    }
    // From here until the end-of-frame flush there is no current scene. A second change_scene in
    // that time finds no old scene to remove and just replaces the pending path, so the last
    // request wins.
    current_scene_.reset();
    pending_scene_path_ = SceneRegistry::normalize(path);
    scene_change_pending_ = true;
    return true;
}

bool SceneTree::reload_current_scene() {
    if (current_scene_path_.empty()) return false;
    std::string p = current_scene_path_;
    return change_scene(p);
}

// Returns whether a request was taken up, not whether a scene was built, so flush_end_of_frame
// goes another round even after a failed build. In that case current_scene_path_ keeps the earlier
// path and there is no current scene.
bool SceneTree::apply_pending_scene() {
    if (!scene_change_pending_) return false;
    // The request is cleared before the scene is built, so a change_scene made by the factory or
    // while the scene is being added counts as a new request and is picked up in the next round.
    scene_change_pending_ = false;
    std::string path = std::move(pending_scene_path_);
    pending_scene_path_.clear();
    Node* scene = scenes_->instantiate(path);
    if (!scene) return true;
    current_scene_path_ = path;
    // Set before the scene is added, so code that runs as it enters the tree already gets it from
    // current_scene().
    current_scene_ = Weak<Node>(scene);
    root_->add_child_node(scene);
    return true;
}

Node* SceneTree::add_popup(Node* node) {
    if (!node) return nullptr;
    root_->add_child_node(node);
    return node;
}

// A repeated call still replaces the exit code, but logs and emits nothing. The flag is set before
// the signal goes out, so a handler that calls quit again does not emit it a second time.
void SceneTree::quit(int exit_code) {
    const bool first = !quit_requested_;
    quit_requested_ = true;
    exit_code_ = exit_code;
    if (first) {
        TextCache::log_counts(current_scene_path_.empty() ? std::string_view("退出") : std::string_view(current_scene_path_));
        quitting.emit();
    }
}

void SceneTree::set_time_scale(double scale) {
    // Negative, infinite and NaN scales become 0. That stops scaled time, while whatever ignores
    // the time scale goes on with the real step.
    if (!std::isfinite(scale) || scale < 0) scale = 0;
    time_scale_ = scale;
}

// ---------------------------------------------------------------- membership bookkeeping

void SceneTree::node_entered(Node* n) {
    for (const std::string& g : n->groups_) group_add(n, g);
    // A node that has neither kind of update switched on changes nothing in the lists, so adding
    // it does not cost a rebuild.
    if (n->process_on_ || n->physics_on_) lists_dirty_ = true;
}

// The node may be leaving in the middle of an update pass, so its slots are emptied and not
// erased: the loop skips null, and later entries keep their index. This also keeps pointers to
// departed nodes out of the lists that rebuild_lists walks.
void SceneTree::node_exiting(Node* n) {
    for (const std::string& g : n->groups_) group_remove(n, g);
    if (n->process_slot_ >= 0) {
        process_list_[static_cast<size_t>(n->process_slot_)] = nullptr;
        n->process_slot_ = -1;
        lists_dirty_ = true;
    }
    if (n->physics_slot_ >= 0) {
        physics_list_[static_cast<size_t>(n->physics_slot_)] = nullptr;
        n->physics_slot_ = -1;
        lists_dirty_ = true;
    }
}

void SceneTree::rebuild_lists() {
    // Slots are reset through the old lists first, because a node whose updates were switched off
    // is not given a new slot below and would otherwise keep a stale index.
    for (Node* n : process_list_) {
        if (n) n->process_slot_ = -1;
    }
    for (Node* n : physics_list_) {
        if (n) n->physics_slot_ = -1;
    }
    process_list_.clear();
    physics_list_.clear();
    // Depth first, parents before children, children in order: the update order. The stack
    // is kept for its capacity: the lists are rebuilt whenever a unit starts or stops moving.
    thread_local std::vector<Node*> stack;
    stack.clear();
    stack.push_back(root_);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->process_on_) {
            n->process_slot_ = static_cast<int32_t>(process_list_.size());
            process_list_.push_back(n);
        }
        if (n->physics_on_) {
            n->physics_slot_ = static_cast<int32_t>(physics_list_.size());
            physics_list_.push_back(n);
        }
        // Pushed last to first, so the first child is popped next and its whole subtree comes
        // before its sibling. A root with children A and B, where A holds A1, gives root, A, A1,
        // B.
        for (size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i]);
    }
    lists_dirty_ = false;
}

void SceneTree::group_add(Node* n, const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) it = groups_.emplace(group, std::vector<Node*>()).first;
    // Does not check whether n is listed already, so a node must be added once per membership;
    // group_remove takes out a single entry.
    it->second.push_back(n);
}

void SceneTree::group_remove(Node* n, const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), n);
    // Erasing keeps the other members in insertion order. The group's key stays in the map when
    // its last member goes, so lookups have to treat an empty list like a missing group.
    if (pos != v.end()) v.erase(pos);
}

std::vector<ObjectId> SceneTree::group_ids(std::string_view group) const {
    std::vector<ObjectId> out;
    auto it = groups_.find(group);
    if (it == groups_.end()) return out;
    out.reserve(it->second.size());
    for (Node* n : it->second) out.push_back(n->id());
    return out;
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
    auto it = groups_.find(group);
    if (it == groups_.end()) return {};
    return it->second;
}

std::span<Node* const> SceneTree::group_view(std::string_view group) const {
    auto it = groups_.find(group);
    if (it == groups_.end()) return {};
    return {it->second.data(), it->second.size()};
}

Node* SceneTree::first_node_in_group(std::string_view group) const {
    auto it = groups_.find(group);
    if (it == groups_.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

size_t SceneTree::group_size(std::string_view group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 0 : it->second.size();
}

// ---------------------------------------------------------------- timers, waits, tweens

SceneTreeTimer* SceneTree::create_timer(double seconds, bool ignore_time_scale, bool process_always) {
    // The timer object lives on the heap, so the returned pointer survives growth of the vector.
    timers_.push_back(std::make_unique<SceneTreeTimer>(seconds, ignore_time_scale, process_always));
    return timers_.back().get();
}

void SceneTree::wait_frames(const Object* owner, int frames, const Callable& c) {
    // A wait is due in the next frame at the earliest. Asked for during frame 10, one frame means
    // frame 11, and so do zero or a negative count.
    if (frames < 1) frames = 1;
    Callable bound = c;
    if (owner && c.target_id() != owner->id()) {
        // Bind the owner's life to the call.
        Callable inner = c;
        bound = Callable(owner, c.name(), [inner](CallArgs a) { return inner.call(a); });
    }
    frame_waits_.push_back(FrameWait{frame_ + static_cast<uint64_t>(frames), std::move(bound)});
}

void SceneTree::wait_seconds(const Object* owner, double seconds, const Callable& c, bool ignore_time_scale) {
    Callable bound = c;
    if (owner && c.target_id() != owner->id()) {
        Callable inner = c;
        bound = Callable(owner, c.name(), [inner](CallArgs a) { return inner.call(a); });
    }
    // Created with process_always set, so the wait also runs down while the tree is paused.
    create_timer(seconds, ignore_time_scale, true)->timeout.connect(bound, CONNECT_ONE_SHOT);
}

TweenRef SceneTree::create_tween() {
    auto* t = new Tween();
    adopt_tween(t);
    return TweenRef(t);
}

// Takes ownership of t. A tween adopted before this frame's run_tweens gets its first step in the
// same frame, one adopted during or after it in the next.
void SceneTree::adopt_tween(Tween* t) {
    t->tree_ = this;
    t->slot_ = static_cast<int32_t>(tweens_.size());
    tweens_.emplace_back(t);
}

void SceneTree::requeue_tween(Tween* t) {
    std::unique_ptr<Tween> owned;
    const auto slot = static_cast<size_t>(t->slot_);
    const auto idle = static_cast<size_t>(t->idle_slot_);
    // The slot is trusted only if it really holds t. The sign is tested first because -1 converted
    // to size_t is a huge index.
    if (t->slot_ >= 0 && slot < tweens_.size() && tweens_[slot].get() == t) {
        // The pass in progress (if any) skips the emptied slot; the list is compacted after it.
        owned = std::move(tweens_[slot]);
    } else if (t->idle_slot_ >= 0 && idle < idle_tweens_.size() && idle_tweens_[idle].get() == t) {
        owned = std::move(idle_tweens_[idle]);
        // The order of idle tweens does not matter, so the last one fills the gap: taking A out of
        // A, B, C leaves C, B, and C's idle_slot_ becomes 0. If the tween is itself the last,
        // popping is enough.
        if (idle + 1 != idle_tweens_.size()) {
            idle_tweens_[idle] = std::move(idle_tweens_.back());
            idle_tweens_[idle]->idle_slot_ = static_cast<int32_t>(idle);
        }
        idle_tweens_.pop_back();
    } else {
        return;  // not this tree's
    }
    t->idle_slot_ = -1;
    t->slot_ = static_cast<int32_t>(tweens_.size());
    tweens_.push_back(std::move(owned));
}

void SceneTree::sweep_idle_tweens() {
    size_t w = 0;
    for (size_t r = 0; r < idle_tweens_.size(); ++r) {
        Tween* t = idle_tweens_[r].get();
        // Only tweens bound to a node that is gone are dropped; an idle tween without a binding
        // stays. The skipped ones are destroyed when a survivor is moved over them or by the
        // resize below.
        if (t->bound_set_ && Object::from_id(t->bound_) == nullptr) continue;
        if (w != r) idle_tweens_[w] = std::move(idle_tweens_[r]);
        idle_tweens_[w]->idle_slot_ = static_cast<int32_t>(w);
        ++w;
    }
    idle_tweens_.resize(w);
    // Swept again once the list has doubled: the cost is spread over the tweens it holds.
    idle_sweep_at_ = std::max<size_t>(64, 2 * w);
}

size_t SceneTree::tween_count() const {
    size_t n = 0;
    for (const auto& t : tweens_) {
        if (t && t->is_valid()) ++n;
    }
    return n;
}

// Appends without looking for an earlier slot. A timer that is already listed has to go through
// timer_stopped first, or it would be ticked from two slots.
void SceneTree::timer_started(Timer* t) {
    t->slot_ = static_cast<int32_t>(timer_nodes_.size());
    timer_nodes_.push_back(t);
}

// Harmless for a timer that is not running, whose slot_ is -1. A timer stopped and started again
// during the tick pass gets a new slot at the end, beyond the count being walked, and so is first
// ticked next frame.
void SceneTree::timer_stopped(Timer* t) {
    if (t->slot_ >= 0 && static_cast<size_t>(t->slot_) < timer_nodes_.size() &&
        timer_nodes_[static_cast<size_t>(t->slot_)] == t) {
        timer_nodes_[static_cast<size_t>(t->slot_)] = nullptr;
    }
    t->slot_ = -1;
}

// ---------------------------------------------------------------- the frame

void SceneTree::run_fixed_steps(double step) {
    // Time short of a whole step is carried over. At 144 frames per second a frame adds about
    // 0.0069 s, so the first fixed step runs in the third frame, when about 0.0208 s have
    // gathered.
    fixed_accumulator_ += step;
    int steps = 0;
    while (fixed_accumulator_ + kTimerEpsilon >= kFixedStep) {
        fixed_accumulator_ -= kFixedStep;
        // After 64 steps the remaining backlog is dropped instead of carried, so game time lost to
        // a very high time scale is not made up in later frames.
        if (++steps > kMaxFixedStepsPerFrame) {
            fixed_accumulator_ = 0;
            break;
        }
        // Tested before each step and not once per frame, so nodes that entered or switched on
        // during one step take part in the next.
        if (lists_dirty_) rebuild_lists();
        in_process_pass_ = true;
        const size_t count = physics_list_.size();
        for (size_t i = 0; i < count; ++i) {
            Node* n = physics_list_[i];
            if (n && n->can_process()) n->_physics_process(kFixedStep);
        }
        in_process_pass_ = false;
    }
    // The epsilon lets a step run up to 1e-9 s early, which can leave a tiny negative rest.
    if (fixed_accumulator_ < 0) fixed_accumulator_ = 0;
}

void SceneTree::run_waits_and_timers(double scaled, double real) {
    // Frame waits due now; waits added meanwhile are due in later frames.
    if (!frame_waits_.empty()) {
        // Due waits are moved out before any is called, because a callback may add to frame_waits_
        // while it runs. They are called in the order they were asked for, whether or not the tree
        // is paused.
        std::vector<FrameWait> due;
        size_t w = 0;
        for (size_t r = 0; r < frame_waits_.size(); ++r) {
            if (frame_waits_[r].due_frame <= frame_) {
                due.push_back(std::move(frame_waits_[r]));
            } else {
                if (w != r) frame_waits_[w] = std::move(frame_waits_[r]);
                ++w;
            }
        }
        frame_waits_.resize(w);
        for (FrameWait& fw : due) fw.callable.call();
    }

    // Tree timers. Timers created by a timeout handler start counting next frame.
    if (!timers_.empty()) {
        // The count is read after the frame waits have run, so a timer created by one of them, or
        // by a fixed step, already loses this frame's step.
        const size_t count = timers_.size();
        for (size_t i = 0; i < count; ++i) {
            SceneTreeTimer* t = timers_[i].get();
            if (t->fired_) continue;
            if (paused_ && !t->process_always_) continue;
            t->time_left_ -= t->ignore_time_scale_ ? real : scaled;
            if (t->time_left_ > kTimerEpsilon) continue;
            // Marked before the signal goes out and erased only after the loop, so the timer
            // object outlives its own handlers and the indexes stay valid.
            t->fired_ = true;
            t->timeout.emit();
        }
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [](const std::unique_ptr<SceneTreeTimer>& t) { return t->fired_; }),
                      timers_.end());
    }

    // Timer nodes, in the order they were started.
    if (!timer_nodes_.empty()) {
        const size_t count = timer_nodes_.size();
        for (size_t i = 0; i < count; ++i) {
            Timer* t = timer_nodes_[i];
            if (!t || !t->can_process()) continue;
            t->tick(t->ignores_time_scale() ? real : scaled);
        }
        // Closes the holes left by stopped timers, keeps the starting order and gives each timer
        // its new index. Timers started during the pass are included.
        size_t w = 0;
        for (size_t r = 0; r < timer_nodes_.size(); ++r) {
            Timer* t = timer_nodes_[r];
            if (!t) continue;
            t->slot_ = static_cast<int32_t>(w);
            timer_nodes_[w++] = t;
        }
        timer_nodes_.resize(w);
    }
}

void SceneTree::run_tweens(double scaled, double real) {
    if (idle_tweens_.size() >= idle_sweep_at_) sweep_idle_tweens();
    if (tweens_.empty()) return;
    // Tweens created or replayed meanwhile start next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A slot is null here when its tween was replayed and moved to the end of the list.
        Tween* t = tweens_[i].get();
        if (t == nullptr || !t->should_process(paused_)) continue;
        t->step(t->ignore_time_scale_ ? real : scaled);
    }
    // Finished and killed tweens are sorted out only after the stepping loop, so a tween that ends
    // during its own step still exists when step returns.
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        Tween* t = tweens_[r].get();
        if (t == nullptr) continue;
        if (!t->is_valid()) {
            // A kept tween waits for its replay while its bound node lives; others go.
            if (t->kept_ && !(t->bound_set_ && Object::from_id(t->bound_) == nullptr)) {
                t->slot_ = -1;
                t->idle_slot_ = static_cast<int32_t>(idle_tweens_.size());
                idle_tweens_.push_back(std::move(tweens_[r]));
            } else {
                tweens_[r].reset();
            }
            continue;
        }
        if (w != r) tweens_[w] = std::move(tweens_[r]);
        t->slot_ = static_cast<int32_t>(w);
        ++w;
    }
    tweens_.resize(w);
}

void SceneTree::run_process(double scaled, double real) {
    if (lists_dirty_) rebuild_lists();
    in_process_pass_ = true;
    const size_t count = process_list_.size();
    Node* const* list = process_list_.data();
    for (size_t i = 0; i < count; ++i) {
        Node* n = list[i];
        if (!n || !n->can_process()) continue;
        double d = n->ignore_time_scale_ ? real : scaled;
        // Time beyond the node's max_step_ is dropped, not carried over: with a limit of 0.05 s, a
        // 0.25 s frame advances that node by 0.05 s. A limit of zero or less means no limit.
        if (n->max_step_ > 0 && d > n->max_step_) d = n->max_step_;
        // The list is only rebuilt between passes, so list stays valid here.
        n->_process(d);
    }
    in_process_pass_ = false;
}

void SceneTree::flush_end_of_frame() {
    // Each part can make work for the others: a new scene may defer calls, and those may queue
    // frees. The limit of 64 rounds keeps calls that queue themselves again from holding the frame
    // forever.
    for (int round = 0; round < 64; ++round) {
        size_t ran = CallableQueue::main().flush();
        size_t freed = Node::flush_free_queue();
        bool switched = apply_pending_scene();
        if (ran == 0 && freed == 0 && !switched && CallableQueue::main().empty()) break;
    }
}

void SceneTree::advance_frame(double real_step) {
    // Outcomes of the writes that finished since the last frame reach their callers first.
    WriterThread::poll();
    // A NaN, infinite or negative step counts as zero, but the frame still runs. A step of 0.4 s
    // at time scale 2 is cut to 0.25 s, scales to 0.5 s and, with an empty accumulator, yields 30
    // fixed steps.
    if (!std::isfinite(real_step) || real_step < 0) real_step = 0;
    if (real_step > kMaxRealStep) real_step = kMaxRealStep;
    double scaled = real_step * time_scale_;
    // Raised before the waits are looked at, since due_frame is compared with the new number.
    ++frame_;
    last_real_step_ = real_step;
    last_step_ = scaled;
    real_time_ += real_step;
    game_time_ += scaled;

    run_fixed_steps(scaled);
    run_waits_and_timers(scaled, real_step);
    run_tweens(scaled, real_step);
    run_process(scaled, real_step);
    flush_end_of_frame();
    Input::end_frame();
}

void SceneTree::step_frames(int64_t frames, double real_step) {
    for (int64_t i = 0; i < frames; ++i) advance_frame(real_step);
}

void SceneTree::step_seconds(double seconds, double real_step) {
    // Written as a negated test so that NaN is rejected too.
    if (!(real_step > 0) || !(seconds > 0)) return;
    // Sums of steps drift; a frame that lands within rounding of the end counts.
    auto frames = static_cast<int64_t>(std::ceil(seconds / real_step - 1e-9));
    step_frames(frames, real_step);
}

// ---------------------------------------------------------------- input

namespace {
// Children from last to first, then the node itself: a root with children A and B, where A holds
// A1, gives B, A1, A, root. Thus a parent is asked after its whole subtree.
void collect_reverse(Node* n, std::vector<ObjectId>& out, bool unhandled) {
    for (size_t i = n->children().size(); i-- > 0;) collect_reverse(n->children()[i], out, unhandled);
    if (unhandled ? n->is_processing_unhandled_input() : n->is_processing_input()) out.push_back(n->id());
}
}  // namespace

bool SceneTree::dispatch_input(const InputEvent& event) {
    input_handled_ = false;
    // Ids are gathered up front because a handler may free, move or remove nodes. Each id is
    // looked up again just before its call, so a node that is gone, outside a tree or not
    // processing by then is passed over.
    std::vector<ObjectId> ids;
    collect_reverse(root_, ids, false);
    for (ObjectId id : ids) {
        Node* n = Weak<Node>::from_id(id).get();
        if (!n || !n->is_inside_tree() || !n->can_process()) continue;
        n->_input(event);
        if (input_handled_) break;
    }
    return input_handled_;
}

bool SceneTree::dispatch_unhandled_input(const InputEvent& event) {
    // The flag is not reset here, so this belongs after dispatch_input for the same event: an
    // event handled there goes no further.
    if (input_handled_) return true;
    std::vector<ObjectId> ids;
    collect_reverse(root_, ids, true);
    for (ObjectId id : ids) {
        Node* n = Weak<Node>::from_id(id).get();
        if (!n || !n->is_inside_tree() || !n->can_process()) continue;
        n->_unhandled_input(event);
        if (input_handled_) break;
    }
    return input_handled_;
}

}  // namespace engine
