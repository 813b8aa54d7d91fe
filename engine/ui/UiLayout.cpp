#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/CallableQueue.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"

namespace engine {

namespace {

std::vector<ObjectId> g_pending;
bool g_flush_queued = false;
uint64_t g_queued_frame = 0;
bool g_flushing = false;
uint64_t g_passes = 0;
size_t g_last_size = 0;
Vec2 g_screen{-1, -1};
// The queue's drop count when the flush call was queued: a change means the call was dropped
// unrun (a tree cleared the queue as it went, possibly in the very frame number a new tree
// starts at), so no flush is waiting any more.
uint64_t g_queued_drops = 0;
// Scratch lists of a pass, kept for their capacity: layouts run every frame.
std::vector<ObjectId> g_ids;
struct Placing {
    int depth;
    size_t order;  // as queued: equal depths keep it
    Control* c;
};
std::vector<Placing> g_batch;
std::vector<ObjectId> g_order;

void queue_flush_call(uint64_t frame) {
    static const Callable flush_call(nullptr, "ui_layout_flush", [] { UiLayout::flush(); });
    g_flush_queued = true;
    g_queued_frame = frame;
    CallableQueue& q = CallableQueue::main();
    q.push(flush_call);
    g_queued_drops = q.drops();
}

// Editing a style redraws the controls drawn with it.
struct StyleHook {
    StyleHook() {
        StyleBox::set_change_hook([](ObjectId id) {
            if (Control* c = Weak<Control>::from_id(id).get()) {
                c->queue_redraw();
                c->update_minimum_size();
            }
        });
    }
} g_style_hook;

int depth_of(const Node* n) {
    int d = 0;
    for (; n; n = n->parent()) ++d;
    return d;
}

}  // namespace

void UiLayout::queue(Control* c) {
    if (!c) return;
    g_pending.push_back(c->id());
    if (g_flushing) return;
    // A flush queued in an earlier frame that never ran (its queue was dropped) is queued again.
    SceneTree* tree = SceneTree::instance();
    uint64_t frame = tree ? tree->frame() : 0;
    if (!g_flush_queued || frame != g_queued_frame || CallableQueue::main().drops() != g_queued_drops)
        queue_flush_call(frame);
}

bool UiLayout::pending() { return !g_pending.empty(); }
uint64_t UiLayout::passes() { return g_passes; }
size_t UiLayout::last_pass_size() { return g_last_size; }

void UiLayout::place(Control* c) {
    ++g_last_size;
    if (!c->managed_by_container()) c->apply_anchors();
    c->layout_dirty_ = false;
    if (c->is_container() && c->is_visible()) c->_layout_children();
    for (size_t i = 0; i < c->children().size(); ++i) {
        auto* k = dynamic_cast<Control*>(c->children()[i]);
        if (k && k->layout_dirty_) place(k);
    }
}

void UiLayout::requeue_top_level() {
    SceneTree* tree = SceneTree::instance();
    if (!tree || !tree->root()) return;
    std::vector<Node*> stack{tree->root()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* c = dynamic_cast<Control*>(n); c && !c->parent_control()) {
            c->queue_layout();
            continue;  // its children follow its size
        }
        for (Node* k : n->children()) stack.push_back(k);
    }
}

void UiLayout::flush() {
    g_flush_queued = false;
    if (g_flushing) return;
    Vec2 screen = Canvas::screen_size();
    if (screen != g_screen) {
        bool first = g_screen.x < 0;
        g_screen = screen;
        if (!first) requeue_top_level();
    }
    if (g_pending.empty()) return;
    g_flushing = true;
    g_last_size = 0;
    int rounds = 0;
    while (!g_pending.empty()) {
        if (++rounds > 32) {
            // Sizes that keep changing each other (a wrap that never settles): stop here and
            // let the next frame go on rather than hang this one.
            Log::warning("[UI] layout did not settle; finishing next frame");
            break;
        }
        g_ids.clear();
        g_ids.swap(g_pending);
        g_batch.clear();
        for (ObjectId id : g_ids) {
            Control* c = Weak<Control>::from_id(id).get();
            if (c && c->layout_dirty_ && c->is_inside_tree()) g_batch.push_back({depth_of(c), g_batch.size(), c});
        }
        // Shallowest first, in queued order among equals (a stable order without a buffer).
        std::sort(g_batch.begin(), g_batch.end(), [](const Placing& a, const Placing& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
        });
        g_order.clear();
        for (const Placing& p : g_batch) g_order.push_back(p.c->id());
        // A resized signal may free controls, so each is looked up again.
        for (ObjectId id : g_order) {
            Control* c = Weak<Control>::from_id(id).get();
            if (c && c->layout_dirty_ && c->is_inside_tree()) place(c);
        }
    }
    ++g_passes;
    g_flushing = false;
    if (!g_pending.empty() && !g_flush_queued) {
        SceneTree* tree = SceneTree::instance();
        queue_flush_call(tree ? tree->frame() : 0);
    }
}

}  // namespace engine
