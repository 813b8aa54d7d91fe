#pragma once
// Small anti-aliased raster shapes for the procedural unit pictures (the hero, the pet): the
// game ships no art, so these figures are painted once into an engine::Image and shown as a
// texture. Coverage comes from 4 x 4 samples per pixel, blended source-over.
#include <algorithm>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Vec2.h"

class 像素画 {
public:
    // Fills the pixels of the box (x0, y0)-(x1, y1) by how many samples inside(p) accepts.
    template <class Inside>
    static void 填充(engine::Image& img, double x0, double y0, double x1, double y1, engine::Color col,
                     Inside inside) {
        for (int y = std::max(0, int(y0)); y < std::min(img.height(), int(y1) + 1); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(img.width(), int(x1) + 1); ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) hits += inside(engine::Vec2(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4));
                if (hits) img.blend_pixel(x, y, col.with_alpha(col.a * hits / 16.0));
            }
    }
    // A convex polygon, either winding.
    static void 多边形(engine::Image& img, const std::vector<engine::Vec2>& 顶点, engine::Color col);
    static void 椭圆(engine::Image& img, engine::Vec2 中心, double rx, double ry, engine::Color col);
    // The polygon pushed out from its centroid by a width: paint it first in an outline colour.
    static std::vector<engine::Vec2> 外扩(const std::vector<engine::Vec2>& 顶点, double 宽度);
    static bool 在凸多边形内(const std::vector<engine::Vec2>& 顶点, engine::Vec2 p);
};
