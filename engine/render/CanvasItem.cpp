/*
 * Keeps the drawing state of a canvas item and works out what it inherits by climbing its
 * ancestors on request. Nothing inherited is cached, so a change to a parent shows in the next
 * query without any notice. Transforms build up from local to canvas, then to view pixels, then to
 * the screen, and pointer positions take the inverse way. Recording is separate: requests set a
 * flag, and update_draw() later rebuilds the draw list through the draw functions.
 */
#include "engine/render/CanvasItem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/NodeKind.h"
#include "engine/render/SubView.h"
#include "engine/scene/NodeCast.h"

namespace engine {

CanvasItem::CanvasItem() = default;
CanvasItem::CanvasItem(std::string_view name) : Node(name) {}
CanvasItem::~CanvasItem() = default;

void CanvasItem::set_visible(bool v) {
    if (v == visible_) return;
    // Stored before the signal, so handlers read the new state.
    visible_ = v;
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    // Goes through plain nodes too: they end the chain for transforms, but a hidden ancestor above
    // one still hides this item.
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* ci = as_canvas_item(n)) {
            if (!ci->visible_) return false;
        } else if (auto* layer = as_canvas_layer(n)) {
            if (!layer->is_visible()) return false;
        }
    }
    return true;
}

void CanvasItem::set_modulate(Color c) { modulate_ = c; }
void CanvasItem::set_self_modulate(Color c) { self_modulate_ = c; }

Color CanvasItem::inherited_modulate() const {
    Color c = modulate_;
    for (CanvasItem* p = parent_item(); p; p = p->parent_item()) c = p->modulate_ * c;
    return c;
}

void CanvasItem::set_z_index(int z) { z_index_ = std::clamp(z, kZMin, kZMax); }

int CanvasItem::absolute_z_index() const {
    int z = z_index_;
    const CanvasItem* cur = this;
    // Stops after the first absolute ancestor, whose z still counts: a relative 3 under an
    // absolute 5 gives 8, whatever lies above.
    while (cur->z_relative_) {
        CanvasItem* p = cur->parent_item();
        if (!p) break;
        z += p->z_index_;
        cur = p;
    }
    return std::clamp(z, kZMin, kZMax);
}

CanvasItem* CanvasItem::parent_item() const {
    Node* p = parent();
    if (!p) return nullptr;
    auto* ci = as_canvas_item(p);
    // A sub-view's children start a world of their own.
    if (!ci || as_sub_view(p)) return nullptr;
    return ci;
}

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* l = as_canvas_layer(n)) return l;
        // A layer outside the sub-view has no effect on what the view contains.
        if (as_sub_view(n)) return nullptr;
    }
    return nullptr;
}

SubView* CanvasItem::sub_view() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* v = as_sub_view(n)) return v;
    return nullptr;
}

Transform2D CanvasItem::global_transform() const {
    Transform2D t = local_transform();
    // Parents are multiplied on the left, so a point passes through this item's transform first
    // and the topmost one last.
    for (CanvasItem* p = parent_item(); p; p = p->parent_item()) t = p->local_transform() * t;
    return t;
}

Transform2D CanvasItem::canvas_transform() const {
    // A canvas layer replaces the camera; the two are not combined.
    if (CanvasLayer* l = canvas_layer()) return l->transform();
    Camera2D* cam = Camera2D::current_for(this);
    return cam ? cam->view_transform() : Transform2D();
}

Transform2D CanvasItem::screen_transform() const {
    Transform2D t = canvas_transform() * global_transform();
    if (SubView* v = sub_view()) t = v->screen_transform() * t;
    return t;
}

Vec2 CanvasItem::local_mouse_position() const { return screen_to_local(Input::mouse_position()); }

Vec2 CanvasItem::global_mouse_position() const {
    // The item's own transform is left out, so the result is in canvas coordinates wherever the
    // item stands.
    Transform2D to_screen = canvas_transform();
    if (SubView* v = sub_view()) to_screen = v->screen_transform() * to_screen;
    return to_screen.affine_inverse().xform(Input::mouse_position());
}

void CanvasItem::queue_redraw() { redraw_pending_ = true; }

void CanvasItem::set_draw_callback(std::function<void(CanvasItem&)> f) {
    draw_callback_ = std::move(f);
    redraw_pending_ = true;
}

bool CanvasItem::update_draw() {
    // The drawing_ check stops a call made during recording from clearing the list half way.
    if (!redraw_pending_ || drawing_) return false;
    // Cleared before the drawing code runs, so a queue_redraw() made inside it holds for the next
    // update; this is how an item can redraw continuously.
    redraw_pending_ = false;
    drawing_ = true;
    draw_list_.clear();
    _draw();
    if (draw_callback_) draw_callback_(*this);
    draw_signal.emit();
    drawing_ = false;
    // Taken last, when the draw callback and signal handlers have added their commands too.
    draw_bounds_ = draw_list_.bounds();
    return true;
}

// Like the other draw functions, this writes to draw_list_, which the next recording clears, so
// commands issued outside a recording do not last.
void CanvasItem::draw_line(Vec2 from, Vec2 to, Color color, double width, bool antialiased) {
    draw_list_.line(from, to, color, width, antialiased);
}
void CanvasItem::draw_polyline(const std::vector<Vec2>& points, Color color, double width, bool antialiased) {
    draw_list_.polyline(points, color, width, antialiased);
}
void CanvasItem::draw_rect(const Rect2& rect, Color color, bool filled, double width) {
    draw_list_.rect(rect, color, filled, width);
}
void CanvasItem::draw_rounded_rect(const Rect2& rect, const float radii[4], Color fill, double border_width,
                                   Color border, bool filled) {
    draw_list_.rounded_rect(rect, radii, fill, border_width, border, filled);
}
void CanvasItem::draw_rounded_rect(const Rect2& rect, double radius, Color fill, double border_width, Color border,
                                   bool filled) {
    const float r[4] = {float(radius), float(radius), float(radius), float(radius)};
    draw_list_.rounded_rect(rect, r, fill, border_width, border, filled);
}
void CanvasItem::draw_circle(Vec2 center, double radius, Color color) { draw_list_.circle(center, radius, color); }
void CanvasItem::draw_arc(Vec2 center, double radius, double start_angle, double end_angle, int segments,
                          Color color, double width, bool antialiased) {
    draw_list_.arc(center, radius, start_angle, end_angle, segments, color, width, antialiased);
}
void CanvasItem::draw_ring(Vec2 center, double inner_radius, double outer_radius, Color color, int segments) {
    draw_list_.ring(center, inner_radius, outer_radius, color, segments);
}
void CanvasItem::draw_polygon(const std::vector<Vec2>& points, Color color) { draw_list_.polygon(points, color); }
void CanvasItem::draw_polygon(const std::vector<Vec2>& points, const std::vector<Color>& colors,
                              const std::vector<Vec2>& uvs, TextureRef texture) {
    draw_list_.polygon(points, colors, uvs, std::move(texture));
}
void CanvasItem::draw_texture(const TextureRef& tex, Vec2 position, Color tint) {
    // A null texture is skipped here because its size is read to form the rectangle.
    if (tex) draw_list_.texture(tex, Rect2(position, tex->size()), {}, tint);
}
void CanvasItem::draw_texture_rect(const TextureRef& tex, const Rect2& rect, Color tint, bool flip_h, bool flip_v) {
    draw_list_.texture(tex, rect, {}, tint, flip_h, flip_v);
}
void CanvasItem::draw_texture_rect_region(const TextureRef& tex, const Rect2& rect, const Rect2& region, Color tint,
                                          bool flip_h, bool flip_v) {
    draw_list_.texture(tex, rect, region, tint, flip_h, flip_v);
}
void CanvasItem::draw_string(Vec2 baseline, std::string_view text, int font_size, Color color, double outline_size,
                             Color outline_color) {
    draw_list_.text(baseline, text, font_size, color, outline_size, outline_color);
}
void CanvasItem::draw_set_transform(const Transform2D& t) { draw_list_.set_transform(t); }
void CanvasItem::draw_set_transform(Vec2 position, double rotation, Vec2 scale) {
    draw_list_.set_transform(Transform2D::make(position, rotation, scale));
}

void CanvasItem::accept_event() { InputRouter::shared().accept(); }

// Records afresh on entry even if a list exists from an earlier stay.
void CanvasItem::notify_enter_tree() { redraw_pending_ = true; }
void CanvasItem::notify_exit_tree() {}

}  // namespace engine
