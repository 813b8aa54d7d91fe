#include "game/通用/替身图.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/core/Strings.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include <unordered_map>

namespace {
using engine::Color;
using engine::Rect2;
using engine::Vec2;

// Luminance decides whether the label is dark or light, so it reads on any tile colour.
Color label_colour(Color c) {
    double lum = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return lum > 0.62 ? Color(0.12f, 0.1f, 0.08f, 1.0f) : Color(1.0f, 0.98f, 0.92f, 1.0f);
}
}  // namespace

// The rim, corner radius and text size scale with the shorter side: a 100 x 50 box has side 50, so
// a rim of 3 and a radius of 9. 贴图 repeats these factors, so a change here needs the same change
// there to keep both pictures alike.
void 替身图::绘制(engine::CanvasItem& 画布, const Rect2& 区域, Color 颜色, std::string_view 标签, 形状 形) {
    double side = std::min(区域.size.x, 区域.size.y);
    if (side <= 0.0) return;
    Color rim = 颜色.darkened(0.45);
    Color face = 颜色;
    Color shine = 颜色.lightened(0.35);
    shine.a = 0.55f;
    double rim_w = std::max(1.0, side * 0.06);
    if (形 == 形状::圆形) {
        Vec2 c = 区域.center();
        double r = side * 0.5;
        // Painted back to front: the smaller face disc covers the middle of the rim disc and
        // leaves a ring of rim_w, then the translucent highlight goes on top.
        画布.draw_circle(c, r, rim);
        画布.draw_circle(c, r - rim_w, face);
        画布.draw_circle(c + Vec2(-r * 0.22, -r * 0.28), r * 0.38, shine);
    } else {
        double radius = side * 0.18;
        画布.draw_rounded_rect(区域, radius, face, rim_w, rim);
        Rect2 top(区域.position + Vec2(rim_w * 1.5, rim_w * 1.5),
                  Vec2(区域.size.x - rim_w * 3, 区域.size.y * 0.38));
        画布.draw_rounded_rect(top, radius * 0.7, shine);
    }
    if (标签.empty()) return;
    int size = std::max(8, static_cast<int>(side * (engine::str::utf8_length(标签) > 1 ? 0.36 : 0.5)));
    auto& font = engine::Font::shared();
    double w = font.text_width(标签, size);
    // A long label on a wide box: smaller until it fits inside the rim.
    const double room = 区域.size.x - rim_w * 4;
    // The size shrinks in proportion to the excess: size 18 with a width of 57 in a room of 38
    // becomes 12. The floor of 8 wins over fitting, so a very long label can still be wider than
    // the room. The width is measured again because the centring below uses it.
    if (w > room && room > 0) {
        size = std::max(8, static_cast<int>(size * room / w));
        w = font.text_width(标签, size);
    }
    // Centres the span from ascent to descent, not the baseline: with ascent 20 and descent 6 the
    // baseline sits 7 below the centre, so the text reaches 13 above and 13 below it.
    double baseline = 区域.center().y + (font.ascent(size) - font.descent(size)) * 0.5;
    Color text = label_colour(颜色);
    // The red channel tells the two label colours apart: light text (1.0) gets the dark rim colour
    // as its outline, dark text (0.12) a faint white one.
    Color outline = text.r > 0.5f ? rim : Color(1, 1, 1, 0.4f);
    画布.draw_string(Vec2(区域.center().x - w * 0.5, baseline), 标签, size, text, side > 40 ? 2.0 : 1.0, outline);
}

// Hashes the bytes of the name to a hue and converts it from HSV with fixed saturation and value.
// Here c = 0.396 and m = 0.324, so each channel stays between 0.324 and 0.72. A hash remainder of
// 90 gives hue 1.5, sector 1 and x = 0.198, hence red 0.522, green 0.72, blue 0.324.
Color 替身图::名称配色(std::string_view 名称) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char ch : 名称) h = (h ^ ch) * 16777619u;
    const double hue = (h % 360u) / 60.0;
    const double s = 0.55, v = 0.72;
    const double c = v * s, x = c * (1.0 - std::abs(std::fmod(hue, 2.0) - 1.0)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return Color(r + m, g + m, b + m, 1.0);
}

namespace {
// Source-over of c with coverage k onto one pixel of img.
void blend_px(engine::Image& img, int x, int y, Color c, double k) {
    // The bounds test lets the bakers loop past the image edge, as bake_disc does for a disc that
    // touches it.
    if (k <= 0.0 || !img.in_bounds(x, y)) return;
    img.blend_pixel(x, y, c.with_alpha(c.a * std::min(k, 1.0)));
}
// An anti-aliased disc (coverage from the distance of each pixel centre).
void bake_disc(engine::Image& img, Vec2 c, double r, Color col) {
    // The box is a pixel larger than the disc on each side, so the soft fringe is not cut off.
    for (int y = int(c.y - r - 1); y <= int(c.y + r + 1); ++y)
        for (int x = int(c.x - r - 1); x <= int(c.x + r + 1); ++x) {
            const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
            // Coverage is 0.5 for a pixel centre exactly on the circle, 1 from half a pixel inside
            // and 0 from half a pixel outside.
            blend_px(img, x, y, col, r - d + 0.5);
        }
}
// An anti-aliased rounded rectangle.
void bake_rounded(engine::Image& img, const Rect2& r, double radius, Color col) {
    for (int y = int(r.position.y); y < int(r.end().y); ++y)
        for (int x = int(r.position.x); x < int(r.end().x); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The nearest point of the rectangle shrunk by the radius; the distance to it gives
            // round corners and straight sides with one formula. The radius must not exceed half
            // of either side, or clamp would get a lower bound above its upper one. The highlight
            // in 贴图 keeps to this: its radius is 0.126 of the side and half its height 0.19.
            const double cx = std::clamp(px, r.position.x + radius, r.end().x - radius);
            const double cy = std::clamp(py, r.position.y + radius, r.end().y - radius);
            const double d = std::hypot(px - cx, py - cy);
            const double edge = std::min({px - r.position.x, r.end().x - px, py - r.position.y, r.end().y - py});
            // Inside the shrunk rectangle d is 0 and says nothing about the border, so the
            // distance to the nearest edge is used there.
            blend_px(img, x, y, col, (d > 0 ? radius - d : edge) + 0.5);
        }
}
std::unordered_map<std::string, engine::TextureRef>& baked_cache() {
    static std::unordered_map<std::string, engine::TextureRef> cache;
    return cache;
}
std::unordered_map<int, engine::TextureRef>& motif_cache() {
    static std::unordered_map<int, engine::TextureRef> cache;
    return cache;
}
}  // namespace

engine::TextureRef 替身图::贴图(Color 颜色, std::string_view 标签, 形状 形, int 边长) {
    auto& cache = baked_cache();
    // Clamped before the key is built, so requests for 300 and 256 pixels share one entry.
    const int side = std::clamp(边长, 8, 256);
    // Each input that changes the pixels has to be part of the key. The label comes last, so a '|'
    // inside it cannot be mistaken for a separator.
    std::string key = std::to_string(颜色.to_rgba32()) + '|' + std::to_string(int(形)) + '|' +
                      std::to_string(side) + '|' + std::string(标签);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Reaching the cap empties the whole map instead of evicting single entries, so pictures asked
    // for afterwards are baked again.
    if (cache.size() >= 512) cache.clear();  // names come and go between fights
    engine::Image img(side, side);
    const Color rim = 颜色.darkened(0.45);
    Color shine = 颜色.lightened(0.35);
    shine.a = 0.55f;
    const double rim_w = std::max(1.0, side * 0.06);
    const Vec2 c(side * 0.5, side * 0.5);
    if (形 == 形状::圆形) {
        const double r = side * 0.5;
        bake_disc(img, c, r, rim);
        bake_disc(img, c, r - rim_w, 颜色);
        bake_disc(img, c + Vec2(-r * 0.22, -r * 0.28), r * 0.38, shine);
    } else {
        const double radius = side * 0.18;
        const Rect2 all(0, 0, side, side);
        bake_rounded(img, all, radius, rim);
        // The face radius is reduced by the rim width to keep both curves concentric: at side 64
        // the rim is 3.84, the outer radius 11.52 and the inner one 7.68.
        bake_rounded(img, all.grow(-rim_w), std::max(radius - rim_w, 0.0), 颜色);
        bake_rounded(img, Rect2(rim_w * 1.5, rim_w * 1.5, side - rim_w * 3, side * 0.38), radius * 0.7, shine);
    }
    if (!标签.empty()) {
        const int size = std::max(8, static_cast<int>(side * (engine::str::utf8_length(标签) > 1 ? 0.36 : 0.5)));
        auto& font = engine::Font::shared();
        const Color text = label_colour(颜色);
        const Color outline = text.r > 0.5f ? rim : Color(1, 1, 1, 0.4f);
        const engine::TextSprite& sp = engine::TextCache::get(标签, size, text, side > 40 ? 2 : 1, outline);
        if (sp.texture) {
            const double baseline = c.y + (font.ascent(size) - font.descent(size)) * 0.5;
            // Subtracting origin_x and, below, the sprite's baseline places the text origin inside
            // the sprite on the computed point, rather than the sprite's corner.
            const int x0 = int(std::lround(c.x - sp.width * 0.5)) - sp.origin_x;
            const int y0 = int(std::lround(baseline)) - sp.baseline;
            const engine::Image& glyphs = sp.texture->image();
            img.blend_from(glyphs, 0, 0, glyphs.width(), glyphs.height(), x0, y0);
        }
    }
    engine::TextureRef tex = engine::Texture::from_image(std::move(img));
    cache.emplace(std::move(key), tex);
    return tex;
}

namespace {
// One motif as a colour at a point of the unit square [-1, 1]^2 (y down); transparent outside.
Color chest_at(double x, double y) {
    const Color outline(0.24, 0.12, 0.04);
    const Color gold(0.98, 0.78, 0.22);
    const Color dark_gold(0.72, 0.5, 0.1);
    const double hw = 0.8;
    // The lid is half an ellipse, from y = -0.3 at the sides up to -0.62 in the middle. The max
    // keeps the square root from a negative argument.
    auto lid_top = [&](double px) { return -0.3 - 0.32 * std::sqrt(std::max(0.0, 1.0 - (px / hw) * (px / hw))); };
    // Tests the silhouette widened by grow. A point outside at 0 but inside at 0.08 belongs to the
    // outline band. The clamp gives that band the lid's side height beyond the half width.
    auto inside = [&](double px, double py, double grow) {
        if (std::abs(px) > hw + grow) return false;
        return py >= lid_top(std::clamp(px, -hw, hw)) - grow && py <= 0.72 + grow;
    };
    if (!inside(x, y, 0.0)) return inside(x, y, 0.08) ? outline : Color::transparent();
    // The lock plate and its keyhole, on the seam.
    if (std::abs(x) < 0.16 && y > -0.22 && y < 0.16) {
        // The lock is tested before the seam, bands and lid because it lies over them; the first
        // match returns, so the order of these tests is the stacking order.
        if (std::abs(x) > 0.12 || y < -0.18 || y > 0.12) return dark_gold;
        if (std::hypot(x, y + 0.03) < 0.05 || (std::abs(x) < 0.022 && y > -0.03 && y < 0.08)) return outline;
        return gold;
    }
    if (y > -0.12 && y < -0.07) return outline;  // the seam between lid and box
    // Taking the absolute value twice mirrors one band to x = -0.52 and 0.52. Each is 0.14 wide,
    // with a darker strip of 0.02 along both edges.
    if (std::abs(std::abs(x) - 0.52) < 0.07) return std::abs(std::abs(x) - 0.52) > 0.05 ? dark_gold : gold;
    if (y < -0.07) {
        if (y > -0.2) return gold;  // the lid's metal rim
        Color lid(0.66, 0.38, 0.16);
        if (x < -0.2 && y < -0.42) lid = lid.lightened(0.25);  // light on the curve
        return lid;
    }
    Color box(0.55, 0.3, 0.12);
    if (std::abs(y - 0.28) < 0.018 || std::abs(y - 0.5) < 0.018) box = box.darkened(0.3);  // planks
    if (y > 0.64) box = box.darkened(0.15);
    return box;
}

// Whether p lies inside the convex polygon given clockwise in screen coordinates.
bool in_convex(double x, double y, const Vec2* pts, int n) {
    // The cross product is negative when the point lies left of an edge, which for this winding
    // means outside. A point on an edge counts as inside, and the modulo joins the last corner to
    // the first.
    for (int i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0) return false;
    }
    return true;
}

Color gem_at(double x, double y) {
    static const Vec2 shape[5] = {{-0.42, -0.58}, {0.42, -0.58}, {0.86, -0.2}, {0.0, 0.82}, {-0.86, -0.2}};
    static const Vec2 rim[5] = {{-0.47, -0.66}, {0.47, -0.66}, {0.97, -0.21}, {0.0, 0.95}, {-0.97, -0.21}};
    // The sparkle: a small four-pointed star on the upper left facet.
    const double sx = std::abs(x + 0.34), sy = std::abs(y + 0.4);
    // The small product confines the star to thin arms along both axes, and the sum limits their
    // length to 0.2.
    if (sx * sy < 0.0016 && sx + sy < 0.2) return Color(1, 1, 1);
    if (!in_convex(x, y, shape, 5)) return in_convex(x, y, rim, 5) ? Color(0.05, 0.3, 0.42) : Color::transparent();
    const Color base(0.25, 0.82, 0.95);
    if (y < -0.2) {  // the crown: a bright table between two side facets
        // t runs from 0 at the top edge (y = -0.58) to 1 at the girdle (y = -0.2), so the half
        // width of the table grows from 0.22 to 0.34.
        const double t = (y + 0.58) / 0.38;
        const double table = 0.22 + 0.12 * t;
        if (std::abs(y + 0.2) < 0.02) return base.darkened(0.35);  // the girdle line
        if (x < -table) return base.lightened(0.2);
        if (x > table) return base.darkened(0.1);
        return base.lightened(0.55);
    }
    // The pavilion: three facets meeting at the point.
    const double w = 0.3 * (0.82 - y);
    if (x < -w) return base.darkened(0.15);
    if (x > w) return base.darkened(0.4);
    return base.lightened(0.1);
}

Color portal_at(double x, double y) {
    const double r = std::hypot(x, y);
    if (r > 0.94) return Color::transparent();
    if (r > 0.86) return Color(0.22, 0.04, 0.32);
    // Three arms winding inwards, brighter towards the eye of the swirl.
    const double theta = std::atan2(y, x);
    // Three times the angle makes three arms, and the radius term shifts their phase so that they
    // bend. The jump of atan2 at the left leaves no mark, since three full turns of phase give the
    // same sine.
    const double s = 0.5 + 0.5 * std::sin(3.0 * theta + 9.0 * r);
    Color c = Color(0.3, 0.08, 0.52).lerp(Color(0.78, 0.42, 1.0), s * s);
    if (r > 0.74) c = c.lerp(Color(0.9, 0.7, 1.0), (r - 0.74) / 0.12 * 0.6);
    if (r < 0.32) c = c.lerp(Color(0.97, 0.9, 1.0), 1.0 - r / 0.32);
    return c;
}
// A training post: a log on a foot, a crossbar for arms and a band of straw, its cut top showing
// the rings.
Color post_at(double x, double y) {
    // The union of log, cut top, crossbar and foot, each widened by g, so the outline follows the
    // joined shape and not the single parts.
    auto inside = [](double px, double py, double g) {
        const bool log = std::abs(px) < 0.26 + g && py > -0.72 - g && py < 0.82 + g;
        const bool top = std::hypot(px / (0.26 + g), (py + 0.72) / (0.1 + g)) <= 1.0;
        const bool bar = std::abs(px) < 0.8 + g && py > -0.4 - g && py < -0.24 + g;
        const bool foot = std::abs(px) < 0.52 + g && py > 0.74 - g && py < 0.9 + g;
        return log || top || bar || foot;
    };
    const Color outline(0.22, 0.12, 0.05);
    if (!inside(x, y, 0.0)) return inside(x, y, 0.07) ? outline : Color::transparent();
    if (std::hypot(x / 0.26, (y + 0.72) / 0.1) <= 1.0) {  // the cut end
        const double r = std::hypot(x / 0.26, (y + 0.72) / 0.1);
        // Each third of the radius starts with a dark quarter, so rings begin at r = 0, 1/3 and
        // 2/3.
        return std::fmod(r * 3.0, 1.0) < 0.25 ? Color(0.62, 0.42, 0.22) : Color(0.86, 0.68, 0.42);
    }
    if (y > 0.74) return Color(0.36, 0.22, 0.12);                              // foot
    // Only the part outside the log is coloured as crossbar, which makes the log stand in front of
    // it.
    if (y > -0.4 && y < -0.24 && std::abs(x) >= 0.26) return Color(0.56, 0.34, 0.16);  // crossbar
    if (y > 0.04 && y < 0.22) {                                                 // straw band
        const bool tie = std::abs(y - 0.13) < 0.025;
        return tie ? Color(0.6, 0.42, 0.16) : Color(0.93, 0.8, 0.42).darkened(std::abs(std::sin(x * 40)) * 0.12);
    }
    Color wood(0.64, 0.41, 0.2);
    if (std::abs(std::sin(x * 22.0 + y * 1.5)) < 0.18) wood = wood.darkened(0.22);  // grain
    if (x < -0.12) wood = wood.lightened(0.12);                                      // light on the left
    return wood;
}
}  // namespace

engine::TextureRef 替身图::图案贴图(图案 图, int 边长) {
    if (图 == 图案::无) return nullptr;
    auto& cache = motif_cache();
    const int side = std::clamp(边长, 8, 256);
    // The motif takes the low three bits: the gem (2) at side 64 has key 514. An enumerator of 8
    // or more would collide with the next side's keys.
    const int key = side * 8 + static_cast<int>(图);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // The portal is the fallback, so a new motif without its own branch here would be baked as a
    // portal.
    Color (*at)(double, double) = 图 == 图案::宝箱   ? chest_at
                                  : 图 == 图案::宝石 ? gem_at
                                  : 图 == 图案::木桩 ? post_at
                                                      : portal_at;
    engine::Image img(side, side);
    constexpr int kSub = 4;  // 4 x 4 samples a pixel smooth the edges
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    // Maps the centre of each subsample to [-1, 1]: at side 64 the first is 0.125
                    // / 64 * 2 - 1, about -0.996.
                    const double u = (px + (i + 0.5) / kSub) / side * 2.0 - 1.0;
                    const double v = (py + (j + 0.5) / kSub) / side * 2.0 - 1.0;
                    const Color c = at(u, v);
                    // Colours are summed weighted by alpha and divided by the alpha sum below, so
                    // transparent samples do not darken the edges. With 8 of 16 samples opaque the
                    // pixel keeps their colour at alpha 0.5.
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            // Skips the division by zero for a pixel that no sample hit.
            if (a <= 0) continue;
            img.set_pixel(px, py, Color(r / a, g / a, b / a, a / (kSub * kSub)));
        }
    engine::TextureRef tex = engine::Texture::from_image(std::move(img));
    cache.emplace(key, tex);
    return tex;
}

// A blank name gives "?". Code points from 0x2E80, where the CJK blocks begin, are wide enough to
// stand alone; otherwise "Li Wei" gives "Li", and a single letter stays single.
std::string 替身图::缩写(std::string_view 名称) {
    auto cps = engine::str::utf8_decode(engine::str::trim(名称));
    if (cps.empty()) return "?";
    if (cps[0] >= 0x2E80) return engine::str::utf8_encode(cps[0]);
    std::vector<char32_t> two(cps.begin(), cps.begin() + std::min<size_t>(2, cps.size()));
    return engine::str::utf8_encode(two);
}

替身图标::替身图标(std::string_view name) : engine::Control(name) {}

void 替身图标::设置(std::string_view 图片路径, Color 颜色, std::string_view 标签, 替身图::形状 形) {
    texture_ = nullptr;
    if (!图片路径.empty() && engine::TextureCache::exists(图片路径)) texture_ = engine::TextureCache::load(图片路径);
    color_ = 颜色;
    label_ = std::string(标签);
    shape_ = 形;
    rebake();
}

void 替身图标::设置预渲染(bool on) {
    prerender_ = on;
    rebake();
}

void 替身图标::设置图案(替身图::图案 图) {
    motif_ = 图;
    rebake();
}

// Order of preference: packaged picture, motif, baked tile, then null for direct drawing. A motif
// is baked even with prerendering off. Any new setter that affects the look has to end here, or
// baked_ stays stale and no redraw is queued.
void 替身图标::rebake() {
    if (texture_) baked_ = nullptr;
    else if (motif_ != 替身图::图案::无) baked_ = 替身图::图案贴图(motif_);
    else baked_ = prerender_ ? 替身图::贴图(color_, label_, shape_) : nullptr;
    queue_redraw();
}

// The area is read at draw time and the textures are stretched over it, so a resize needs no new
// bake.
void 替身图标::_draw() {
    Rect2 area(Vec2(0, 0), size());
    if (texture_) {
        draw_texture_rect(texture_, area);
        return;
    }
    if (baked_) {
        draw_texture_rect(baked_, area);
        return;
    }
    替身图::绘制(*this, area, color_, label_, shape_);
}

void 替身图::清空缓存() {
    baked_cache().clear();
    motif_cache().clear();
}
