#pragma once
// The recorded drawing of one canvas item, in the item's local coordinates.
// Items record on a redraw request; the backend replays the list every frame, and tests read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Rect2.h"
#include "engine/render/Texture.h"
#include "engine/render/Transform2D.h"
#include "engine/render/Vec2.h"

namespace engine {

enum class DrawOp : uint8_t {
    LINE,           // a -> b, width, antialiased
    POLYLINE,       // points, width, antialiased, closed
    RECT,           // rect, filled or outlined with width
    ROUNDED_RECT,   // rect, corner radii, fill colour (filled) and border (width, color2)
    CIRCLE,         // disc: centre a, radius
    ARC,            // centre a, radius, angle0 -> angle1 (radians), segments, width, antialiased
    RING,           // centre a, inner radius, outer radius (radius), segments
    POLYGON,        // points (a fan for convex, ear-clipped otherwise), per-vertex colours optional
    TEXTURE,        // texture into rect from region, tint in color, flips
    TEXT,           // baseline start a, font_size, text, color; outline (width, color2)
    SET_TRANSFORM,  // later commands use this transform inside the item
};

const char* draw_op_name(DrawOp op);

struct DrawCommand {
    DrawOp op = DrawOp::LINE;
    bool filled = true;
    bool antialiased = false;
    bool closed = false;
    bool flip_h = false;
    bool flip_v = false;
    Color color;
    Color color2;          // border / outline colour
    float width = 1.0f;    // line or border width, text outline size
    int segments = 0;      // arcs and rings: 0 picks one from the radius
    int font_size = 0;
    Vec2 a, b;
    double radius = 0.0, inner_radius = 0.0;
    double angle0 = 0.0, angle1 = 0.0;
    float corners[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
    Rect2 rect;
    Rect2 region;          // texture source in pixels; zero size means the whole texture
    uint32_t first = 0, count = 0;    // points (and colours, uvs) in the list's buffers
    bool has_colors = false, has_uvs = false;
    TextureRef texture;
    std::string text;
    Transform2D transform;
};

class DrawList {
public:
    void clear();
    bool empty() const { return commands_.empty(); }
    size_t size() const { return commands_.size(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    const DrawCommand& operator[](size_t i) const { return commands_[i]; }
    // The points of a POLYLINE or POLYGON command (and its colours and uvs when it has them).
    const Vec2* points(const DrawCommand& c) const { return points_.data() + c.first; }
    const Color* colors(const DrawCommand& c) const { return c.has_colors ? colors_.data() + c.first : nullptr; }
    const Vec2* uvs(const DrawCommand& c) const { return c.has_uvs ? uvs_.data() + c.first : nullptr; }
    // Number of commands of one kind.
    size_t count(DrawOp op) const;
    // Bounding box of everything drawn (texts estimated from size); empty rect when nothing.
    Rect2 bounds() const;
    // Stable fingerprint of the commands (geometry to 1/64 px, colours to 8 bits, texts, texture sizes).
    uint64_t checksum() const;
    // Changes with every edit and is never shared by two lists' contents: equal revisions mean
    // the same commands, so the backend can tell an unchanged item without reading its list.
    uint64_t revision() const { return revision_; }
    // Some command draws a texture (its pixels may change while the list stays the same).
    bool has_textures() const { return has_textures_; }

    void line(Vec2 from, Vec2 to, Color color, double width = 1.0, bool antialiased = false);
    void polyline(const std::vector<Vec2>& pts, Color color, double width = 1.0, bool antialiased = false,
                  bool closed = false);
    void rect(const Rect2& r, Color color, bool filled = true, double width = 1.0);
    void rounded_rect(const Rect2& r, const float radii[4], Color fill, double border_width = 0.0,
                      Color border = Color::transparent(), bool filled = true);
    void circle(Vec2 center, double radius, Color color);
    void arc(Vec2 center, double radius, double start_angle, double end_angle, int segments, Color color,
             double width = 1.0, bool antialiased = false);
    void ring(Vec2 center, double inner_radius, double outer_radius, Color color, int segments = 0);
    void polygon(const std::vector<Vec2>& pts, Color color);
    void polygon(const std::vector<Vec2>& pts, const std::vector<Color>& colors,
                 const std::vector<Vec2>& uvs = {}, TextureRef texture = nullptr);
    void texture(TextureRef tex, const Rect2& dest, const Rect2& region = {}, Color tint = Color::white(),
                 bool flip_h = false, bool flip_v = false);
    void text(Vec2 baseline, std::string_view text, int font_size, Color color, double outline_size = 0.0,
              Color outline_color = Color::black());
    void set_transform(const Transform2D& t);

private:
    DrawCommand& push(DrawOp op);
    std::vector<DrawCommand> commands_;
    std::vector<Vec2> points_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    uint64_t revision_ = 0;
    bool has_textures_ = false;
};

}  // namespace engine
