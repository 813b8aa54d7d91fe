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

// One colour over a convex outline: the pixels a fan of triangles over it would fill, found
// per row from the outline's edges instead of per triangle. Answers false (and draws nothing)
// when the outline is not convex. lo and hi are scratch rows.
bool soft_fill_convex(SDL_Surface* dst, const SDL_Rect& clip, const SDL_FPoint* pts, int n, SDL_Color color,
                      BlendMode blend, std::vector<float>& lo, std::vector<float>& hi);

}  // namespace engine
