/*
 * Keeps pixels in one byte vector, four bytes each, with pixel (x, y) starting at (y * width + x)
 * * 4. Single-pixel calls check bounds, rectangle fills clip their range first, and the copying
 * calls test each pixel against both images. The blending methods share blend_into, and both
 * loaders pass their decoded surface to from_surface. Resizing and cutting a region return new
 * images and leave this one unchanged.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

inline uint8_t clamp8(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Source-over in 8-bit straight alpha.
inline void blend_into(uint8_t* d, int sr, int sg, int sb, int sa) {
    if (sa <= 0) return;
    if (sa >= 255) {
        d[0] = uint8_t(sr);
        d[1] = uint8_t(sg);
        d[2] = uint8_t(sb);
        d[3] = 255;
        return;
    }
    int da = d[3];
    int inv = 255 - sa;
    // Both alphas are at most 255, so oa is at most 65025 and the products below fit in an int.
    // White at alpha 128 over opaque black gives oa = 128 * 255 + 255 * 127 = 65025 and a colour
    // of 128.
    int oa = sa * 255 + da * inv;  // alpha * 255
    if (oa <= 0) return;
    // Each colour is weighted by its share of the resulting alpha, so over a fully transparent
    // pixel the source colour is kept exactly. Adding oa / 2 rounds to nearest.
    d[0] = clamp8((sr * sa * 255 + d[0] * da * inv + oa / 2) / oa);
    d[1] = clamp8((sg * sa * 255 + d[1] * da * inv + oa / 2) / oa);
    d[2] = clamp8((sb * sa * 255 + d[2] * da * inv + oa / 2) / oa);
    d[3] = clamp8((oa + 127) / 255);
}

// Takes ownership of the loaded surface and frees it even when conversion fails. A null surface,
// from a failed decode, becomes an empty image.
Image from_surface(SDL_Surface* loaded) {
    if (!loaded) return {};
    // RGBA32 means the bytes r, g, b, a in memory order on any machine, which matches the layout
    // of pixels_.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {};
    Image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are copied one at a time because a surface's pitch may be larger than its width
        // times 4.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        std::copy(row, row + size_t(s->w) * 4, img.data() + size_t(y) * size_t(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace

Image::Image(int width, int height, Color fill) {
    // A zero or negative size leaves a 0 by 0 image without pixels.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    pixels_.resize(size_t(width) * size_t(height) * 4);
    // The size must already be set here, since fill clips to width_ and height_.
    this->fill(fill);
}

Color Image::get_pixel(int x, int y) const {
    if (!in_bounds(x, y)) return Color::transparent();
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color::rgba8(p[0], p[1], p[2], p[3]);
}

uint32_t Image::get_rgba32(int x, int y) const {
    if (!in_bounds(x, y)) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    // Red sits in the top byte whatever the machine's byte order: opaque red reads as 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Image::set_pixel(int x, int y, Color c) { set_rgba8(x, y, c.r8(), c.g8(), c.b8(), c.a8()); }

void Image::set_rgba8(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!in_bounds(x, y)) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void Image::blend_pixel(int x, int y, Color c) {
    if (!in_bounds(x, y)) return;
    blend_into(&pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4], c.r8(), c.g8(), c.b8(), c.a8());
}

void Image::fill(Color c) { fill_rect(0, 0, width_, height_, c); }

void Image::fill_rect(int x, int y, int w, int h, Color c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The far edge is taken from the unclipped x, so x = -2 with w = 5 fills columns 0 to 2.
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    const uint8_t v[4] = {c.r8(), c.g8(), c.b8(), c.a8()};
    for (int yy = y0; yy < y1; ++yy) {
        uint8_t* p = &pixels_[(size_t(yy) * size_t(width_) + size_t(x0)) * 4];
        for (int xx = x0; xx < x1; ++xx, p += 4) {
            p[0] = v[0];
            p[1] = v[1];
            p[2] = v[2];
            p[3] = v[3];
        }
    }
}

void Image::blend_rect(int x, int y, int w, int h, Color c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            blend_into(&pixels_[(size_t(yy) * size_t(width_) + size_t(xx)) * 4], c.r8(), c.g8(), c.b8(), c.a8());
}

void Image::blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y) {
        int syy = sy + y, dyy = dy + y;
        // Source and destination move together, so a skipped row or column never shifts the rest.
        // With dx = -3, the first pixel written comes from source column sx + 3.
        if (syy < 0 || syy >= src.height_ || dyy < 0 || dyy >= height_) continue;
        for (int x = 0; x < w; ++x) {
            int sxx = sx + x, dxx = dx + x;
            if (sxx < 0 || sxx >= src.width_ || dxx < 0 || dxx >= width_) continue;
            const uint8_t* s = &src.pixels_[(size_t(syy) * size_t(src.width_) + size_t(sxx)) * 4];
            uint8_t* d = &pixels_[(size_t(dyy) * size_t(width_) + size_t(dxx)) * 4];
            std::copy(s, s + 4, d);
        }
    }
}

void Image::blend_from(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y) {
        int syy = sy + y, dyy = dy + y;
        if (syy < 0 || syy >= src.height_ || dyy < 0 || dyy >= height_) continue;
        for (int x = 0; x < w; ++x) {
            int sxx = sx + x, dxx = dx + x;
            if (sxx < 0 || sxx >= src.width_ || dxx < 0 || dxx >= width_) continue;
            const uint8_t* s = &src.pixels_[(size_t(syy) * size_t(src.width_) + size_t(sxx)) * 4];
            blend_into(&pixels_[(size_t(dyy) * size_t(width_) + size_t(dxx)) * 4], s[0], s[1], s[2], s[3]);
        }
    }
}

Image Image::resized(int w, int h) const {
    Image out(w, h);
    // An empty source still gives a transparent image of the requested size.
    if (out.empty() || empty()) return out;
    double fx = double(width_) / w, fy = double(height_) / h;
    for (int y = 0; y < h; ++y) {
        // Maps pixel centres rather than corners, which keeps the picture from shifting. From 4
        // columns to 2, output column 0 lands at 0.5 and averages source columns 0 and 1.
        double sy = (y + 0.5) * fy - 0.5;
        // Near the rim the mapped position can be negative, such as -0.25 when doubling the size.
        // Clamping the index and the fraction then repeats the edge pixel.
        int y0 = std::clamp(int(std::floor(sy)), 0, height_ - 1);
        int y1 = std::min(y0 + 1, height_ - 1);
        double ty = std::clamp(sy - y0, 0.0, 1.0);
        for (int x = 0; x < w; ++x) {
            double sx = (x + 0.5) * fx - 0.5;
            int x0 = std::clamp(int(std::floor(sx)), 0, width_ - 1);
            int x1 = std::min(x0 + 1, width_ - 1);
            double tx = std::clamp(sx - x0, 0.0, 1.0);
            const uint8_t* p00 = &pixels_[(size_t(y0) * width_ + x0) * 4];
            const uint8_t* p10 = &pixels_[(size_t(y0) * width_ + x1) * 4];
            const uint8_t* p01 = &pixels_[(size_t(y1) * width_ + x0) * 4];
            const uint8_t* p11 = &pixels_[(size_t(y1) * width_ + x1) * 4];
            double w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
            // Weight colour by alpha so transparent neighbours do not darken edges.
            double a = p00[3] * w00 + p10[3] * w10 + p01[3] * w01 + p11[3] * w11;
            uint8_t* d = &out.pixels_[(size_t(y) * w + x) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                double v = p00[ch] * p00[3] * w00 + p10[ch] * p10[3] * w10 + p01[ch] * p01[3] * w01 +
                           p11[ch] * p11[3] * w11;
                // Dividing by the blended alpha undoes the weighting. Halfway between opaque white
                // and transparent black, v = 32512.5 and a = 127.5, so the colour stays 255 and
                // only alpha drops to 128.
                d[ch] = a > 0 ? clamp8(int(v / a + 0.5)) : 0;
            }
            d[3] = clamp8(int(a + 0.5));
        }
    }
    return out;
}

Image Image::region(int x, int y, int w, int h) const {
    Image out(w, h);
    // The result keeps the full w by h size; parts that lie outside this image stay transparent.
    out.blit(*this, x, y, w, h, 0, 0);
    return out;
}

Image Image::load(const std::string& file_path) { return from_surface(IMG_Load(file_path.c_str())); }

Image Image::load_from_memory(const void* bytes, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return {};
    // The 1 makes SDL_image close rw itself, on failure too, so it must not be closed here.
    return from_surface(IMG_Load_RW(rw, 1));
}

bool Image::save_png(const std::string& file_path) const {
    if (empty()) return false;
    // The surface borrows pixels_ without copying. Freeing it leaves the pixels alone, but the
    // vector must not change while it exists.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file_path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

uint64_t Image::checksum() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    // The size goes in first, so a 2 by 3 and a 3 by 2 image with equal bytes feed different
    // input. Shifting out bytes keeps the result independent of byte order.
    for (int i = 0; i < 4; ++i) mix(uint8_t(width_ >> (i * 8)));
    for (int i = 0; i < 4; ++i) mix(uint8_t(height_ >> (i * 8)));
    for (uint8_t b : pixels_) mix(b);
    return h;
}

}  // namespace engine
