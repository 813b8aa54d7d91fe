#include "game/战斗/地图/洞穴地面.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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
    if (src.empty()) return;
    const double side = std::max(W, H);
    const double scale = std::max(p.noise_scale, 1e-6) / side;  // noise cells per pixel
    const float ns = float(p.noise_strength) * 2.0f;
    const float vs = float(p.vignette_strength);
    const float ts = std::clamp(float(p.tint_strength), 0.0f, 1.0f);
    const float tint[3] = {p.tint_color.r * ts, p.tint_color.g * ts, p.tint_color.b * ts};
    const float keep = 1.0f - ts;
    const float back[3] = {底色 ? 底色->r : 0.0f, 底色 ? 底色->g : 0.0f, 底色 ? 底色->b : 0.0f};

    // Per column: the noise lattice cell and its smoothed fraction; the horizontal part of the
    // vignette distance. Per row the same, so the inner loop is a few multiplies.
    std::vector<int32_t> cx(W);
    std::vector<float> tx(W), dx2(W);
    for (int x = 0; x < W; ++x) {
        const double nx = (x + 0.5) * scale;
        cx[x] = static_cast<int32_t>(std::floor(nx));
        tx[x] = smooth(float(nx - std::floor(nx)));
        const float u = float((x + 0.5) / W - 0.5);
        dx2[x] = u * u;
    }
    const uint8_t* in = src.data();
    uint8_t* o = out.data();
    for (int y = 0; y < H; ++y) {
        const double ny = (y + 0.5) * scale;
        const int32_t cy = static_cast<int32_t>(std::floor(ny));
        const float ty = smooth(float(ny - std::floor(ny)));
        const float v = float((y + 0.5) / H - 0.5);
        const float dy2 = v * v;
        int32_t last = INT32_MIN;
        float a = 0, b = 0, c = 0, d = 0;
        const size_t row = static_cast<size_t>(y) * W * 4;
        for (int x = 0; x < W; ++x) {
            if (cx[x] != last) {
                last = cx[x];
                a = lattice(last, cy);
                b = lattice(last + 1, cy);
                c = lattice(last, cy + 1);
                d = lattice(last + 1, cy + 1);
            }
            const size_t i = row + static_cast<size_t>(x) * 4;
            const uint8_t alpha = in[i + 3];
            if (底色) {
                o[i + 3] = 255;
            } else {
                o[i + 3] = alpha;
                if (alpha == 0) {
                    o[i] = o[i + 1] = o[i + 2] = 0;
                    continue;
                }
            }
            const float top = a + (b - a) * tx[x], bottom = c + (d - c) * tx[x];
            const float n = (top + (bottom - top) * ty - 0.5f) * ns;
            // Darkens toward the corners: nothing within 0.2 of the centre, full at 0.7.
            const float t = std::clamp((dx2[x] + dy2 - 0.04f) * (1.0f / 0.45f), 0.0f, 1.0f);
            const float vig = 1.0f - vs * t * t;
            const float a = alpha * (1.0f / 255.0f);
            for (int k = 0; k < 3; ++k) {
                float ch = (in[i + k] * (1.0f / 255.0f) + n) * vig * keep + tint[k];
                if (底色) ch = std::clamp(ch, 0.0f, 1.0f) * a + back[k] * (1.0f - a);
                o[i + k] = engine::Color::to8(ch);
            }
        }
    }
}
