/*
 * Owns a render target that follows the item's size, draws it at the origin and passes input
 * inward. The target exists from construction, at 0 by 0, so set_size() can resize it directly.
 */
#include "engine/render/SubView.h"

#include <algorithm>

#include "engine/input/InputRouter.h"

namespace engine {

SubView::SubView() : texture_(Texture::render_target(0, 0)) {}
SubView::SubView(std::string_view name) : CanvasItem(name), texture_(Texture::render_target(0, 0)) {}
SubView::~SubView() = default;

void SubView::set_size(Vec2i s) {
    s = {std::max(s.x, 0), std::max(s.y, 0)};
    // Compared after clamping; an equal size must return here because resizing loses the picture.
    if (s == size_) return;
    size_ = s;
    texture_->resize_target(s.x, s.y);
    queue_redraw();
}

bool SubView::has_point(Vec2 local) const { return Rect2(0, 0, size_.x, size_.y).has_point(local); }

void SubView::_draw() {
    if (size_.x > 0 && size_.y > 0) draw_texture_rect(texture_, Rect2(0, 0, size_.x, size_.y));
}

void SubView::_gui_input(const InputEvent& local_event) {
    InputRouter& r = InputRouter::shared();
    if (r.route_view(this, local_event)) {
        accept_event();
        return;
    }
    // The event is not accepted here, so it can travel on after the callback.
    if (world_input_) world_input_(local_event);
}

}  // namespace engine
