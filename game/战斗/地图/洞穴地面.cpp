#include "game/战斗/地图/洞穴地面.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZELVORAN_CAVE_SSE2 1
#else
#define ZELVORAN_CAVE_SSE2 0
#endif

namespace {

// Integer hash of a lattice point, in [0, 1).
inline float lattice(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / float(0x1000000);
}

inline float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

struct 像素参数 {
    float ns = 0, vs = 0, keep = 1;
    float tint[3] = {0, 0, 0}, back[3] = {0, 0, 0};
    bool backdrop = false;
};

// One pixel, from its noise and vignette. The four-pixel form below does the very same
// float operations in the same order, so both give the same bytes.
inline void 一像素(const uint8_t* in, uint8_t* o, float n, float vig, const 像素参数& k) {
    const uint8_t alpha = in[3];
    if (k.backdrop) {
        o[3] = 255;
    } else {
        o[3] = alpha;
        if (alpha == 0) {
            o[0] = o[1] = o[2] = 0;
            return;
        }
    }
    const float a = alpha * (1.0f / 255.0f);
    for (int c = 0; c < 3; ++c) {
        float ch = (in[c] * (1.0f / 255.0f) + n) * vig * k.keep + k.tint[c];
        if (k.backdrop) ch = std::clamp(ch, 0.0f, 1.0f) * a + k.back[c] * (1.0f - a);
        o[c] = engine::Color::to8(ch);
    }
}

#if ZELVORAN_CAVE_SSE2
// A row's noise and vignette, four columns at a time (the same operations as the plain loop;
// the clamp's bounds as min and max); answers the first column it left undone.
int 四列噪声(int W, const float* top, const float* bottom, const float* dx2, float ty, float dy2, const 像素参数& k,
             float* noise, float* vig) {
    const __m128 vty = _mm_set1_ps(ty), vdy2 = _mm_set1_ps(dy2), half = _mm_set1_ps(0.5f), ns = _mm_set1_ps(k.ns);
    const __m128 inner = _mm_set1_ps(0.04f), span = _mm_set1_ps(1.0f / 0.45f), vs = _mm_set1_ps(k.vs);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    int x = 0;
    for (; x + 4 <= W; x += 4) {
        const __m128 t0 = _mm_loadu_ps(top + x), b0 = _mm_loadu_ps(bottom + x);
        const __m128 n = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(t0, _mm_mul_ps(_mm_sub_ps(b0, t0), vty)), half), ns);
        _mm_storeu_ps(noise + x, n);
        __m128 t = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_loadu_ps(dx2 + x), vdy2), inner), span);
        t = _mm_min_ps(_mm_max_ps(t, zero), one);
        _mm_storeu_ps(vig + x, _mm_sub_ps(one, _mm_mul_ps(_mm_mul_ps(vs, t), t)));
    }
    return x;
}

// Four pixels at a time, one channel per register; answers the first column it left undone.
int 四像素(const uint8_t* in, uint8_t* o, int W, const float* noise, const float* vig, const 像素参数& k) {
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), inv = _mm_set1_ps(1.0f / 255.0f);
    const __m128 full = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f), keep = _mm_set1_ps(k.keep);
    const __m128 tint[3] = {_mm_set1_ps(k.tint[0]), _mm_set1_ps(k.tint[1]), _mm_set1_ps(k.tint[2])};
    const __m128 back[3] = {_mm_set1_ps(k.back[0]), _mm_set1_ps(k.back[1]), _mm_set1_ps(k.back[2])};
    // Color::to8 on values held to [0, 1]: 0 stays 0, 1 gives 255, between them the same rounding.
    auto to8 = [&](__m128 v) {
        v = _mm_min_ps(_mm_max_ps(v, zero), one);
        return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, full), half));
    };
    int x = 0;
    for (; x + 4 <= W; x += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size_t(x) * 4));
        const __m128i alpha = _mm_srli_epi32(px, 24);
        const __m128 a = _mm_mul_ps(_mm_cvtepi32_ps(alpha), inv);
        const __m128 rest = _mm_sub_ps(one, a);
        const __m128 n = _mm_loadu_ps(noise + x), vg = _mm_loadu_ps(vig + x);
        __m128i packed = k.backdrop ? _mm_set1_epi32(int32_t(0xFF000000u)) : _mm_slli_epi32(alpha, 24);
        for (int c = 0; c < 3; ++c) {
            const __m128 in_c = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, 8 * c), low)), inv);
            __m128 ch = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(_mm_add_ps(in_c, n), vg), keep), tint[c]);
            if (k.backdrop)
                ch = _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(ch, zero), one), a), _mm_mul_ps(back[c], rest));
            packed = _mm_or_si128(packed, _mm_slli_epi32(to8(ch), 8 * c));
        }
        // Alone, a transparent pixel stays all zero.
        if (!k.backdrop) packed = _mm_andnot_si128(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()), packed);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + size_t(x) * 4), packed);
    }
    return x;
}
#endif

}  // namespace

double 洞穴地面::噪声(double x, double y) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = smooth(float(x - fx)), ty = smooth(float(y - fy));
    const float a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

void 洞穴地面::应用(const engine::Image& src, engine::Image& out, const 参数& p, const engine::Color* 底色) {
    const int W = src.width(), H = src.height();
    if (out.width() != W || out.height() != H) out = engine::Image(W, H);
    应用行(src, out, p, 底色, 0, H);
}

void 洞穴地面::应用行(const engine::Image& src, engine::Image& out, const 参数& p, const engine::Color* 底色, int 行起,
                      int 行止) {
    const int W = src.width(), H = src.height();
    if (src.empty() || out.width() != W || out.height() != H) return;
    行起 = std::max(行起, 0);
    行止 = std::min(行止, H);
    if (行起 >= 行止) return;
    const double side = std::max(W, H);
    const double scale = std::max(p.noise_scale, 1e-6) / side;  // noise cells per pixel
    像素参数 k;
    k.ns = float(p.noise_strength) * 2.0f;
    k.vs = float(p.vignette_strength);
    const float ts = std::clamp(float(p.tint_strength), 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) {
        k.tint[c] = (c == 0 ? p.tint_color.r : c == 1 ? p.tint_color.g : p.tint_color.b) * ts;
        k.back[c] = 底色 ? (c == 0 ? 底色->r : c == 1 ? 底色->g : 底色->b) : 0.0f;
    }
    k.keep = 1.0f - ts;
    k.backdrop = 底色 != nullptr;

    // Per column: the noise lattice cell and its smoothed fraction; the horizontal part of the
    // vignette distance. Per row of noise cells the noise's top and bottom edges; per row the
    // noise and the vignette, so the pixel loop is a few multiplies.
    std::vector<int32_t> cx(W);
    std::vector<float> tx(W), dx2(W), top(W), bottom(W), noise(W), vig(W);
    for (int x = 0; x < W; ++x) {
        const double nx = (x + 0.5) * scale;
        cx[x] = static_cast<int32_t>(std::floor(nx));
        tx[x] = smooth(float(nx - std::floor(nx)));
        const float u = float((x + 0.5) / W - 0.5);
        dx2[x] = u * u;
    }
    const uint8_t* in = src.data();
    uint8_t* o = out.data();
    int32_t edges_of = INT32_MIN;
    for (int y = 行起; y < 行止; ++y) {
        const double ny = (y + 0.5) * scale;
        const int32_t cy = static_cast<int32_t>(std::floor(ny));
        const float ty = smooth(float(ny - std::floor(ny)));
        const float v = float((y + 0.5) / H - 0.5);
        const float dy2 = v * v;
        if (cy != edges_of) {
            edges_of = cy;
            int32_t last = INT32_MIN;
            float a = 0, b = 0, c = 0, d = 0;
            for (int x = 0; x < W; ++x) {
                if (cx[x] != last) {
                    last = cx[x];
                    a = lattice(last, cy);
                    b = lattice(last + 1, cy);
                    c = lattice(last, cy + 1);
                    d = lattice(last + 1, cy + 1);
                }
                top[x] = a + (b - a) * tx[x];
                bottom[x] = c + (d - c) * tx[x];
            }
        }
        int x = 0;
#if ZELVORAN_CAVE_SSE2
        x = 四列噪声(W, top.data(), bottom.data(), dx2.data(), ty, dy2, k, noise.data(), vig.data());
#endif
        for (; x < W; ++x) {
            noise[x] = (top[x] + (bottom[x] - top[x]) * ty - 0.5f) * k.ns;
            // Darkens toward the corners: nothing within 0.2 of the centre, full at 0.7.
            const float t = std::clamp((dx2[x] + dy2 - 0.04f) * (1.0f / 0.45f), 0.0f, 1.0f);
            vig[x] = 1.0f - k.vs * t * t;
        }
        const size_t row = static_cast<size_t>(y) * W * 4;
        x = 0;
#if ZELVORAN_CAVE_SSE2
        x = 四像素(in + row, o + row, W, noise.data(), vig.data(), k);
#endif
        for (; x < W; ++x) 一像素(in + row + size_t(x) * 4, o + row + size_t(x) * 4, noise[x], vig[x], k);
    }
}
