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
    if (screen) soft_clip_ = soft_logical_ = SDL_Rect{0, 0, screen->w, screen->h};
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
    if (plain_scratch_.surf) SDL_FreeSurface(plain_scratch_.surf);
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
            soft_fill_triangles(target_, soft_logical_, verts_.data(), idx_.data(), int(idx_.size()), cur_surf_,
                                cur_blend_, damage_on_ ? &soft_clip_ : nullptr);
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
        // Drawing an area again: pixels come out as under the item's own clip, written only there.
        SDL_Rect eff = want;
        if (damage_on_ && !SDL_IntersectRect(&want, &damage_, &eff)) eff = SDL_Rect{0, 0, 0, 0};
        auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
            return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
        };
        if (same(want, soft_logical_) && same(eff, soft_clip_)) return;
        flush();
        soft_logical_ = want;
        soft_clip_ = eff;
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
    if (soft_screen_ && target_ && !cur_surf_) {
        // Offscreen: the piece's core and feathers in one pass over its rows, instead of six
        // thin triangles each walking its own rows.
        auto fp = [](Vec2 p) { return SDL_FPoint{float(p.x), float(p.y)}; };
        const SDL_FPoint quad[4] = {fp(a + n * out), fp(b + n * out), fp(b - n * out), fp(a - n * out)};
        flush();
        if (soft_stroke_segment(target_, soft_clip_, quad, float(a.x), float(a.y), float(n.x), float(n.y), float(in),
                                float(out), c, cur_blend_, rows_lo_, rows_hi_, alphas_))
            return;
    }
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

void SdlRasterizer::feather_only(const std::vector<Vec2>& pts, Vec2 center, SDL_Color c) {
    const size_t n = pts.size();
    if (n < 3) return;
    const int base = int(verts_.size());
    vertex(center, c);
    for (const Vec2& p : pts) vertex(p, c);
    const SDL_Color z = with_alpha(c, 0);
    const int fb = int(verts_.size());
    for (const Vec2& p : pts) vertex(p + (p - center).normalized(), z);
    for (size_t i = 0; i < n; ++i) {
        const int i0 = base + 1 + int(i), i1 = base + 1 + int((i + 1) % n);
        const int o0 = fb + int(i), o1 = fb + int((i + 1) % n);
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
            } else {
                scaled_blit(t, surf, src, dst,
                            plain_copy ? ScaledMode::COPY : blend == BlendMode::ADD ? ScaledMode::ADD : ScaledMode::BLEND,
                            col);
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
                if (soft_screen_ && target_ && !cur_surf_ && xf.is_axis_aligned() && xf.x.x > 0 && xf.y.y > 0) {
                    // Offscreen, a box along the axes: its rows filled straight (the very pixels of
                    // its two triangles, without their edge sums per row).
                    const Vec2 p0 = xf.xform(c0), p2 = xf.xform(c2);
                    const float x0 = float(p0.x), y0 = float(p0.y), x1 = float(p2.x), y1 = float(p2.y);
                    if (x1 - x0 >= 0.01f && y1 - y0 >= 0.01f) {
                        flush();
                        soft_fill_rect(target_, soft_clip_, x0, y0, x1, y1, col, cur_blend_);
                        return;
                    }
                }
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
            if (soft_screen_ && target_ && !cur_surf_) {
                // Offscreen: the disc row by row, then its feather in one pass (the same
                // pixels as the feather's strip of thin triangles).
                fan_fill(scratch_a_, c, col, false);
                outline_.clear();
                for (const Vec2& p : scratch_a_) outline_.push_back(SDL_FPoint{float(p.x), float(p.y)});
                for (const Vec2& p : scratch_a_) {
                    const Vec2 o = p + (p - c).normalized();
                    outline_.push_back(SDL_FPoint{float(o.x), float(o.y)});
                }
                flush();
                if (soft_feather_regular(target_, soft_clip_, outline_.data(), outline_.data() + n, n, float(c.x),
                                         float(c.y), col, cur_blend_, ring_rows_, alphas_, normals_))
                    return;
                feather_only(scratch_a_, c, col);
                return;
            }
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
        // Drawing an area again: what cannot reach it is skipped (it would draw nothing there).
        // A text's picture is not looked up for this: it lies within three of its sizes above
        // its baseline and two below, across the whole row.
        if (damage_on_) {
            Rect2 r;
            if (cmd.op == DrawOp::TEXT) {
                const double em = cmd.font_size + std::max<double>(cmd.width, 0.0);
                r = xf.xform_rect(Rect2(cmd.a.x - 1e6, cmd.a.y - 3 * em, 2e6, 5 * em)).grow(2.0);
            } else {
                r = command_reach(list, cmd, xf).grow(2.0);
            }
            if (r.end().x <= soft_clip_.x || r.end().y <= soft_clip_.y || r.position.x >= soft_clip_.x + soft_clip_.w ||
                r.position.y >= soft_clip_.y + soft_clip_.h)
                continue;
        }
        draw_command(list, cmd, xf, modulate, blend);
    }
}

// A scaled copy. SDL's scaled blit picks its source pixels from the rectangles left after
// clipping, so clipping it to a damaged area would change them: it is cut as SDL cuts it to
// the item's own clip (as a whole redraw has it), and only the pixels inside the area are
// written, each as the whole copy gives it. A plain copy's pixels do not depend on what lies
// below: one drawn again and again the same way (a still floor under small changes) is kept
// whole in a scratch picture and copied back row by row.
void SdlRasterizer::scaled_blit(const Texture& t, SDL_Surface* surf, SDL_Rect src, SDL_Rect dst, ScaledMode mode,
                                SDL_Color mod) {
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888 || target_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_BlitScaled(surf, &src, target_, &dst);  // not made here: every picture is ARGB8888
        return;
    }
    SDL_Rect fs, fd, area;
    if (!soft_scaled_cut(surf->w, surf->h, src, dst, soft_logical_, fs, fd) ||
        !SDL_IntersectRect(&fd, &soft_clip_, &area))
        return;
    if (mode != ScaledMode::COPY || !damage_on_ || (area.w == fd.w && area.h == fd.h)) {
        soft_blit_scaled(surf, fs, target_, fd, soft_clip_, mod, mode);
        return;
    }
    auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    ScaledScratch& sc = plain_scratch_;
    const bool match = sc.id == t.id() && sc.version == t.version() && same(sc.src, fs) && same(sc.dst, fd);
    if (!match || !sc.valid) {
        // Kept only once the same copy comes twice: two copies taking turns would otherwise
        // stretch their whole pictures each time.
        const bool again = match;
        sc.id = t.id();
        sc.version = t.version();
        sc.src = fs;
        sc.dst = fd;
        sc.valid = false;
        if (!again) {
            soft_blit_scaled(surf, fs, target_, fd, soft_clip_, mod, mode);
            return;
        }
        if (!sc.surf || sc.surf->w < fd.w || sc.surf->h < fd.h) {
            if (sc.surf) SDL_FreeSurface(sc.surf);
            sc.surf = SDL_CreateRGBSurfaceWithFormat(0, std::max(fd.w, 64), std::max(fd.h, 64), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
            if (!sc.surf) {
                soft_blit_scaled(surf, fs, target_, fd, soft_clip_, mod, mode);
                return;
            }
        }
        const SDL_Rect at{0, 0, fd.w, fd.h};
        soft_blit_scaled(surf, fs, sc.surf, at, at, mod, mode);
        sc.valid = true;
    }
    const size_t from_stride = size_t(sc.surf->pitch) / 4, to_stride = size_t(target_->pitch) / 4;
    const auto* from = static_cast<const uint32_t*>(sc.surf->pixels) + size_t(area.y - fd.y) * from_stride +
                       size_t(area.x - fd.x);
    auto* to = static_cast<uint32_t*>(target_->pixels) + size_t(area.y) * to_stride + size_t(area.x);
    for (int y = 0; y < area.h; ++y, from += from_stride, to += to_stride) std::copy_n(from, area.w, to);
}

bool SdlRasterizer::EntryKey::operator==(const EntryKey& o) const {
    return item == o.item && revision == o.revision && textures == o.textures && views == o.views &&
           view_count == o.view_count && xform == o.xform && modulate == o.modulate && clipped == o.clipped &&
           (!clipped || clip == o.clip) && blend == o.blend;
}

namespace {

const uint64_t kMix = 0x100000001B3ull;

bool rect_empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect rect_union(const SDL_Rect& a, const SDL_Rect& b) {
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

int64_t rect_area(const SDL_Rect& r) { return rect_empty(r) ? 0 : int64_t(r.w) * r.h; }

// Where a command draws in the list's own coordinates, before strokes, and how far its strokes
// reach out (in the same units).
Rect2 command_area(const DrawList& list, const DrawCommand& c, double& stroke) {
    stroke = 0;
    switch (c.op) {
        case DrawOp::LINE:
            stroke = c.width;
            return Rect2{c.a, {0, 0}}.expand_to(c.b);
        case DrawOp::POLYLINE:
        case DrawOp::POLYGON: {
            const Vec2* p = list.points(c);
            Rect2 r{p[0], {0, 0}};
            for (uint32_t i = 1; i < c.count; ++i) r = r.expand_to(p[i]);
            if (c.op == DrawOp::POLYLINE) stroke = c.width;
            return r;
        }
        case DrawOp::RECT:
            if (!c.filled) stroke = c.width;
            return c.rect;
        case DrawOp::ROUNDED_RECT:
        case DrawOp::TEXTURE: return c.rect;
        case DrawOp::CIRCLE:
        case DrawOp::RING: return Rect2{c.a - Vec2{c.radius, c.radius}, {c.radius * 2, c.radius * 2}};
        case DrawOp::ARC:
            stroke = c.width;
            return Rect2{c.a - Vec2{c.radius, c.radius}, {c.radius * 2, c.radius * 2}};
        case DrawOp::TEXT:
        case DrawOp::SET_TRANSFORM: break;
    }
    return Rect2{};
}

}  // namespace

// What the textures of a list show right now: their ids and versions, and which drawing of
// each sub-view picture.
void SdlRasterizer::texture_stamp(const DrawList& list, EntryKey& key) {
    key.textures = key.views = 0;
    key.view_count = 0;
    if (!list.has_textures()) return;
    uint64_t h = 0x9E3779B97F4A7C15ull, v = 0;
    for (const DrawCommand& c : list.commands()) {
        if (!c.texture) continue;
        h = (h ^ (c.texture->id() * kMix ^ c.texture->version())) * kMix;
        if (c.texture->is_render_target()) {
            auto* soft = dynamic_cast<SoftGpuTexture*>(c.texture->gpu());
            const uint64_t drawn = soft ? soft->drawn : 0;
            v = key.view_count++ == 0 ? drawn : (v ^ drawn) * kMix;
        }
    }
    key.textures = h;
    key.views = v;
}

// View pixels of a rectangle in view coordinates, widened for feathers and rounding, within the
// item's clip and the view.
SDL_Rect SdlRasterizer::view_pixels(const Rect2& r, const CanvasEntry& e) const {
    return view_pixels(r, e, target_->w, target_->h);
}

SDL_Rect SdlRasterizer::view_pixels(const Rect2& r, const CanvasEntry& e, int w, int h) {
    Rect2 g = r.grow(2.0);
    auto cut = [](double v) { return int(std::clamp(v, -1e7, 1e7)); };
    int x0 = cut(std::floor(g.position.x)), y0 = cut(std::floor(g.position.y));
    SDL_Rect out{x0, y0, cut(std::ceil(g.end().x)) - x0, cut(std::ceil(g.end().y)) - y0};
    SDL_Rect full{0, 0, w, h};
    if (!SDL_IntersectRect(&out, &full, &out)) return SDL_Rect{0, 0, 0, 0};
    if (e.clipped) {
        int cx0 = cut(std::floor(e.clip.position.x)), cy0 = cut(std::floor(e.clip.position.y));
        SDL_Rect c{cx0, cy0, std::max(0, cut(std::ceil(e.clip.end().x)) - cx0),
                   std::max(0, cut(std::ceil(e.clip.end().y)) - cy0)};
        if (!SDL_IntersectRect(&out, &c, &out)) return SDL_Rect{0, 0, 0, 0};
    }
    return out;
}

// Where a command other than a text can draw, in view coordinates (before feathers and rounding).
Rect2 SdlRasterizer::command_reach(const DrawList& list, const DrawCommand& c, const Transform2D& xf) {
    double stroke = 0;
    const Rect2 local = command_area(list, c, stroke);
    if (stroke <= 0) return xf.xform_rect(local);
    // A stroke reaches out half its width, a round join as far; an outline's corners no
    // further than its whole width.
    const double sc = std::sqrt(std::fabs(xf.determinant()));
    return xf.xform_rect(local).grow(std::max(stroke * sc, 1.0) + 1.0);
}

// Works out every pixel an item can touch, by the same sums its drawing makes (texts at the
// size and offset their cached pictures have).
void SdlRasterizer::measure(const CanvasEntry& e, EntryKey& key) {
    key.measured = true;
    const DrawList& list = e.item->draw_list();
    Rect2 cover;
    bool any = false;
    auto add = [](Rect2& acc, bool& has, const Rect2& r) {
        acc = has ? acc.merge(r) : r;
        has = true;
    };
    // A list of plain copies only: the whole pixel rectangles they land on.
    bool copies = true;
    uint64_t snap = 0x84222325CBF29CE4ull;
    auto copy_at = [&](const Texture& t, const Transform2D& at, const Rect2& dest, Rect2 region, bool flip) {
        const Rect2 whole(0, 0, t.width(), t.height());
        if (region.size.x <= 0 || region.size.y <= 0) region = whole;
        region = region.intersection(whole);
        const Vec2 p0 = at.xform(dest.position), p1 = at.xform(dest.end());
        if (flip || !at.is_axis_aligned() || !(p1.x > p0.x && p1.y > p0.y)) {
            copies = false;
            return;
        }
        const int64_t v[] = {int64_t(t.id()), int64_t(t.version()), int64_t(region.position.x),
                             int64_t(region.position.y), int64_t(region.size.x), int64_t(region.size.y),
                             int64_t(std::lround(p0.x)), int64_t(std::lround(p0.y)), int64_t(std::lround(p1.x)),
                             int64_t(std::lround(p1.y))};
        for (int64_t x : v) snap = (snap ^ uint64_t(x)) * kMix;
    };
    Transform2D xf = e.xform;
    for (const DrawCommand& c : list.commands()) {
        switch (c.op) {
            case DrawOp::SET_TRANSFORM: xf = e.xform * c.transform; continue;
            case DrawOp::TEXT: {
                if (c.text.empty() || c.font_size <= 0) continue;
                const double sc = std::sqrt(std::fabs(xf.determinant()));
                const int px = std::clamp(int(std::lround(c.font_size * sc)), 1, 512);
                const double k = double(px) / c.font_size;
                const int outline = int(std::lround(c.width * k));
                const TextSprite& sp = TextCache::get(c.text, px, c.color, outline, c.color2);
                if (!sp.texture) continue;
                const Rect2 dest{c.a.x - sp.origin_x / k, c.a.y - sp.baseline / k, sp.texture->width() / k,
                                 sp.texture->height() / k};
                const Rect2 r = xf.xform_rect(dest);
                add(cover, any, r);
                copy_at(*sp.texture, xf, dest, Rect2(), false);
                continue;
            }
            case DrawOp::TEXTURE:
                if (!c.texture) continue;
                add(cover, any, command_reach(list, c, xf));
                copy_at(*c.texture, xf, c.rect, c.region, c.flip_h || c.flip_v);
                continue;
            default:
                add(cover, any, command_reach(list, c, xf));
                copies = false;
        }
    }
    key.cover = any ? view_pixels(cover, e) : SDL_Rect{0, 0, 0, 0};
    key.snapped = copies && any ? snap | 1 : 0;
}

// The pixels of the view showing a picture where a box of the picture's pixels lands, at
// most: c draws the picture (a w x h view) under xf for entry e.
SDL_Rect SdlRasterizer::shown_at(const CanvasEntry& e, const DrawCommand& c, const Transform2D& xf,
                                 const SDL_Rect& box, int w, int h) {
    const Rect2 whole(0, 0, c.texture->width(), c.texture->height());
    Rect2 region = c.region.size.x <= 0 || c.region.size.y <= 0 ? whole : c.region;
    region = region.intersection(whole);
    const Rect2 r = Rect2(box.x, box.y, box.w, box.h).intersection(region);
    if (!r.has_area() || !region.has_area()) return SDL_Rect{0, 0, 0, 0};
    const double sx = c.rect.size.x / region.size.x, sy = c.rect.size.y / region.size.y;
    const double lx = c.flip_h ? c.rect.position.x + (region.end().x - r.end().x) * sx
                               : c.rect.position.x + (r.position.x - region.position.x) * sx;
    const double ly = c.flip_v ? c.rect.position.y + (region.end().y - r.end().y) * sy
                               : c.rect.position.y + (r.position.y - region.position.y) * sy;
    return view_pixels(xf.xform_rect(Rect2(lx, ly, r.size.x * sx, r.size.y * sy)), e, w, h);
}

// Whether the main screen, as it is about to be drawn this frame, hides every pixel where a
// box of the sub-view being drawn shows: some item above the sub-view's own sets all of them.
bool SdlRasterizer::parent_hides(const SDL_Rect& box) {
    if (!cover_.frame) return false;
    const CanvasEntry& view = cover_.frame->entries[cover_.entry];
    const DrawCommand& c = view.item->draw_list()[0];
    const SDL_Rect m = shown_at(view, c, view.xform, box, soft_screen_->w, soft_screen_->h);
    if (rect_empty(m)) return false;
    const std::vector<CanvasEntry>& above = cover_.frame->entries;
    for (size_t j = cover_.entry + 1; j < above.size(); ++j) {
        const CanvasEntry& e = above[j];
        if (e.item->draw_list().empty()) continue;
        const Rect2 b = e.xform.xform_rect(e.item->draw_bounds());
        if (b.position.x > m.x || b.position.y > m.y || b.end().x < m.x + m.w || b.end().y < m.y + m.h) continue;
        if (hides_below(e, m)) return true;
    }
    return false;
}

// When an item changed only in which drawing of its one sub-view picture it shows, and that is
// the next drawing, adds the view pixels that can differ as damage: where the sub-view's
// changed pixels land.
bool SdlRasterizer::view_change_damage(const CanvasEntry& e, const EntryKey& now, const EntryKey& before,
                                       size_t top) {
    if (now.view_count != 1 || before.view_count != 1 || now.views != before.views + 1) return false;
    EntryKey same_view = now;
    same_view.views = before.views;
    if (!(same_view == before) || !before.measured) return false;
    const DrawList& list = e.item->draw_list();
    Transform2D xf = e.xform;
    for (const DrawCommand& c : list.commands()) {
        if (c.op == DrawOp::SET_TRANSFORM) xf = e.xform * c.transform;
        if (!c.texture || !c.texture->is_render_target()) continue;
        if (c.op != DrawOp::TEXTURE) return false;
        auto* soft = dynamic_cast<SoftGpuTexture*>(c.texture->gpu());
        if (!soft) return false;
        // Each box of changed pixels on its own: two small changes far apart stay two small
        // areas here, not the box round both.
        for (const SDL_Rect& ch : soft->memory.changed_boxes)
            add_damage(shown_at(e, c, xf, ch, target_->w, target_->h), top);
        return true;
    }
    return false;
}

// Whether an item sets every pixel of r whatever lay below: it fills a box over all of r in an
// opaque colour (the fill writes that colour plainly), or it is one picture copied untinted over
// all of r, either opaque (a plain copy) or copied 1:1, blended, with every source pixel there
// opaque.
bool SdlRasterizer::hides_below(const CanvasEntry& e, const SDL_Rect& r) {
    if (e.blend != BlendMode::MIX) return false;
    if (e.clipped) {
        const int cx0 = int(std::floor(e.clip.position.x)), cy0 = int(std::floor(e.clip.position.y));
        const int cx1 = int(std::ceil(e.clip.end().x)), cy1 = int(std::ceil(e.clip.end().y));
        if (r.x < cx0 || r.y < cy0 || r.x + r.w > cx1 || r.y + r.h > cy1) return false;
    }
    const DrawList& list = e.item->draw_list();
    Transform2D xf = e.xform;
    for (const DrawCommand& c : list.commands()) {
        if (c.op == DrawOp::SET_TRANSFORM) xf = e.xform * c.transform;
        if ((c.op != DrawOp::RECT && c.op != DrawOp::ROUNDED_RECT) || !c.filled || !xf.is_axis_aligned()) continue;
        if (to_sdl(c.color * e.modulate).a != 255 || !c.rect.has_area()) continue;
        double inset = 0;
        if (c.op == DrawOp::ROUNDED_RECT) {
            // Clear of the rounded corners and of the border drawn inside the box.
            const double maxr = std::min(c.rect.size.x, c.rect.size.y) * 0.5;
            for (float k : c.corners) inset = std::max(inset, std::clamp<double>(k, 0.0, maxr));
            inset += std::max<double>(c.width, 0.0);
        }
        const Rect2 inner = xf.xform_rect(c.rect.grow(-inset)).grow(-1.0);
        if (inner.has_area() && inner.position.x <= r.x && inner.position.y <= r.y && inner.end().x >= r.x + r.w &&
            inner.end().y >= r.y + r.h)
            return true;
    }
    if (list.size() != 1 || !e.xform.is_axis_aligned()) return false;
    const DrawCommand& c = list[0];
    if (c.op != DrawOp::TEXTURE || !c.texture || c.flip_h || c.flip_v) return false;
    const SDL_Color tint = to_sdl(c.color * e.modulate);
    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) return false;
    const Texture& t = *c.texture;
    const Rect2 whole(0, 0, t.width(), t.height());
    Rect2 region = c.region.size.x <= 0 || c.region.size.y <= 0 ? whole : c.region;
    region = region.intersection(whole);
    if (!region.has_area()) return false;
    const Vec2 p0 = e.xform.xform(c.rect.position), p1 = e.xform.xform(c.rect.end());
    if (!(p1.x > p0.x && p1.y > p0.y)) return false;
    const SDL_Rect src{int(region.position.x), int(region.position.y), int(region.size.x), int(region.size.y)};
    const int x0 = int(std::lround(p0.x)), y0 = int(std::lround(p0.y));
    const SDL_Rect dst{x0, y0, int(std::lround(p1.x)) - x0, int(std::lround(p1.y)) - y0};
    SDL_Rect in;
    if (!SDL_IntersectRect(&dst, &r, &in) || in.w != r.w || in.h != r.h) return false;
    SDL_Surface* surf = surface_for(t);
    if (!surf || surf->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    // An opaque picture is copied plainly (scaled or not), whatever lies below.
    if (static_cast<const SoftGpuTexture*>(t.gpu())->opaque) return true;
    if (dst.w != src.w || dst.h != src.h) return false;
    const auto* px = static_cast<const uint32_t*>(surf->pixels);
    const size_t stride = size_t(surf->pitch) / 4;
    for (int y = 0; y < r.h; ++y) {
        const uint32_t* row = px + size_t(src.y + r.y - dst.y + y) * stride + size_t(src.x + r.x - dst.x);
        for (int x = 0; x < r.w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

// Adds an area to draw again, changed by items below index top; overlapping areas join, and a
// few at most are kept.
void SdlRasterizer::add_damage(const SDL_Rect& r, size_t top) {
    if (rect_empty(r)) return;
    Damage cur{r, top};
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < damage_rects_.size(); ++i) {
            if (SDL_HasIntersection(&damage_rects_[i].r, &cur.r)) {
                cur.r = rect_union(cur.r, damage_rects_[i].r);
                cur.top = std::max(cur.top, damage_rects_[i].top);
                damage_rects_.erase(damage_rects_.begin() + long(i));
                joined = true;
                break;
            }
        }
    }
    damage_rects_.push_back(cur);
    const size_t kMaxRects = 6;
    if (damage_rects_.size() <= kMaxRects) return;
    // Too many: join the two whose union adds the least area.
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < damage_rects_.size(); ++i)
        for (size_t j = i + 1; j < damage_rects_.size(); ++j) {
            const int64_t grow = rect_area(rect_union(damage_rects_[i].r, damage_rects_[j].r)) -
                                 rect_area(damage_rects_[i].r) - rect_area(damage_rects_[j].r);
            if (grow < best) best = grow, bi = i, bj = j;
        }
    const Damage both{rect_union(damage_rects_[bi].r, damage_rects_[bj].r),
                      std::max(damage_rects_[bi].top, damage_rects_[bj].top)};
    damage_rects_.erase(damage_rects_.begin() + long(bj));
    damage_rects_.erase(damage_rects_.begin() + long(bi));
    add_damage(both.r, both.top);
}

// Lines this frame's items up with last frame's and gathers the areas to draw again: each
// changed item's cover before and after, each item's that came or went. Answers false when
// the frame must be drawn whole (items changed order, or most of the view changed). Leaves
// every key measured.
bool SdlRasterizer::find_damage(FrameMemory& mem) {
    damage_rects_.clear();
    const std::vector<EntryKey>& old = mem.last;
    bool ok = true;
    auto in_list = [](const std::vector<EntryKey>& keys, size_t from, const void* item) {
        for (size_t k = from; k < keys.size(); ++k)
            if (keys[k].item == item) return true;
        return false;
    };
    size_t i = 0, j = 0;
    while (ok && (i < old.size() || j < keys_.size())) {
        if (i < old.size() && j < keys_.size() && old[i].item == keys_[j].item) {
            EntryKey& now = keys_[j];
            const EntryKey& was = old[i];
            if (now == was) {
                if (was.measured) {
                    now.measured = true;
                    now.cover = was.cover;
                    now.snapped = was.snapped;
                } else {
                    measure(*live_[j], now);
                }
            } else {
                EntryKey moved = now;
                moved.xform = was.xform;
                if (was.measured && was.snapped != 0 && moved == was) {
                    // Plain copies that moved less than a pixel land on the same pixels.
                    measure(*live_[j], now);
                    if (now.snapped != was.snapped) {
                        add_damage(was.cover, j + 1);
                        add_damage(now.cover, j + 1);
                    } else {
                        now.cover = was.cover;
                    }
                } else if (view_change_damage(*live_[j], now, was, j + 1)) {
                    now.measured = true;
                    now.cover = was.cover;
                    now.snapped = was.snapped;
                } else if (was.measured) {
                    measure(*live_[j], now);
                    add_damage(was.cover, j + 1);
                    add_damage(now.cover, j + 1);
                } else {
                    ok = false;
                }
            }
            ++i, ++j;
            continue;
        }
        // One side's item is not in the other's rest: it came or went. Anything else moved.
        if (j < keys_.size() && !in_list(old, i, keys_[j].item)) {
            measure(*live_[j], keys_[j]);
            add_damage(keys_[j].cover, j + 1);
            ++j;
        } else if (i < old.size() && !in_list(keys_, j, old[i].item) && old[i].measured) {
            add_damage(old[i].cover, j);
            ++i;
        } else {
            ok = false;
        }
    }
    for (size_t k = 0; k < keys_.size(); ++k)
        if (!keys_[k].measured) measure(*live_[k], keys_[k]);
    if (!ok) return false;
    int64_t area = 0;
    for (const Damage& d : damage_rects_) area += rect_area(d.r);
    return area * 2 <= int64_t(target_->w) * target_->h;
}

// Draws the gathered areas again: each cleared, then every item reaching into it drawn
// clipped to it. For a sub-view, answers whether any pixel changed and keeps where.
bool SdlRasterizer::draw_damage(uint32_t clear_px, FrameMemory& mem, bool sub_view) {
    auto* px = static_cast<uint32_t*>(target_->pixels);
    const size_t stride = size_t(target_->pitch) / 4;
    // Areas the screen hides this frame stay as they are, kept to be drawn once they show.
    mem.hidden.clear();
    for (Damage& d : damage_rects_) {
        d.hidden = sub_view && parent_hides(d.r);
        if (!d.hidden) continue;
        mem.hidden.push_back(d.r);
        ++reuse_stats_.hidden;
    }
    if (sub_view) {
        damage_before_.clear();
        for (const Damage& d : damage_rects_)
            for (int y = d.r.y; y < d.r.y + d.r.h && !d.hidden; ++y) {
                const uint32_t* row = px + size_t(y) * stride + size_t(d.r.x);
                damage_before_.insert(damage_before_.end(), row, row + d.r.w);
            }
    }
    for (const Damage& d : damage_rects_) {
        if (d.hidden) continue;
        const SDL_Rect& r = d.r;
        // What an opaque fill or picture over the whole area hides need not be drawn; when
        // every change lies below it, the area stays as it was.
        size_t first = 0;
        bool covered = false;
        for (size_t k = live_.size(); k-- > 0;) {
            if (SDL_HasIntersection(&keys_[k].cover, &r) && hides_below(*live_[k], r)) {
                first = k;
                covered = true;
                break;
            }
        }
        if (first > 0 && first >= d.top) continue;
        SDL_SetClipRect(target_, nullptr);
        if (!covered) {
            // Cleared with plain stores: SDL's fill streams past the cache, and the drawing
            // that follows reads these very pixels back.
            for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(px + size_t(y) * stride + size_t(r.x), r.w, clear_px);
        }
        damage_on_ = true;
        damage_ = r;
        soft_logical_ = soft_clip_ = SDL_Rect{0, 0, -1, -1};  // set afresh below
        set_clip(nullptr);
        for (size_t k = first; k < live_.size(); ++k) {
            if (!SDL_HasIntersection(&keys_[k].cover, &r)) continue;
            const CanvasEntry& e = *live_[k];
            draw_list(e.item->draw_list(), e.xform, e.modulate, e.blend, e.clipped ? &e.clip : nullptr);
        }
        flush();
        reuse_stats_.partial_pixels += uint64_t(rect_area(r));
    }
    damage_on_ = false;
    set_clip(nullptr);
    SDL_Rect changed{0, 0, 0, 0};
    mem.changed_boxes.clear();
    if (!sub_view) {
        for (const Damage& d : damage_rects_) {
            changed = rect_union(changed, d.r);
            mem.changed_boxes.push_back(d.r);
        }
        mem.changed = changed;
        return true;
    }
    // Only where the pixels really differ: a sub-view item that moved less than a pixel
    // leaves its parent nothing to draw.
    size_t at = 0;
    for (const Damage& d : damage_rects_) {
        if (d.hidden) continue;
        const SDL_Rect& r = d.r;
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (int y = r.y; y < r.y + r.h; ++y) {
            const uint32_t* row = px + size_t(y) * stride + size_t(r.x);
            const uint32_t* was = damage_before_.data() + at;
            at += size_t(r.w);
            if (std::equal(row, row + r.w, was)) continue;
            int a = 0, b = r.w - 1;
            while (row[a] == was[a]) ++a;
            while (row[b] == was[b]) --b;
            x0 = std::min(x0, r.x + a);
            x1 = std::max(x1, r.x + b + 1);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y + 1);
        }
        if (x1 > x0) {
            const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
            changed = rect_union(changed, box);
            mem.changed_boxes.push_back(box);
        }
    }
    mem.changed = changed;
    return !rect_empty(changed);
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
        if (reuse_) {
            EntryKey key{e.item, list.revision(), 0, 0, 0, e.xform, e.modulate, e.clip, e.clipped, e.blend};
            texture_stamp(list, key);
            keys_.push_back(key);
        }
    }
    const uint32_t clear_px = SDL_MapRGBA(target_->format, c.r, c.g, c.b, c.a);
    const bool same_base = reuse_ && mem.valid && mem.clear == clear_px && mem.w == target_->w && mem.h == target_->h;
    // The first item that differs from last frame's.
    size_t same = 0;
    if (same_base)
        while (same < keys_.size() && same < mem.last.size() && keys_[same] == mem.last[same]) ++same;
    if (same_base && same == keys_.size() && same == mem.last.size()) {
        bool shown = false;
        for (const SDL_Rect& r : mem.hidden) shown = shown || !parent_hides(r);
        if (!shown) {
            ++reuse_stats_.unchanged;
            return false;  // the picture still stands (and what is out of date there, unseen)
        }
    }
    const bool sub_view = f.view != nullptr;
    if (reuse_) {
        // A view that keeps changing nearly whole (a fight) stops measuring its items, and
        // tries again now and then.
        const bool measuring = mem.full_run < 4 || mem.full_run % 32 >= 30;
        const bool partial = same_base && measuring && find_damage(mem);
        if (!same_base)
            for (size_t k = 0; k < keys_.size(); ++k) measure(*live_[k], keys_[k]);
        if (partial) {
            // What was left out of date under the screen's cover is drawn once it shows (any
            // item may have changed there).
            for (const SDL_Rect& r : mem.hidden) add_damage(r, keys_.size());
            if (same < mem.snap_at) mem.snap_at = 0;  // the kept picture showed an item that changed
            const bool drew = damage_rects_.empty() ? false : draw_damage(clear_px, mem, sub_view);
            if (damage_rects_.empty()) {
                mem.changed = SDL_Rect{0, 0, 0, 0};
                mem.changed_boxes.clear();
                mem.hidden.clear();
            }
            mem.last.swap(keys_);
            mem.full_run = 0;
            ++reuse_stats_.partial;
            return drew;
        }
        ++mem.full_run;
    }
    ++reuse_stats_.full;

    const size_t pixels = size_t(target_->w) * size_t(target_->h);
    const bool packed = target_->pitch == target_->w * 4;
    size_t start = 0;
    SDL_SetClipRect(target_, nullptr);
    soft_clip_ = soft_logical_ = SDL_Rect{0, 0, target_->w, target_->h};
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
        mem.changed = SDL_Rect{0, 0, target_->w, target_->h};
        mem.changed_boxes.assign(1, mem.changed);
        mem.hidden.clear();
    } else {
        mem = FrameMemory{};
    }
    return true;
}

// A sub-view shown only by its own item, straight on the main screen, can leave alone what
// the screen's items above that one hide. Its picture is held by the view and by the view's
// own drawing alone, so nothing else can show it. (A view that stops updating while an area
// is left alone would keep that area as it was before: no view in the game stops updating.)
void SdlRasterizer::find_cover(const Canvas& canvas, const SubView& view) {
    cover_ = Cover{};
    if (!reuse_ || view.texture().use_count() > 2) return;
    const ViewFrame* screen = canvas.frame_for(nullptr);
    if (!screen) return;
    for (size_t i = 0; i < screen->entries.size(); ++i) {
        const CanvasEntry& e = screen->entries[i];
        if (e.item != &view) continue;
        const DrawList& list = e.item->draw_list();
        if (list.size() != 1 || list[0].op != DrawOp::TEXTURE || list[0].texture != view.texture()) return;
        cover_.frame = screen;
        cover_.entry = i;
        return;
    }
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
                find_cover(canvas, *f.view);
                const bool drew = render_soft_view(f, c, soft->memory);
                cover_ = Cover{};
                if (drew) ++soft->drawn;
            } else {
                target_ = soft_screen_;
                c.a = 255;
                const bool drew = render_soft_view(f, c, screen_memory_);
                screen_changed_ = !drew          ? SDL_Rect{0, 0, 0, 0}
                                  : reuse_       ? screen_memory_.changed
                                                 : SDL_Rect{0, 0, soft_screen_->w, soft_screen_->h};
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
