/*
 * Draws shapes and scaled pictures straight into the 32-bit pixels of SDL surfaces on the CPU. The
 * polygon fillers cut the shape to the clip and surface, turn it into one half-open span per row
 * by the rule that a pixel belongs when its centre is inside, and pass each span to a few shared
 * blending loops. The SSE2 blending loops and the scalar loops that finish a run do the same
 * integer sums, so a pixel's value does not depend on which loop reaches it. No state is kept
 * between calls: row bounds and alphas live in scratch vectors that the caller lends. The convex
 * fillers answer false before they write a pixel, so the caller can still draw the shape as
 * triangles without blending it twice.
 */
#include "engine/backend/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// a * b / 255, rounded, without a division.
inline int mul255(int a, int b) {
    // Holds for products of two bytes. 200 * 128 gives t = 25728, then (25728 + 100) >> 8 = 100,
    // and 25600 / 255 is 100.4. The largest value on the way is 65025 + 128 + 254 = 65407, which
    // still fits in 16 unsigned bits; the SSE2 versions depend on that.
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The colour r, g, b comes in unweighted and is multiplied by a here, while the destination's
// colour is only scaled by 255 - a and never by its own alpha, so the surface is treated as
// holding colour already weighted by alpha.
inline void blend_mix(uint32_t* d, int r, int g, int b, int a) {
    if (a <= 0) return;
    // The sums below would give the same pixel, since mul255(r, 255) is r and mul255(dr, 0) is 0;
    // this only saves reading the destination.
    if (a >= 255) {
        *d = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        return;
    }
    uint32_t p = *d;
    int dr = (p >> 16) & 255, dg = (p >> 8) & 255, db = p & 255, da = p >> 24;
    int inv = 255 - a;
    // With r = 200, a = 128 and a destination of 100 this is 100 + 50 = 150. The two terms are at
    // most a and 255 - a, so a channel cannot pass 255 and needs no clamp before it is packed.
    dr = mul255(r, a) + mul255(dr, inv);
    dg = mul255(g, a) + mul255(dg, inv);
    db = mul255(b, a) + mul255(db, inv);
    da = a + mul255(da, inv);
    *d = (uint32_t(da) << 24) | (uint32_t(dr) << 16) | (uint32_t(dg) << 8) | uint32_t(db);
}

inline void blend_add(uint32_t* d, int r, int g, int b, int a) {
    if (a <= 0) return;
    uint32_t p = *d;
    // Unlike the mix, nothing is taken away from the destination, so the sum can pass 255 and has
    // to be cut there; without the min it would spill into the next channel when packed.
    int dr = std::min(255, int((p >> 16) & 255) + mul255(r, a));
    int dg = std::min(255, int((p >> 8) & 255) + mul255(g, a));
    int db = std::min(255, int(p & 255) + mul255(b, a));
    *d = (p & 0xFF000000u) | (uint32_t(dr) << 16) | (uint32_t(dg) << 8) | uint32_t(db);
}

// One colour over a run of pixels. Per channel this is the same sum as blend_mix
// (source * a / 255 + dest * (255 - a) / 255, alpha with a source of 255), four pixels at a time.
void span_mix(uint32_t* d, int n, int r, int g, int b, int a) {
    if (a <= 0 || n <= 0) return;
    const int inv = 255 - a;
    // The source's share is the same for the whole run, so it is worked out once and packed like a
    // pixel. Its alpha byte is a itself, which is what 255 * a / 255 comes to.
    const uint32_t premul = (uint32_t(a) << 24) | (uint32_t(mul255(r, a)) << 16) | (uint32_t(mul255(g, a)) << 8) |
                            uint32_t(mul255(b, a));
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vinv = _mm_set1_epi16(int16_t(inv));
    const __m128i round = _mm_set1_epi16(128);
    const __m128i src = _mm_set1_epi32(int(premul));
    for (; x + 4 <= n; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        // A product of two bytes plus 128 can pass 32767, so the lanes are to be read as unsigned:
        // the low half of the product is exact and the shifts that follow must be logical ones.
        lo = _mm_add_epi16(_mm_mullo_epi16(lo, vinv), round);
        hi = _mm_add_epi16(_mm_mullo_epi16(hi, vinv), round);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        // Each lane is at most 255 - a here and the source's share at most a, so neither the
        // packing nor the bytewise addition can saturate or wrap.
        __m128i out = _mm_add_epi8(_mm_packus_epi16(lo, hi), src);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
#endif
    // Takes the last one to three pixels, or the whole run where SSE2 is not there. Adding the
    // shifted channels into one word works because no channel's sum passes 255, so nothing carries
    // into its neighbour.
    for (; x < n; ++x) {
        uint32_t p = d[x];
        uint32_t o = premul;
        for (int sh = 0; sh < 32; sh += 8) o += uint32_t(mul255(int((p >> sh) & 255), inv)) << sh;
        d[x] = o;
    }
}

// Additive colour over a run: each colour channel saturates, alpha stays.
void span_add(uint32_t* d, int n, int r, int g, int b, int a) {
    if (a <= 0 || n <= 0) return;
    // The top byte stays zero, so the saturating add below leaves the destination's alpha as it
    // was, just as blend_add does.
    const uint32_t add = (uint32_t(mul255(r, a)) << 16) | (uint32_t(mul255(g, a)) << 8) | uint32_t(mul255(b, a));
    int x = 0;
#if defined(__SSE2__)
    const __m128i src = _mm_set1_epi32(int(add));
    for (; x + 4 <= n; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_adds_epu8(p, src));
    }
#endif
    for (; x < n; ++x) blend_add(d + x, r, g, b, a);
}

// Blends one colour over pixels d[0..n) with an alpha each (0..255): per channel the same
// integer sums as blend_mix / blend_add, four pixels at a time.
void blend_alphas(uint32_t* d, const int* alpha, int n, int r, int g, int b, bool add) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(255);
    // The alpha lane holds 255 for a mix, so that alpha becomes a + da * (255 - a) / 255, and 0
    // for an add, so that alpha does not change. The lanes run from alpha at the top to blue at
    // the bottom, the order an ARGB8888 pixel has after unpacking.
    const __m128i src = _mm_set_epi16(add ? 0 : 255, int16_t(r), int16_t(g), int16_t(b), add ? 0 : 255, int16_t(r),
                                      int16_t(g), int16_t(b));
    auto mul = [&](__m128i v, __m128i a) {  // v * a / 255, rounded, as mul255
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, a), round);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i a32 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + x));
        // Four transparent pixels are left alone without touching the destination. When only some
        // of the four are zero they go through the sums, which give the old pixel back: v * 255 /
        // 255 is v.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, zero)) == 0xFFFF) continue;
        const __m128i a16 = _mm_packs_epi32(a32, a32);
        // Spreads each alpha over the four channels of its pixel: a0 a0 a1 a1 a2 a2 a3 a3 first,
        // then four times a0 and four times a1 in one register, a2 and a3 in the other.
        const __m128i pair = _mm_unpacklo_epi16(a16, a16);
        const __m128i a01 = _mm_unpacklo_epi32(pair, pair), a23 = _mm_unpackhi_epi32(pair, pair);
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        if (add) {
            lo = _mm_add_epi16(lo, mul(src, a01));
            hi = _mm_add_epi16(hi, mul(src, a23));
        } else {
            lo = _mm_add_epi16(mul(src, a01), mul(lo, _mm_sub_epi16(full, a01)));
            hi = _mm_add_epi16(mul(src, a23), mul(hi, _mm_sub_epi16(full, a23)));
        }
        // The packing saturates at 255. For an add, where a lane can reach 510, this is the same
        // cut that blend_add makes with min; a mix never gets that high.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        if (add) {
            blend_add(d + x, r, g, b, alpha[x]);
        } else {
            blend_mix(d + x, r, g, b, alpha[x]);
        }
    }
}

// A value that changes linearly over a triangle, such as a colour channel or a texture coordinate,
// kept so that one step to the right costs a single addition of dx.
struct Plane {
    float dx, dy, c;  // value at (x, y) = c + dx * x + dy * y
};

// Solves for the plane through the three corner values. area2 must be the doubled signed area for
// this very order of v, and not zero. With corners (0,0), (10,0), (0,10) and values 0, 255, 0,
// area2 is 100, dx is 255 * 10 / 100 = 25.5 and dy is 0, so the first pixel centre at x = 0.5 gets
// 12.75.
Plane plane(const SDL_Vertex* v[3], float f0, float f1, float f2, float area2) {
    float x0 = v[0]->position.x, y0 = v[0]->position.y;
    float x1 = v[1]->position.x - x0, y1 = v[1]->position.y - y0;
    float x2 = v[2]->position.x - x0, y2 = v[2]->position.y - y0;
    Plane p;
    p.dx = ((f1 - f0) * y2 - (f2 - f0) * y1) / area2;
    p.dy = ((f2 - f0) * x1 - (f1 - f0) * x2) / area2;
    p.c = f0 - p.dx * x0 - p.dy * y0;
    return p;
}

// Pixels are worked out as if clipped to clip (a gradient's value at a pixel is summed along
// its row from the clipped start) but written only inside win, so drawing one area again
// through a smaller window gives the very pixels of the whole draw.
void triangle(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& win, const SDL_Vertex* a, const SDL_Vertex* b,
              const SDL_Vertex* c, SDL_Surface* tex, BlendMode blend) {
    const SDL_Vertex* v[3] = {a, b, c};
    float area2 = (b->position.x - a->position.x) * (c->position.y - a->position.y) -
                  (c->position.x - a->position.x) * (b->position.y - a->position.y);
    // A triangle with next to no area is dropped here, which also keeps the divisions by area2 in
    // plane() away from zero.
    if (std::fabs(area2) < 1e-6f) return;
    // Puts the corners in the one order for which the inside lies on the positive side of each
    // edge. From here on, work that depends on the order must read v and not a, b, c; the bounding
    // box and the colour comparisons below do not care.
    if (area2 < 0) {
        std::swap(v[1], v[2]);
        area2 = -area2;
    }
    float miny = std::min({a->position.y, b->position.y, c->position.y});
    float maxy = std::max({a->position.y, b->position.y, c->position.y});
    // A row belongs when its centre y + 0.5 is at or below miny and above maxy on the screen. For
    // miny = 2.5 and maxy = 5.5 that is rows 2 to 4: row 2's centre lies on the top edge and
    // counts, row 5's lies on the bottom edge and does not.
    int y0 = std::max(win.y, int(std::ceil(miny - 0.5f)));
    int y1 = std::min(win.y + win.h, int(std::ceil(maxy - 0.5f)));
    if (y0 >= y1) return;
    // Wholly left or right of the window: no pixel centre inside it.
    if (int(std::ceil(std::max({a->position.x, b->position.x, c->position.x}) - 0.5f)) <= win.x ||
        int(std::ceil(std::min({a->position.x, b->position.x, c->position.x}) - 0.5f)) >= win.x + win.w)
        return;

    bool uniform = a->color.r == b->color.r && a->color.r == c->color.r && a->color.g == b->color.g &&
                   a->color.g == c->color.g && a->color.b == b->color.b && a->color.b == c->color.b &&
                   a->color.a == b->color.a && a->color.a == c->color.a;
    // One colour fading in alpha (the feathered edges): its colour planes would be flat, so
    // only the alpha is worked out per pixel.
    const bool same_rgb = a->color.r == b->color.r && a->color.r == c->color.r && a->color.g == b->color.g &&
                          a->color.g == c->color.g && a->color.b == b->color.b && a->color.b == c->color.b;
    // The planes start as zero and stay so where they are not needed, so the row code can evaluate
    // and step them without asking which case it is in.
    Plane pr{}, pg{}, pb{}, pa{}, pu{}, pv{};
    if (!uniform) {
        if (!same_rgb) {
            pr = plane(v, v[0]->color.r, v[1]->color.r, v[2]->color.r, area2);
            pg = plane(v, v[0]->color.g, v[1]->color.g, v[2]->color.g, area2);
            pb = plane(v, v[0]->color.b, v[1]->color.b, v[2]->color.b, area2);
        }
        pa = plane(v, v[0]->color.a, v[1]->color.a, v[2]->color.a, area2);
    }
    const uint32_t* tpix = nullptr;
    int tw = 0, th = 0, tpitch = 0;
    if (tex) {
        pu = plane(v, v[0]->tex_coord.x, v[1]->tex_coord.x, v[2]->tex_coord.x, area2);
        pv = plane(v, v[0]->tex_coord.y, v[1]->tex_coord.y, v[2]->tex_coord.y, area2);
        tpix = static_cast<const uint32_t*>(tex->pixels);
        tw = tex->w;
        th = tex->h;
        // The pitch is in bytes and may be more than the width times 4; in pixels it can index
        // tpix directly.
        tpitch = tex->pitch / 4;
    }
    // Edge i runs from v[i] to v[i+1]; inside is where every edge function is >= 0.
    // Each edge's crossing is computed from its upper endpoint whichever triangle asks, so
    // two triangles sharing an edge get the very same bound and no pixel is lost between them.
    float ex[3], ey[3], ox[3], oy[3], slope[3];
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex* p = v[i];
        const SDL_Vertex* q = v[(i + 1) % 3];
        ex[i] = q->position.x - p->position.x;
        ey[i] = q->position.y - p->position.y;
        // Both neighbours of a shared edge get the same slope although they walk it in opposite
        // directions, because negating ex and ey leaves the quotient unchanged.
        slope[i] = ey[i] != 0 ? ex[i] / ey[i] : 0.0f;  // once per edge, not once per row
        bool swap = p->position.y > q->position.y || (p->position.y == q->position.y && p->position.x > q->position.x);
        const SDL_Vertex* o = swap ? q : p;
        ox[i] = o->position.x;
        oy[i] = o->position.y;
    }
    auto* rows = static_cast<uint8_t*>(dst->pixels);
    int cx0 = clip.x;
    int wx0 = win.x, wx1 = win.x + win.w;
    int ur = a->color.r, ug = a->color.g, ub = a->color.b, ua = a->color.a;
    bool plain = uniform && ur == 255 && ug == 255 && ub == 255 && ua == 255;
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        // w(x) = ex*(py-oy) - ey*(x-ox) >= 0  ->  bounds on x.
        float lo = -1e30f, hi = 1e30f;
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            // A horizontal edge sets no bound on x. It can only turn away a row that lies on its
            // outer side.
            if (ey[i] == 0) {
                if (ex[i] * (py - oy[i]) < 0) empty = true;
                continue;
            }
            float x = ox[i] + (py - oy[i]) * slope[i];
            if (ey[i] < 0) {
                lo = std::max(lo, x);  // -ey > 0: x >= bound
            } else {
                hi = std::min(hi, x);
            }
        }
        if (empty) continue;
        // The left bound uses the clip and not the window, because px below has to start where the
        // whole draw would start. Rounding is half-open: for an edge at x = 4.2 both sides get
        // ceil(3.7) = 4, so the triangle on the left ends before pixel 4 and the one on the right
        // begins with it.
        int xs = std::max(cx0, int(std::ceil(lo - 0.5f)));
        int xe = std::min(wx1, int(std::ceil(hi - 0.5f)));
        int ws = std::max(xs, wx0);
        if (ws >= xe) continue;
        auto* d = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(dst->pitch)) + ws;
        float px = xs + 0.5f;
        if (uniform && !tex) {
            // A flat colour has nothing to sum along the row, so the run may begin at the window's
            // edge, where d already points.
            xs = ws;
            if (blend == BlendMode::ADD) {
                span_add(d, xe - xs, ur, ug, ub, ua);
            } else if (ua >= 255) {
                uint32_t val = 0xFF000000u | (uint32_t(ur) << 16) | (uint32_t(ug) << 8) | uint32_t(ub);
                std::fill(d, d + (xe - xs), val);
            } else {
                span_mix(d, xe - xs, ur, ug, ub, ua);
            }
            continue;
        }
        float r = pr.c + pr.dx * px + pr.dy * py, g = pg.c + pg.dx * px + pg.dy * py;
        float bb = pb.c + pb.dx * px + pb.dy * py, al = pa.c + pa.dx * px + pa.dy * py;
        float u = pu.c + pu.dx * px + pu.dy * py, vv = pv.c + pv.dx * px + pv.dy * py;
        // These additions cannot be replaced by one multiplication: repeated float addition rounds
        // differently, and a channel could then come out one step away from what the undivided
        // draw gave at the same pixel.
        for (int x = xs; x < ws; ++x) {  // the same sums up to the window's edge
            if (!uniform) r += pr.dx, g += pg.dx, bb += pb.dx, al += pa.dx;
            if (tpix) u += pu.dx, vv += pv.dx;
        }
        for (int x = ws; x < xe; ++x, ++d) {
            int cr, cg, cb, ca;
            if (uniform) {
                cr = ur, cg = ug, cb = ub, ca = ua;
            } else if (same_rgb) {
                cr = ur, cg = ug, cb = ub;
                // The sums carry small rounding errors and may end slightly outside 0 to 255;
                // without the clamp such a value would reach the blending as a wrong alpha.
                ca = std::clamp(int(al + 0.5f), 0, 255);
                al += pa.dx;
            } else {
                cr = std::clamp(int(r + 0.5f), 0, 255);
                cg = std::clamp(int(g + 0.5f), 0, 255);
                cb = std::clamp(int(bb + 0.5f), 0, 255);
                ca = std::clamp(int(al + 0.5f), 0, 255);
                r += pr.dx, g += pg.dx, bb += pb.dx, al += pa.dx;
            }
            if (tpix) {
                // Takes the nearest texel, with no filtering and no repeat. For tw = 64, u = 0.5
                // reads column 32, and u = 1.0 would give 64 and is held at 63, so a coordinate on
                // or past the border repeats the border texel.
                int tx = std::clamp(int(u * tw), 0, tw - 1), ty = std::clamp(int(vv * th), 0, th - 1);
                u += pu.dx, vv += pv.dx;
                uint32_t t = tpix[size_t(ty) * size_t(tpitch) + size_t(tx)];
                // A white, opaque tint would multiply each channel by 255 / 255, so the texel is
                // used as it is.
                if (plain) {
                    cr = int((t >> 16) & 255), cg = int((t >> 8) & 255), cb = int(t & 255), ca = int(t >> 24);
                } else {
                    cr = mul255(cr, int((t >> 16) & 255));
                    cg = mul255(cg, int((t >> 8) & 255));
                    cb = mul255(cb, int(t & 255));
                    ca = mul255(ca, int(t >> 24));
                }
            }
            if (blend == BlendMode::ADD) {
                blend_add(d, cr, cg, cb, ca);
            } else {
                blend_mix(d, cr, cg, cb, ca);
            }
        }
    }
}

}  // namespace

namespace {

// The rows of a convex outline within clip c: for each row y0 <= y < y1 the span
// [lo, hi) of x. Answers false when the outline is not convex (the caller fills triangles);
// y0 == y1 when it covers no row. Each edge's crossing is worked out from its upper end
// exactly as the triangle filler does, so a fan of triangles over the outline fills the same
// pixels, and two outlines sharing an edge split its pixels the same way triangles would.
bool convex_rows(const SDL_FPoint* pts, int n, const SDL_Rect& c, int& y0, int& y1, std::vector<float>& lo,
                 std::vector<float>& hi) {
    // No rows is the answer until some are found, so each early return of true means there is
    // nothing to draw, while lo and hi may still hold an earlier call's rows.
    y0 = y1 = 0;
    if (n < 3) return true;
    // Convex and wound one way (collinear runs and repeated points allowed): each edge turns
    // the same way from the last edge of some length.
    double area2 = 0;
    int sign = 0;
    double px = 0, py = 0, fx = 0, fy = 0;
    bool have = false;
    for (int i = 0; i <= n; ++i) {
        double ex, ey;
        if (i < n) {
            const SDL_FPoint a = pts[i], b = pts[(i + 1) % n];
            area2 += double(a.x) * b.y - double(b.x) * a.y;
            ex = double(b.x) - a.x;
            ey = double(b.y) - a.y;
            // A repeated point makes an edge without direction. Letting it through would set px,
            // py to zero and hide the real turn between the edges on either side of it.
            if (ex == 0 && ey == 0) continue;
        } else {
            if (!have) break;
            ex = fx, ey = fy;  // the turn back into the first edge
        }
        if (!have) {
            fx = ex, fy = ey;
            have = true;
        } else {
            const double turn = px * ey - py * ex;
            // The cross product is also zero for an edge that runs straight back along the last
            // one; only the negative dot product tells that from a harmless collinear run.
            if (turn == 0 && px * ex + py * ey < 0) return false;  // doubles back on itself
            const int t = turn > 0 ? 1 : turn < 0 ? -1 : 0;
            if (t != 0) {
                if (sign != 0 && t != sign) return false;
                sign = t;
            }
        }
        px = ex, py = ey;
    }
    // Each edge lies on one line, or the outline encloses next to nothing. The answer is still
    // true: falling back to triangles would gain the caller nothing.
    if (sign == 0 || std::fabs(area2) < 1e-6) return true;  // no area: nothing to fill
    float miny = pts[0].y, maxy = pts[0].y;
    for (int i = 1; i < n; ++i) {
        miny = std::min(miny, pts[i].y);
        maxy = std::max(maxy, pts[i].y);
    }
    y0 = std::max(c.y, int(std::ceil(miny - 0.5f)));
    y1 = std::min(c.y + c.h, int(std::ceil(maxy - 0.5f)));
    if (y0 >= y1) {
        y0 = y1 = 0;
        return true;
    }
    lo.assign(size_t(y1 - y0), -1e30f);
    hi.assign(size_t(y1 - y0), 1e30f);
    // The sign of the doubled area tells the winding. A negative one is walked backwards, for n =
    // 4 as 0-3, 3-2, 2-1, 1-0, so that below a rising edge (ey < 0) is a left bound and a falling
    // one a right bound, as in triangle().
    const bool flip = area2 < 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = pts[flip ? (n - i) % n : i];
        const SDL_FPoint q = pts[flip ? (2 * n - i - 1) % n : (i + 1) % n];
        const float ex = q.x - p.x, ey = q.y - p.y;
        if (ey == 0) continue;
        const float slope = ex / ey;
        const bool swap = p.y > q.y || (p.y == q.y && p.x > q.x);
        const SDL_FPoint o = swap ? q : p;
        const float top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
        // An edge only bounds the rows whose centres lie between its ends, by the same half-open
        // rule as the whole outline. Where two edges meet, a row therefore belongs to one of them
        // and not to both.
        const int r0 = std::max(y0, int(std::ceil(top - 0.5f)));
        const int r1 = std::min(y1, int(std::ceil(bottom - 0.5f)));
        for (int y = r0; y < r1; ++y) {
            const float yc = y + 0.5f;
            const float x = o.x + (yc - o.y) * slope;
            if (ey < 0) {
                lo[size_t(y - y0)] = std::max(lo[size_t(y - y0)], x);
            } else {
                hi[size_t(y - y0)] = std::min(hi[size_t(y - y0)], x);
            }
        }
    }
    return true;
}

// One colour over the pixels x0..x1 of a row.
void fill_span(uint32_t* row, int x0, int x1, SDL_Color color, BlendMode blend) {
    if (x0 >= x1) return;
    uint32_t* d = row + x0;
    // ADD has to be asked for before opacity: an opaque colour added to the surface still needs
    // the sum, and the plain fill would overwrite what is there.
    if (blend == BlendMode::ADD) {
        span_add(d, x1 - x0, color.r, color.g, color.b, color.a);
    } else if (color.a >= 255) {
        std::fill(d, d + (x1 - x0),
                  0xFF000000u | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | uint32_t(color.b));
    } else {
        span_mix(d, x1 - x0, color.r, color.g, color.b, color.a);
    }
}

// With lo = 2.5 and hi = 5.5 the span is pixels 2 to 4, since the end is exclusive. Both helpers
// round alike, so a value used as the end of one shape and the start of the next gives neither a
// gap nor a doubled pixel.
inline int span_start(float lo, int cx0) { return std::max(cx0, int(std::ceil(lo - 0.5f))); }
inline int span_end(float hi, int cx1) { return std::min(cx1, int(std::ceil(hi - 0.5f))); }

// The clip cut to the surface; empty when they do not meet.
inline SDL_Rect clip_to_surface(const SDL_Surface* dst, const SDL_Rect& clip) {
    SDL_Rect c = clip;
    const SDL_Rect full{0, 0, dst->w, dst->h};
    // The zero rectangle gives convex_rows no rows, so a shape wholly off the surface counts as
    // drawn and the caller does not try again with triangles.
    if (!SDL_IntersectRect(&c, &full, &c)) c = SDL_Rect{0, 0, 0, 0};
    return c;
}

}  // namespace

// Gets one span per row from convex_rows and fills it, so each pixel is blended once. False means
// nothing was written, because of the surface format, too few points or an outline that
// convex_rows refuses; true also covers a shape with no visible pixel. lo and hi are overwritten
// and only lent so that their memory can be used again.
bool soft_fill_convex(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint* pts, int n, SDL_Color color,
                      BlendMode blend, std::vector<float>& lo, std::vector<float>& hi) {
    if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888 || n < 3) return false;
    const SDL_Rect c = clip_to_surface(dst, clip);
    int y0 = 0, y1 = 0;
    if (!convex_rows(pts, n, c, y0, y1, lo, hi)) return false;
    auto* rows = static_cast<uint8_t*>(dst->pixels);
    const int cx0 = c.x, cx1 = c.x + c.w;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(dst->pitch));
        fill_span(row, span_start(lo[size_t(y - y0)], cx0), span_end(hi[size_t(y - y0)], cx1), color, blend);
    }
    return true;
}

// Works out the rows of both outlines and fills, on each row, the outer span less the inner one.
// Both outlines are checked before the first write, so false leaves the surface untouched. An
// inner outline of fewer than three points means no hole.
bool soft_fill_convex_ring(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint* outer, int n_outer,
                           const SDL_FPoint* inner, int n_inner, SDL_Color color, BlendMode blend,
                           std::vector<float> (&rows_scratch)[4]) {
    if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888 || n_outer < 3) return false;
    const SDL_Rect c = clip_to_surface(dst, clip);
    int y0 = 0, y1 = 0, i0 = 0, i1 = 0;
    std::vector<float>&lo = rows_scratch[0], &hi = rows_scratch[1], &ilo = rows_scratch[2], &ihi = rows_scratch[3];
    if (!convex_rows(outer, n_outer, c, y0, y1, lo, hi)) return false;
    if (n_inner >= 3 && !convex_rows(inner, n_inner, c, i0, i1, ilo, ihi)) return false;
    auto* rows = static_cast<uint8_t*>(dst->pixels);
    const int cx0 = c.x, cx1 = c.x + c.w;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(dst->pitch));
        const int xs = span_start(lo[size_t(y - y0)], cx0), xe = span_end(hi[size_t(y - y0)], cx1);
        int hs = xe, he = xe;  // the hole's pixels on this row
        if (y >= i0 && y < i1) {
            // The hole is rounded exactly as soft_fill_convex would round the same outline, so
            // filling the inner shape and then this ring covers each pixel between them once.
            hs = span_start(ilo[size_t(y - i0)], cx0);
            he = span_end(ihi[size_t(y - i0)], cx1);
        }
        if (hs >= he) {
            fill_span(row, xs, xe, color, blend);
        } else {
            // An outer span of 10 to 30 with a hole of 15 to 25 fills pixels 10 to 14 and 25 to
            // 29. The min and max keep both pieces inside the outer span when the hole reaches
            // past it; a piece turned inside out is dropped by fill_span.
            fill_span(row, xs, std::min(xe, hs), color, blend);
            fill_span(row, std::max(xs, he), xe, color, blend);
        }
    }
    return true;
}

// The quad decides which pixels are visited and the distance to the line through (ax, ay) decides
// their alpha. nx, ny must be the line's normal with length 1, or t would not be in pixels. Only
// the distance across the line counts, so the two ends are cut by the quad without a fade.
bool soft_stroke_segment(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint (&quad)[4], float ax, float ay,
                         float nx, float ny, float in, float out, SDL_Color color, BlendMode blend,
                         std::vector<float>& lo, std::vector<float>& hi, std::vector<int>& alphas) {
    if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const SDL_Rect c = clip_to_surface(dst, clip);
    int y0 = 0, y1 = 0;
    if (!convex_rows(quad, 4, c, y0, y1, lo, hi)) return false;
    auto* rows = static_cast<uint8_t*>(dst->pixels);
    const int cx0 = c.x, cx1 = c.x + c.w;
    const float fa = float(color.a);
    const bool add = blend == BlendMode::ADD;
    for (int y = y0; y < y1; ++y) {
        const int xs = span_start(lo[size_t(y - y0)], cx0), xe = span_end(hi[size_t(y - y0)], cx1);
        if (xs >= xe) continue;
        // The vector only grows, and entries past this row's length are left over from other rows,
        // so a reader must go by xe - xs and not by its size.
        if (alphas.size() < size_t(xe - xs)) alphas.resize(size_t(xe - xs));
        // Each pixel's alpha from its own centre's distance to the line (the feather triangles'
        // plane), so it does not depend on where the clip starts the row.
        const float ty = (y + 0.5f - ay) * ny;
        for (int x = xs; x < xe; ++x) {
            // Full alpha up to in, then a fall of the whole alpha per pixel of distance, which
            // joins up smoothly when out is in + 1. With alpha 200, in = 1.5 and out = 2.5, a
            // centre at distance 2 gets 200 * 0.5 = 100.
            const float t = std::fabs((x + 0.5f - ax) * nx + ty);
            alphas[size_t(x - xs)] = t <= in ? int(color.a) : std::clamp(int(fa * (out - t) + 0.5f), 0, 255);
        }
        auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(dst->pitch));
        blend_alphas(row + xs, alphas.data(), xe - xs, color.r, color.g, color.b, add);
    }
    return true;
}

// Blends the band between two regular polygons around (cx, cy), fading from inner to outer. Point
// i of one must face point i of the other. The pixels of the inner polygon are left out by the
// same rounding as in soft_fill_convex, so a body filled with that outline meets the band without
// overlap.
bool soft_feather_regular(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint* inner, const SDL_FPoint* outer,
                          int n, float cx, float cy, SDL_Color color, BlendMode blend,
                          std::vector<float> (&rows_scratch)[4], std::vector<int>& alphas,
                          std::vector<float>& normals) {
    if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888 || n < 3) return false;
    const SDL_Rect c = clip_to_surface(dst, clip);
    int y0 = 0, y1 = 0, i0 = 0, i1 = 0;
    std::vector<float>&lo = rows_scratch[0], &hi = rows_scratch[1], &ilo = rows_scratch[2], &ihi = rows_scratch[3];
    if (!convex_rows(outer, n, c, y0, y1, lo, hi)) return false;
    if (!convex_rows(inner, n, c, i0, i1, ilo, ihi)) return false;
    // Both triangles of a sector share one alpha plane: full on the inner edge's line, none on
    // the outer edge's, varying along the sector's middle normal. In a regular polygon a
    // point's sector is the one whose normal reaches furthest towards it.
    normals.resize(size_t(2 * n));
    float h_in = 0, h_out = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint a = inner[i], b = inner[(i + 1) % n];
        float mx = (a.x + b.x) * 0.5f - cx, my = (a.y + b.y) * 0.5f - cy;
        const float len = std::sqrt(mx * mx + my * my);
        // An edge whose middle falls on the centre has no outward direction, and dividing by its
        // length would spoil the normals. Nothing has been drawn yet, so the caller can still use
        // triangles.
        if (len <= 0) return false;
        mx /= len, my /= len;
        normals[size_t(2 * i)] = mx;
        normals[size_t(2 * i + 1)] = my;
        // The two distances are measured on the first sector only and serve for all of them, which
        // holds because each side of a regular polygon is equally far from the centre.
        if (i == 0) {
            h_in = (a.x - cx) * mx + (a.y - cy) * my;
            h_out = (outer[0].x - cx) * mx + (outer[0].y - cy) * my;
        }
    }
    // The outer outline has to lie beyond the inner one; otherwise the division below would give
    // an endless or reversed ramp.
    if (h_out - h_in <= 1e-6f) return false;
    const float scale = float(color.a) / (h_out - h_in);
    const bool add = blend == BlendMode::ADD;
    auto* rows = static_cast<uint8_t*>(dst->pixels);
    const int cx0 = c.x, cx1 = c.x + c.w;
    auto run = [&](uint32_t* row, int xs, int xe, float qy) {
        if (xs >= xe) return;
        if (alphas.size() < size_t(xe - xs)) alphas.resize(size_t(xe - xs));
        for (int x = xs; x < xe; ++x) {
            const float qx = x + 0.5f - cx;
            float best = -1e30f;
            for (int i = 0; i < n; ++i)
                best = std::max(best, qx * normals[size_t(2 * i)] + qy * normals[size_t(2 * i + 1)]);
            // The largest projection is the distance along the normal of the pixel's own sector.
            // With alpha 200, h_in = 10 and h_out = 11, a best of 10.25 gives 200 * 0.75 = 150.
            alphas[size_t(x - xs)] = std::clamp(int(scale * (h_out - best) + 0.5f), 0, 255);
        }
        blend_alphas(row + xs, alphas.data(), xe - xs, color.r, color.g, color.b, add);
    };
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(dst->pitch));
        const int xs = span_start(lo[size_t(y - y0)], cx0), xe = span_end(hi[size_t(y - y0)], cx1);
        const float qy = y + 0.5f - cy;
        int hs = xe, he = xe;  // the inner polygon's pixels on this row
        if (y >= i0 && y < i1) {
            hs = span_start(ilo[size_t(y - i0)], cx0);
            he = span_end(ihi[size_t(y - i0)], cx1);
        }
        if (hs >= he) {
            run(row, xs, xe, qy);
        } else {
            run(row, xs, std::min(xe, hs), qy);
            run(row, std::max(xs, he), xe, qy);
        }
    }
    return true;
}

// Strokes a circle by each pixel's distance from it, not from pieces of polygon, so pieces cannot
// overlap and blend twice. radius runs to the middle of the line, and width is shared evenly to
// both sides. Input it cannot draw is passed over silently, as there is no return value.
void soft_stroke_ring(SDL_Surface* dst, const SDL_Rect& clip, float cx, float cy, float radius, float width,
                      SDL_Color color, BlendMode blend, std::vector<int>& alphas) {
    // Written as !(width > 0) and not width <= 0, so that a NaN, for which each comparison is
    // false, is turned away too. The test on the next line is built the same way, and its bounds
    // also keep the later conversions to int in range.
    if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888 || color.a == 0 || !(width > 0) || !(radius > 0))
        return;
    if (!(std::fabs(cx) < 1e6f && std::fabs(cy) < 1e6f && radius + width < 1e6f)) return;  // far beyond any surface
    SDL_Rect c = clip;
    SDL_Rect full{0, 0, dst->w, dst->h};
    if (!SDL_IntersectRect(&c, &full, &c)) return;
    // Full colour up to half the width less half a pixel from the middle, none from half the
    // width plus half a pixel: the ramp of the feathered line pieces.
    const float outer = width * 0.5f + 0.5f;
    // A width of 4 gives outer 2.5, inner 1.5 and a ramp of one pixel. Below a width of 1 inner
    // stays at 0 and the ramp becomes shorter, for width 0.4 it is 0.7, so the middle of a
    // hairline still has full colour and ramp is never zero.
    const float inner = std::max(width * 0.5f - 0.5f, 0.0f);
    const float ramp = outer - inner;
    const float ro = radius + outer, ri = radius - outer;
    // When the line is wide enough to close the hole, -1 makes the test dy2 < ri2 fail on each
    // row, since a square is never negative.
    const float ro2 = ro * ro, ri2 = ri > 0 ? ri * ri : -1.0f;
    const int y0 = std::max(c.y, int(std::floor(cy - ro))), y1 = std::min(c.y + c.h, int(std::ceil(cy + ro)) + 1);
    const int cx0 = c.x, cx1 = c.x + c.w;
    // Sized once for the widest row the clip allows, so run can write without checking.
    if (alphas.size() < size_t(c.w) + 4) alphas.resize(size_t(c.w) + 4);
    auto* rows = static_cast<uint8_t*>(dst->pixels);
    const bool add = blend == BlendMode::ADD;
    const float ca = color.a;
    // The alpha of the pixel whose centre is dx, dy from the circle's centre.
    auto alpha_at = [&](float dx, float dy2) {
        // The second argument is already squared, as it is the same for a whole row. With radius
        // 10, width 4 and alpha 200, a centre 12 away has e = 2 and gets 200 * (2.5 - 2) / 1 =
        // 100.
        const float e = std::fabs(std::sqrt(dx * dx + dy2) - radius);
        if (e >= outer) return 0;
        if (e <= inner) return int(color.a);
        return int(ca * ((outer - e) / ramp) + 0.5f);
    };
    // Alphas of the pixels x0..x1 of a row, into alphas[0..), four at a time where it can.
    auto run = [&](int x0, int x1, float dy2, uint32_t* d) {
        if (x0 >= x1) return;
        int* out = alphas.data();
        int x = x0;
#if defined(__SSE2__)
        const __m128 vdy2 = _mm_set1_ps(dy2), vr = _mm_set1_ps(radius), vo = _mm_set1_ps(outer);
        const __m128 vi = _mm_set1_ps(inner), vramp = _mm_set1_ps(ramp), vca = _mm_set1_ps(ca);
        const __m128 half = _mm_set1_ps(0.5f), steps = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
        const __m128 sign = _mm_set1_ps(-0.0f);
        const __m128i vfull = _mm_set1_epi32(color.a);
        for (; x + 4 <= x1; x += 4) {
            // The same single-precision steps as alpha_at, four pixels at once.
            const __m128 dx = _mm_sub_ps(_mm_add_ps(_mm_set1_ps(float(x)), _mm_add_ps(steps, half)), _mm_set1_ps(cx));
            const __m128 dist = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), vdy2));
            // Clearing the sign bit is the four-lane form of fabs.
            const __m128 e = _mm_andnot_ps(sign, _mm_sub_ps(dist, vr));
            const __m128i part = _mm_cvttps_epi32(
                _mm_add_ps(_mm_mul_ps(vca, _mm_div_ps(_mm_sub_ps(vo, e), vramp)), half));
            const __m128i in = _mm_castps_si128(_mm_cmple_ps(e, vi));
            const __m128i on = _mm_castps_si128(_mm_cmplt_ps(e, vo));
            // The ramp is computed for all four pixels, also where it has no meaning: in replaces
            // it by full alpha near the middle of the line, and on sets it to zero beyond the
            // outer edge, where it would be negative.
            const __m128i a = _mm_and_si128(on, _mm_or_si128(_mm_and_si128(in, vfull), _mm_andnot_si128(in, part)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), a);
        }
#endif
        for (; x < x1; ++x) out[x - x0] = alpha_at(x + 0.5f - cx, dy2);
        blend_alphas(d + x0, out, x1 - x0, color.r, color.g, color.b, add);
    };
    // The ring's rows are far apart in memory: ask for the next rows' pixels early.
    const int px0 = std::clamp(int(cx - ro) - 1, cx0, std::max(cx0, cx1 - 1));
    const int px1 = std::clamp(int(cx + ro) + 1, cx0, std::max(cx0, cx1 - 1));
    for (int y = y0; y < y1; ++y) {
        if (y + 2 < y1) {
            const auto* ahead = reinterpret_cast<const uint32_t*>(rows + size_t(y + 2) * size_t(dst->pitch));
            // One request per 16 pixels, which is 64 bytes. These are hints to the processor and
            // change no pixel; the loop may be left out without altering the picture.
            for (int x = px0; x <= px1; x += 16) __builtin_prefetch(ahead + x, 1);
            __builtin_prefetch(ahead + px1, 1);
        }
        const float dy = y + 0.5f - cy, dy2 = dy * dy;
        // Rows whose centre is beyond the outer circle have no pixels, and skipping them keeps the
        // square root below from a negative number.
        if (dy2 >= ro2) continue;
        const float span = std::sqrt(ro2 - dy2);
        // The ends are rounded outwards by up to a pixel or so. That costs little and is harmless,
        // because pixels beyond the edge get alpha 0 and are left as they are.
        const int xs = std::max(cx0, int(std::floor(cx - span - 0.5f)));
        const int xe = std::min(cx1, int(std::ceil(cx + span - 0.5f)) + 1);
        auto* d = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(dst->pitch));
        if (dy2 < ri2) {  // the row crosses the hole: its two sides
            const float hole = std::sqrt(ri2 - dy2);
            // Both cuts are placed a little inside the hole, so that no faint edge pixel is lost.
            // With cx = 50, radius 20, width 4 and dy = 0.5 the hole reaches 17.49 to each side,
            // giving hs = 34 and he = 66. Clamping he to at least hs keeps the two runs apart, or
            // a narrow hole would have pixels blended twice.
            const int hs = std::clamp(int(std::ceil(cx - hole - 0.5f)) + 1, xs, xe);
            const int he = std::clamp(int(std::floor(cx + hole - 0.5f)), hs, xe);
            run(xs, hs, dy2, d);
            run(he, xe, dy2, d);
        } else {
            run(xs, xe, dy2, d);
        }
    }
}

// Copies by nearest pixel, drawing the part of dr that lies in window. Only the window limits the
// writing: neither sr nor window is checked against the surfaces, so the caller must have cut them
// to fit, as soft_scaled_cut does. Both surfaces are read as 32-bit pixels with alpha in the top
// byte.
void soft_blit_scaled(const SDL_Surface* src, const SDL_Rect& sr, SDL_Surface* dst, const SDL_Rect& dr,
                      const SDL_Rect& window, SDL_Color mod, ScaledMode mode) {
    if (sr.w <= 0 || sr.h <= 0 || dr.w <= 0 || dr.h <= 0) return;
    SDL_Rect out;
    if (!SDL_IntersectRect(&dr, &window, &out)) return;
    // SDL's stepping: 16.16 fixed point, starting half a step in; a row or column of the
    // window starts where the whole copy's stepping has got to.
    const uint32_t incy = uint32_t((sr.h << 16) / dr.h), incx = uint32_t((sr.w << 16) / dr.w);
    const bool add = mode == ScaledMode::ADD;
    const bool plain = !add && mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    const uint32_t mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
    const int x_end = out.x + out.w - dr.x;
    // Counted from the top of dr and not of the window, so a redraw through a smaller window picks
    // the same source rows as the whole copy.
    uint32_t posy = incy / 2 + uint32_t(out.y - dr.y) * incy;
    for (int y = out.y - dr.y; y < out.y + out.h - dr.y; ++y, posy += incy) {
        const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                             size_t(sr.y + int(posy >> 16)) * size_t(src->pitch)) +
                           sr.x;
        auto* drow =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + size_t(dr.y + y) * size_t(dst->pitch)) +
            dr.x;
        int x = out.x - dr.x;
        // Four source columns over eight pixels give incx = 32768, half a column, and a start of
        // 16384. The positions 0.25, 0.75, 1.25 and so on then read columns 0, 0, 1, 1, 2, 2, 3,
        // 3.
        uint32_t posx = incx / 2 + uint32_t(x) * incx;
        // Source pixels go over unchanged, alpha included; the tint is not looked at in this mode.
        if (mode == ScaledMode::COPY) {
            for (; x < x_end; ++x, posx += incx) drow[x] = srow[posx >> 16];
            continue;
        }
#if defined(__SSE2__)
        // An untinted blend goes to the scalar loop instead, where wholly clear and wholly opaque
        // pixels are settled without any sums.
        if (!plain) {
            // The same sums four pixels at a time: x / 255 rounded down is (x + 1 + (x >> 8)) >> 8
            // for every product of two bytes.
            const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
            const __m128i tint = _mm_set_epi16(int16_t(ma), int16_t(mr), int16_t(mg), int16_t(mb), int16_t(ma),
                                               int16_t(mr), int16_t(mg), int16_t(mb));
            const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
            const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
            auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8); };
            auto pair = [&](__m128i s16, __m128i d16) {
                s16 = div(_mm_mullo_epi16(s16, tint));
                // Copies each pixel's tinted alpha, its highest lane, over all four of its lanes,
                // to weight the colour and to find what remains of the destination.
                const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                // Colour lanes are multiplied by the alpha, but the alpha lane by 255, so that one
                // division serves all lanes and returns the alpha unchanged instead of squaring
                // it.
                s16 = div(_mm_mullo_epi16(s16, _mm_or_si128(_mm_and_si128(a, colour), alpha255)));
                // With the source's alpha lane cleared the destination keeps its own alpha. Colour
                // sums may pass 255 here and are cut when the caller of this lambda packs them.
                if (add) return _mm_add_epi16(_mm_and_si128(s16, colour), d16);
                return _mm_add_epi16(s16, div(_mm_mullo_epi16(_mm_sub_epi16(full, a), d16)));
            };
            for (; x + 4 <= x_end; x += 4) {
                const uint32_t s0 = srow[posx >> 16], s1 = srow[(posx + incx) >> 16];
                const uint32_t s2 = srow[(posx + 2 * incx) >> 16], s3 = srow[(posx + 3 * incx) >> 16];
                posx += 4 * incx;
                const __m128i sp = _mm_set_epi32(int(s3), int(s2), int(s1), int(s0));
                const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drow + x));
                const __m128i lo = pair(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
                const __m128i hi = pair(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(drow + x), _mm_packus_epi16(lo, hi));
            }
        }
#endif
        // Does the pixels left over from the groups of four, and the whole row for an untinted
        // blend or without SSE2. posx has been moved along with x, so the stepping goes on without
        // a break.
        for (; x < x_end; ++x, posx += incx) {
            const uint32_t sp = srow[posx >> 16];
            uint32_t sa = sp >> 24;
            if (plain) {
                if (sa == 0) continue;
                if (sa == 255) {
                    drow[x] = sp;
                    continue;
                }
            }
            // Its sums, divisions rounding down: the tint, the source weighted by its alpha,
            // then over (or added, saturating, the alpha kept).
            uint32_t r = ((sp >> 16) & 255) * mr / 255, g = ((sp >> 8) & 255) * mg / 255, b = (sp & 255) * mb / 255;
            // Division here rounds down while mul255 rounds to nearest: 100 * 127 / 255 is 49 here
            // and 50 there. Using mul255 in this loop would make its pixels differ from those of
            // the four-pixel loop above.
            sa = sa * ma / 255;
            if (sa < 255) {
                r = r * sa / 255;
                g = g * sa / 255;
                b = b * sa / 255;
            }
            const uint32_t dp = drow[x];
            uint32_t dr8 = (dp >> 16) & 255, dg = (dp >> 8) & 255, db = dp & 255, da = dp >> 24;
            if (add) {
                dr8 = std::min(255u, r + dr8);
                dg = std::min(255u, g + dg);
                db = std::min(255u, b + db);
            } else {
                const uint32_t inv = 255 - sa;
                dr8 = r + inv * dr8 / 255;
                dg = g + inv * dg / 255;
                db = b + inv * db / 255;
                da = sa + inv * da / 255;
            }
            drow[x] = (da << 24) | (dr8 << 16) | (dg << 8) | db;
        }
    }
}

// Passes dr as its own window, so nothing is cut: the whole of dr has to lie on the destination
// surface.
void soft_blit_scaled_blend(const SDL_Surface* src, const SDL_Rect& sr, SDL_Surface* dst, const SDL_Rect& dr,
                            SDL_Color mod, bool add) {
    soft_blit_scaled(src, sr, dst, dr, dr, mod, add ? ScaledMode::ADD : ScaledMode::BLEND);
}

// Works out which part of the source lands on which part of the clip, with the numbers
// soft_blit_scaled needs. The outputs are written only when the answer is true; false means there
// is nothing to copy.
bool soft_scaled_cut(int src_w, int src_h, const SDL_Rect& sr, const SDL_Rect& dr, const SDL_Rect& clip,
                     SDL_Rect& out_src, SDL_Rect& out_dst) {
    if (sr.w <= 0 || sr.h <= 0 || dr.w <= 0 || dr.h <= 0) return false;
    // SDL cuts the source to its surface, then the destination to the clip, moving the
    // other side by the scale, in floating point; then it rounds each and cuts once more.
    const double scale_w = double(dr.w) / sr.w, scale_h = double(dr.h) / sr.h;
    double sx0 = sr.x, sy0 = sr.y, sx1 = sx0 + sr.w, sy1 = sy0 + sr.h;
    double dx0 = dr.x, dy0 = dr.y, dx1 = dx0 + dr.w, dy1 = dy0 + dr.h;
    // Cutting one side moves the other by the scale, so the picture keeps its size and place. With
    // sr.x = -10, sr.w = 40 and dr 0 to 80 the scale is 2: the source becomes 0 to 30 and the
    // destination 20 to 80.
    if (sx0 < 0) {
        dx0 -= sx0 * scale_w;
        sx0 = 0;
    }
    if (sx1 > src_w) {
        dx1 -= (sx1 - src_w) * scale_w;
        sx1 = src_w;
    }
    if (sy0 < 0) {
        dy0 -= sy0 * scale_h;
        sy0 = 0;
    }
    if (sy1 > src_h) {
        dy1 -= (sy1 - src_h) * scale_h;
        sy1 = src_h;
    }
    // Measured from the clip's corner for the next four tests, so its edges are simply 0 and
    // clip.w or clip.h. Going on with the numbers above and clip.x = 30, dx0 becomes -10, which
    // moves sx0 to 5 and dx0 to 0.
    dx0 -= clip.x;
    dx1 -= clip.x;
    dy0 -= clip.y;
    dy1 -= clip.y;
    if (dx0 < 0) {
        sx0 -= dx0 / scale_w;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / scale_w;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / scale_h;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / scale_h;
        dy1 = clip.h;
    }
    dx0 += clip.x;
    dx1 += clip.x;
    dy0 += clip.y;
    dy1 += clip.y;
    // The size is rounded from the difference and not from the rounded ends. From 0.4 to 2.6 the
    // width is round(2.2) = 2, where rounding the ends would give 3; the order matters for
    // choosing the same pixels as SDL.
    SDL_Rect fs{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    SDL_Rect fd{int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, src_w, src_h};
    // The result of this call is not tested here, because a source cut down to nothing shows up in
    // the size check that follows the next line.
    SDL_IntersectRect(&whole, &fs, &fs);
    if (!SDL_IntersectRect(&clip, &fd, &fd)) return false;
    if (fs.w <= 0 || fs.h <= 0) return false;
    out_src = fs;
    out_dst = fd;
    return true;
}

// Fills an upright rectangle given by its float edges without setting up triangles. x0, y0 must be
// the smaller corner, as a reversed rectangle covers no pixel centre and draws nothing.
void soft_fill_rect(SDL_Surface* dst, const SDL_Rect& window, float x0, float y0, float x1, float y1, SDL_Color c,
                    BlendMode blend) {
    if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    SDL_Rect w;
    const SDL_Rect full{0, 0, dst->w, dst->h};
    if (!SDL_IntersectRect(&window, &full, &w)) return;
    // The pixel centres inside, as the two triangles' rows and spans find them.
    const int ys = std::max(w.y, int(std::ceil(y0 - 0.5f))), ye = std::min(w.y + w.h, int(std::ceil(y1 - 0.5f)));
    // Edges at 1.2 and 4.8 give pixels 1 to 4. Rectangles that share an edge get the same rounded
    // number for it and so neither overlap nor leave a gap.
    const int xs = std::max(w.x, int(std::ceil(x0 - 0.5f))), xe = std::min(w.x + w.w, int(std::ceil(x1 - 0.5f)));
    if (ys >= ye || xs >= xe) return;
    auto* rows = static_cast<uint8_t*>(dst->pixels);
    const uint32_t val = 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
    for (int y = ys; y < ye; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(rows + size_t(y) * size_t(dst->pitch)) + xs;
        if (blend == BlendMode::ADD) {
            span_add(d, xe - xs, c.r, c.g, c.b, c.a);
        } else if (c.a >= 255) {
            std::fill(d, d + (xe - xs), val);
        } else {
            span_mix(d, xe - xs, c.r, c.g, c.b, c.a);
        }
    }
}

// Each three indices name one triangle, and one or two left over at the end are ignored. clip
// fixes where the gradient sums begin and window which pixels may change, so a partial redraw must
// pass the clip of the full draw and narrow only the window.
void soft_fill_triangles(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Vertex* verts, const int* indices,
                         int index_count, SDL_Surface* texture, BlendMode blend, const SDL_Rect* window) {
    if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    // A texture in another format cannot be read as ARGB words, so the triangles are then drawn
    // with their vertex colours alone.
    if (texture && texture->format->format != SDL_PIXELFORMAT_ARGB8888) texture = nullptr;
    SDL_Rect c = clip;
    SDL_Rect full{0, 0, dst->w, dst->h};
    if (!SDL_IntersectRect(&c, &full, &c)) return;
    SDL_Rect w = c;
    // The window is cut to the clip, so triangle() can rely on it lying within both the clip and
    // the surface and checks no pixel against either.
    if (window && !SDL_IntersectRect(window, &c, &w)) return;
    for (int i = 0; i + 2 < index_count; i += 3)
        triangle(dst, c, w, &verts[indices[i]], &verts[indices[i + 1]], &verts[indices[i + 2]], texture, blend);
}

}  // namespace engine
