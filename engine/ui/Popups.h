#pragma once
// Helpers for popups opened over the current screen: added directly under the root (so a
// scene switch leaves them), at most one of a name when asked, centred on the visible
// screen once their size is known, closed by Escape (which they consume, so nothing under
// them sees it), and freed at the end of the frame.
#include <functional>
#include <string_view>

namespace engine {

class Control;
class Node;

class Popups {
public:
    // The group of every popup's body (the opaque panel read over the dim), so a check or a
    // tool can find the body of any popup.
    static constexpr std::string_view body_group = "popup_body";
    // Adds popup under the root of the current tree. With unique set and a root child of the
    // same name already there, the new popup is freed and nullptr answered.
    static Node* add_to_root(Node* popup, bool unique = false);
    // The root child with that name, or nullptr.
    static Node* root_child(std::string_view name);
    // Builds and adds a popup only when no root child bears the name (make is not called
    // otherwise); answers the new popup or nullptr.
    static Node* open_unique(std::string_view name, const std::function<Node*()>& make);
    // Places the control's centre on the centre of the visible screen, after laying it out.
    static void center_on_screen(Control* c);
    // The same at the end of this frame (for popups whose content is still being built).
    static void center_on_screen_deferred(Control* c);
    // Escape while the popup is in the tree and visible: on_close runs (default: the popup is
    // freed at the end of the frame) and the key goes no further.
    static void close_on_escape(Node* popup, std::function<void()> on_close = {});
    // Frees at the end of the frame.
    static void free_at_end_of_frame(Node* n);
};

}  // namespace engine
