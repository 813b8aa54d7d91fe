/*
 * Walks the node tree once and lists what each view has to draw, back to front. collect() opens a
 * frame for the main screen, walk() carries inherited state down and adds an entry for each
 * visible item, and sub-views open frames of their own on the way. Sorting follows, and
 * entry_for() searches an index it builds later from the sorted frames. Frames and entries are
 * overwritten by the next collect(), so pointers to them must not be kept across it.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <functional>

#include "engine/render/Camera2D.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/NodeKind.h"
#include "engine/render/SubView.h"

namespace engine {

namespace {
Vec2 g_screen_size{720, 1280};
}

Vec2 Canvas::screen_size() { return g_screen_size; }
void Canvas::set_screen_size(Vec2 size) { g_screen_size = size; }

struct Canvas::Ctx {
    size_t frame = 0;
    int layer = 0;
    uint32_t layer_order = 0;
    Transform2D layer_xform;  // canvas -> view pixels
    Transform2D parent_xform; // parent item -> canvas
    Color parent_mod;
    int parent_z = 0;
    bool in_chain = false;
    bool clipped = false;
    Rect2 clip;
};

size_t Canvas::begin_view(SubView* view, Vec2 size) {
    // An index is returned, not a reference: a nested sub-view may grow frames_ and move its
    // elements. Old frames are reused so that their entry lists keep their memory.
    size_t i = frame_count_++;
    if (i >= frames_.size()) frames_.emplace_back();
    ViewFrame& f = frames_[i];
    f.view = view;
    f.size = size;
    f.entries.clear();
    f.clear = view ? view->clear_color() : Color::transparent();
    Camera2D* cam = Camera2D::current_in_view(view);
    f.camera = cam ? cam->view_transform() : Transform2D();
    return i;
}

void Canvas::collect(Node* root, bool record, bool index, bool sub_views) {
    frame_count_ = 0;
    draw_order_.clear();
    index_.clear();
    record_ = record;
    indexing_ = index;
    sub_views_ = sub_views;
    order_ = 0;
    layer_order_ = 0;
    Ctx ctx;
    ctx.frame = begin_view(nullptr, g_screen_size);
    ctx.layer_xform = frames_[ctx.frame].camera;
    if (root) walk(root, ctx);
    frames_.resize(frame_count_);
    // The layer number decides first, then the layer's place in the tree, then z, then tree order.
    // The default canvas has layer_order 0, so it comes before a canvas layer that is also
    // numbered 0.
    auto before = [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.layer_order != b.layer_order) return a.layer_order < b.layer_order;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    };
    // Mostly in order already; the stable sort would allocate its buffer every frame.
    for (ViewFrame& f : frames_)
        if (!std::is_sorted(f.entries.begin(), f.entries.end(), before))
            std::stable_sort(f.entries.begin(), f.entries.end(), before);
    index_built_ = false;
    // Frame 0 goes last. If the main screen shows view A (frame 1) and A shows B (frame 2), the
    // order is 2, 1, 0.
    draw_order_.push_back(0);
}

void Canvas::walk(Node* n, Ctx& ctx) {
    if (auto* item = as_canvas_item(n)) {
        // The whole subtree is skipped, and a redraw pending in it stays pending.
        if (!item->is_visible()) return;
        Transform2D g = ctx.in_chain ? ctx.parent_xform * item->local_transform() : item->local_transform();
        Color mod = (ctx.in_chain ? ctx.parent_mod : Color::white()) * item->modulate();
        // A relative z of 3 under a parent at 5 gives 8; an absolute one ignores the parent.
        int z = item->is_z_relative() && ctx.in_chain ? ctx.parent_z + item->z_index() : item->z_index();
        z = std::clamp(z, CanvasItem::kZMin, CanvasItem::kZMax);
        if (record_) item->update_draw();
        CanvasEntry e;
        e.item = item;
        e.xform = ctx.layer_xform * g;
        e.modulate = mod * item->self_modulate();
        // The item itself is cut by its ancestors' clip; its own clip_rect() counts only for
        // children.
        e.clip = ctx.clip;
        e.clipped = ctx.clipped;
        e.blend = item->blend_mode();
        e.layer = ctx.layer;
        e.layer_order = ctx.layer_order;
        e.z = z;
        e.order = order_++;
        frames_[ctx.frame].entries.push_back(e);

        Ctx child = ctx;
        child.parent_xform = g;
        child.parent_mod = mod;
        child.parent_z = z;
        child.in_chain = true;
        if (item->clips_children()) {
            Rect2 r = e.xform.xform_rect(item->clip_rect());
            child.clip = ctx.clipped ? r.intersection(ctx.clip) : r;
            child.clipped = true;
        }
        // The view's own entry is already in the outer frame. Its content starts from a fresh
        // context, so the outer transform, tint, z and clip do not reach it.
        if (auto* view = as_sub_view(n)) {
            if (!sub_views_) return;
            Vec2i s = view->size();
            Ctx inner;
            inner.frame = begin_view(view, s.to_vec2());
            inner.layer_xform = frames_[inner.frame].camera;
            size_t my_frame = inner.frame;
            for (Node* c : n->children()) walk(c, inner);
            draw_order_.push_back(my_frame);
            return;
        }
        for (Node* c : n->children()) walk(c, child);
        return;
    }
    if (auto* layer = as_canvas_layer(n)) {
        if (!layer->is_visible()) return;
        // A fresh context: the camera, the clip and the tint from above do not apply on a canvas
        // layer.
        Ctx child;
        child.frame = ctx.frame;
        child.layer = layer->layer();
        child.layer_order = ++layer_order_;
        child.layer_xform = layer->transform();
        for (Node* c : n->children()) walk(c, child);
        return;
    }
    // A plain node breaks the chain for transform, tint and z, while layer and clip carry on.
    Ctx child = ctx;
    child.in_chain = false;
    child.parent_z = 0;
    // Back on the default canvas of the view only when the layer was the view's default one.
    for (Node* c : n->children()) walk(c, child);
}

const ViewFrame* Canvas::frame_for(const SubView* view) const {
    for (const ViewFrame& f : frames_)
        if (f.view == view) return &f;
    return nullptr;
}

const CanvasEntry* Canvas::entry_for(const CanvasItem* item) const {
    if (!indexing_) return nullptr;
    if (!index_built_) {
        // Built on the first ask, as a sorted list (not a hash map): a hit test that asks every
        // frame allocates nothing once it has grown, and one that never asks costs nothing.
        index_.clear();
        for (size_t fi = 0; fi < frames_.size(); ++fi)
            for (size_t ei = 0; ei < frames_[fi].entries.size(); ++ei)
                index_.push_back(IndexEntry{frames_[fi].entries[ei].item, uint32_t(fi), uint32_t(ei)});
        // std::less gives a total order for unrelated pointers, which the plain operator does not
        // promise.
        std::sort(index_.begin(), index_.end(),
                  [](const IndexEntry& a, const IndexEntry& b) { return std::less<>()(a.item, b.item); });
        index_built_ = true;
    }
    auto it = std::lower_bound(index_.begin(), index_.end(), item, [](const IndexEntry& a, const CanvasItem* b) {
        return std::less<>()(a.item, b);
    });
    // lower_bound() gives the first item not less than the one sought, so a missing item must be
    // told apart here.
    if (it == index_.end() || it->item != item) return nullptr;
    return &frames_[it->frame].entries[it->entry];
}

size_t Canvas::item_count() const {
    size_t n = 0;
    for (const ViewFrame& f : frames_) n += f.entries.size();
    return n;
}

}  // namespace engine
