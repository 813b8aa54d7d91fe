/*
 * Adds popups to the scene root, places them and closes them. open_unique looks for the name
 * before it builds and add_to_root looks again when adding, so a make that itself opens that name
 * does not lead to two. Escape is handled by a small child node put inside the popup, which
 * therefore lives in the tree with it.
 */
#include "engine/ui/Popups.h"

#include <cmath>

#include "engine/input/InputEvent.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Listens for Escape on behalf of its parent popup.
class EscapeCloser : public Node {
public:
    explicit EscapeCloser(std::function<void()> on_close) : Node("_EscapeCloser"), on_close_(std::move(on_close)) {
        set_process_input(true);
    }
    void _input(const InputEvent& e) override {
        if (!e.is_key_press(Key::ESCAPE)) return;
        Node* popup = parent();
        if (!popup || popup->is_queued_for_deletion()) return;
        if (auto* item = dynamic_cast<CanvasItem*>(popup); item && !item->is_visible_in_tree()) return;
        // Consumed before the callback, which may change the tree.
        if (SceneTree* t = tree()) t->set_input_as_handled();
        if (on_close_) {
            // A copy is run, so a callback that deletes this node does not destroy the function
            // being executed.
            auto f = on_close_;
            f();
        } else {
            popup->queue_free();
        }
    }

private:
    std::function<void()> on_close_;
};

}  // namespace

Node* Popups::root_child(std::string_view name) {
    SceneTree* t = SceneTree::instance();
    if (!t || !t->root()) return nullptr;
    // Popups queued for deletion do not count, so a name can be used again in the frame its popup
    // closes.
    for (Node* n : t->root()->children())
        if (n->name() == name && !n->is_queued_for_deletion()) return n;
    return nullptr;
}

Node* Popups::add_to_root(Node* popup, bool unique) {
    if (!popup) return nullptr;
    SceneTree* t = SceneTree::instance();
    // The popup belongs to this call from the start, hence the delete on refusal.
    if (!t || (unique && root_child(popup->name()))) {
        delete popup;
        return nullptr;
    }
    return t->add_popup(popup);
}

Node* Popups::open_unique(std::string_view name, const std::function<Node*()>& make) {
    if (root_child(name) || !make) return nullptr;
    Node* n = make();
    if (!n) return nullptr;
    // Replaces any name make gave, so later lookups by this name find the popup.
    n->set_name(name);
    return add_to_root(n, true);
}

void Popups::center_on_screen(Control* c) {
    if (!c) return;
    if (UiLayout::pending()) UiLayout::flush();
    Vec2 screen = Canvas::screen_size();
    Vec2 sz = c->size();
    // Whole pixels: a width of 301 on a 1280 screen gives 489.5, floored to 489.
    Vec2 target{std::floor((screen.x - sz.x) * 0.5), std::floor((screen.y - sz.y) * 0.5)};
    CanvasItem* p = c->parent_item();
    c->set_position(p ? p->screen_to_local(target) : target);
}

void Popups::center_on_screen_deferred(Control* c) {
    if (c) c->call_deferred([c] { center_on_screen(c); });
}

void Popups::close_on_escape(Node* popup, std::function<void()> on_close) {
    if (popup) popup->add_child(new EscapeCloser(std::move(on_close)));
}

void Popups::free_at_end_of_frame(Node* n) {
    if (n) n->queue_free();
}

}  // namespace engine
