/*
 * Records drawing calls as a flat list of commands and derives a bounding box and a checksum from
 * it. Each recording method gets its command from push, which also renews the revision, and fills
 * it in place. Points, colours and uvs sit in three buffers that must stay equally long, because
 * one first/count pair indexes them all. A transform is a command too, so the order of the list
 * matters to whoever walks it.
 */
#include "engine/render/DrawList.h"

#include <atomic>
#include <cmath>

#include "engine/core/Strings.h"

namespace engine {

namespace {
// One counter serves all lists, so two separate edits cannot get the same number. It hands out 1
// first, which leaves 0 to lists that were never edited. Relaxed order is enough since only
// uniqueness counts.
std::atomic<uint64_t> g_revisions{0};
uint64_t next_revision() { return g_revisions.fetch_add(1, std::memory_order_relaxed) + 1; }
}  // namespace

const char* draw_op_name(DrawOp op) {
    switch (op) {
        case DrawOp::LINE: return "LINE";
        case DrawOp::POLYLINE: return "POLYLINE";
        case DrawOp::RECT: return "RECT";
        case DrawOp::ROUNDED_RECT: return "ROUNDED_RECT";
        case DrawOp::CIRCLE: return "CIRCLE";
        case DrawOp::ARC: return "ARC";
        case DrawOp::RING: return "RING";
        case DrawOp::POLYGON: return "POLYGON";
        case DrawOp::TEXTURE: return "TEXTURE";
        case DrawOp::TEXT: return "TEXT";
        case DrawOp::SET_TRANSFORM: return "SET_TRANSFORM";
    }
    return "?";
}

void DrawList::clear() {
    commands_.clear();
    points_.clear();
    colors_.clear();
    uvs_.clear();
    has_textures_ = false;
    // Clearing takes a fresh revision instead of going back to 0, so it counts as an edit like any
    // other.
    revision_ = next_revision();
}

// The reference points into commands_ and is valid only until the next push, which may reallocate
// the vector; callers fill it in at once.
DrawCommand& DrawList::push(DrawOp op) {
    commands_.emplace_back();
    commands_.back().op = op;
    revision_ = next_revision();
    return commands_.back();
}

size_t DrawList::count(DrawOp op) const {
    size_t n = 0;
    for (const auto& c : commands_) n += c.op == op;
    return n;
}

void DrawList::line(Vec2 from, Vec2 to, Color color, double width, bool antialiased) {
    DrawCommand& c = push(DrawOp::LINE);
    c.a = from;
    c.b = to;
    c.color = color;
    c.width = float(width);
    c.antialiased = antialiased;
}

void DrawList::polyline(const std::vector<Vec2>& pts, Color color, double width, bool antialiased, bool closed) {
    if (pts.size() < 2) return;
    DrawCommand& c = push(DrawOp::POLYLINE);
    // Taken before the insert, so it is the index of the first new point. With 4 points stored and
    // 3 added, first is 4, count is 3 and all three buffers end at 7.
    c.first = uint32_t(points_.size());
    c.count = uint32_t(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
    // Pads with default entries so that a later polygon's colours and uvs land at the same index
    // as its points.
    colors_.resize(points_.size());
    uvs_.resize(points_.size());
    c.color = color;
    c.width = float(width);
    c.antialiased = antialiased;
    c.closed = closed;
}

void DrawList::rect(const Rect2& r, Color color, bool filled, double width) {
    DrawCommand& c = push(DrawOp::RECT);
    c.rect = r;
    c.color = color;
    c.filled = filled;
    c.width = float(width);
}

void DrawList::rounded_rect(const Rect2& r, const float radii[4], Color fill, double border_width, Color border,
                            bool filled) {
    DrawCommand& c = push(DrawOp::ROUNDED_RECT);
    c.rect = r;
    // Null radii mean square corners.
    for (int i = 0; i < 4; ++i) c.corners[i] = radii ? radii[i] : 0.0f;
    c.color = fill;
    c.filled = filled;
    c.width = float(border_width);
    c.color2 = border;
}

void DrawList::circle(Vec2 center, double radius, Color color) {
    DrawCommand& c = push(DrawOp::CIRCLE);
    c.a = center;
    c.radius = radius;
    c.color = color;
}

void DrawList::arc(Vec2 center, double radius, double start_angle, double end_angle, int segments, Color color,
                   double width, bool antialiased) {
    DrawCommand& c = push(DrawOp::ARC);
    c.a = center;
    c.radius = radius;
    c.angle0 = start_angle;
    c.angle1 = end_angle;
    c.segments = segments;
    c.color = color;
    c.width = float(width);
    c.antialiased = antialiased;
}

void DrawList::ring(Vec2 center, double inner_radius, double outer_radius, Color color, int segments) {
    DrawCommand& c = push(DrawOp::RING);
    c.a = center;
    c.inner_radius = inner_radius;
    c.radius = outer_radius;
    c.color = color;
    c.segments = segments;
}

// A polygon has at least 3 points, so a single colour never passes for per-vertex colours and ends
// up in the command's own color.
void DrawList::polygon(const std::vector<Vec2>& pts, Color color) { polygon(pts, std::vector<Color>{color}); }

void DrawList::polygon(const std::vector<Vec2>& pts, const std::vector<Color>& cols, const std::vector<Vec2>& uv,
                       TextureRef tex) {
    if (pts.size() < 3) return;
    DrawCommand& c = push(DrawOp::POLYGON);
    c.first = uint32_t(points_.size());
    c.count = uint32_t(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
    c.color = cols.empty() ? Color::white() : cols.front();
    // Per-vertex colours need exactly one entry per point; with any other number the first colour
    // fills the whole shape, or white if there is none.
    c.has_colors = cols.size() == pts.size();
    if (c.has_colors) {
        colors_.insert(colors_.end(), cols.begin(), cols.end());
    } else {
        colors_.resize(points_.size());
    }
    // Must be worked out before tex is moved from below. Without a uv for each point the texture
    // is dropped as well, and the polygon is drawn in plain colour.
    c.has_uvs = tex && uv.size() == pts.size();
    if (c.has_uvs) {
        uvs_.insert(uvs_.end(), uv.begin(), uv.end());
    } else {
        uvs_.resize(points_.size());
    }
    c.texture = c.has_uvs ? std::move(tex) : nullptr;
    has_textures_ = has_textures_ || c.texture;
}

void DrawList::texture(TextureRef tex, const Rect2& dest, const Rect2& region, Color tint, bool flip_h,
                       bool flip_v) {
    if (!tex) return;
    DrawCommand& c = push(DrawOp::TEXTURE);
    c.texture = std::move(tex);
    has_textures_ = true;
    c.rect = dest;
    c.region = region;
    c.color = tint;
    c.flip_h = flip_h;
    c.flip_v = flip_v;
}

void DrawList::text(Vec2 baseline, std::string_view s, int font_size, Color color, double outline_size,
                    Color outline_color) {
    if (s.empty() || font_size <= 0) return;
    DrawCommand& c = push(DrawOp::TEXT);
    c.a = baseline;
    c.text.assign(s);
    c.font_size = font_size;
    c.color = color;
    c.width = float(outline_size);
    c.color2 = outline_color;
}

void DrawList::set_transform(const Transform2D& t) {
    DrawCommand& c = push(DrawOp::SET_TRANSFORM);
    c.transform = t;
}

// Walks the commands in order with the transform in force, maps each local box through it and
// merges the results. The any flag keeps the default rect out of the merge, which would otherwise
// pull the origin into the box.
Rect2 DrawList::bounds() const {
    bool any = false;
    Rect2 out;
    Transform2D t;
    auto add = [&](const Rect2& r) {
        Rect2 g = t.xform_rect(r);
        out = any ? out.merge(g) : g;
        any = true;
    };
    for (const auto& c : commands_) {
        switch (c.op) {
            case DrawOp::LINE: {
                Rect2 r{c.a, {0, 0}};
                add(r.expand_to(c.b).grow(c.width * 0.5));
                break;
            }
            case DrawOp::POLYLINE:
            case DrawOp::POLYGON: {
                // Recording refuses polylines under 2 points and polygons under 3, so p[0] exists.
                const Vec2* p = points(c);
                Rect2 r{p[0], {0, 0}};
                for (uint32_t i = 1; i < c.count; ++i) r = r.expand_to(p[i]);
                add(c.op == DrawOp::POLYLINE ? r.grow(c.width * 0.5) : r);
                break;
            }
            case DrawOp::RECT:
            case DrawOp::ROUNDED_RECT:
            case DrawOp::TEXTURE: add(c.rect); break;
            case DrawOp::CIRCLE:
            case DrawOp::RING: add(Rect2{c.a - Vec2{c.radius, c.radius}, {c.radius * 2, c.radius * 2}}); break;
            case DrawOp::ARC: {
                // The box covers the full circle whatever the angles, plus half the stroke: radius
                // 10 and width 4 give r = 12 and a box 24 wide.
                double r = c.radius + c.width * 0.5;
                add(Rect2{c.a - Vec2{r, r}, {r * 2, r * 2}});
                break;
            }
            case DrawOp::TEXT: {
                // Allows one font size of width per character: a length of 3 at size 20 gives 60
                // by 25, from 20 above the baseline to 5 below.
                double w = double(str::utf8_length(c.text)) * c.font_size;
                add(Rect2{c.a.x, c.a.y - c.font_size, w, c.font_size * 1.25});
                break;
            }
            // Replaces the previous transform; the two are not combined.
            case DrawOp::SET_TRANSFORM: t = c.transform; break;
        }
    }
    return any ? out : Rect2{};
}

namespace {
// Hashes in the FNV-1a manner, xor then multiply for each byte, so the order of the fields affects
// the result.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void i64(int64_t v) { bytes(&v, sizeof v); }
    // Rounding to 1/64 hides tiny differences: 10.001 becomes 640, just like 10.0, while 10.01
    // becomes 641.
    void real(double v) { i64(int64_t(std::llround(v * 64.0))); }
    void vec(Vec2 v) { real(v.x); real(v.y); }
    void color(Color c) { i64(c.to_rgba32()); }
};
}  // namespace

// Hashes the same fields for every kind of command, unused ones with their defaults. Neither the
// revision nor first goes in, so equal drawings recorded separately agree even if their points lie
// elsewhere in the buffers. Adding, dropping or reordering a field changes the sums.
uint64_t DrawList::checksum() const {
    Hasher h;
    for (const auto& c : commands_) {
        h.i64(int(c.op));
        // One bit per flag, so combinations stay distinct: filled and closed give 1 + 4 = 5.
        h.i64((c.filled ? 1 : 0) | (c.antialiased ? 2 : 0) | (c.closed ? 4 : 0) | (c.flip_h ? 8 : 0) |
              (c.flip_v ? 16 : 0));
        h.color(c.color);
        h.color(c.color2);
        h.real(c.width);
        h.i64(c.segments);
        h.i64(c.font_size);
        h.vec(c.a);
        h.vec(c.b);
        h.real(c.radius);
        h.real(c.inner_radius);
        h.real(c.angle0);
        h.real(c.angle1);
        for (float r : c.corners) h.real(r);
        h.vec(c.rect.position);
        h.vec(c.rect.size);
        h.vec(c.region.position);
        h.vec(c.region.size);
        for (uint32_t i = 0; i < c.count; ++i) {
            h.vec(points_[c.first + i]);
            if (c.has_colors) h.color(colors_[c.first + i]);
            if (c.has_uvs) h.vec(uvs_[c.first + i]);
        }
        if (c.texture) {
            h.i64(c.texture->width());
            h.i64(c.texture->height());
        }
        h.bytes(c.text.data(), c.text.size());
        h.vec(c.transform.x);
        h.vec(c.transform.y);
        h.vec(c.transform.origin);
    }
    return h.h;
}

}  // namespace engine
