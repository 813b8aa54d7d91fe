/*
 * Carries each event through the tree hooks, the canvas items and the unhandled hooks, stopping at
 * the first stage that consumes it. dispatch() refreshes the pick lists in canvas_, route_view()
 * chooses a target from them, and deliver_chain() offers it the event and then climbs its parents.
 * Hover and capture are kept per view, while focus and the accepted flag are shared by the whole
 * router. Items are remembered through weak references, since handlers may free them.
 */
#include "engine/input/InputRouter.h"

#include "engine/input/Input.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"

namespace engine {

InputRouter& InputRouter::shared() {
    static InputRouter r;
    return r;
}

// Finds the state of a view or adds one; a null view stands for the main screen. The reference
// points into views_, so it holds only until a later call adds or drops a state.
InputRouter::ViewState& InputRouter::state_for(const SubView* view) {
    ObjectId id = view ? view->id() : ObjectId{};
    for (ViewState& s : views_)
        if (s.view == id) return s;
    // Drop the states of sub-views that are gone.
    std::erase_if(views_, [](const ViewState& s) { return s.view.valid() && !is_instance_valid(s.view); });
    views_.push_back(ViewState{id, {}, {}});
    return views_.back();
}

// Lookup for the const queries: unlike state_for(), it adds nothing for a view that has had no
// events.
const InputRouter::ViewState* InputRouter::find_state(const SubView* view) const {
    ObjectId id = view ? view->id() : ObjectId{};
    for (const ViewState& s : views_)
        if (s.view == id) return &s;
    return nullptr;
}

bool InputRouter::dispatch(SceneTree& tree, const InputEvent& event) {
    root_ = tree.root();
    InputEvent twin = event.twin();
    // The polled state is updated before any hook runs, so a handler that asks Input already sees
    // this event and its twin.
    Input::update_state(event);
    if (twin.type != InputEventType::NONE) Input::update_state(twin);

    bool consumed = tree.dispatch_input(event);
    if (!consumed && twin.type != InputEventType::NONE) consumed = tree.dispatch_input(twin);
    if (!consumed) {
        if (event.is_key() || event.is_text()) {
            CanvasItem* f = focus_owner();
            if (f) {
                // Keys need no coordinates, so deliver_chain() never reads the frame passed here.
                canvas_.collect(root_, false, true);
                consumed = deliver_chain(f, event, canvas_.frames()[0]);
            }
        } else {
            // Items get the mouse form: the event itself, or the twin of a touch. A touch with
            // index 2 has neither, so it skips the items and goes on to the unhandled hooks.
            const InputEvent* m = event.is_mouse() ? &event : twin.is_mouse() ? &twin : nullptr;
            if (m) {
                canvas_.collect(root_, false, true);
                consumed = route_view(nullptr, *m);
            }
        }
    }
    if (!consumed) {
        consumed = tree.dispatch_unhandled_input(event);
        if (!consumed && twin.type != InputEventType::NONE) consumed = tree.dispatch_unhandled_input(twin);
    }
    return consumed;
}

void InputRouter::dispatch_pending(SceneTree& tree) {
    for (const InputEvent& e : Input::take_events()) dispatch(tree, e);
}

const CanvasEntry* InputRouter::entry_of(const CanvasItem* item, const ViewFrame& frame) const {
    const CanvasEntry* e = canvas_.entry_for(item);
    if (e) return e;
    for (const CanvasEntry& c : frame.entries)
        if (c.item == item) return &c;
    return nullptr;
}

CanvasItem* InputRouter::pick(const ViewFrame& frame, Vec2 p) const {
    // Entries are searched from the back, so the last one that matches wins.
    for (auto it = frame.entries.rbegin(); it != frame.entries.rend(); ++it) {
        CanvasItem* item = it->item;
        if (item->input_mouse_filter() == MouseFilter::IGNORE) continue;
        // The clip is tested in view coordinates, the shape in the item's own. For an item shifted
        // by (100, 50), the view point (110, 60) is tested as (10, 10).
        if (it->clipped && !it->clip.has_point(p)) continue;
        if (item->has_point(it->xform.affine_inverse().xform(p))) return item;
    }
    return nullptr;
}

bool InputRouter::deliver_chain(CanvasItem* target, const InputEvent& view_event, const ViewFrame& frame) {
    bool key = view_event.is_key() || view_event.is_text();
    for (CanvasItem* item = target; item;) {
        MouseFilter filter = item->input_mouse_filter();
        // Filters matter to pointer events alone; keys are offered to IGNORE items and pass beyond
        // STOP items too.
        if (!key && filter == MouseFilter::IGNORE) {
            item = item->parent_item();
            continue;
        }
        InputEvent local = view_event;
        if (!key) {
            const CanvasEntry* e = entry_of(item, frame);
            if (!e) return false;
            // Each step starts again from the view event, so the transforms of child and parent do
            // not pile up.
            local = view_event.transformed(e->xform.affine_inverse());
        }
        // A handler may route another event into a sub-view, which comes back through here. Saving
        // and restoring the flag keeps the inner answer out of the outer one.
        bool saved = accepted_;
        accepted_ = false;
        Weak<CanvasItem> alive(item);
        item->_gui_input(local);
        bool acc = accepted_;
        accepted_ = saved;
        // The handler may have freed its item, and then there is no parent left to ask; the event
        // counts as consumed.
        if (!alive.get()) return true;
        if (acc) return true;
        if (!key && filter == MouseFilter::STOP) return true;
        item = item->parent_item();
    }
    return false;
}

bool InputRouter::route_view(SubView* view, const InputEvent& ev) {
    const ViewFrame* frame = canvas_.frame_for(view);
    if (!frame) return false;
    ViewState& st = state_for(view);
    bool press = ev.is_mouse_button() && ev.pressed;
    bool release = ev.is_mouse_button() && !ev.pressed;

    CanvasItem* under = pick(*frame, ev.position);
    // Wheel events leave the hover as it is.
    if (ev.is_mouse_motion() || ev.is_mouse_button()) {
        CanvasItem* old = st.hover.get();
        if (old != under) {
            st.hover = under;
            // The exit hook may free the newly hovered item, and so may its own enter hook, so it
            // is read back through the weak reference after each.
            Weak<CanvasItem> uw(under);
            if (old) old->_mouse_exited();
            if (CanvasItem* u = uw.get()) u->_mouse_entered();
            under = uw.get();
        }
    }

    CanvasItem* target = under;
    CanvasItem* cap = st.capture.get();
    // Capture redirects motion and releases only. A new press goes to the item under the pointer,
    // which then takes over the capture.
    if (cap && (ev.is_mouse_motion() || release)) {
        if (cap->is_inside_tree() && cap->is_visible_in_tree() && entry_of(cap, *frame)) {
            target = cap;
        } else {
            st.capture.reset();
        }
    }
    // Set before delivery, so the handler already finds itself as the capture.
    if (press && target) st.capture = target;
    bool consumed = target ? deliver_chain(target, ev, *frame) : false;
    // The mask counts the buttons still held: with left and right down, releasing right leaves 1
    // and keeps the capture, and releasing left then gives 0 and ends it. The state is looked up
    // again because handlers may have changed views_.
    if (release && ev.button_mask == 0) state_for(view).capture.reset();
    return consumed;
}

// A hidden or detached item does not get keys, but focus_ still remembers it, so it is the owner
// again once it is back and visible.
CanvasItem* InputRouter::focus_owner() const {
    CanvasItem* f = focus_.get();
    return f && f->is_inside_tree() && f->is_visible_in_tree() ? f : nullptr;
}

void InputRouter::grab_focus(CanvasItem* item) { focus_ = item; }

void InputRouter::release_focus(CanvasItem* item) {
    if (!item || focus_.get() == item) focus_.reset();
}

CanvasItem* InputRouter::hovered(const SubView* view) const {
    const ViewState* s = find_state(view);
    return s ? s->hover.get() : nullptr;
}

CanvasItem* InputRouter::pointer_capture(const SubView* view) const {
    const ViewState* s = find_state(view);
    return s ? s->capture.get() : nullptr;
}

// Gives the plain pick result and takes no account of a capture, so during a drag it can differ
// from the item that receives the motion.
CanvasItem* InputRouter::item_at(Vec2 view_point, const SubView* view) {
    SceneTree* tree = SceneTree::instance();
    if (!tree) return nullptr;
    if (view == nullptr) {
        // The main screen's items alone: what the sub-views show cannot be hit from here.
        // Kept apart from the routing lists, which an event being delivered still reads.
        screen_pick_.collect(tree->root(), false, false, false);
        const ViewFrame* frame = screen_pick_.frame_for(nullptr);
        return frame ? pick(*frame, view_point) : nullptr;
    }
    canvas_.collect(tree->root(), false, true);
    const ViewFrame* frame = canvas_.frame_for(view);
    return frame ? pick(*frame, view_point) : nullptr;
}

void InputRouter::reset() {
    views_.clear();
    focus_.reset();
    accepted_ = false;
    canvas_ = Canvas();  // the pick lists of the last tree: nothing of it is kept
    screen_pick_ = Canvas();
}

}  // namespace engine
