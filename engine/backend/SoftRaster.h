#pragma once
// Triangle filling on the CPU for the offscreen (headless) mode, straight into an ARGB8888
// surface: per-vertex colours, optional texture (ARGB8888, nearest sampling), source-over or
// additive blending, a clip rectangle. Shared edges are filled once (half-open spans), so
// translucent fans and strips show no seams. SDL's own software triangles allocate a
// surface per blended triangle, which made primitive-heavy frames several times slower.
#include <vector>

#include <SDL.h>

#include "engine/render/BlendMode.h"

namespace engine {

// With a window, only the pixels inside it are written, each the same as the whole draw's.
void soft_fill_triangles(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Vertex* verts, const int* indices,
                         int index_count, SDL_Surface* texture, BlendMode blend, const SDL_Rect* window = nullptr);

// One colour over the box from (x0, y0) to (x1, y1), sides along the axes: the pixels the
// box's two triangles would fill (each pixel centre inside, once), only inside window.
void soft_fill_rect(SDL_Surface* dst, const SDL_Rect& window, float x0, float y0, float x1, float y1, SDL_Color c,
                    BlendMode blend);

// One colour over a convex outline: the pixels a fan of triangles over it would fill, found
// per row from the outline's edges instead of per triangle. Answers false (and draws nothing)
// when the outline is not convex. lo and hi are scratch rows.
bool soft_fill_convex(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint* pts, int n, SDL_Color color,
                      BlendMode blend, std::vector<float>& lo, std::vector<float>& hi);

// One colour over the ring between two convex outlines, the inner one inside the outer: the
// pixels a strip of triangles between them would fill, found per row. Answers false (and
// draws nothing) when either outline is not convex. rows_scratch holds four scratch rows.
bool soft_fill_convex_ring(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint* outer, int n_outer,
                           const SDL_FPoint* inner, int n_inner, SDL_Color color, BlendMode blend,
                           std::vector<float> (&rows_scratch)[4]);

// Stretches src's rectangle sr onto dst's rectangle dr (both wholly inside their surfaces,
// ARGB8888, sizes differing) with nearest sampling, tinted by mod, source-over or additive: the
// very pixels SDL_BlitScaled gives with that colour and alpha modulation, at a fraction of its
// cost.
void soft_blit_scaled_blend(const SDL_Surface* src, const SDL_Rect& sr, SDL_Surface* dst, const SDL_Rect& dr,
                            SDL_Color mod, bool add);

// How a stretched copy lands: copied plainly (no tint), blended source-over, or added.
enum class ScaledMode { COPY, BLEND, ADD };
// The same stretch writing only the pixels of dr inside window, each as the whole stretch
// gives it (COPY: the source pixel itself, as SDL's plain stretch copies it).
void soft_blit_scaled(const SDL_Surface* src, const SDL_Rect& sr, SDL_Surface* dst, const SDL_Rect& dr,
                      const SDL_Rect& window, SDL_Color mod, ScaledMode mode);

// The rectangles SDL_BlitScaled steps through when it stretches sr of a src_w x src_h
// surface onto dr of a surface clipped to clip: both cut in floating point, rounded, cut
// again. Answers false when it draws nothing.
bool soft_scaled_cut(int src_w, int src_h, const SDL_Rect& sr, const SDL_Rect& dr, const SDL_Rect& clip,
                     SDL_Rect& out_src, SDL_Rect& out_dst);

// A thick circle (centre cx, cy; radius to the middle of the line) with both sides
// antialiased over one pixel: coverage from each pixel centre's distance to the circle,
// found row by row between the outer and inner bounds, so each pixel is blended once.
// alphas is a scratch row.
void soft_stroke_ring(SDL_Surface* dst, const SDL_Rect& clip, float cx, float cy, float radius, float width,
                      SDL_Color color, BlendMode blend, std::vector<int>& alphas);

// One antialiased straight line piece: the quad with corners quad[0..4) (the line's ends pushed
// out by out along the unit normal (nx, ny), in order round the quad), full colour within in
// of the line through (ax, ay), fading to nothing over the pixel beyond. The pixels the quad's
// core and feather triangles would fill, each blended once, in one pass over the quad's rows.
// out - in must be 1. lo, hi and alphas are scratch rows.
bool soft_stroke_segment(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint (&quad)[4], float ax, float ay,
                         float nx, float ny, float in, float out, SDL_Color color, BlendMode blend,
                         std::vector<float>& lo, std::vector<float>& hi, std::vector<int>& alphas);

// The one-pixel feather round a regular polygon (inner[i] on a circle about (cx, cy), outer[i]
// pushed out along its radius by the same length): colour fading from full at the inner outline
// to nothing at the outer one. The pixels its strip of triangles would fill, each with the
// alpha of the sector it lies in, found row by row. rows_scratch holds four scratch rows;
// alphas and normals are scratch too.
bool soft_feather_regular(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint* inner, const SDL_FPoint* outer,
                          int n, float cx, float cy, SDL_Color color, BlendMode blend,
                          std::vector<float> (&rows_scratch)[4], std::vector<int>& alphas,
                          std::vector<float>& normals);

}  // namespace engine
