#pragma once
// Routes each input event, in this order:
//   1. the nodes' _input hooks (SceneTree::dispatch_input); a hook may only observe, or
//      consume with set_input_as_handled();
//   2. pointer events: the topmost visible canvas item under the pointer whose mouse filter
//      is not IGNORE and whose has_point() holds (controls), in its local coordinates; it
//      consumes by accept_event(); unaccepted, the event goes on to its parent items
//      (those not IGNORE) until one accepts or a STOP item has had it. A press captures the
//      pointer: motion and the release go to the pressed item until the buttons are up.
//      Key events go to the focus owner, then its parent items, the same way.
//   3. what is left: the nodes' _unhandled_input hooks.
// A pointer event travels with its twin of the other kind (mouse <-> touch index 0): hooks
// and unhandled hooks see both, items see the mouse form only.
// Sub-views take the events over them and route them to the items inside (route_view).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Canvas.h"

namespace engine {

class CanvasItem;
class SceneTree;
class SubView;

class InputRouter {
public:
    static InputRouter& shared();

    // Routes one event through the tree (see above). Answers whether anything consumed it.
    bool dispatch(SceneTree& tree, const InputEvent& event);
    // Routes every queued event (Input::push_event and the backend's).
    void dispatch_pending(SceneTree& tree);
    // The item pass of one view (nullptr: the main screen) for an event in view pixels.
    bool route_view(SubView* view, const InputEvent& view_event);

    // Called by the item receiving an event.
    void accept() { accepted_ = true; }
    bool accepted() const { return accepted_; }

    // Keyboard focus.
    CanvasItem* focus_owner() const;
    void grab_focus(CanvasItem* item);
    // Drops the focus (only when item holds it, or always when item is null).
    void release_focus(CanvasItem* item = nullptr);
    CanvasItem* hovered(const SubView* view = nullptr) const;
    CanvasItem* pointer_capture(const SubView* view = nullptr) const;
    // The item the pointer would reach at a view point, without delivering anything.
    CanvasItem* item_at(Vec2 view_point, const SubView* view = nullptr);
    // Forgets focus, hover, captures and the pick lists of the last tree (tests; scene switches).
    void reset();

private:
    struct ViewState {
        ObjectId view;      // 0 for the main screen
        Weak<CanvasItem> capture;
        Weak<CanvasItem> hover;
    };
    ViewState& state_for(const SubView* view);
    const ViewState* find_state(const SubView* view) const;
    bool deliver_chain(CanvasItem* target, const InputEvent& view_event, const ViewFrame& frame);
    CanvasItem* pick(const ViewFrame& frame, Vec2 p) const;
    const CanvasEntry* entry_of(const CanvasItem* item, const ViewFrame& frame) const;

    Canvas canvas_;
    Canvas screen_pick_;  // item_at on the main screen
    Node* root_ = nullptr;
    std::vector<ViewState> views_;
    Weak<CanvasItem> focus_;
    bool accepted_ = false;
};

}  // namespace engine
