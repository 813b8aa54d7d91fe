#pragma once
// Base of everything drawn on a canvas: 2D nodes (Node2D) and controls (engine/ui).
//
// Drawing: an item records a draw list when a redraw was requested (queue_redraw); the
// recording runs _draw(), then the draw callback, then the "draw" signal, all of which call
// the draw_* functions. The list stays until the next request, so unchanged items cost
// nothing to record. Tests read draw_list() (update_draw() records now if pending).
//
// Inheritance along the chain of canvas-item parents (a plain Node, a CanvasLayer or a
// SubView starts a fresh chain): the transform, visibility (a hidden item hides its whole
// subtree) and modulate; self_modulate tints this item only. z-index orders items within
// their canvas (absolute, or relative to the parent's), ties keep tree order.
//
// Pointer input (used by controls): an item whose mouse_filter() is not IGNORE and whose
// has_point() holds under the pointer may receive _gui_input with the event in its local
// coordinates; it calls accept_event() to consume it. See engine/input/InputRouter.h.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/input/MouseFilter.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rect2.h"
#include "engine/render/Transform2D.h"
#include "engine/scene/Node.h"

namespace engine {

class CanvasLayer;
class SubView;

class CanvasItem : public Node {
public:
    static constexpr int kZMin = -4096;
    static constexpr int kZMax = 4096;

    CanvasItem();
    explicit CanvasItem(std::string_view name);
    ~CanvasItem() override;
    std::string_view class_name() const override { return "CanvasItem"; }

    Signal draw_signal{this, "draw"};
    Signal visibility_changed{this, "visibility_changed"};

    // ---- Visibility
    bool is_visible() const { return visible_; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself and through every canvas-item, canvas-layer and sub-view ancestor.
    bool is_visible_in_tree() const;

    // ---- Colour
    Color modulate() const { return modulate_; }
    void set_modulate(Color c);
    Color self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color c);
    // Product of the modulates along the canvas-item chain, this item's included.
    Color inherited_modulate() const;
    BlendMode blend_mode() const { return blend_; }
    void set_blend_mode(BlendMode m) { blend_ = m; }

    // ---- Order
    int z_index() const { return z_index_; }
    void set_z_index(int z);
    bool is_z_relative() const { return z_relative_; }
    void set_z_as_relative(bool relative) { z_relative_ = relative; }
    int absolute_z_index() const;

    // ---- Clipping: when on, this item's descendants are cut to clip_rect() (local).
    bool clips_children() const { return clip_children_; }
    void set_clip_children(bool on) { clip_children_ = on; }
    virtual Rect2 clip_rect() const { return {}; }

    // ---- Transforms
    // This item's own transform in its parent item's frame (Node2D: position, rotation, scale).
    virtual Transform2D local_transform() const { return {}; }
    // From local coordinates to the canvas (the chain's top).
    Transform2D global_transform() const;
    // From the canvas to the pixels of the view it is drawn in (camera or canvas layer).
    Transform2D canvas_transform() const;
    // From local coordinates to the logical screen, through sub-views.
    Transform2D screen_transform() const;
    Vec2 to_global(Vec2 local) const { return global_transform().xform(local); }
    Vec2 to_local(Vec2 global) const { return global_transform().affine_inverse().xform(global); }
    Vec2 screen_to_local(Vec2 screen) const { return screen_transform().affine_inverse().xform(screen); }
    // The pointer's position in this item's local coordinates.
    Vec2 local_mouse_position() const;
    // Canvas-space pointer position (world coordinates under a camera).
    Vec2 global_mouse_position() const;

    // ---- Drawing
    void queue_redraw();
    bool redraw_pending() const { return redraw_pending_; }
    // Records now when a redraw is pending; answers whether it recorded.
    bool update_draw();
    const DrawList& draw_list() const { return draw_list_; }
    // Bounds of the recorded list (local), cached at recording.
    const Rect2& draw_bounds() const { return draw_bounds_; }
    // Extra drawing without subclassing; runs after _draw().
    void set_draw_callback(std::function<void(CanvasItem&)> f);

    void draw_line(Vec2 from, Vec2 to, Color color, double width = 1.0, bool antialiased = false);
    void draw_polyline(const std::vector<Vec2>& points, Color color, double width = 1.0, bool antialiased = false);
    void draw_rect(const Rect2& rect, Color color, bool filled = true, double width = 1.0);
    // Radii per corner: top-left, top-right, bottom-right, bottom-left.
    void draw_rounded_rect(const Rect2& rect, const float radii[4], Color fill, double border_width = 0.0,
                           Color border = Color::transparent(), bool filled = true);
    void draw_rounded_rect(const Rect2& rect, double radius, Color fill, double border_width = 0.0,
                           Color border = Color::transparent(), bool filled = true);
    void draw_circle(Vec2 center, double radius, Color color);
    void draw_arc(Vec2 center, double radius, double start_angle, double end_angle, int segments, Color color,
                  double width = 1.0, bool antialiased = false);
    void draw_ring(Vec2 center, double inner_radius, double outer_radius, Color color, int segments = 0);
    void draw_polygon(const std::vector<Vec2>& points, Color color);
    void draw_polygon(const std::vector<Vec2>& points, const std::vector<Color>& colors,
                      const std::vector<Vec2>& uvs = {}, TextureRef texture = nullptr);
    void draw_texture(const TextureRef& tex, Vec2 position, Color tint = Color::white());
    void draw_texture_rect(const TextureRef& tex, const Rect2& rect, Color tint = Color::white(), bool flip_h = false,
                           bool flip_v = false);
    void draw_texture_rect_region(const TextureRef& tex, const Rect2& rect, const Rect2& region,
                                  Color tint = Color::white(), bool flip_h = false, bool flip_v = false);
    // Text on one line, starting at the left end of its baseline.
    void draw_string(Vec2 baseline, std::string_view text, int font_size, Color color, double outline_size = 0.0,
                     Color outline_color = Color::black());
    // Later commands of this recording are drawn through t (inside the item).
    void draw_set_transform(const Transform2D& t);
    void draw_set_transform(Vec2 position, double rotation = 0.0, Vec2 scale = {1, 1});

    // ---- Pointer input (controls override these)
    virtual MouseFilter input_mouse_filter() const { return MouseFilter::IGNORE; }
    virtual bool has_point(Vec2 /*local*/) const { return false; }
    virtual void _gui_input(const InputEvent& /*local_event*/) {}
    virtual void _mouse_entered() {}
    virtual void _mouse_exited() {}
    // Consumes the event being delivered (pointer or key).
    void accept_event();

    // ---- Where it sits
    // The canvas-item parent (nullptr when the chain starts here).
    CanvasItem* parent_item() const;
    // The canvas layer it is drawn on (nullptr: the default canvas of its view).
    CanvasLayer* canvas_layer() const;
    // The sub-view it is drawn in (nullptr: the main screen).
    SubView* sub_view() const;

protected:
    virtual void _draw() {}
    void notify_enter_tree() override;
    void notify_exit_tree() override;

private:
    DrawList draw_list_;
    Rect2 draw_bounds_;
    std::function<void(CanvasItem&)> draw_callback_;
    Color modulate_;
    Color self_modulate_;
    int z_index_ = 0;
    BlendMode blend_ = BlendMode::MIX;
    bool visible_ = true;
    bool z_relative_ = true;
    bool clip_children_ = false;
    bool redraw_pending_ = true;
    bool drawing_ = false;
};

}  // namespace engine
