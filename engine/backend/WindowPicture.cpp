#include "engine/backend/WindowPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// a + (b - a) * w / 256 on each colour channel; alpha comes out 0.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8;
    const uint32_t g = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// out[x] = lerp(row[i0], row[i1], w) through each tap.
void scale_across(const uint32_t* row, const WindowPicture::Tap* taps, int n, uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    for (; x + 4 <= n; x += 4) {
        const WindowPicture::Tap *t = taps + x;
        const __m128i a = _mm_set_epi32(int(row[t[3].i0]), int(row[t[2].i0]), int(row[t[1].i0]), int(row[t[0].i0]));
        const __m128i b = _mm_set_epi32(int(row[t[3].i1]), int(row[t[2].i1]), int(row[t[1].i1]), int(row[t[0].i1]));
        const __m128i wl = _mm_set_epi16(short(t[1].w), short(t[1].w), short(t[1].w), short(t[1].w), short(t[0].w),
                                         short(t[0].w), short(t[0].w), short(t[0].w));
        const __m128i wh = _mm_set_epi16(short(t[3].w), short(t[3].w), short(t[3].w), short(t[3].w), short(t[2].w),
                                         short(t[2].w), short(t[2].w), short(t[2].w));
        // Each channel: (a * (256 - w) + b * w) >> 8, at most 255 * 256, so 16 bits hold it.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wl)),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wl));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, wh)),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
#endif
    for (; x < n; ++x) out[x] = lerp(row[taps[x].i0], row[taps[x].i1], taps[x].w);
}

// out[x] = lerp(a[x], b[x], w) with full alpha.
void blend_down(const uint32_t* a, const uint32_t* b, uint32_t w, int n, uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xFF000000u));
    const __m128i wv = _mm_set1_epi16(short(w)), vv = _mm_set1_epi16(short(256 - w));
    for (; x + 4 <= n; x += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), vv),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wv));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), vv),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wv));
        __m128i r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(r, alpha));
    }
#endif
    for (; x < n; ++x) out[x] = lerp(a[x], b[x], w) | 0xFF000000u;
}

// Window surfaces this class writes itself: 32-bit 0x??RRGGBB.
bool plain_xrgb(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

WindowPicture::~WindowPicture() { close(); }

void WindowPicture::make_taps(int src, int dst, std::vector<Tap>& out) {
    out.assign(size_t(std::max(dst, 0)), Tap{});
    if (src <= 0 || dst <= 0) return;
    const double k = double(src) / double(dst);
    for (int d = 0; d < dst; ++d) {
        double f = std::max((d + 0.5) * k - 0.5, 0.0);
        int i = int(f);
        Tap& t = out[size_t(d)];
        if (i >= src - 1) {
            t.i0 = t.i1 = src - 1;
            continue;
        }
        t.i0 = i;
        t.i1 = i + 1;
        t.w = uint32_t(std::lround((f - i) * 256.0));
    }
}

bool WindowPicture::open_texture(SDL_Renderer* renderer, int w, int h) {
    close();
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (picture_)
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!picture_ || !texture_ || picture_->pitch != w * 4) {
        close();
        return false;
    }
    // The picture's alpha is what the drawing left; the window shows its colours as headless
    // screenshots do, so it is copied, not blended.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    renderer_ = renderer;
    shown_.assign(size_t(w) * size_t(h), 0);
    send_all_ = true;
    way_ = Way::TEXTURE;
    return true;
}

bool WindowPicture::open_framebuffer(SDL_Window* window, int w, int h) {
    close();
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture_ || picture_->pitch != w * 4 || !SDL_GetWindowSurface(window)) {
        close();
        return false;
    }
    window_ = window;
    shown_.assign(size_t(w) * size_t(h), 0);
    send_all_ = true;
    way_ = Way::FRAMEBUFFER;
    return true;
}

void WindowPicture::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (picture_) SDL_FreeSurface(picture_);
    picture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = fitted_ = nullptr;
    sw_ = sh_ = 0;
    shown_.clear();
    way_ = Way::NONE;
}

void WindowPicture::renderer_reset() {
    if (way_ != Way::TEXTURE || !picture_) return;
    SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture_->w,
                                 picture_->h);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    send_all_ = true;
}

// The rows [y0, y1) from the first to the last that differ from what was sent; false when
// none does. Takes them into shown_.
bool WindowPicture::changed_rows(int& y0, int& y1) {
    const int w = picture_->w, h = picture_->h;
    const auto* px = static_cast<const uint32_t*>(picture_->pixels);
    const size_t row = size_t(w);
    y0 = 0;
    y1 = h;
    if (!send_all_) {
        auto same = [&](int y) { return std::memcmp(px + y * row, shown_.data() + y * row, row * 4) == 0; };
        while (y0 < h && same(y0)) ++y0;
        if (y0 == h) return false;
        while (y1 > y0 && same(y1 - 1)) --y1;
    }
    std::memcpy(shown_.data() + y0 * row, px + y0 * row, size_t(y1 - y0) * row * 4);
    rows_sent_ += uint64_t(y1 - y0);
    return true;
}

// The window surface of this frame, and the viewport and taps for its size (as SDL's logical
// size letterboxes: the whole width or the whole height, centred). True when it is new.
bool WindowPicture::fit_window() {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    if (surface_ == fitted_ && surface_->w == sw_ && surface_->h == sh_) return false;
    fitted_ = surface_;
    sw_ = surface_->w;
    sh_ = surface_->h;
    const int lw = picture_->w, lh = picture_->h;
    const double want = double(lw) / lh, real = double(sw_) / std::max(sh_, 1);
    if (std::fabs(want - real) < 0.0001) {
        vx_ = vy_ = 0;
        vw_ = sw_;
        vh_ = sh_;
    } else if (want > real) {
        vw_ = sw_;
        vh_ = int(std::floor(lh * (double(sw_) / lw)));
        vx_ = 0;
        vy_ = (sh_ - vh_) / 2;
    } else {
        vh_ = sh_;
        vw_ = int(std::floor(lw * (double(sh_) / lh)));
        vy_ = 0;
        vx_ = (sw_ - vw_) / 2;
    }
    make_taps(lw, vw_, xtaps_);
    make_taps(lh, vh_, ytaps_);
    row_a_.resize(size_t(vw_));
    row_b_.resize(size_t(vw_));
    return true;
}

// Window rows [d0, d1) of the viewport (0 = its top) from the picture, bilinear; each source
// row is scaled across once and kept while the next window row still needs it.
void WindowPicture::scale_rows(int d0, int d1) {
    const auto* src = static_cast<const uint32_t*>(picture_->pixels);
    const int pw = picture_->w;
    int have_a = -1, have_b = -1;
    auto across = [&](int sy, std::vector<uint32_t>& out) {
        scale_across(src + size_t(sy) * size_t(pw), xtaps_.data(), vw_, out.data());
    };
    for (int d = d0; d < d1; ++d) {
        const Tap& t = ytaps_[size_t(d)];
        if (have_a != t.i0) {
            if (have_b == t.i0) {
                std::swap(row_a_, row_b_);
                std::swap(have_a, have_b);
            } else {
                across(t.i0, row_a_);
                have_a = t.i0;
            }
        }
        if (t.w > 0 && have_b != t.i1) {
            across(t.i1, row_b_);
            have_b = t.i1;
        }
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                                size_t(vy_ + d) * size_t(surface_->pitch)) + vx_;
        if (t.w == 0) {
            for (int x = 0; x < vw_; ++x) out[x] = row_a_[size_t(x)] | 0xFF000000u;
        } else {
            blend_down(row_a_.data(), row_b_.data(), t.w, vw_, out);
        }
    }
}

void WindowPicture::show(Color bars) {
    if (way_ == Way::TEXTURE) {
        int y0 = 0, y1 = 0;
        if (changed_rows(y0, y1)) {
            SDL_Rect rows{0, y0, picture_->w, y1 - y0};
            const auto* px = static_cast<const uint8_t*>(picture_->pixels) + size_t(y0) * size_t(picture_->pitch);
            if (SDL_UpdateTexture(texture_, &rows, px, picture_->pitch) != 0) send_all_ = true;
            else send_all_ = false;
        }
        copy_to_renderer(bars);
        return;
    }
    if (way_ != Way::FRAMEBUFFER) return;
    dirty0_ = dirty1_ = 0;
    if (fit_window()) send_all_ = true;
    if (!surface_ || vw_ <= 0 || vh_ <= 0) return;
    const bool whole = send_all_;
    int y0 = 0, y1 = 0;
    if (!changed_rows(y0, y1)) return;
    send_all_ = false;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    if (whole) {
        // Bars around the viewport.
        const Uint32 bar = SDL_MapRGB(surface_->format, bars.r8(), bars.g8(), bars.b8());
        SDL_Rect r[4] = {{0, 0, sw_, vy_}, {0, vy_ + vh_, sw_, sh_ - vy_ - vh_}, {0, vy_, vx_, vh_},
                         {vx_ + vw_, vy_, sw_ - vx_ - vw_, vh_}};
        for (const SDL_Rect& b : r)
            if (b.w > 0 && b.h > 0) SDL_FillRect(surface_, &b, bar);
    }
    const int pw = picture_->w, ph = picture_->h;
    if (!plain_xrgb(surface_)) {
        // A display format of its own: SDL converts (and scales) the whole picture.
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        SDL_Rect vp{vx_, vy_, vw_, vh_};
        SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(picture_, nullptr, surface_, &vp);
        dirty0_ = 0;
        dirty1_ = sh_;
        return;
    }
    int d0 = 0, d1 = vh_;
    if (vw_ == pw && vh_ == ph) {
        d0 = y0;
        d1 = y1;
        const auto* src = static_cast<const uint32_t*>(picture_->pixels);
        for (int y = y0; y < y1; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                                    size_t(vy_ + y) * size_t(surface_->pitch)) + vx_;
            std::memcpy(out, src + size_t(y) * size_t(pw), size_t(pw) * 4);
        }
    } else {
        // The window rows whose taps reach into the changed source rows.
        if (!whole) {
            while (d0 < vh_ && ytaps_[size_t(d0)].i1 < y0) ++d0;
            while (d1 > d0 && ytaps_[size_t(d1 - 1)].i0 >= y1) --d1;
        }
        scale_rows(d0, d1);
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    dirty0_ = whole ? 0 : vy_ + d0;
    dirty1_ = whole ? sh_ : vy_ + d1;
}

void WindowPicture::copy_to_renderer(Color bars) const {
    if (way_ != Way::TEXTURE) return;
    SDL_SetRenderDrawColor(renderer_, bars.r8(), bars.g8(), bars.b8(), 255);
    SDL_RenderClear(renderer_);  // the letterbox bars, as the renderer's own drawing clears them
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void WindowPicture::present() {
    last_window_rows_ = 0;
    if (way_ != Way::FRAMEBUFFER || !surface_ || dirty1_ <= dirty0_) return;
    SDL_Rect r{0, dirty0_, sw_, dirty1_ - dirty0_};
    if (SDL_UpdateWindowSurfaceRects(window_, &r, 1) != 0) send_all_ = true;
    last_window_rows_ = r.h;
    dirty0_ = dirty1_ = 0;
}

Vec2 WindowPicture::window_to_logical(double wx, double wy) const {
    if (way_ != Way::FRAMEBUFFER || vw_ <= 0 || vh_ <= 0 || !picture_) return {wx, wy};
    return {(wx - vx_) * picture_->w / vw_, (wy - vy_) * picture_->h / vh_};
}

Image WindowPicture::read_window() const {
    if (way_ != Way::FRAMEBUFFER || !surface_) return {};
    Image img(surface_->w, surface_->h);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, img.data(), surface_->w * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    for (size_t i = 3; i < img.byte_size(); i += 4) img.data()[i] = 255;
    return img;
}

}  // namespace engine
