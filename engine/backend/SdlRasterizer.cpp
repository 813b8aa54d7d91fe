#include "engine/backend/SdlRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/SoftRaster.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/SubView.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {

uint64_t g_generation = 1;

inline SDL_Color to_sdl(Color c) { return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()}; }
inline SDL_Color with_alpha(SDL_Color c, double f) {
    c.a = uint8_t(std::clamp(c.a * f, 0.0, 255.0));
    return c;
}

SDL_BlendMode sdl_blend(BlendMode b) { return b == BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

int circle_segments(double r) { return std::clamp(int(r * 0.6) + 10, 10, 72); }

// The points of a unit circle in n steps, from_angle(2 pi i / n), worked out once per n:
// circles, rings and round joins repeat the same few step counts every frame.
const Vec2* unit_circle(int n) {
    static std::vector<Vec2> tables[257];
    if (n <= 0 || n > 256) return nullptr;
    std::vector<Vec2>& t = tables[n];
    if (t.empty())
        for (int i = 0; i < n; ++i) t.push_back(Vec2::from_angle(2 * M_PI * i / n));
    return t.data();
}

// A rounded corner's directions, from_angle(start + pi/2 * i / segs), once per corner and count.
const Vec2* corner_arc(int corner, int segs) {
    static std::vector<Vec2> tables[4][17];
    static const double starts[4] = {M_PI, 1.5 * M_PI, 0.0, 0.5 * M_PI};
    if (corner < 0 || corner > 3 || segs <= 0 || segs > 16) return nullptr;
    std::vector<Vec2>& t = tables[corner][segs];
    if (t.empty())
        for (int i = 0; i <= segs; ++i) t.push_back(Vec2::from_angle(starts[corner] + 0.5 * M_PI * i / segs));
    return t.data();
}

// Ear clipping; indices into pts (any orientation, no holes).
void triangulate(const std::vector<Vec2>& pts, std::vector<int>& out, std::vector<int>& work) {
    out.clear();
    size_t n = pts.size();
    if (n < 3) return;
    double area = 0;
    for (size_t i = 0; i < n; ++i) area += pts[i].cross(pts[(i + 1) % n]);
    work.resize(n);
    for (size_t i = 0; i < n; ++i) work[i] = int(area >= 0 ? i : n - 1 - i);
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        double d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
        return d1 >= 0 && d2 >= 0 && d3 >= 0;
    };
    size_t guard = 0;
    while (work.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < work.size(); ++i) {
            int ia = work[(i + work.size() - 1) % work.size()], ib = work[i], ic = work[(i + 1) % work.size()];
            Vec2 a = pts[size_t(ia)], b = pts[size_t(ib)], c = pts[size_t(ic)];
            if ((b - a).cross(c - b) <= 0) continue;  // reflex
            bool ear = true;
            for (int k : work) {
                if (k == ia || k == ib || k == ic) continue;
                if (inside(pts[size_t(k)], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.push_back(ia);
            out.push_back(ib);
            out.push_back(ic);
            work.erase(work.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate input: fall back to a fan of what is left
    }
    for (size_t i = 1; i + 1 < work.size(); ++i) {
        out.push_back(work[0]);
        out.push_back(work[i]);
        out.push_back(work[i + 1]);
    }
}

}  // namespace

// Uploaded tiles of one texture.
class SdlGpuTexture : public GpuTexture {
public:
    ~SdlGpuTexture() override {
        if (generation == g_generation)
            for (auto& t : tiles)
                if (t.tex) SDL_DestroyTexture(t.tex);
    }
    uint64_t generation = 0;
    uint64_t version = 0;
    std::vector<SdlRasterizer::Tile> tiles;
};

// The CPU copy of a texture for offscreen mode (or the picture of a sub-view).
class SoftGpuTexture : public GpuTexture {
public:
    ~SoftGpuTexture() override {
        if (surf) SDL_FreeSurface(surf);
    }
    uint64_t version = 0;
    SDL_Surface* surf = nullptr;
    bool opaque = false;  // every pixel has full alpha: plain copies need no blending
    uint64_t drawn = 0;   // a sub-view's picture: bumped each time it is drawn anew
    SdlRasterizer::FrameMemory memory;
};

namespace {
bool all_opaque(const Image& img) {
    const uint8_t* p = img.data();
    const size_t n = img.byte_size();
    for (size_t i = 3; i < n; i += 4)
        if (p[i] != 255) return false;
    return n > 0;
}
}  // namespace

uint64_t SdlRasterizer::generation() { return g_generation; }

SdlRasterizer::SdlRasterizer(SDL_Surface* screen) : soft_screen_(screen), target_(screen) {
    max_texture_ = 1 << 30;
    verts_.reserve(8192);
    idx_.reserve(16384);
    if (screen) soft_clip_ = SDL_Rect{0, 0, screen->w, screen->h};
}

SDL_Surface* SdlRasterizer::surface_for(const Texture& t) {
    auto* gpu = dynamic_cast<SoftGpuTexture*>(t.gpu());
    if (gpu && gpu->version == t.version() && gpu->surf) return gpu->surf;
    if (t.width() <= 0 || t.height() <= 0) return nullptr;
    auto fresh = std::make_unique<SoftGpuTexture>();
    fresh->version = t.version();
    fresh->surf = SDL_CreateRGBSurfaceWithFormat(0, t.width(), t.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!fresh->surf) return nullptr;
    if (!t.is_render_target()) {
        SDL_ConvertPixels(t.width(), t.height(), SDL_PIXELFORMAT_RGBA32, t.image().data(), t.width() * 4,
                          SDL_PIXELFORMAT_ARGB8888, fresh->surf->pixels, fresh->surf->pitch);
        fresh->opaque = all_opaque(t.image());
        ++stats_.uploads;
    }
    SDL_SetSurfaceBlendMode(fresh->surf, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(fresh->surf, 0);
    SDL_Surface* out = fresh->surf;
    t.set_gpu(std::move(fresh));
    return out;
}

SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer) : renderer_(renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) target_size_ = {double(w), double(h)};
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        int lim = std::min(info.max_texture_width > 0 ? info.max_texture_width : 8192,
                           info.max_texture_height > 0 ? info.max_texture_height : 8192);
        max_texture_ = std::min(lim, 4096);
    }
    verts_.reserve(8192);
    idx_.reserve(16384);
}

SdlRasterizer::~SdlRasterizer() {
    // The renderer frees its textures itself; uploaded tiles must not be freed again.
    ++g_generation;
}

void SdlRasterizer::set_max_texture_size(int pixels) { max_texture_ = std::max(16, pixels); }

const std::vector<SdlRasterizer::Tile>* SdlRasterizer::tiles_for(const Texture& t) {
    auto* gpu = dynamic_cast<SdlGpuTexture*>(t.gpu());
    if (gpu && gpu->generation == g_generation && gpu->version == t.version()) return &gpu->tiles;
    if (t.width() <= 0 || t.height() <= 0) return nullptr;
    if (gpu && gpu->generation == g_generation) {
        // Same size and plain pixels: update in place.
        if (!t.is_render_target() && gpu->tiles.size() == 1 && gpu->tiles[0].w == t.width() &&
            gpu->tiles[0].h == t.height() && gpu->tiles[0].tex) {
            std::vector<uint8_t> buf(size_t(t.width()) * size_t(t.height()) * 4);
            SDL_ConvertPixels(t.width(), t.height(), SDL_PIXELFORMAT_RGBA32, t.image().data(), t.width() * 4,
                              SDL_PIXELFORMAT_ARGB8888, buf.data(), t.width() * 4);
            SDL_UpdateTexture(gpu->tiles[0].tex, nullptr, buf.data(), t.width() * 4);
            gpu->version = t.version();
            ++stats_.uploads;
            return &gpu->tiles;
        }
    }
    auto fresh = std::make_unique<SdlGpuTexture>();
    fresh->generation = g_generation;
    fresh->version = t.version();
    if (t.is_render_target()) {
        Tile tile;
        tile.w = t.width();
        tile.h = t.height();
        tile.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tile.w, tile.h);
        if (tile.tex) SDL_SetTextureBlendMode(tile.tex, SDL_BLENDMODE_BLEND);
        fresh->tiles.push_back(tile);
    } else {
        int step = max_texture_;
        std::vector<uint8_t> buf;
        for (int y = 0; y < t.height(); y += step) {
            for (int x = 0; x < t.width(); x += step) {
                Tile tile;
                tile.x = x;
                tile.y = y;
                tile.w = std::min(step, t.width() - x);
                tile.h = std::min(step, t.height() - y);
                tile.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tile.w,
                                             tile.h);
                if (tile.tex) {
                    buf.resize(size_t(tile.w) * size_t(tile.h) * 4);
                    const uint8_t* src = t.image().data() + (size_t(y) * size_t(t.width()) + size_t(x)) * 4;
                    SDL_ConvertPixels(tile.w, tile.h, SDL_PIXELFORMAT_RGBA32, src, t.width() * 4,
                                      SDL_PIXELFORMAT_ARGB8888, buf.data(), tile.w * 4);
                    SDL_UpdateTexture(tile.tex, nullptr, buf.data(), tile.w * 4);
                    SDL_SetTextureBlendMode(tile.tex, SDL_BLENDMODE_BLEND);
                }
                fresh->tiles.push_back(tile);
            }
        }
        ++stats_.uploads;
    }
    auto* raw = fresh.get();
    t.set_gpu(std::move(fresh));
    return &raw->tiles;
}

void SdlRasterizer::flush() {
    if (soft_screen_) {
        if (!idx_.empty() && target_) {
            soft_fill_triangles(target_, soft_clip_, verts_.data(), idx_.data(), int(idx_.size()), cur_surf_,
                                cur_blend_);
            ++stats_.geometry_calls;
        }
        verts_.clear();
        idx_.clear();
        return;
    }
    if (!idx_.empty()) {
        if (!cur_tex_) SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(cur_blend_));
        SDL_RenderGeometry(renderer_, cur_tex_, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
        ++stats_.geometry_calls;
    }
    verts_.clear();
    idx_.clear();
}

void SdlRasterizer::set_state(SDL_Texture* tex, BlendMode blend, SDL_Surface* surf) {
    if (tex == cur_tex_ && blend == cur_blend_ && surf == cur_surf_) return;
    flush();
    cur_tex_ = tex;
    cur_surf_ = surf;
    cur_blend_ = blend;
    if (tex) SDL_SetTextureBlendMode(tex, sdl_blend(blend));
}

void SdlRasterizer::set_clip(const Rect2* clip) {
    if (soft_screen_) {
        SDL_Rect want = target_ ? SDL_Rect{0, 0, target_->w, target_->h} : SDL_Rect{0, 0, 0, 0};
        if (clip) {
            int x0 = int(std::floor(clip->position.x)), y0 = int(std::floor(clip->position.y));
            SDL_Rect r{x0, y0, std::max(0, int(std::ceil(clip->end().x)) - x0),
                       std::max(0, int(std::ceil(clip->end().y)) - y0)};
            if (!SDL_IntersectRect(&r, &want, &want)) want = SDL_Rect{0, 0, 0, 0};
        }
        if (want.x == soft_clip_.x && want.y == soft_clip_.y && want.w == soft_clip_.w && want.h == soft_clip_.h)
            return;
        flush();
        soft_clip_ = want;
        if (target_) SDL_SetClipRect(target_, &soft_clip_);
        return;
    }
    if (!clip) {
        if (!clip_on_) return;
        flush();
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_on_ = false;
        return;
    }
    SDL_Rect r{int(std::floor(clip->position.x)), int(std::floor(clip->position.y)),
               std::max(0, int(std::ceil(clip->end().x)) - int(std::floor(clip->position.x))),
               std::max(0, int(std::ceil(clip->end().y)) - int(std::floor(clip->position.y)))};
    if (clip_on_ && r.x == clip_rect_.x && r.y == clip_rect_.y && r.w == clip_rect_.w && r.h == clip_rect_.h) return;
    flush();
    // An empty clip would turn clipping off in SDL; a 1x1 rect far away draws nothing instead.
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
    clip_on_ = true;
    clip_rect_ = r;
}

void SdlRasterizer::vertex(Vec2 p, SDL_Color c, Vec2 uv) {
    SDL_Vertex v;
    v.position = SDL_FPoint{float(p.x), float(p.y)};
    v.color = c;
    v.tex_coord = SDL_FPoint{float(uv.x), float(uv.y)};
    verts_.push_back(v);
}

void SdlRasterizer::tri(int a, int b, int c) {
    idx_.push_back(a);
    idx_.push_back(b);
    idx_.push_back(c);
}

void SdlRasterizer::quad_line(Vec2 a, Vec2 b, double width, SDL_Color c, bool aa) {
    Vec2 d = b - a;
    double len = d.length();
    if (len < 1e-9) return;
    Vec2 n = Vec2{-d.y, d.x} / len;
    int base = int(verts_.size());
    if (!aa) {
        double hw = std::max(width, 1.0) * 0.5;
        vertex(a + n * hw, c);
        vertex(b + n * hw, c);
        vertex(b - n * hw, c);
        vertex(a - n * hw, c);
        tri(base, base + 1, base + 2);
        tri(base, base + 2, base + 3);
        return;
    }
    if (width < 1.0) {
        c = with_alpha(c, std::max(width, 0.05));
        width = 1.0;
    }
    double in = std::max(width * 0.5 - 0.5, 0.0), out = width * 0.5 + 0.5;
    SDL_Color z = with_alpha(c, 0);
    vertex(a + n * out, z);
    vertex(a + n * in, c);
    vertex(a - n * in, c);
    vertex(a - n * out, z);
    vertex(b + n * out, z);
    vertex(b + n * in, c);
    vertex(b - n * in, c);
    vertex(b - n * out, z);
    for (int k = 0; k < 3; ++k) {
        tri(base + k, base + k + 1, base + 4 + k + 1);
        tri(base + k, base + 4 + k + 1, base + 4 + k);
    }
}

void SdlRasterizer::fan_fill(const std::vector<Vec2>& pts, Vec2 center, SDL_Color c, bool feather) {
    size_t n = pts.size();
    if (n < 3) return;
    int base = int(verts_.size());
    bool filled = false;
    if (soft_screen_ && target_ && !cur_surf_) {
        // Offscreen: the outline is convex, so fill it row by row (the same pixels as the fan,
        // without walking every thin triangle's rows).
        outline_.clear();
        for (const Vec2& p : pts) outline_.push_back(SDL_FPoint{float(p.x), float(p.y)});
        flush();
        filled = soft_fill_convex(target_, soft_clip_, outline_.data(), int(n), c, cur_blend_, rows_lo_, rows_hi_);
    }
    if (!filled) {
        vertex(center, c);
        for (const Vec2& p : pts) vertex(p, c);
        for (size_t i = 0; i < n; ++i) tri(base, base + 1 + int(i), base + 1 + int((i + 1) % n));
    }
    if (!feather) return;
    if (filled) {
        // The feather below joins the outline's points.
        base = int(verts_.size());
        vertex(center, c);
        for (const Vec2& p : pts) vertex(p, c);
    }
    SDL_Color z = with_alpha(c, 0);
    int fb = int(verts_.size());
    for (size_t i = 0; i < n; ++i) {
        Vec2 dir = (pts[i] - center).normalized();
        vertex(pts[i] + dir, z);
    }
    for (size_t i = 0; i < n; ++i) {
        int i0 = base + 1 + int(i), i1 = base + 1 + int((i + 1) % n);
        int o0 = fb + int(i), o1 = fb + int((i + 1) % n);
        tri(i0, o0, o1);
        tri(i0, o1, i1);
    }
}

void SdlRasterizer::strip(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, SDL_Color c, bool closed,
                          bool feather) {
    size_t n = std::min(outer.size(), inner.size());
    if (n < 2) return;
    int base = int(verts_.size());
    for (size_t i = 0; i < n; ++i) {
        vertex(outer[i], c);
        vertex(inner[i], c);
    }
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        int a = base + int(2 * i), b = base + int(2 * ((i + 1) % n));
        tri(a, b, b + 1);
        tri(a, b + 1, a + 1);
    }
    if (!feather) return;
    SDL_Color z = with_alpha(c, 0);
    int fo = int(verts_.size());
    for (size_t i = 0; i < n; ++i) {
        Vec2 dir = (outer[i] - inner[i]).normalized();
        vertex(outer[i] + dir, z);
        vertex(inner[i] - dir, z);
    }
    for (size_t i = 0; i < segs; ++i) {
        size_t j = (i + 1) % n;
        int oi = base + int(2 * i), oj = base + int(2 * j);
        int fi = fo + int(2 * i), fj = fo + int(2 * j);
        tri(oi, fi, fj);
        tri(oi, fj, oj);
        tri(oi + 1, oj + 1, fj + 1);
        tri(oi + 1, fj + 1, fi + 1);
    }
}

void SdlRasterizer::polyline(const std::vector<Vec2>& pts, double width, SDL_Color c, bool aa, bool closed) {
    size_t n = pts.size();
    if (n < 2) return;
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) quad_line(pts[i], pts[(i + 1) % n], width, c, aa);
    // Round joins so thick bends have no notches; thin lines do not show the notch.
    if (width < 4.0) return;
    double r = width * 0.5;
    int segsn = std::clamp(int(r * 0.8) + 6, 6, 24);
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        scratch_b_.clear();
        const Vec2* unit = unit_circle(segsn);
        for (int k = 0; k < segsn; ++k) scratch_b_.push_back(pts[i] + unit[k] * r);
        fan_fill(scratch_b_, pts[i], c, false);
    }
}

void SdlRasterizer::textured_quad(const Texture& t, const Transform2D& xf, const Rect2& dest, Rect2 region,
                                  Color tint, bool flip_h, bool flip_v, BlendMode blend) {
    if (soft_screen_) {
        SDL_Surface* surf = surface_for(t);
        if (!surf || !target_) return;
        if (region.size.x <= 0 || region.size.y <= 0) region = Rect2(0, 0, t.width(), t.height());
        region = region.intersection(Rect2(0, 0, t.width(), t.height()));
        if (!region.has_area()) return;
        SDL_Color col = to_sdl(tint);
        if (col.a == 0) return;
        Vec2 p0 = xf.xform(dest.position), p1 = xf.xform(dest.end());
        if (xf.is_axis_aligned() && !flip_h && !flip_v && p1.x > p0.x && p1.y > p0.y) {
            flush();
            SDL_Rect src{int(region.position.x), int(region.position.y), int(region.size.x), int(region.size.y)};
            int x0 = int(std::lround(p0.x)), y0 = int(std::lround(p0.y));
            SDL_Rect dst{x0, y0, int(std::lround(p1.x)) - x0, int(std::lround(p1.y)) - y0};
            if (dst.w <= 0 || dst.h <= 0) return;
            SDL_SetSurfaceColorMod(surf, col.r, col.g, col.b);
            SDL_SetSurfaceAlphaMod(surf, col.a);
            // An opaque picture drawn untinted covers what is below: a plain copy (and, when
            // scaled, SDL's fast stretch instead of its per-pixel blending blitter).
            const auto* soft = static_cast<const SoftGpuTexture*>(t.gpu());
            const bool plain_copy = blend == BlendMode::MIX && soft && soft->opaque && col.r == 255 && col.g == 255 &&
                                    col.b == 255 && col.a == 255;
            SDL_SetSurfaceBlendMode(surf, plain_copy ? SDL_BLENDMODE_NONE : sdl_blend(blend));
            if (dst.w == src.w && dst.h == src.h) {
                SDL_BlitSurface(surf, &src, target_, &dst);
            } else if (!plain_copy && dst.x >= soft_clip_.x && dst.y >= soft_clip_.y &&
                       dst.x + dst.w <= soft_clip_.x + soft_clip_.w && dst.y + dst.h <= soft_clip_.y + soft_clip_.h &&
                       src.x >= 0 && src.y >= 0 && src.x + src.w <= surf->w && src.y + src.h <= surf->h) {
                // Wholly inside: SDL's scaled blend, pixel for pixel, without its per-pixel cost.
                soft_blit_scaled_blend(surf, src, target_, dst, col, blend == BlendMode::ADD);
            } else {
                SDL_BlitScaled(surf, &src, target_, &dst);
            }
            ++stats_.copy_calls;
            return;
        }
        set_state(nullptr, blend, surf);
        auto corner = [&](double fx, double fy) {
            double u = region.position.x + region.size.x * (flip_h ? 1.0 - fx : fx);
            double v = region.position.y + region.size.y * (flip_v ? 1.0 - fy : fy);
            Vec2 local{dest.position.x + dest.size.x * fx, dest.position.y + dest.size.y * fy};
            vertex(xf.xform(local), col, Vec2{u / t.width(), v / t.height()});
        };
        int base = int(verts_.size());
        corner(0, 0);
        corner(1, 0);
        corner(1, 1);
        corner(0, 1);
        tri(base, base + 1, base + 2);
        tri(base, base + 2, base + 3);
        return;
    }
    const std::vector<Tile>* tiles = tiles_for(t);
    if (!tiles) return;
    if (region.size.x <= 0 || region.size.y <= 0) region = Rect2(0, 0, t.width(), t.height());
    SDL_Color col = to_sdl(tint);
    if (col.a == 0) return;
    bool axis = xf.is_axis_aligned();
    Vec2 p0 = xf.xform(dest.position), p1 = xf.xform(dest.end());
    for (const Tile& tile : *tiles) {
        if (!tile.tex) continue;
        Rect2 tr(tile.x, tile.y, tile.w, tile.h);
        Rect2 sub = region.intersection(tr);
        if (!sub.has_area()) continue;
        // Where a texture coordinate lands in the destination, as a fraction of it.
        auto fx = [&](double u) {
            double f = (u - region.position.x) / region.size.x;
            return flip_h ? 1.0 - f : f;
        };
        auto fy = [&](double v) {
            double f = (v - region.position.y) / region.size.y;
            return flip_v ? 1.0 - f : f;
        };
        if (axis) {
            double xa = p0.x + (p1.x - p0.x) * fx(sub.position.x), xb = p0.x + (p1.x - p0.x) * fx(sub.end().x);
            double ya = p0.y + (p1.y - p0.y) * fy(sub.position.y), yb = p0.y + (p1.y - p0.y) * fy(sub.end().y);
            int flip = SDL_FLIP_NONE;
            if (xb < xa) {
                std::swap(xa, xb);
                flip |= SDL_FLIP_HORIZONTAL;
            }
            if (yb < ya) {
                std::swap(ya, yb);
                flip |= SDL_FLIP_VERTICAL;
            }
            if (xb < 0 || yb < 0 || xa > target_size_.x || ya > target_size_.y) continue;
            flush();
            SDL_Rect src{int(sub.position.x - tile.x), int(sub.position.y - tile.y), int(sub.size.x),
                         int(sub.size.y)};
            SDL_FRect dst{float(xa), float(ya), float(xb - xa), float(yb - ya)};
            SDL_SetTextureColorMod(tile.tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tile.tex, col.a);
            SDL_SetTextureBlendMode(tile.tex, sdl_blend(blend));
            SDL_RenderCopyExF(renderer_, tile.tex, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
            ++stats_.copy_calls;
            continue;
        }
        SDL_SetTextureColorMod(tile.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tile.tex, 255);
        set_state(tile.tex, blend);
        auto corner = [&](double u, double v) {
            Vec2 local{dest.position.x + dest.size.x * fx(u), dest.position.y + dest.size.y * fy(v)};
            vertex(xf.xform(local), col, Vec2{(u - tile.x) / tile.w, (v - tile.y) / tile.h});
        };
        int base = int(verts_.size());
        corner(sub.position.x, sub.position.y);
        corner(sub.end().x, sub.position.y);
        corner(sub.end().x, sub.end().y);
        corner(sub.position.x, sub.end().y);
        tri(base, base + 1, base + 2);
        tri(base, base + 2, base + 3);
    }
}

void SdlRasterizer::draw_command(const DrawList& list, const DrawCommand& cmd, const Transform2D& xf, Color mod,
                                 BlendMode blend) {
    double s = std::sqrt(std::fabs(xf.determinant()));
    SDL_Color col = to_sdl(cmd.color * mod);
    auto untextured = [&] { set_state(nullptr, blend); };
    switch (cmd.op) {
        case DrawOp::LINE:
            if (col.a == 0) return;
            untextured();
            quad_line(xf.xform(cmd.a), xf.xform(cmd.b), cmd.width <= 0 ? 1.0 : cmd.width * s, col, cmd.antialiased);
            return;
        case DrawOp::POLYLINE: {
            if (col.a == 0) return;
            untextured();
            scratch_a_.clear();
            const Vec2* p = list.points(cmd);
            for (uint32_t i = 0; i < cmd.count; ++i) scratch_a_.push_back(xf.xform(p[i]));
            polyline(scratch_a_, cmd.width <= 0 ? 1.0 : cmd.width * s, col, cmd.antialiased, cmd.closed);
            return;
        }
        case DrawOp::RECT: {
            if (col.a == 0) return;
            untextured();
            const Rect2& r = cmd.rect;
            Vec2 c0 = r.position, c1{r.end().x, r.position.y}, c2 = r.end(), c3{r.position.x, r.end().y};
            if (cmd.filled) {
                int base = int(verts_.size());
                vertex(xf.xform(c0), col);
                vertex(xf.xform(c1), col);
                vertex(xf.xform(c2), col);
                vertex(xf.xform(c3), col);
                tri(base, base + 1, base + 2);
                tri(base, base + 2, base + 3);
            } else {
                // The frame lies inside the rectangle, so outlines of adjacent cells do not overlap.
                double w = std::max<double>(cmd.width, 1.0);
                double h2 = w * 0.5;
                Rect2 in = r.grow(-h2);
                Vec2 a{in.position.x - h2, in.position.y}, b{in.end().x + h2, in.position.y};
                Vec2 c{in.end().x + h2, in.end().y}, d{in.position.x - h2, in.end().y};
                quad_line(xf.xform(a), xf.xform(b), w * s, col, false);
                quad_line(xf.xform(d), xf.xform(c), w * s, col, false);
                quad_line(xf.xform({in.position.x, in.position.y + h2}), xf.xform({in.position.x, in.end().y - h2}),
                          w * s, col, false);
                quad_line(xf.xform({in.end().x, in.position.y + h2}), xf.xform({in.end().x, in.end().y - h2}), w * s,
                          col, false);
            }
            return;
        }
        case DrawOp::ROUNDED_RECT: {
            const Rect2& r = cmd.rect;
            if (!r.has_area()) return;
            double bw = std::max<double>(cmd.width, 0.0);
            double maxr = std::min(r.size.x, r.size.y) * 0.5;
            // Corner centres and angles: top-left, top-right, bottom-right, bottom-left.
            auto path = [&](double inset, std::vector<Vec2>& out) {
                out.clear();
                for (int k = 0; k < 4; ++k) {
                    double rad = std::clamp<double>(cmd.corners[k], 0.0, maxr);
                    double ri = std::max(rad - inset, 0.0);
                    Vec2 cc;
                    switch (k) {
                        case 0: cc = {r.position.x + rad, r.position.y + rad}; break;
                        case 1: cc = {r.end().x - rad, r.position.y + rad}; break;
                        case 2: cc = {r.end().x - rad, r.end().y - rad}; break;
                        default: cc = {r.position.x + rad, r.end().y - rad}; break;
                    }
                    // Square corners keep one point, inset along both axes.
                    int segs = rad * s < 0.5 ? 0 : std::clamp(int(rad * s * 0.5) + 2, 2, 16);
                    if (segs == 0) {
                        Vec2 dir{k == 0 || k == 3 ? 1.0 : -1.0, k < 2 ? 1.0 : -1.0};
                        out.push_back(xf.xform(cc + dir * inset));
                        continue;
                    }
                    const Vec2* arc = corner_arc(k, segs);
                    for (int i = 0; i <= segs; ++i) {
                        Vec2 p = cc + arc[i] * ri;
                        if (ri <= 0) {
                            Vec2 dir{k == 0 || k == 3 ? 1.0 : -1.0, k < 2 ? 1.0 : -1.0};
                            p = cc + dir * (inset - rad);
                        }
                        out.push_back(xf.xform(p));
                    }
                }
            };
            Vec2 center = xf.xform(r.center());
            SDL_Color border = to_sdl(cmd.color2 * mod);
            bool has_border = bw > 0 && border.a > 0;
            untextured();
            if (cmd.filled && col.a > 0) {
                path(has_border ? bw : 0.0, scratch_a_);
                fan_fill(scratch_a_, center, col, !has_border);
            }
            if (has_border) {
                path(0.0, scratch_a_);
                path(bw, scratch_b_);
                if (scratch_a_.size() == scratch_b_.size()) {
                    bool filled = false;
                    if (soft_screen_ && target_ && !cur_surf_) {
                        // Offscreen: the border's pixels row by row, the same as its strip of
                        // long thin triangles.
                        outline_.clear();
                        for (const Vec2& p : scratch_a_) outline_.push_back(SDL_FPoint{float(p.x), float(p.y)});
                        for (const Vec2& p : scratch_b_) outline_.push_back(SDL_FPoint{float(p.x), float(p.y)});
                        flush();
                        const int n = int(scratch_a_.size());
                        filled = soft_fill_convex_ring(target_, soft_clip_, outline_.data(), n, outline_.data() + n, n,
                                                       border, cur_blend_, ring_rows_);
                    }
                    if (!filled) strip(scratch_a_, scratch_b_, border, true, false);
                    // Feather only the outer edge.
                    SDL_Color z = with_alpha(border, 0);
                    int base = int(verts_.size());
                    size_t n = scratch_a_.size();
                    for (size_t i = 0; i < n; ++i) {
                        vertex(scratch_a_[i], border);
                        vertex(scratch_a_[i] + (scratch_a_[i] - center).normalized(), z);
                    }
                    for (size_t i = 0; i < n; ++i) {
                        int a = base + int(2 * i), b = base + int(2 * ((i + 1) % n));
                        tri(a, a + 1, b + 1);
                        tri(a, b + 1, b);
                    }
                }
            }
            return;
        }
        case DrawOp::CIRCLE: {
            if (col.a == 0 || cmd.radius <= 0) return;
            untextured();
            Vec2 c = xf.xform(cmd.a);
            double r = cmd.radius * s;
            int n = circle_segments(r);
            scratch_a_.clear();
            const Vec2* unit = unit_circle(n);
            for (int i = 0; i < n; ++i) scratch_a_.push_back(c + unit[i] * r);
            fan_fill(scratch_a_, c, col, true);
            return;
        }
        case DrawOp::ARC: {
            if (col.a == 0 || cmd.radius <= 0) return;
            untextured();
            double span = cmd.angle1 - cmd.angle0;
            int n = cmd.segments > 0 ? cmd.segments
                                     : std::max(2, int(circle_segments(cmd.radius * s) * std::fabs(span) / (2 * M_PI)));
            bool full = std::fabs(span) >= 2 * M_PI - 1e-9;
            const double width = cmd.width <= 0 ? 1.0 : cmd.width * s;
            // Offscreen, a whole thick circle turned and scaled evenly: one pass over its pixels,
            // each blended once, instead of feathered pieces with a round fan at every join.
            const bool even = std::fabs(xf.x.length() - xf.y.length()) < 1e-6 * s && std::fabs(xf.x.dot(xf.y)) < 1e-6 * s * s;
            if (full && cmd.antialiased && width >= 4.0 && n >= 8 && even && soft_screen_ && target_ && !cur_surf_) {
                flush();
                const Vec2 c = xf.xform(cmd.a);
                // The polygon's mean distance from its centre: between the corners and the sides' middles.
                const double r = cmd.radius * s * (1.0 + std::cos(M_PI / n)) * 0.5;
                // The pieces and round joins overlap: a translucent ring showed about 1 + n w / 8 r
                // layers of its colour (the joins' area over the line's). One pass keeps that look.
                SDL_Color ring = col;
                const double layers = 1.0 + n * width / (8.0 * r);
                const double a = col.a / 255.0;
                const double shown = blend == BlendMode::ADD ? a * layers : 1.0 - std::pow(1.0 - a, layers);
                ring.a = uint8_t(std::lround(std::clamp(shown, 0.0, 1.0) * 255.0));
                soft_stroke_ring(target_, soft_clip_, float(c.x), float(c.y), float(r), float(width), ring, cur_blend_,
                                 alphas_);
                return;
            }
            scratch_a_.clear();
            for (int i = 0; i <= n; ++i) {
                if (full && i == n) break;
                double a = cmd.angle0 + span * i / n;
                scratch_a_.push_back(xf.xform(cmd.a + Vec2::from_angle(a) * cmd.radius));
            }
            polyline(scratch_a_, width, col, cmd.antialiased, full);
            return;
        }
        case DrawOp::RING: {
            if (col.a == 0 || cmd.radius <= 0) return;
            untextured();
            double ri = std::clamp(cmd.inner_radius, 0.0, cmd.radius);
            int n = cmd.segments > 0 ? cmd.segments : circle_segments(cmd.radius * s);
            scratch_a_.clear();
            scratch_b_.clear();
            const Vec2* unit = unit_circle(n);
            for (int i = 0; i < n; ++i) {
                Vec2 d = unit ? unit[i] : Vec2::from_angle(2 * M_PI * i / n);
                scratch_a_.push_back(xf.xform(cmd.a + d * cmd.radius));
                scratch_b_.push_back(xf.xform(cmd.a + d * ri));
            }
            strip(scratch_a_, scratch_b_, col, true, true);
            return;
        }
        case DrawOp::POLYGON: {
            const Vec2* p = list.points(cmd);
            const Color* cols = list.colors(cmd);
            const Vec2* uvs = list.uvs(cmd);
            scratch_a_.assign(p, p + cmd.count);
            triangulate(scratch_a_, scratch_i_, idx_work_);
            SDL_Texture* tex = nullptr;
            SDL_Surface* surf = nullptr;
            if (cmd.texture && uvs && soft_screen_) {
                surf = surface_for(*cmd.texture);
            } else if (cmd.texture && uvs) {
                const std::vector<Tile>* tiles = tiles_for(*cmd.texture);
                if (tiles && tiles->size() == 1) tex = (*tiles)[0].tex;
            }
            if (tex) {
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
            }
            set_state(tex, blend, surf);
            int base = int(verts_.size());
            for (uint32_t i = 0; i < cmd.count; ++i)
                vertex(xf.xform(p[i]), cols ? to_sdl(cols[i] * mod) : col, tex || surf ? uvs[i] : Vec2{});
            for (size_t k = 0; k < scratch_i_.size(); k += 3)
                tri(base + scratch_i_[k], base + scratch_i_[k + 1], base + scratch_i_[k + 2]);
            return;
        }
        case DrawOp::TEXTURE:
            if (cmd.texture) textured_quad(*cmd.texture, xf, cmd.rect, cmd.region, cmd.color * mod, cmd.flip_h,
                                           cmd.flip_v, blend);
            return;
        case DrawOp::TEXT: {
            if (cmd.text.empty() || cmd.font_size <= 0) return;
            // Render at the size it shows on screen, so zoomed text stays sharp.
            int px = std::clamp(int(std::lround(cmd.font_size * s)), 1, 512);
            double k = double(px) / cmd.font_size;
            int outline = int(std::lround(cmd.width * k));
            const TextSprite& sp = TextCache::get(cmd.text, px, cmd.color, outline, cmd.color2);
            if (!sp.texture) return;
            Rect2 dest{cmd.a.x - sp.origin_x / k, cmd.a.y - sp.baseline / k, sp.texture->width() / k,
                       sp.texture->height() / k};
            textured_quad(*sp.texture, xf, dest, {}, mod, false, false, blend);
            return;
        }
        case DrawOp::SET_TRANSFORM: return;
    }
}

void SdlRasterizer::draw_list(const DrawList& list, const Transform2D& xform, Color modulate, BlendMode blend,
                              const Rect2* clip) {
    // Drawn straight onto the screen from outside a frame: the kept picture no longer shows it.
    if (!in_render_) screen_memory_.valid = false;
    set_clip(clip);
    Transform2D xf = xform;
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.op == DrawOp::SET_TRANSFORM) {
            xf = xform * cmd.transform;
            continue;
        }
        draw_command(list, cmd, xf, modulate, blend);
    }
}

bool SdlRasterizer::EntryKey::operator==(const EntryKey& o) const {
    return item == o.item && revision == o.revision && textures == o.textures && xform == o.xform &&
           modulate == o.modulate && clipped == o.clipped && (!clipped || clip == o.clip) && blend == o.blend;
}

// What the textures of a list show right now: their ids, versions and drawn pictures.
uint64_t SdlRasterizer::texture_stamp(const DrawList& list) {
    if (!list.has_textures()) return 0;
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const DrawCommand& c : list.commands()) {
        if (!c.texture) continue;
        uint64_t v = c.texture->id() * 0x100000001B3ull ^ c.texture->version();
        if (c.texture->is_render_target())
            if (auto* soft = dynamic_cast<SoftGpuTexture*>(c.texture->gpu())) v ^= soft->drawn << 32;
        h = (h ^ v) * 0x100000001B3ull;
    }
    return h;
}

// Answers whether it drew (false: last frame's picture is still right).
bool SdlRasterizer::render_soft_view(const ViewFrame& f, SDL_Color c, FrameMemory& mem) {
    target_size_ = f.size;
    Rect2 view_rect(0, 0, f.size.x, f.size.y);
    live_.clear();
    keys_.clear();
    for (const CanvasEntry& e : f.entries) {
        const DrawList& list = e.item->draw_list();
        if (list.empty()) continue;
        if (!e.xform.xform_rect(e.item->draw_bounds()).grow(2).intersects(view_rect)) {
            ++stats_.culled;
            continue;
        }
        live_.push_back(&e);
        if (reuse_)
            keys_.push_back(EntryKey{e.item, list.revision(), texture_stamp(list), e.xform, e.modulate, e.clip,
                                     e.clipped, e.blend});
    }
    const uint32_t clear_px = SDL_MapRGBA(target_->format, c.r, c.g, c.b, c.a);
    const bool same_base = reuse_ && mem.valid && mem.clear == clear_px && mem.w == target_->w && mem.h == target_->h;
    // The first item that differs from last frame's.
    size_t same = 0;
    if (same_base)
        while (same < keys_.size() && same < mem.last.size() && keys_[same] == mem.last[same]) ++same;
    if (same_base && same == keys_.size() && same == mem.last.size()) return false;  // the picture still stands

    const size_t pixels = size_t(target_->w) * size_t(target_->h);
    const bool packed = target_->pitch == target_->w * 4;
    size_t start = 0;
    SDL_SetClipRect(target_, nullptr);
    soft_clip_ = SDL_Rect{0, 0, target_->w, target_->h};
    if (same_base && packed && mem.snap_at > 0 && mem.snap_at <= same && mem.snap.size() == pixels) {
        std::copy(mem.snap.begin(), mem.snap.end(), static_cast<uint32_t*>(target_->pixels));
        start = mem.snap_at;
    } else {
        SDL_FillRect(target_, nullptr, clear_px);
        mem.snap_at = 0;
    }
    for (size_t i = start; i <= live_.size(); ++i) {
        // Keep the picture just before the first changed item: next frame starts there.
        if (reuse_ && packed && i == same && i > mem.snap_at) {
            flush();
            const auto* px = static_cast<const uint32_t*>(target_->pixels);
            mem.snap.assign(px, px + pixels);
            mem.snap_at = i;
        }
        if (i == live_.size()) break;
        const CanvasEntry& e = *live_[i];
        draw_list(e.item->draw_list(), e.xform, e.modulate, e.blend, e.clipped ? &e.clip : nullptr);
    }
    flush();
    set_clip(nullptr);
    if (reuse_) {
        mem.last.swap(keys_);
        mem.clear = clear_px;
        mem.w = target_->w;
        mem.h = target_->h;
        mem.valid = true;
    } else {
        mem = FrameMemory{};
    }
    return true;
}

void SdlRasterizer::render(const Canvas& canvas, Color clear) {
    if (soft_screen_) {
        in_render_ = true;
        for (size_t fi : canvas.draw_order()) {
            const ViewFrame& f = canvas.frames()[fi];
            flush();
            SDL_Color c = to_sdl(f.view ? f.clear : clear);
            if (f.view) {
                if (!f.view->updates() || f.size.x <= 0 || f.size.y <= 0) continue;
                target_ = surface_for(*f.view->texture());
                if (!target_) continue;
                auto* soft = static_cast<SoftGpuTexture*>(f.view->texture()->gpu());
                if (render_soft_view(f, c, soft->memory)) ++soft->drawn;
            } else {
                target_ = soft_screen_;
                c.a = 255;
                render_soft_view(f, c, screen_memory_);
            }
        }
        target_ = soft_screen_;
        in_render_ = false;
        return;
    }
    SDL_Texture* screen_target = SDL_GetRenderTarget(renderer_);
    for (size_t fi : canvas.draw_order()) {
        const ViewFrame& f = canvas.frames()[fi];
        if (f.view) {
            if (!f.view->updates() || f.size.x <= 0 || f.size.y <= 0) continue;
            const std::vector<Tile>* tiles = tiles_for(*f.view->texture());
            if (!tiles || tiles->empty() || !(*tiles)[0].tex) continue;
            flush();
            SDL_SetRenderTarget(renderer_, (*tiles)[0].tex);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_Color c = to_sdl(f.clear);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderClear(renderer_);
        } else {
            flush();
            SDL_SetRenderTarget(renderer_, screen_target);
            SDL_Color c = to_sdl(clear);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
            SDL_RenderClear(renderer_);
        }
        clip_on_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        target_size_ = f.size;
        Rect2 view_rect(0, 0, f.size.x, f.size.y);
        for (const CanvasEntry& e : f.entries) {
            const DrawList& list = e.item->draw_list();
            if (list.empty()) continue;
            if (!e.xform.xform_rect(e.item->draw_bounds()).grow(2).intersects(view_rect)) {
                ++stats_.culled;
                continue;
            }
            draw_list(list, e.xform, e.modulate, e.blend, e.clipped ? &e.clip : nullptr);
        }
        flush();
        set_clip(nullptr);
    }
    SDL_SetRenderTarget(renderer_, screen_target);
}

}  // namespace engine
