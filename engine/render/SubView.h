#pragma once
// A sub-view: its children form a 2D world of their own, drawn into a texture of size()
// pixels with its own camera and canvas layers; the texture is drawn at this item's origin.
// Pointer events over it are handed to the controls inside it in view coordinates (see
// InputRouter); what they leave reaches the world_input callback and then goes on.
#include <functional>

#include "engine/render/CanvasItem.h"

namespace engine {

class SubView : public CanvasItem {
public:
    SubView();
    explicit SubView(std::string_view name);
    ~SubView() override;
    std::string_view class_name() const override { return "SubView"; }

    // Top-left corner in the parent item's frame.
    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    Transform2D local_transform() const override { return Transform2D::translation(position_); }
    Vec2i size() const { return size_; }
    void set_size(Vec2i s);
    Color clear_color() const { return clear_color_; }
    // The view is opaque: each frame starts from this colour (the software renderer cannot
    // build up alpha in a texture, so a see-through view would lose what it draws).
    void set_clear_color(Color c) { clear_color_ = c.with_alpha(1.0); }
    bool updates() const { return update_; }
    // A view that does not update keeps its last picture.
    void set_updates(bool on) { update_ = on; }

    // The picture of the view (a render target; its pixels live on the backend).
    const TextureRef& texture() const { return texture_; }
    // View pixels <-> this item's local coordinates are the same (drawn 1:1 at the origin).
    void set_world_input(std::function<void(const InputEvent&)> f) { world_input_ = std::move(f); }

    MouseFilter input_mouse_filter() const override { return filter_; }
    void set_mouse_filter(MouseFilter f) { filter_ = f; }
    bool has_point(Vec2 local) const override;
    void _gui_input(const InputEvent& local_event) override;

protected:
    void _draw() override;

private:
    Vec2 position_;
    Vec2i size_{0, 0};
    Color clear_color_ = Color(0.06, 0.06, 0.08, 1.0);
    TextureRef texture_;
    std::function<void(const InputEvent&)> world_input_;
    MouseFilter filter_ = MouseFilter::PASS;
    bool update_ = true;
};

}  // namespace engine
