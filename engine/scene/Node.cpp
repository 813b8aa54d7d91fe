/*
 * Implements the life of a node tree: naming, linking, lookup, entering and leaving a SceneTree,
 * and freeing. Adding a child links it first, then walks its subtree twice, once to enter and once
 * to become ready; removal runs the exit walk before unlinking. Hooks and signals run in the
 * middle of these walks and may change the tree, so the loops and callers check tree_ and parent_
 * again afterwards. Deferred frees gather as ids in one shared queue that flush_free_queue drains
 * through free().
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/core/CallableQueue.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"

namespace engine {

namespace {

// '*' matches any run of bytes, '?' one UTF-8 character; everything else matches itself.
bool glob_match(std::string_view p, std::string_view s) {
    // star remembers the latest '*' and mark the text position it currently extends to. On a
    // mismatch the star swallows one more character and matching resumes after it: "*ab" on "aab"
    // fails at the second 'a', moves mark to 1 and then succeeds.
    size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    auto char_len = [](std::string_view t, size_t i) {
        // Counts the lead byte plus its continuation bytes, so a two-byte character gives 2. The
        // result is at least 1, which guarantees progress even on malformed text.
        size_t n = 1;
        while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
        return n;
    };
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '?') {
            ++pi;
            si += char_len(s, si);
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (pi < p.size() && p[pi] == s[si]) {
            ++pi;
            ++si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            mark += char_len(s, mark);
            si = mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

bool has_wildcards(std::string_view p) { return p.find_first_of("*?") != std::string_view::npos; }

// Holds ids rather than pointers, because a queued node may be deleted before the flush, for
// example along with its parent.
std::vector<ObjectId>& free_queue() {
    static std::vector<ObjectId> q;
    return q;
}

// Lets a node outside the tree still schedule waits and tweens. The result can be null, so callers
// test it.
SceneTree* tree_for(const Node* n) { return n->tree() ? n->tree() : SceneTree::instance(); }

}  // namespace

Node::Node() = default;

Node::Node(std::string_view name) : name_(name) {}

Node::~Node() {
    retire_id();
    // The subclass part is already destroyed here, so its _exit_tree can no longer be reached; the
    // subtree is only unregistered. free() runs the proper exit walk before deleting.
    if (tree_) unregister_subtree_silently();
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find(sib.begin(), sib.end(), this);
        if (it != sib.end()) sib.erase(it);
        parent_ = nullptr;
    }
    std::vector<Node*> kids;
    // Emptying children_ and clearing each parent_ first stops a child's destructor from erasing
    // itself out of the list being walked.
    kids.swap(children_);
    for (Node* c : kids) {
        c->parent_ = nullptr;
        delete c;
    }
    delete meta_;
}

// ---------------------------------------------------------------- structure

namespace {
void unique_name_into(const std::vector<Node*>& children_, std::string& out, std::string_view wanted,
                      const Node* exclude);
}  // namespace

void Node::set_name(std::string_view name) {
    if (name.empty() || name == name_) return;
    if (name.find('/') != std::string_view::npos) {
        Log::error(format("[scene] node name may not contain '/': %s", std::string(name)));
        return;
    }
    if (parent_) {
        // Excluding this node keeps its own current name from counting as taken.
        unique_name_into(parent_->children_, name_, name, this);
    } else {
        name_.assign(name);
    }
}

Node* Node::child(int64_t index) const {
    int64_t n = static_cast<int64_t>(children_.size());
    // With three children, -1 becomes 2, while -4 becomes -1 and is rejected below.
    if (index < 0) index += n;
    if (index < 0 || index >= n) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int64_t Node::index() const {
    if (!parent_) return -1;
    const auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    return it == sib.end() ? -1 : static_cast<int64_t>(it - sib.begin());
}

namespace {

// A name for a child of these children, written into out (whose capacity is kept: a node
// renamed again and again allocates nothing).
void unique_name_into(const std::vector<Node*>& children_, std::string& out, std::string_view wanted,
                      const Node* exclude) {
    auto taken = [&](std::string_view n) {
        for (const Node* c : children_) {
            if (c != exclude && c->name() == n) return true;
        }
        return false;
    };
    if (!taken(wanted)) {
        out.assign(wanted.data(), wanted.size());
        return;
    }
    // Splits off trailing digits: "Orc12" gives base "Orc" and counting starts at 13, while plain
    // "Orc" starts at 2.
    size_t cut = wanted.size();
    while (cut > 0 && wanted[cut - 1] >= '0' && wanted[cut - 1] <= '9') --cut;
    const std::string_view base = wanted.substr(0, cut);
    int64_t num = 2;
    // At most nine digits are parsed. A longer run is still cut from the base, but counting then
    // starts at 2.
    if (cut < wanted.size() && wanted.size() - cut < 10) {
        num = 0;
        for (char ch : wanted.substr(cut)) num = num * 10 + (ch - '0');
        num = num + 1 < 2 ? 2 : num + 1;
    }
    // One pass over the siblings collects the numbers taken after the base (written as a
    // number is written: no sign, no leading zero), then the first free one from num on is
    // picked: a layer of many units with the same name (a crowd of monsters) would otherwise
    // cost siblings x candidates. The list is kept for its capacity.
    thread_local std::vector<int64_t> used;
    used.clear();
    for (const Node* c : children_) {
        if (c == exclude) continue;
        const std::string& n = c->name();
        // The limit of 18 digits keeps v within int64_t. A name equal to the base alone has no
        // number and is skipped too.
        if (n.size() <= base.size() || n.size() - base.size() > 18 || n.compare(0, base.size(), base) != 0) continue;
        // Generated numbers have no leading zero, so "Orc07" can never collide with "Orc7".
        if (n[base.size()] == '0') continue;
        int64_t v = 0;
        bool digits = true;
        for (size_t k = base.size(); k < n.size() && digits; ++k) {
            digits = n[k] >= '0' && n[k] <= '9';
            v = v * 10 + (n[k] - '0');
        }
        if (digits && v >= num) used.push_back(v);
    }
    std::sort(used.begin(), used.end());
    // The list is sorted, so the first gap ends the search: starting at 2 with 2, 3 and 5 taken
    // gives 4. Repeated values fall below num and are passed over.
    for (int64_t v : used) {
        if (v == num) ++num;
        else if (v > num) break;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, num).ptr;
    // base lies in wanted, which may be out itself: cut it to size rather than copy it over.
    if (wanted.data() == out.data()) {
        out.resize(base.size());
    } else {
        out.assign(base.data(), base.size());
    }
    out.append(digits, static_cast<size_t>(end - digits));
}

}  // namespace

std::string Node::unique_child_name(std::string_view wanted, const Node* exclude) const {
    std::string out;
    unique_name_into(children_, out, wanted, exclude);
    return out;
}

bool Node::is_ancestor_of(const Node* other) const {
    // Starts at the parent, so a node is not its own ancestor, and a null argument answers false.
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_) {
        if (p == this) return true;
    }
    return false;
}

bool Node::add_child_node(Node* child, bool readable_name) {
    if (!child) return false;
    // A cycle would make the parent walks in path() and is_ancestor_of() endless, and would have
    // nodes own each other.
    if (child == this || child->is_ancestor_of(this)) {
        Log::error(format("[scene] cannot add %s under itself or its descendant", child->name_));
        return false;
    }
    if (child->parent_) {
        Log::error(format("[scene] %s already has a parent (%s); remove it first", child->name_,
                          child->parent_->name_));
        return false;
    }
    // The name is settled before the child joins children_, so it is compared with its siblings
    // only and needs no exclusion.
    if (child->name_.empty()) {
        std::string cls(child->class_name());
        if (readable_name) {
            child->name_ = unique_child_name(cls, nullptr);
        } else {
            child->name_ = format("@%s@%d", cls, static_cast<int64_t>(child->id().value & 0xffffffffu));
        }
    } else {
        unique_name_into(children_, child->name_, child->name_, nullptr);
    }
    // The link is made in both directions before entering, so hooks can already use parent(),
    // path() and sibling lookups.
    children_.push_back(child);
    child->parent_ = this;
    notify_children_changed();
    if (tree_) {
        // The update lists go stale only if the subtree updates (node_entered checks).
        child->propagate_enter(tree_);
        // Ready starts only after the enter walk is over. An enter hook may have taken the child
        // out again, in which case ready is skipped.
        if (child->tree_) child->propagate_ready();
    }
    return true;
}

bool Node::remove_child(Node* child) {
    if (!child || child->parent_ != this) return false;
    if (child->tree_) {
        // Exits while still linked, so the hooks can resolve their parent and path.
        child->propagate_exit();
        // A hook may have moved it meanwhile.
        if (child->parent_ != this) return true;
    }
    // The position is looked up only now, because exit hooks may have reordered or removed
    // siblings.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    notify_children_changed();
    return true;
}

void Node::move_child(Node* child, int64_t to_index) {
    if (!child || child->parent_ != this) return;
    int64_t n = static_cast<int64_t>(children_.size());
    if (to_index < 0) to_index += n;
    // The child itself is in the list, so n is at least 1 and the clamp range is valid.
    to_index = std::clamp<int64_t>(to_index, 0, n - 1);
    int64_t from = child->index();
    if (from == to_index) return;
    children_.erase(children_.begin() + from);
    // to_index is the final position, counted after the removal: moving A to 2 in A, B, C, D gives
    // B, C, A, D.
    children_.insert(children_.begin() + to_index, child);
    notify_children_changed();
    if (tree_) tree_->tree_changed();
}

Node* Node::get_node(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* cur = this;
    bool above_root = false;
    if (path.front() == '/') {
        if (!tree_) return nullptr;
        above_root = true;
        // No node is current until the first component matches the root's name. That check comes
        // before the ".." case, so cur is not dereferenced while null.
        cur = nullptr;
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view comp = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty components are skipped, so "A//B" and "A/B/" work like "A/B".
        if (comp.empty() || comp == ".") continue;
        if (above_root) {
            Node* r = tree_->root();
            if (comp != r->name_) return nullptr;
            cur = r;
            above_root = false;
            continue;
        }
        if (comp == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Node* next = nullptr;
        for (const Node* c : cur->children_) {
            if (c->name_ == comp) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    // A path of slashes alone names no node, not even the root.
    if (above_root) return nullptr;
    return const_cast<Node*>(cur);
}

Node* Node::find_child(std::string_view pattern, bool recursive) const {
    bool wild = has_wildcards(pattern);
    for (Node* c : children_) {
        if (wild ? glob_match(pattern, c->name_) : c->name_ == pattern) return c;
        // Descends into c before trying its next sibling, so a deep match under an earlier child
        // wins over a direct match further along.
        if (recursive) {
            if (Node* r = c->find_child(pattern, true)) return r;
        }
    }
    return nullptr;
}

std::vector<Node*> Node::find_children(std::string_view pattern, bool recursive) const {
    std::vector<Node*> out;
    bool wild = has_wildcards(pattern);
    std::function<void(const Node*)> walk = [&](const Node* n) {
        for (Node* c : n->children_) {
            if (wild ? glob_match(pattern, c->name_) : c->name_ == pattern) out.push_back(c);
            if (recursive) walk(c);
        }
    };
    walk(this);
    return out;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    std::string out;
    for (size_t i = chain.size(); i-- > 0;) {
        // The first component gets a slash only inside the tree, which is what tells an absolute
        // path from a detached one.
        if (!out.empty() || tree_) out += '/';
        out += chain[i]->name_;
    }
    return out;
}

// ---------------------------------------------------------------- tree membership

void Node::resolve_process_mode() {
    if (process_mode_ != ProcessMode::INHERIT) {
        resolved_mode_ = process_mode_;
    } else if (parent_ && parent_->tree_) {
        // Relies on the parent being resolved already; propagate_enter and set_process_mode both
        // work from the top down.
        resolved_mode_ = parent_->resolved_mode_;
    } else {
        resolved_mode_ = ProcessMode::PAUSABLE;
    }
}

void Node::propagate_enter(SceneTree* tree) {
    // Set before any hook runs, so _enter_tree and listeners already see the node inside the tree.
    tree_ = tree;
    resolve_process_mode();
    tree->node_entered(this);
    notify_enter_tree();
    _enter_tree();
    tree_entered.emit();
    // Indexing survives hooks that grow or shrink children_, where an iterator could dangle. The
    // loop stops if a hook takes this node out.
    for (size_t i = 0; i < children_.size() && tree_; ++i) {
        Node* c = children_[i];
        // A child added by a hook has already entered through add_child_node and must not enter
        // twice.
        if (!c->tree_) c->propagate_enter(tree);
    }
}

void Node::propagate_ready() {
    for (size_t i = 0; i < children_.size() && tree_; ++i) {
        Node* c = children_[i];
        if (c->tree_) c->propagate_ready();
    }
    if (!ready_done_ && tree_) {
        // Set before the hook so that a nested walk cannot call _ready again. It is never cleared,
        // so re-entering the tree does not repeat it.
        ready_done_ = true;
        _ready();
        ready.emit();
    }
}

void Node::propagate_exit() {
    for (size_t i = children_.size(); i-- > 0;) {
        // An exit hook may have removed several siblings, leaving i past the end.
        if (i >= children_.size()) continue;
        Node* c = children_[i];
        if (c->tree_) c->propagate_exit();
    }
    if (!tree_) return;
    notify_exit_tree();
    _exit_tree();
    tree_exiting.emit();
    // Tested again because _exit_tree or a tree_exiting listener may already have completed the
    // exit.
    if (tree_) tree_->node_exiting(this);
    // Cleared before the last signal, so tree_exited listeners see the node outside the tree.
    tree_ = nullptr;
    tree_exited.emit();
}

void Node::unregister_subtree_silently() {
    for (Node* c : children_) {
        if (c->tree_) c->unregister_subtree_silently();
    }
    if (tree_) {
        tree_->node_exiting(this);
        tree_->tree_changed();
    }
    tree_ = nullptr;
}

void Node::queue_free() {
    if (queued_free_) return;
    if (tree_ && tree_->root() == this) {
        Log::error("[scene] the root is freed with its tree, not by queue_free");
        return;
    }
    queued_free_ = true;
    free_queue().push_back(id());
}

void Node::free() {
    if (tree_ && tree_->root() == this) {
        Log::error("[scene] the root is freed with its tree, not by free");
        return;
    }
    // Leaving through remove_child or propagate_exit runs the exit hooks while the object is still
    // whole, which the destructor cannot do.
    if (parent_) {
        parent_->remove_child(this);
    } else if (tree_) {
        propagate_exit();
    }
    // Requires a node created with new; neither the caller nor the rest of a hook may touch it
    // afterwards.
    delete this;
}

size_t Node::flush_free_queue() {
    size_t freed = 0;
    // Freeing may queue more frees (exit hooks); take them in the same pass.
    while (!free_queue().empty()) {
        std::vector<ObjectId> batch;
        // Swapping gives a private batch to walk, since exit hooks may push to the queue and
        // reallocate it.
        batch.swap(free_queue());
        for (ObjectId id : batch) {
            Object* o = Object::from_id(id);
            if (!o) continue;  // freed with an ancestor meanwhile
            // The cast holds because only queue_free fills the queue, and it stores node ids.
            Node* n = static_cast<Node*>(o);
            n->free();
            ++freed;
        }
    }
    return freed;
}

// ---------------------------------------------------------------- groups

void Node::add_to_group(std::string_view group) {
    if (group.empty() || is_in_group(group)) return;
    groups_.emplace_back(group);
    if (tree_) tree_->group_add(this, groups_.back());
}

void Node::remove_from_group(std::string_view group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    // Comes before the erase, while the string that it refers to still exists.
    if (tree_) tree_->group_remove(this, *it);
    groups_.erase(it);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

// ---------------------------------------------------------------- updates

void Node::set_process(bool on) {
    if (process_on_ == on) return;
    process_on_ = on;
    if (!tree_) return;
    if (!on && process_slot_ >= 0) {
        // The slot is emptied rather than erased, because erasing would shift the entries that
        // other nodes' process_slot_ values point to.
        tree_->process_list_[static_cast<size_t>(process_slot_)] = nullptr;
        process_slot_ = -1;
    }
    tree_->tree_changed();
}

void Node::set_physics_process(bool on) {
    if (physics_on_ == on) return;
    physics_on_ = on;
    if (!tree_) return;
    if (!on && physics_slot_ >= 0) {
        tree_->physics_list_[static_cast<size_t>(physics_slot_)] = nullptr;
        physics_slot_ = -1;
    }
    tree_->tree_changed();
}

void Node::set_process_mode(ProcessMode mode) {
    // Outside the tree the mode is only stored; propagate_enter resolves it later.
    process_mode_ = mode;
    if (!tree_) return;
    std::function<void(Node*)> walk = [&](Node* n) {
        n->resolve_process_mode();
        for (Node* c : n->children_) {
            // A child with a mode of its own shields its whole subtree from the change, so the
            // walk stops there.
            if (c->tree_ && c->process_mode_ == ProcessMode::INHERIT) walk(c);
        }
    };
    walk(this);
}

bool Node::can_process() const {
    if (!tree_) return false;
    switch (resolved_mode_) {
        case ProcessMode::DISABLED: return false;
        case ProcessMode::ALWAYS: return true;
        case ProcessMode::WHEN_PAUSED: return tree_->is_paused();
        // Only PAUSABLE arrives here, since resolve_process_mode never leaves INHERIT in
        // resolved_mode_.
        default: return !tree_->is_paused();
    }
}

// ---------------------------------------------------------------- metadata

void Node::set_meta(std::string_view key, const Variant& value) {
    // The dictionary is allocated on first use, so nodes without metadata carry just a null
    // pointer.
    if (!meta_) meta_ = new Dictionary();
    meta_->set(key, value);
}

Variant Node::get_meta(std::string_view key, const Variant& def) const {
    if (!meta_) return def;
    const Variant* v = meta_->find(key);
    return v ? *v : def;
}

bool Node::has_meta(std::string_view key) const { return meta_ && meta_->has(key); }

void Node::remove_meta(std::string_view key) {
    if (meta_) meta_->erase(key);
}

// ---------------------------------------------------------------- owner-bound work

std::string Node::next_wait_name() {
    // One counter serves all nodes, so every wait gets a distinct name: "wait_signal#1",
    // "wait_signal#2" and so on.
    static uint64_t counter = 0;
    return "wait_signal#" + std::to_string(++counter);
}

void Node::queue_deferred(const Callable& c) { CallableQueue::main().push(c); }

void Node::queue_wait_frames(int n, const Callable& c) {
    if (SceneTree* t = tree_for(this)) {
        t->wait_frames(this, n, c);
    } else {
        Log::error("[scene] wait_frames without a scene tree");
    }
}

void Node::queue_wait_seconds(double seconds, bool real_time, const Callable& c) {
    if (SceneTree* t = tree_for(this)) {
        t->wait_seconds(this, seconds, c, real_time);
    } else {
        Log::error("[scene] wait_seconds without a scene tree");
    }
}

TweenRef Node::create_tween() {
    SceneTree* t = tree_for(this);
    if (!t) {
        Log::error("[scene] create_tween without a scene tree");
        // Callers must be ready for an empty reference when no tree exists.
        return TweenRef();
    }
    TweenRef tw = t->create_tween();
    tw->bind_node(this);
    return tw;
}

}  // namespace engine
