/*
 * Shows a texture inside a control. fit() turns a stretch mode and two sizes into a target
 * rectangle and a source region, and _draw() hands these to the canvas calls; tiling is the
 * exception and is drawn by its own loop. Changes that affect the texture's own size also renew
 * the minimum size.
 */
#include "engine/ui/TextureRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextureRect::TextureRect(std::string_view name) : Control(name) { set_mouse_filter(MouseFilter::PASS); }

void TextureRect::set_texture(TextureRef t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    update_minimum_size();
    queue_redraw();
}

void TextureRect::set_stretch_mode(StretchMode m) {
    stretch_ = m;
    queue_redraw();
}

void TextureRect::set_expand_mode(ExpandMode m) {
    expand_ = m;
    update_minimum_size();
}

void TextureRect::set_tint(Color c) {
    tint_ = c;
    queue_redraw();
}

void TextureRect::set_flip_h(bool on) {
    flip_h_ = on;
    queue_redraw();
}

void TextureRect::set_flip_v(bool on) {
    flip_v_ = on;
    queue_redraw();
}

Vec2 TextureRect::_get_minimum_size() const {
    if (!texture_ || expand_ == ExpandMode::IGNORE_SIZE) return {};
    return texture_->size();
}

void TextureRect::fit(StretchMode mode, Vec2 ts, Vec2 box, Rect2& dest, Rect2& region) {
    // An empty region stands for the whole image; callers test region.size.x to choose the draw
    // call.
    region = {};
    dest = {{0, 0}, box};
    // Guards the divisions by the image size below.
    if (ts.x <= 0 || ts.y <= 0) return;
    switch (mode) {
        case StretchMode::SCALE:
        case StretchMode::TILE:
            break;
        case StretchMode::KEEP:
            dest = {{0, 0}, ts};
            break;
        case StretchMode::KEEP_CENTERED:
            // Rounding down keeps the image on whole units. An image larger than the box gets a
            // negative position: 65 wide in 60 gives -3.
            dest = {{std::floor((box.x - ts.x) * 0.5), std::floor((box.y - ts.y) * 0.5)}, ts};
            break;
        case StretchMode::KEEP_ASPECT:
        case StretchMode::KEEP_ASPECT_CENTERED: {
            // The smaller ratio makes both sides fit. A 100x50 image in a 60x60 box gets 0.6, so
            // 60x30, centred at y 15.
            double s = std::min(box.x / ts.x, box.y / ts.y);
            Vec2 sz = ts * s;
            Vec2 p = mode == StretchMode::KEEP_ASPECT_CENTERED ? (box - sz) * 0.5 : Vec2{};
            dest = {p, sz};
            break;
        }
        case StretchMode::KEEP_ASPECT_COVERED: {
            // Show the middle part of the image that has the box's shape.
            double s = std::max(box.x / ts.x, box.y / ts.y);
            // The box measured in image units. For 100x50 in 60x60 the scale is 1.2, the part
            // 50x50, and the region starts at x 25.
            Vec2 part = box / s;
            region = {(ts - part) * 0.5, part};
            break;
        }
    }
}

void TextureRect::_draw() {
    if (!texture_) return;
    Vec2 sz = size();
    if (stretch_ == StretchMode::TILE) {
        Vec2 ts = texture_->size();
        if (ts.x <= 0 || ts.y <= 0) return;
        for (double y = 0; y < sz.y; y += ts.y) {
            for (double x = 0; x < sz.x; x += ts.x) {
                // The last column and row are cut at the edge: width 100 with 40-wide tiles gives
                // 40, 40 and 20.
                double w = std::min(ts.x, sz.x - x), h = std::min(ts.y, sz.y - y);
                draw_texture_rect_region(texture_, {x, y, w, h}, {0, 0, w, h}, tint_, flip_h_, flip_v_);
            }
        }
        return;
    }
    Rect2 dest, region;
    fit(stretch_, texture_->size(), sz, dest, region);
    if (region.size.x > 0) draw_texture_rect_region(texture_, dest, region, tint_, flip_h_, flip_v_);
    else draw_texture_rect(texture_, dest, tint_, flip_h_, flip_v_);
}

}  // namespace engine
