/*
 * Draws scenes and bare shapes without a window and compares the pixels with sampled colours, a
 * formula, SDL's own blits or a second way of drawing the same thing. Tests on the fixture put
 * items into a scene tree, let the backend render it and read the frame back as an image; the
 * raster tests call the fill functions directly on small surfaces. Where pictures are kept between
 * frames, a redraw with reuse switched off is the reference. The closing tests draw nothing and
 * check window size arithmetic.
 */
#include "engine/backend/Backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/backend/SdlRasterizer.h"
#include "engine/backend/SoftRaster.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextCache.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"

using namespace engine;

namespace {

// A node whose whole drawing is the function it is given, so that each test can state its shapes
// in place.
class Drawer : public Node2D {
public:
    explicit Drawer(std::function<void(CanvasItem&)> f) { set_draw_callback(std::move(f)); }
};

// The tree is declared after the backend and is therefore destroyed first, while the backend still
// exists. A failed open is a fatal failure in SetUp, so gtest does not go on to the test body.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        BackendOptions o;
        o.headless = true;
        ASSERT_TRUE(backend.open(o));
        backend.set_clear_color(Color::black());
    }
    Color px(const Image& img, int x, int y) { return img.get_pixel(x, y); }
    Backend backend;
    SceneTree tree;
};

// Alpha is not compared. The default tolerance of 0.03 lets a channel be 7 of 255 levels off
// (0.0275) but not 8 (0.0314), which leaves room for rounding in blending and conversion.
bool near(Color a, Color b, float tol = 0.03f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace

TEST_F(BackendTest, ShapesLandWhereTheDrawListPutsThem) {
    tree.root()->add_child(new Drawer([](CanvasItem& ci) {
        ci.draw_rect(Rect2(10, 10, 100, 50), Color(1, 0, 0));
        ci.draw_circle({300, 300}, 40, Color(0, 1, 0));
        ci.draw_line({0, 500}, {720, 500}, Color(0, 0, 1), 6, true);
        ci.draw_rect(Rect2(400, 10, 100, 100), Color(1, 1, 1), false, 4);
        ci.draw_ring({600, 300}, 20, 40, Color(1, 1, 0));
        const float r[4] = {12, 12, 12, 12};
        ci.draw_rounded_rect(Rect2(50, 700, 200, 100), r, Color(0.2, 0.4, 0.6), 3, Color(1, 1, 1));
    }));
    backend.render(tree.root());
    Image f = backend.read_frame();
    ASSERT_EQ(f.width(), 720);
    ASSERT_EQ(f.height(), 1280);
    EXPECT_TRUE(near(px(f, 50, 30), Color(1, 0, 0)));
    EXPECT_TRUE(near(px(f, 5, 5), Color(0, 0, 0)));
    EXPECT_TRUE(near(px(f, 300, 300), Color(0, 1, 0)));
    // This point is 50 pixels below the centre of a disc of radius 40, so it shows the background.
    EXPECT_TRUE(near(px(f, 300, 350), Color(0, 0, 0)));
    EXPECT_TRUE(near(px(f, 360, 500), Color(0, 0, 1)));
    // The outline is 4 wide. The pixel at x = 401 is covered whether the stroke lies inside the
    // edge at 400 or is centred on it, and x = 450 is well inside the unfilled part.
    EXPECT_TRUE(near(px(f, 401, 50), Color(1, 1, 1)));
    EXPECT_TRUE(near(px(f, 450, 50), Color(0, 0, 0)));
    EXPECT_TRUE(near(px(f, 600, 300), Color(0, 0, 0)));  // the ring's hole
    EXPECT_TRUE(near(px(f, 630, 300), Color(1, 1, 0)));
    // The rounded box spans 50 to 250 across and 700 to 800 down: first its middle, then a pixel
    // in the 3 pixel border at the top. The corner's arc is centred on (62, 712), and pixel (51,
    // 701) is about 14.8 from there, more than the radius of 12.
    EXPECT_TRUE(near(px(f, 150, 750), Color(0.2, 0.4, 0.6)));
    EXPECT_TRUE(near(px(f, 150, 701), Color(1, 1, 1)));
    EXPECT_TRUE(near(px(f, 51, 701), Color(0, 0, 0)));  // cut corner
}

TEST_F(BackendTest, LargeTexturesAreTiledButDrawnAsOne) {
    // Through an SDL renderer (the windowed path), whose texture size limit forces tiles.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    ASSERT_NE(r, nullptr);
    {
        // The rasterizer lives in this inner block so that it is gone before the renderer it draws
        // with is destroyed below.
        SdlRasterizer raster(r);
        EXPECT_FALSE(raster.is_soft());
        raster.set_max_texture_size(64);
        Image img(150, 100, Color(0, 0, 1));
        // Columns 0 to 69 stay blue and the rest turn red. The colour edge does not fall on a tile
        // edge at 64, so the sample at x = 65 must still be blue, which shows that the second tile
        // starts with the right column of the picture.
        img.fill_rect(70, 0, 80, 100, Color(1, 0, 0));
        auto tex = Texture::from_image(img);
        DrawList list;
        list.texture(tex, Rect2(100, 100, 150, 100));
        // draw_list paints over what is already there, so the target is cleared by hand first.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        raster.draw_list(list, Transform2D(), Color::white(), BlendMode::MIX);
        // SDL may batch drawing commands. Both flushes have to come before surf->pixels is read,
        // or the pixels could still be those from before the draw.
        raster.flush();
        SDL_RenderFlush(r);
        // With a limit of 64 the 150 by 100 picture needs 64 + 64 + 22 columns and 64 + 36 rows.
        EXPECT_EQ(raster.stats().copy_calls, 6u);  // 3 x 2 tiles
        Image f(400, 300);
        SDL_ConvertPixels(400, 300, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch, SDL_PIXELFORMAT_RGBA32,
                          f.data(), 400 * 4);
        EXPECT_TRUE(near(px(f, 100 + 10, 100 + 10), Color(0, 0, 1)));
        EXPECT_TRUE(near(px(f, 100 + 65, 100 + 70), Color(0, 0, 1)));  // second tile column, second row
        EXPECT_TRUE(near(px(f, 100 + 140, 100 + 90), Color(1, 0, 0)));
        // The picture ends at x = 250, so x = 260 must be background: the narrow last tile is not
        // stretched to a full one.
        EXPECT_TRUE(near(px(f, 100 + 160, 100 + 50), Color(0, 0, 0)));
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

TEST_F(BackendTest, SubViewsAndLayersAndAdditiveBlending) {
    auto* view = tree.root()->add_child(new SubView("View"));
    view->set_position({0, 0});
    view->set_size({100, 100});
    view->set_clear_color(Color::black());
    view->add_child(new Drawer([](CanvasItem& ci) { ci.draw_rect(Rect2(0, 0, 50, 100), Color(0, 1, 0)); }));
    auto* layer = tree.root()->add_child(new CanvasLayer(10));
    // The strip is 10 high, so it touches the sample at y = 5 and leaves those at y = 50 alone.
    // Plain mixing would give pure red there; adding to the green below gives yellow.
    auto red = Texture::from_image(Image(100, 10, Color(1, 0, 0)));
    auto* glow = layer->add_child(new Drawer([red](CanvasItem& ci) { ci.draw_texture(red, {0, 0}); }));
    glow->set_blend_mode(BlendMode::ADD);
    backend.render(tree.root());
    Image f = backend.read_frame();
    EXPECT_TRUE(near(px(f, 25, 50), Color(0, 1, 0)));
    EXPECT_TRUE(near(px(f, 75, 50), Color(0, 0, 0)));
    EXPECT_TRUE(near(px(f, 25, 5), Color(1, 1, 0)));  // red added onto green
}

TEST_F(BackendTest, TextIsDrawnAndCachedPerLabel) {
    tree.root()->add_child(new Drawer([](CanvasItem& ci) { ci.draw_string({20, 100}, "中文测试", 40, Color(1, 1, 1)); }));
    backend.render(tree.root());
    Image f = backend.read_frame();
    int lit = 0;
    // The count of bright pixels stands in for the exact glyph shapes, which depend on the font.
    for (int y = 50; y < 110; ++y)
        for (int x = 20; x < 200; ++x) lit += px(f, x, y).r > 0.5f;
    EXPECT_GT(lit, 200);
    // Drawn again in full (no reuse of the last picture), the label comes from the cache.
    backend.rasterizer()->set_frame_reuse(false);
    // With reuse left on, the second render of an unchanged scene would issue no copies, and the
    // check for exactly one more would fail. One copy means the four characters go out as a single
    // picture, and an unchanged render count means that the picture was not made again.
    uint64_t copies = backend.rasterizer()->stats().copy_calls;
    const uint64_t renders = TextCache::renders();
    backend.render(tree.root());
    EXPECT_EQ(backend.rasterizer()->stats().copy_calls, copies + 1);
    EXPECT_EQ(TextCache::renders(), renders);
}

namespace {
bool same_pixels(const Image& a, const Image& b) {
    // The sizes are compared first because std::equal is given the length of a alone and would
    // read past the end of a smaller b. All four bytes of each pixel count, with no tolerance.
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.byte_size(), b.data());
}
}  // namespace

// A frame that did not change is not drawn again; one that changed from some item on is drawn
// from the kept picture, and either way the pixels are those of a full redraw.
TEST_F(BackendTest, KeptPicturesMatchAFullRedraw) {
    // The first item's draw function captures this colour by reference, so the test can change it
    // later without replacing the item.
    Color back(0.2, 0.3, 0.5);
    auto* a = new Drawer([&back](CanvasItem& ci) {
        ci.draw_rect(Rect2(0, 0, 720, 1280), back);
        ci.draw_circle({300, 400}, 120, Color(1, 0.5, 0.2, 0.4));
    });
    auto* b = new Drawer([](CanvasItem& ci) { ci.draw_circle({0, 0}, 60, Color(0.1, 1, 0.3, 0.6)); });
    auto* c = new Drawer([](CanvasItem& ci) {
        const float r[4] = {20, 20, 20, 20};
        ci.draw_rounded_rect(Rect2(100, 300, 500, 400), r, Color(0, 0, 0, 0.5), 2, Color(1, 1, 1));
        ci.draw_string({150, 500}, "保留的画面", 32, Color(1, 1, 1));
    });
    tree.root()->add_child(a);
    tree.root()->add_child(b);
    tree.root()->add_child(c);
    // The items overlap in drawing order a, b, c: the disc of b sits on the background and under
    // the translucent box of c. Moving b therefore means that c has to be blended again over fresh
    // pixels.
    b->set_position({200, 350});
    SdlRasterizer& raster = *backend.rasterizer();
    // Renders the current scene with reuse off as the reference, then switches reuse on again for
    // the renders that follow.
    auto full = [&] {
        raster.set_frame_reuse(false);
        backend.render(tree.root());
        Image img = backend.read_frame();
        raster.set_frame_reuse(true);
        return img;
    };
    backend.render(tree.root());
    const Image first = backend.read_frame();
    // Geometry and copy calls are added up, so the unchanged frame cannot hide work by doing it
    // through the other kind of call.
    const uint64_t calls = raster.stats().geometry_calls + raster.stats().copy_calls;
    backend.render(tree.root());
    EXPECT_EQ(raster.stats().geometry_calls + raster.stats().copy_calls, calls) << "an unchanged frame drew again";
    EXPECT_TRUE(same_pixels(backend.read_frame(), first));

    // With a radius of 60, the disc at (10, 1250) crosses the left and bottom edges, and at (-80,
    // 200) it ends at x = -20, wholly off the screen. In that step the old place has to be
    // restored although nothing new appears.
    const Vec2 moves[] = {{260, 380}, {10, 1250}, {-80, 200}, {400, 600}};
    for (Vec2 at : moves) {
        b->set_position(at);  // the middle item moves: drawn from the picture kept before it
        backend.render(tree.root());
        const Image kept = backend.read_frame();
        EXPECT_TRUE(same_pixels(kept, full())) << "at " << at.x << "," << at.y;
        // full() has just drawn with reuse off. This render starts from what that left behind and
        // must still give the same picture.
        backend.render(tree.root());
        EXPECT_TRUE(same_pixels(backend.read_frame(), kept));
    }
    // Something drawn straight onto the screen between frames is covered by the next frame.
    DrawList stray;
    stray.rect(Rect2(0, 0, 720, 1280), Color(1, 1, 1));
    raster.draw_list(stray, Transform2D(), Color::white(), BlendMode::MIX);
    raster.flush();
    // The scene is the same as at the last render, so comparing draw lists alone would leave the
    // white sheet on the screen. The rasterizer has to notice that something else was drawn in
    // between.
    backend.render(tree.root());
    EXPECT_TRUE(same_pixels(backend.read_frame(), full()));

    back = Color(0.6, 0.1, 0.1);  // the first item changes: everything is drawn anew
    // Changing the captured colour does not by itself tell the item that its drawing is out of
    // date, so a redraw is queued.
    a->queue_redraw();
    backend.render(tree.root());
    const Image redrawn = backend.read_frame();
    EXPECT_FALSE(same_pixels(redrawn, first));
    EXPECT_TRUE(same_pixels(redrawn, full()));
}

// Filling a convex outline row by row covers exactly the pixels a fan of triangles over it
// covers, translucent or additive, clipped or not.
TEST(SoftRaster, ConvexFillMatchesTheTriangleFan) {
    // Each call gives a new opaque surface with a known background, which makes translucent
    // blending visible and lets untouched pixels be told apart. The caller frees it.
    auto surface = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 255));
        return s;
    };
    // Both vectors are handed to every fill in the test, so whatever one shape leaves in them is
    // what the next shape starts with.
    std::vector<float> lo, hi;
    int shapes = 0;
    for (int k = 0; k < 24; ++k) {
        // Discs and rounded boxes at fractional places and sizes.
        std::vector<Vec2> pts;
        const Vec2 center{150.3 + k * 1.37, 140.7 - k * 0.91};
        // The outlines grow from 8 points at k = 0 to 77 at k = 23.
        const int n = 8 + k * 3;
        for (int i = 0; i < n; ++i) {
            const double ang = 2 * M_PI * i / n + k * 0.1;
            Vec2 d = Vec2::from_angle(ang);
            // Odd shapes are stretched and clamped into rounded boxes. At 60 degrees (0.5, 0.87)
            // becomes (0.8, 1), on the flat side. Between about 39 and 51 degrees both parts clamp
            // to 1, so with many points several land on the same corner. The fill must accept such
            // repeated points and straight runs as convex.
            if (k % 2) d = Vec2(std::clamp(d.x * 1.6, -1.0, 1.0), std::clamp(d.y * 1.6, -1.0, 1.0));
            // The largest shape reaches 115.9 to either side of x = 181.8, which is 297.7 and
            // still inside the 300 pixel surface.
            pts.push_back(center + Vec2(d.x * (40 + k * 3.3), d.y * (25 + k * 2.1)));
        }
        // Every third outline runs the other way round, so the result must not depend on the
        // winding.
        if (k % 3 == 2) std::reverse(pts.begin(), pts.end());
        const SDL_Color col{uint8_t(200 - k * 5), uint8_t(40 + k * 7), 180, uint8_t(k % 4 == 0 ? 255 : 60 + k * 6)};
        const BlendMode blend = k % 5 == 4 ? BlendMode::ADD : BlendMode::MIX;
        const SDL_Rect clip = k % 4 == 1 ? SDL_Rect{120, 90, 70, 120} : SDL_Rect{0, 0, 300, 300};
        std::vector<SDL_Vertex> verts;
        std::vector<int> idx;
        // Vertex 0 is the centre and outline point i is vertex 1 + i. The remainder in the index
        // loop closes the fan: with n = 8 the last triangle is 0, 8, 1.
        verts.push_back(SDL_Vertex{SDL_FPoint{float(center.x), float(center.y)}, col, {}});
        std::vector<SDL_FPoint> outline;
        for (const Vec2& p : pts) {
            verts.push_back(SDL_Vertex{SDL_FPoint{float(p.x), float(p.y)}, col, {}});
            outline.push_back(SDL_FPoint{float(p.x), float(p.y)});
        }
        for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
        SDL_Surface* fan = surface();
        SDL_Surface* rows = surface();
        soft_fill_triangles(fan, clip, verts.data(), idx.data(), int(idx.size()), nullptr, blend);
        ASSERT_TRUE(soft_fill_convex(rows, clip, outline.data(), n, col, blend, lo, hi));
        const auto* pf = static_cast<const uint32_t*>(fan->pixels);
        const auto* pr = static_cast<const uint32_t*>(rows->pixels);
        int differ = 0, touched = 0;
        // Whole 32-bit pixels are compared, alpha included. Pixels that no longer hold the
        // background are counted as well, because two surfaces left blank would also be equal.
        for (int i = 0; i < 300 * 300; ++i) {
            differ += pf[i] != pr[i];
            touched += pf[i] != SDL_MapRGBA(fan->format, 30, 60, 90, 255);
        }
        EXPECT_EQ(differ, 0) << "shape " << k;
        shapes += touched > 100;
        SDL_FreeSurface(fan);
        SDL_FreeSurface(rows);
    }
    EXPECT_EQ(shapes, 24);
    // A bent outline is refused: the caller fills it as triangles.
    const SDL_FPoint bent[] = {{10, 10}, {100, 10}, {50, 40}, {100, 90}, {10, 90}};
    SDL_Surface* s = surface();
    EXPECT_FALSE(soft_fill_convex(s, SDL_Rect{0, 0, 300, 300}, bent, 5, SDL_Color{255, 0, 0, 255},
                                  BlendMode::MIX, lo, hi));
    // The side down to (100, 90) doubles straight back to (100, 50). That turn has a cross product
    // of 0 and the next one has -3600, while the other three corners have 7200, so the outline is
    // not convex.
    const SDL_FPoint spike[] = {{10, 10}, {100, 10}, {100, 90}, {100, 50}, {10, 90}};
    EXPECT_FALSE(soft_fill_convex(s, SDL_Rect{0, 0, 300, 300}, spike, 5, SDL_Color{255, 0, 0, 255},
                                  BlendMode::MIX, lo, hi));
    SDL_FreeSurface(s);
}

// A border between two convex outlines filled row by row covers exactly the pixels of the
// strip of triangles between them: rounded, square and collapsed corners, thin and thick
// borders, translucent, additive and clipped.
TEST(SoftRaster, ConvexRingMatchesTheTriangleStrip) {
    struct Case {
        double x, y, w, h, radius, border;
        int segs;
        uint8_t alpha;
        BlendMode blend;
        SDL_Rect clip;
    };
    const Case cases[] = {
        {20.3, 30.7, 150.2, 90.6, 12.0, 2.0, 6, 255, BlendMode::MIX, {0, 0, 300, 300}},
        {40.5, 41.5, 60.0, 200.25, 8.5, 3.5, 5, 140, BlendMode::MIX, {0, 0, 300, 300}},
        {10.1, 10.9, 270.0, 30.3, 0.0, 1.0, 0, 200, BlendMode::MIX, {0, 0, 300, 300}},      // square corners
        {55.7, 60.2, 120.0, 120.0, 4.0, 9.0, 4, 90, BlendMode::MIX, {0, 0, 300, 300}},      // inner corners collapse
        {30.25, 90.75, 200.0, 64.0, 30.0, 6.0, 16, 180, BlendMode::ADD, {0, 0, 300, 300}},
        {-20.0, 100.4, 180.0, 150.0, 20.0, 4.0, 10, 230, BlendMode::MIX, {40, 95, 150, 30}},  // clipped, off the edge
    };
    // Walks the corners top left, top right, bottom right, bottom left and returns the box outline
    // moved inwards by inset. Calls with the same case give the same number of points for any
    // inset, which lets the outer and inner outlines be paired point by point.
    auto path = [](const Case& c, double inset) {
        std::vector<SDL_FPoint> out;
        const double starts[4] = {M_PI, 1.5 * M_PI, 0.0, 0.5 * M_PI};
        for (int k = 0; k < 4; ++k) {
            const Vec2 cc{k == 0 || k == 3 ? c.x + c.radius : c.x + c.w - c.radius,
                          k < 2 ? c.y + c.radius : c.y + c.h - c.radius};
            // Points from the corner diagonally into the box, so one multiplication moves a point
            // inwards on both axes.
            const Vec2 dir{k == 0 || k == 3 ? 1.0 : -1.0, k < 2 ? 1.0 : -1.0};
            // Square corners have radius 0, so cc is the corner itself and gives a single point:
            // (10.1, 10.9) with a border of 1 moves to (11.1, 11.9).
            if (c.segs == 0) {
                const Vec2 p = cc + dir * inset;
                out.push_back(SDL_FPoint{float(p.x), float(p.y)});
                continue;
            }
            const double ri = std::max(c.radius - inset, 0.0);
            // Both ends of the quarter turn are included, giving segs + 1 points per corner.
            for (int i = 0; i <= c.segs; ++i) {
                Vec2 p = cc + Vec2::from_angle(starts[k] + 0.5 * M_PI * i / c.segs) * ri;
                // When the border is wider than the radius, the arc shrinks to a point that still
                // has to lie the full inset from both sides. With radius 4 and border 9 the corner
                // centre (59.7, 64.2) moves 5 further in to (64.7, 69.2), which is 9 from the box
                // edges at 55.7 and 60.2. All points of the corner coincide but stay in the list
                // to keep the count.
                if (ri <= 0) p = cc + dir * (inset - c.radius);
                out.push_back(SDL_FPoint{float(p.x), float(p.y)});
            }
        }
        return out;
    };
    std::vector<float> rows[4];
    int k = 0;
    for (const Case& c : cases) {
        const std::vector<SDL_FPoint> outer = path(c, 0.0), inner = path(c, c.border);
        const SDL_Color col{200, 120, 40, c.alpha};
        std::vector<SDL_Vertex> verts;
        std::vector<int> idx;
        const int n = int(outer.size());
        // Outer and inner points alternate: outer i is vertex 2i and inner i is vertex 2i + 1.
        for (int i = 0; i < n; ++i) {
            verts.push_back(SDL_Vertex{outer[size_t(i)], col, {}});
            verts.push_back(SDL_Vertex{inner[size_t(i)], col, {}});
        }
        for (int i = 0; i < n; ++i) {
            // Each pair and its neighbour bound a quad of two triangles that share the edge a to b
            // + 1. At the last point the remainder leads back to vertex 0, closing the ring.
            const int a = 2 * i, b = 2 * ((i + 1) % n);
            idx.insert(idx.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
        auto surface = [] {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 255));
            return s;
        };
        SDL_Surface* strip = surface();
        SDL_Surface* ring = surface();
        soft_fill_triangles(strip, c.clip, verts.data(), idx.data(), int(idx.size()), nullptr, c.blend);
        ASSERT_TRUE(soft_fill_convex_ring(ring, c.clip, outer.data(), n, inner.data(), n, col, c.blend, rows));
        const auto* ps = static_cast<const uint32_t*>(strip->pixels);
        const auto* pr = static_cast<const uint32_t*>(ring->pixels);
        int differ = 0, touched = 0;
        for (int i = 0; i < 300 * 300; ++i) {
            differ += ps[i] != pr[i];
            touched += ps[i] != SDL_MapRGBA(strip->format, 30, 60, 90, 255);
        }
        EXPECT_EQ(differ, 0) << "case " << k;
        EXPECT_GT(touched, 60) << "case " << k;
        SDL_FreeSurface(strip);
        SDL_FreeSurface(ring);
        ++k;
    }
    // A bent outline is refused: the caller draws the strip.
    const SDL_FPoint bent[] = {{10, 10}, {100, 10}, {50, 40}, {100, 90}, {10, 90}};
    const SDL_FPoint box[] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    // The surface stays unfilled since the return value alone matters here. Each outline is tried
    // bent in turn: first the outer one, then the inner one.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(soft_fill_convex_ring(s, SDL_Rect{0, 0, 300, 300}, bent, 5, box, 4, SDL_Color{255, 0, 0, 255},
                                       BlendMode::MIX, rows));
    EXPECT_FALSE(soft_fill_convex_ring(s, SDL_Rect{0, 0, 300, 300}, box, 4, bent, 5, SDL_Color{255, 0, 0, 255},
                                       BlendMode::MIX, rows));
    SDL_FreeSurface(s);
}

// The renderer's own stretch of a picture gives SDL's scaled blend pixel for pixel: growing
// and shrinking, part of a picture, opaque, clear and translucent pixels over any background,
// tinted, faded or additive.
TEST(SoftRaster, ScaledBlendMatchesSdl) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A fixed seed repeats the same cases on each run. The low eight bits are dropped because
        // the lowest bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int cases = 0;
    for (int t = 0; t < 200; ++t) {
        const int sw = 1 + int(next() % 80), sh = 1 + int(next() % 80);
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 160, 160, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 160, 160, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* sp = static_cast<uint32_t*>(src->pixels);
        for (int i = 0; i < sw * sh; ++i) {
            // next() yields 24 bits, so a second value shifted by 16 is mixed in to fill the top
            // byte, which holds the alpha.
            uint32_t v = next() ^ (next() << 16);
            if (t % 3 == 0 && i % 2) v |= 0xFF000000u;  // opaque and clear pixels among the rest
            // This comes after the opaque step and wins over it: in every third case pixel 3 is
            // first made opaque and then clear, pixel 1 stays opaque and pixel 2 keeps its random
            // alpha.
            if (t % 3 == 0 && i % 3 == 0) v &= 0x00FFFFFFu;
            sp[i] = v;
        }
        for (int i = 0; i < 160 * 160; ++i)
            static_cast<uint32_t*>(ours->pixels)[i] = static_cast<uint32_t*>(sdl->pixels)[i] = next() ^ (next() << 16);
        // Tinted and faded ones too, and additive.
        const bool add = t % 5 == 3;
        // Odd cases get a random tint and fade. Of the even ones, multiples of 4 are faded without
        // a tint and the others use plain white at full alpha.
        const SDL_Color mod = t % 2 ? SDL_Color{uint8_t(next()), uint8_t(next()), uint8_t(next()), uint8_t(next())}
                                    : SDL_Color{255, 255, 255, uint8_t(t % 4 ? 255 : next())};
        // SDL takes the blend mode and the tint from the source surface, while our function gets
        // them as arguments. The two have to describe the same operation.
        SDL_SetSurfaceBlendMode(src, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src, mod.r, mod.g, mod.b);
        SDL_SetSurfaceAlphaMod(src, mod.a);
        SDL_Rect sr{0, 0, sw, sh};
        // Leaves out one column on the left, two rows at the top, and two of each at the far
        // sides, so reading beyond the chosen part would bring in wrong pixels. The size check
        // keeps the width and height positive.
        if (t % 4 == 1 && sw > 4 && sh > 4) sr = SDL_Rect{1, 2, sw - 3, sh - 4};
        const int dw = 1 + int(next() % 120), dh = 1 + int(next() % 120);
        if (dw == sr.w && dh == sr.h) {  // not a stretch
            SDL_FreeSurface(src);
            SDL_FreeSurface(ours);
            SDL_FreeSurface(sdl);
            continue;
        }
        // The destination is at most 120 in a 160 pixel surface, so each remainder is taken by at
        // least 40 and the rectangle stays wholly inside.
        SDL_Rect dr{int(next() % uint32_t(160 - dw)), int(next() % uint32_t(160 - dh)), dw, dh};
        // SDL_BlitScaled can write the clipped rectangle back through its destination pointer. It
        // gets copies so that our call below sees the original numbers.
        SDL_Rect sdl_src = sr, sdl_dst = dr;
        ASSERT_EQ(SDL_BlitScaled(src, &sdl_src, sdl, &sdl_dst), 0);
        soft_blit_scaled_blend(src, sr, ours, dr, mod, add);
        int differ = 0;
        for (int i = 0; i < 160 * 160; ++i)
            differ += static_cast<uint32_t*>(ours->pixels)[i] != static_cast<uint32_t*>(sdl->pixels)[i];
        EXPECT_EQ(differ, 0) << "case " << t << ": " << sr.w << "x" << sr.h << " onto " << dw << "x" << dh;
        ++cases;
        SDL_FreeSurface(src);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdl);
    }
    // A case is dropped when the random size happens to equal the source's. This makes sure that
    // such skips stay rare.
    EXPECT_GT(cases, 180);
}

// A box along the axes filled straight by rows: the pixels of its two triangles, in any colour
// and blending, at fractional and half-pixel edges, in a window or not.
TEST(SoftRaster, BoxFillMatchesItsTwoTriangles) {
    std::mt19937 rng(4242);
    // A quarter of the coordinates land on pixel edges and a quarter on pixel centres, where the
    // rule for ties decides whether a pixel belongs to the box. The range starts at -10 and the
    // callers pass 10 beyond the far side, so boxes also stick out of the surface.
    auto coord = [&](float hi) {
        const float v = std::uniform_real_distribution<float>(-10, hi)(rng);
        switch (rng() % 4) {
            case 0: return std::round(v);          // on a pixel edge
            case 1: return std::round(v) + 0.5f;   // through pixel centres
            default: return v;
        }
    };
    const int W = 64, H = 48;
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* tris = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    int filled = 0;
    // The background is random and differs from round to round, so a copy is kept to tell which
    // pixels a fill changed.
    std::vector<uint32_t> before(size_t(W) * H);
    for (int t = 0; t < 3000; ++t) {
        for (int i = 0; i < W * H; ++i)
            static_cast<uint32_t*>(ours->pixels)[i] = static_cast<uint32_t*>(tris->pixels)[i] = before[size_t(i)] =
                uint32_t(rng());
        float x0 = coord(W + 10), x1 = coord(W + 10), y0 = coord(H + 10), y1 = coord(H + 10);
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        // Boxes with almost no width or height are left out. Both surfaces are reused for all
        // rounds, so nothing has to be freed before going on.
        if (x1 - x0 < 0.01f || y1 - y0 < 0.01f) continue;
        const SDL_Color c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(t % 3 == 0 ? 255 : rng())};
        const BlendMode blend = t % 4 == 1 ? BlendMode::ADD : BlendMode::MIX;
        SDL_Rect clip{0, 0, W, H};
        const SDL_Rect window = t % 2 ? SDL_Rect{int(rng() % W), int(rng() % H), 1 + int(rng() % W), 1 + int(rng() % H)}
                                      : clip;
        // The corners go round the box and the two triangles share the diagonal from (x0, y0) to
        // (x1, y1). A translucent pixel on it must be blended once, as it is in the row fill.
        const SDL_Vertex v[4] = {{{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {0, 0}}, {{x1, y1}, c, {0, 0}}, {{x0, y1}, c, {0, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        soft_fill_triangles(tris, clip, v, idx, 6, nullptr, blend, t % 2 ? &window : nullptr);
        SDL_Rect w = window;
        // The triangle fill takes a clip and a separate window, the box fill a single rectangle.
        // The window may reach past the surface, for example from 63 with a width of 64, so it is
        // cut to the clip first.
        SDL_IntersectRect(&w, &clip, &w);
        soft_fill_rect(ours, w, x0, y0, x1, y1, c, blend);
        int differ = 0, changed = 0;
        for (int i = 0; i < W * H; ++i) {
            differ += static_cast<uint32_t*>(ours->pixels)[i] != static_cast<uint32_t*>(tris->pixels)[i];
            changed += static_cast<uint32_t*>(tris->pixels)[i] != before[size_t(i)];
        }
        EXPECT_EQ(differ, 0) << "case " << t << ": " << x0 << "," << y0 << " to " << x1 << "," << y1;
        filled += changed > 0;
    }
    // Many random boxes miss their window and leave both surfaces as they were. At least half of
    // the 3000 rounds have to draw something for the comparison to mean much.
    EXPECT_GT(filled, 1500);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(tris);
}

// A stretched copy cut by a clip: SDL moves the source by the scale where the clip cuts the
// destination (and where the source leaves its surface), so the pixels depend on the clip.
// Our cut plus a stretch written only inside a window gives SDL's very pixels, whatever the
// window: the copy drawn in a few windows that tile the clip is the copy drawn whole.
TEST(SoftRaster, ClippedStretchInWindowsMatchesSdl) {
    std::mt19937 rng(777);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int W = 120, H = 110;
    int drawn = 0, cut = 0;
    for (int t = 0; t < 600; ++t) {
        const int sw = pick(1, 70), sh = pick(1, 70);
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* sp = static_cast<uint32_t*>(src->pixels);
        for (int i = 0; i < sw * sh; ++i) {
            uint32_t v = uint32_t(rng());
            if (i % 3 == 0) v |= 0xFF000000u;
            sp[i] = v;
        }
        for (int i = 0; i < W * H; ++i)
            static_cast<uint32_t*>(ours->pixels)[i] = static_cast<uint32_t*>(sdl->pixels)[i] = uint32_t(rng());
        // Takes the three modes in turn. A plain copy is left with white at full alpha, and the
        // other two get a random tint in odd cases.
        const ScaledMode mode = ScaledMode(t % 3);
        SDL_Color mod{255, 255, 255, 255};
        if (mode != ScaledMode::COPY && t % 2)
            mod = SDL_Color{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        SDL_SetSurfaceBlendMode(src, mode == ScaledMode::COPY  ? SDL_BLENDMODE_NONE
                                     : mode == ScaledMode::ADD ? SDL_BLENDMODE_ADD
                                                               : SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src, mod.r, mod.g, mod.b);
        SDL_SetSurfaceAlphaMod(src, mod.a);
        // Sources partly off their picture, destinations partly off the clip or the surface.
        SDL_Rect sr{0, 0, sw, sh};
        // One case in four asks for a source that can begin up to 5 pixels before the picture and
        // run past its end, so the cut has to shift the destination too.
        if (t % 4 == 1) sr = SDL_Rect{pick(-5, sw / 2), pick(-5, sh / 2), pick(1, sw + 4), pick(1, sh + 4)};
        const SDL_Rect dr{pick(-40, W - 5), pick(-40, H - 5), pick(1, 150), pick(1, 150)};
        if (dr.w == sr.w && dr.h == sr.h) {
            SDL_FreeSurface(src);
            SDL_FreeSurface(ours);
            SDL_FreeSurface(sdl);
            continue;
        }
        const SDL_Rect clip{pick(0, W / 2), pick(0, H / 2), pick(1, W), pick(1, H)};
        // SDL stores the clip after cutting it to the surface: {60, 55, 120, 110} becomes 60 by 55
        // on this 120 by 110 surface. The code below therefore reads sdl->clip_rect and not the
        // rectangle asked for.
        SDL_SetClipRect(sdl, &clip);
        SDL_Rect sdl_src = sr, sdl_dst = dr;
        ASSERT_EQ(SDL_BlitScaled(src, &sdl_src, sdl, &sdl_dst), 0);
        SDL_Rect fs, fd;
        // When the cut reports that nothing is left, our surface stays untouched and the
        // comparison still runs, so SDL must have drawn nothing either.
        if (soft_scaled_cut(sw, sh, sr, dr, sdl->clip_rect, fs, fd)) {
            ++drawn;
            cut += fs.w != sr.w || fs.h != sr.h;
            // Three windows across the clip, in rows of its height split unevenly.
            const SDL_Rect& c = sdl->clip_rect;
            // The windows must cover the clip without overlapping, since a pixel blended twice
            // would differ. A height of 30 from y = 0 gives rows 0 to 9, 10 to 20 in two halves,
            // and 21 to 29. A height of 1 puts its row in the middle band and leaves the others
            // empty, which the size check in the loop skips.
            const int a = c.y + c.h / 3, b = c.y + (2 * c.h) / 3 + 1;
            const SDL_Rect windows[] = {{c.x, c.y, c.w, a - c.y}, {c.x, a, c.w / 2, b - a},
                                        {c.x + c.w / 2, a, c.w - c.w / 2, b - a}, {c.x, b, c.w, c.y + c.h - b}};
            // Each window gets the same fs and fd. Cutting those to the window instead would
            // change the scale steps and with them the pixels.
            for (const SDL_Rect& w : windows)
                if (w.w > 0 && w.h > 0) soft_blit_scaled(src, fs, ours, fd, w, mod, mode);
        }
        int differ = 0;
        for (int i = 0; i < W * H; ++i)
            differ += static_cast<uint32_t*>(ours->pixels)[i] != static_cast<uint32_t*>(sdl->pixels)[i];
        EXPECT_EQ(differ, 0) << "case " << t << ": " << sr.x << "," << sr.y << " " << sr.w << "x" << sr.h << " onto "
                             << dr.x << "," << dr.y << " " << dr.w << "x" << dr.h << " clip " << clip.x << ","
                             << clip.y << " " << clip.w << "x" << clip.h << " mode " << int(mode);
        SDL_FreeSurface(src);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdl);
    }
    // Guards against a run in which nearly all cases fall outside the clip or are drawn uncut;
    // each message prints the other counter.
    EXPECT_GT(drawn, 200) << cut;
    EXPECT_GT(cut, 150) << drawn;
}

// A thick circle's pixels follow their centre's distance from the circle: full colour
// within half the width less half a pixel, untouched beyond half the width plus half a pixel,
// a linear ramp between; translucent, additive, clipped, at fractional places and sizes.
TEST(SoftRaster, RingCoverageFollowsTheDistanceToTheCircle) {
    struct Case {
        float cx, cy, r, w;
        SDL_Color col;
        BlendMode blend;
        SDL_Rect clip;
    };
    const Case cases[] = {
        {100.0f, 100.0f, 30.0f, 5.0f, {250, 210, 50, 255}, BlendMode::MIX, {0, 0, 200, 200}},
        {100.37f, 99.81f, 11.7f, 7.5f, {250, 210, 50, 140}, BlendMode::MIX, {0, 0, 200, 200}},
        {57.5f, 140.25f, 48.3f, 4.0f, {90, 200, 255, 31}, BlendMode::MIX, {0, 0, 200, 200}},
        {100.1f, 100.9f, 3.0f, 9.0f, {200, 40, 90, 200}, BlendMode::MIX, {0, 0, 200, 200}},  // no hole
        {99.6f, 101.3f, 25.0f, 6.0f, {120, 90, 60, 180}, BlendMode::ADD, {0, 0, 200, 200}},
        {100.2f, 100.7f, 40.0f, 12.0f, {10, 250, 120, 220}, BlendMode::MIX, {70, 60, 45, 90}},
        {-5.0f, 190.0f, 60.0f, 8.0f, {255, 255, 255, 255}, BlendMode::MIX, {0, 0, 200, 200}},  // off the edges
    };
    // Kept in the byte order of a pixel in memory on a little-endian machine, so that channel ch
    // of the surface can be compared with bg[ch] directly. The fill below has to name the entries
    // in reverse.
    const uint8_t bg[4] = {90, 60, 30, 200};  // b, g, r, a
    std::vector<int> scratch;
    int k = 0;
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, bg[2], bg[1], bg[0], bg[3]));
        soft_stroke_ring(s, c.clip, c.cx, c.cy, c.r, c.w, c.col, c.blend, scratch);
        // A width of 5 gives 3 and 2: full colour up to 2 from the circle, nothing from 3 on.
        const float outer = c.w * 0.5f + 0.5f, inner = c.w * 0.5f - 0.5f;
        int wrong = 0, full = 0, ramp = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const auto* px = reinterpret_cast<const uint8_t*>(static_cast<const uint32_t*>(s->pixels) + y * 200 + x);
                const bool in_clip = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
                // Measures from the pixel's centre to the circle line, inside or outside alike.
                // With radius 3 and width 9 the very middle is 3 from the line and inner is 4, so
                // it is fully coloured and no hole remains.
                const double e = std::fabs(std::hypot(x + 0.5 - c.cx, y + 0.5 - c.cy) - c.r);
                // Halfway down the ramp, at 2.5 for a width of 5, this gives (3 - 2.5) / 1 = 0.5.
                double cov = e <= inner ? 1.0 : e >= outer ? 0.0 : (outer - e) / (outer - inner);
                if (!in_clip) cov = 0.0;
                full += cov >= 1.0;
                ramp += cov > 0.0 && cov < 1.0;
                const double a = c.col.a / 255.0 * cov;
                const uint8_t src[3] = {c.col.b, c.col.g, c.col.r};
                for (int ch = 0; ch < 4; ++ch) {
                    double want;
                    // Adding leaves the target's alpha alone and stops at 255. Mixing moves the
                    // alpha towards 255 by the same share as the colours move towards theirs.
                    if (c.blend == BlendMode::ADD)
                        want = ch == 3 ? bg[3] : std::min(255.0, bg[ch] + src[ch] * a);
                    else
                        want = ch == 3 ? 255.0 * a + bg[3] * (1 - a) : src[ch] * a + bg[ch] * (1 - a);
                    // Near the ramp's ends the float distance may fall either side of it.
                    const double tol = std::fabs(e - inner) < 1e-3 || std::fabs(e - outer) < 1e-3 ? 255.0 : 1.6;
                    // A tolerance of 1.6 levels allows for integer rounding. Right at the ends of
                    // the ramp it is 255, which accepts any value. The count is of channels, not
                    // pixels.
                    if (std::fabs(px[ch] - want) > tol) ++wrong;
                }
            }
        EXPECT_EQ(wrong, 0) << "case " << k;
        // Both numbers come from the formula, not from the surface, and show that enough of the
        // ring lies inside the clip to be worth checking.
        EXPECT_GT(full + ramp, 40) << "case " << k;
        SDL_FreeSurface(s);
        ++k;
    }
}

// A line piece in one pass fills the pixels of its six core and feather triangles, each within
// one step of their alpha (the plane is summed along the row there, worked out per pixel here):
// every direction, thin to thick, translucent, additive and clipped.
TEST(SoftRaster, LinePieceMatchesItsTriangles) {
    auto surface = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 200));
        return s;
    };
    std::vector<float> lo, hi;
    std::vector<int> alphas;
    int shapes = 0, steps = 0;
    for (int k = 0; k < 24; ++k) {
        const double ang = k * 0.61 + 0.05, len = 3.0 + k * 6.1, width = 1.0 + (k % 6) * 1.3;
        // Both ends are set half the length away from (100.37, 99.71), so the pieces turn about
        // that point. The longest is 143.3 and stays inside the 200 pixel surface.
        const Vec2 a{100.37 - std::cos(ang) * len * 0.5, 99.71 - std::sin(ang) * len * 0.5};
        const Vec2 b = a + Vec2::from_angle(ang) * len;
        const Vec2 n = Vec2{-(b - a).y, (b - a).x} / (b - a).length();
        // The feather is one pixel wide and straddles the nominal edge. A width of 7.5 gives 3.25
        // and 4.25; a width of 1 gives 0 and 1, so there is no solid core and the piece is all
        // ramp.
        const double in = std::max(width * 0.5 - 0.5, 0.0), out = width * 0.5 + 0.5;
        const SDL_Color c{uint8_t(250 - k * 7), uint8_t(30 + k * 9), 160, uint8_t(k % 4 == 0 ? 255 : 50 + k * 8)};
        // The same colour with alpha 0, so that alone the alpha fades across the feather and the
        // colour does not drift towards black.
        const SDL_Color z{c.r, c.g, c.b, 0};
        const BlendMode blend = k % 5 == 3 ? BlendMode::ADD : BlendMode::MIX;
        const SDL_Rect clip = k % 4 == 2 ? SDL_Rect{93, 85, 21, 40} : SDL_Rect{0, 0, 200, 200};
        auto fp = [](Vec2 p) { return SDL_FPoint{float(p.x), float(p.y)}; };
        // Four points across the line at a, from one feather edge to the other, then the same four
        // at b. Vertex i at a therefore faces vertex i + 4 at b.
        const SDL_Vertex v[8] = {{fp(a + n * out), z, {}}, {fp(a + n * in), c, {}}, {fp(a - n * in), c, {}},
                                 {fp(a - n * out), z, {}}, {fp(b + n * out), z, {}}, {fp(b + n * in), c, {}},
                                 {fp(b - n * in), c, {}},  {fp(b - n * out), z, {}}};
        std::vector<int> idx;
        // Three bands of two triangles each. Band 0 is 0, 1, 5 and 0, 5, 4, the first feather;
        // band 1 is the core and band 2 the other feather.
        for (int i = 0; i < 3; ++i) idx.insert(idx.end(), {i, i + 1, 4 + i + 1, i, 4 + i + 1, 4 + i});
        SDL_Surface* tris = surface();
        SDL_Surface* pass = surface();
        soft_fill_triangles(tris, clip, v, idx.data(), int(idx.size()), nullptr, blend);
        // The outer corners in order round the piece, feather included. The fill gets this outline
        // for its extent and the end point, normal, in and out for the alpha.
        const SDL_FPoint quad[4] = {fp(a + n * out), fp(b + n * out), fp(b - n * out), fp(a - n * out)};
        ASSERT_TRUE(soft_stroke_segment(pass, clip, quad, float(a.x), float(a.y), float(n.x), float(n.y), float(in),
                                        float(out), c, blend, lo, hi, alphas));
        const auto* pt = static_cast<const uint8_t*>(tris->pixels);
        const auto* pp = static_cast<const uint8_t*>(pass->pixels);
        const uint32_t bg = SDL_MapRGBA(tris->format, 30, 60, 90, 200);
        int far = 0, touched = 0, coverage = 0;
        for (int i = 0; i < 200 * 200; ++i) {
            const uint32_t wt = static_cast<const uint32_t*>(tris->pixels)[i];
            const uint32_t wp = static_cast<const uint32_t*>(pass->pixels)[i];
            touched += wt != bg;
            // Counts pixels that one of the two changed and the other did not. Such a pixel could
            // be within one step in every channel and slip past the other check.
            coverage += (wt != bg) != (wp != bg);
            steps += wt != wp;
            for (int ch = 0; ch < 4; ++ch) far += std::abs(int(pt[4 * i + ch]) - int(pp[4 * i + ch])) > 1;
        }
        EXPECT_EQ(far, 0) << "piece " << k;
        EXPECT_EQ(coverage, 0) << "piece " << k;
        shapes += touched > 4;
        SDL_FreeSurface(tris);
        SDL_FreeSurface(pass);
    }
    EXPECT_EQ(shapes, 24);
    // The count runs over all 24 pieces together, so a small but steady offset in the ramp would
    // exceed it.
    EXPECT_LT(steps, 200);  // one-step differences are rare rounding, not a shifted ramp
}

// A disc's feather in one pass fills the pixels of its strip of triangles, each within one step
// of their alpha: coarse and fine polygons, translucent, additive and clipped.
TEST(SoftRaster, DiscFeatherMatchesItsTriangles) {
    auto surface = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 200));
        return s;
    };
    std::vector<float> rows[4], normals;
    std::vector<int> alphas;
    int shapes = 0, steps = 0;
    for (int k = 0; k < 16; ++k) {
        const int n = 6 + k * 3;
        // The radius runs from 0.6, less than a pixel, to 71.1, while the polygon goes from 6 to
        // 51 corners.
        const double r = 0.6 + k * 4.7;
        const Vec2 c{100.31 + k * 0.17, 99.64 - k * 0.23};
        const SDL_Color col{uint8_t(240 - k * 9), uint8_t(20 + k * 11), 170, uint8_t(k % 4 == 0 ? 255 : 40 + k * 12)};
        const SDL_Color z{col.r, col.g, col.b, 0};
        const BlendMode blend = k % 5 == 3 ? BlendMode::ADD : BlendMode::MIX;
        // Clipped cases cut through the top right of the feather.
        const SDL_Rect clip = k % 4 == 2 ? SDL_Rect{int(c.x) + 1, int(c.y - r) - 4, 60, int(r)}
                                         : SDL_Rect{0, 0, 200, 200};
        std::vector<SDL_Vertex> v;
        std::vector<SDL_FPoint> inner, outer;
        std::vector<int> idx;
        for (int i = 0; i < n; ++i) {
            const Vec2 u = Vec2::from_angle(2 * M_PI * i / n + k * 0.3);
            // The outer point lies one pixel further out along the same direction, so the feather
            // is one pixel wide at the corners.
            const Vec2 p = c + u * r, o = p + (p - c).normalized();
            inner.push_back(SDL_FPoint{float(p.x), float(p.y)});
            outer.push_back(SDL_FPoint{float(o.x), float(o.y)});
        }
        // Inner points are vertices 0 to n - 1 in full colour, outer ones n to 2n - 1 with alpha
        // 0. The disc's inside is not filled here, just the strip between them. With n = 6 the
        // last step joins 5, 11, 6 and 5, 6, 0 and closes it.
        for (int i = 0; i < n; ++i) v.push_back(SDL_Vertex{inner[size_t(i)], col, {}});
        for (int i = 0; i < n; ++i) v.push_back(SDL_Vertex{outer[size_t(i)], z, {}});
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            idx.insert(idx.end(), {i, n + i, n + j, i, n + j, j});
        }
        SDL_Surface* tris = surface();
        SDL_Surface* pass = surface();
        soft_fill_triangles(tris, clip, v.data(), idx.data(), int(idx.size()), nullptr, blend);
        ASSERT_TRUE(soft_feather_regular(pass, clip, inner.data(), outer.data(), n, float(c.x), float(c.y), col, blend,
                                         rows, alphas, normals));
        const auto* pt = static_cast<const uint8_t*>(tris->pixels);
        const auto* pp = static_cast<const uint8_t*>(pass->pixels);
        const uint32_t bg = SDL_MapRGBA(tris->format, 30, 60, 90, 200);
        int far = 0, touched = 0;
        for (int i = 0; i < 200 * 200; ++i) {
            const uint32_t wt = static_cast<const uint32_t*>(tris->pixels)[i];
            const uint32_t wp = static_cast<const uint32_t*>(pass->pixels)[i];
            touched += wt != bg;
            steps += wt != wp;
            for (int ch = 0; ch < 4; ++ch) far += std::abs(int(pt[4 * i + ch]) - int(pp[4 * i + ch])) > 1;
        }
        EXPECT_EQ(far, 0) << "disc " << k;
        // The bar is low because the smallest disc and its feather reach a handful of pixels.
        shapes += touched > 3;
        SDL_FreeSurface(tris);
        SDL_FreeSurface(pass);
    }
    EXPECT_EQ(shapes, 16);
    EXPECT_LT(steps, 200);
}

// Through the renderer a whole thick circle drawn as a polygon lands where the polygon's
// pieces did: every pixel a piece would fill fully is coloured, nothing far outside is.
TEST_F(BackendTest, ThickCirclesCoverTheirPolygon) {
    tree.root()->add_child(new Drawer([](CanvasItem& ci) {
        ci.draw_arc({200.4, 300.6}, 60.0, 0.0, 2 * M_PI, 32, Color(1, 0, 0, 1), 6.0, true);
        ci.draw_arc({500.0, 300.0}, 40.0, 0.0, 2 * M_PI, 24, Color(0, 1, 0, 0.4), 5.0, true);
    }));
    backend.render(tree.root());
    Image f = backend.read_frame();
    auto at = [&](int x, int y) { return f.get_pixel(x, y); };
    int misses = 0, strays = 0;
    for (int i = 0; i < 32; ++i) {
        const Vec2 a = Vec2{200.4, 300.6} + Vec2::from_angle(2 * M_PI * i / 32) * 60.0;
        const Vec2 b = Vec2{200.4, 300.6} + Vec2::from_angle(2 * M_PI * (i + 1) / 32) * 60.0;
        // The middle of a side lies slightly inside the circle, at 60 * cos(pi / 32) = 59.7 from
        // the centre. That is well within the solid part of a stroke 6 wide.
        const Vec2 m = (a + b) * 0.5;
        const Color p = at(int(m.x), int(m.y));
        misses += !(p.r > 0.95 && p.g < 0.05);
    }
    for (int y = 200; y < 400; ++y)
        for (int x = 100; x < 300; ++x) {
            const double d = std::hypot(x + 0.5 - 200.4, y + 0.5 - 300.6);
            // The stroke with its half pixel of feather covers 56.5 to 63.5, and the polygon's
            // sides run up to 0.3 closer in than its corners. The limits leave room for both.
            if (d < 55.5 || d > 64.5) strays += at(x, y).r > 0.01;
        }
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(strays, 0);
    // The translucent ring keeps the look of its overlapping pieces: denser than one layer.
    const Color g = at(500 + 40, 300);
    // The sample sits on the corner at angle 0, where the ring begins and ends. One layer of 0.4
    // over black would give 0.4, two give 1 - 0.6 * 0.6 = 0.64.
    EXPECT_GT(g.g, 0.4 + 0.05);
    EXPECT_LT(g.g, 0.8);
}

TEST_F(BackendTest, FilledShapesHaveNoHolesOrSeams) {
    // Half-transparent discs: a pixel covered twice (or never) along the fan's edges would
    // show as a lighter (or black) line.
    tree.root()->add_child(new Drawer([](CanvasItem& ci) {
        // White at half alpha over black reads 0.5. A pixel covered twice would read 0.75 and a
        // missed one 0, both far outside the tolerance of 0.02.
        ci.draw_circle({100, 660}, 50, Color(1, 1, 1, 0.5));
        ci.draw_circle({400, 300}, 33.3, Color(1, 1, 1, 0.5));
        ci.draw_rect(Rect2(200, 900, 300, 200), Color(1, 1, 1, 0.5));
    }));
    backend.render(tree.root());
    Image f = backend.read_frame();
    auto check_disc = [&](Vec2 c, double r) {
        int bad = 0;
        for (int y = int(c.y - r); y <= int(c.y + r); ++y)
            for (int x = int(c.x - r); x <= int(c.x + r); ++x) {
                // Pixels within 2 of the rim are left out because the soft edge is meant to differ
                // from 0.5 there.
                if (Vec2(x + 0.5, y + 0.5).distance_to(c) > r - 2) continue;
                bad += std::abs(px(f, x, y).r - 0.5f) > 0.02f;
            }
        return bad;
    };
    EXPECT_EQ(check_disc({100, 660}, 50), 0);
    EXPECT_EQ(check_disc({400, 300}, 33.3), 0);
    int bad = 0;
    // The box has whole-pixel edges, so its outermost rows and columns are checked too.
    for (int y = 900; y < 1100; ++y)
        for (int x = 200; x < 500; ++x) bad += std::abs(px(f, x, y).r - 0.5f) > 0.02f;
    EXPECT_EQ(bad, 0);
}

TEST(SdlRendererPath, ShapesAndSubViewsThroughAnSdlRenderer) {
    // The windowed path draws through SDL_Renderer; check it against the same expectations.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    ASSERT_NE(r, nullptr);
    {
        // Tree, canvas and rasterizer end with this block, before the renderer and the surface are
        // released.
        SceneTree tree;
        auto* d = tree.root()->add_child(new Drawer([](CanvasItem& ci) {
            ci.draw_rect(Rect2(10, 10, 100, 50), Color(1, 0, 0));
            ci.draw_circle({300, 300}, 40, Color(0, 1, 0));
            ci.draw_string({20, 200}, "中文", 40, Color(1, 1, 1));
        }));
        (void)d;
        auto* view = tree.root()->add_child(new SubView("View"));
        view->set_position({400, 600});
        view->set_size({100, 100});
        view->set_clear_color(Color(0, 0, 1));
        Canvas canvas;
        // Done by hand here in place of Backend::render: the canvas first gathers what the tree
        // draws, then the rasterizer puts it on the target.
        canvas.collect(tree.root(), true);
        SdlRasterizer raster(r);
        raster.render(canvas, Color::black());
        SDL_RenderFlush(r);
        Image f(720, 1280);
        SDL_ConvertPixels(720, 1280, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch, SDL_PIXELFORMAT_RGBA32,
                          f.data(), 720 * 4);
        EXPECT_TRUE(near(f.get_pixel(50, 30), Color(1, 0, 0)));
        EXPECT_TRUE(near(f.get_pixel(300, 300), Color(0, 1, 0)));
        // The sub-view has no children, so its clear colour alone fills it. The next sample is 10
        // pixels left of its edge at x = 400.
        EXPECT_TRUE(near(f.get_pixel(450, 650), Color(0, 0, 1)));
        EXPECT_TRUE(near(f.get_pixel(390, 650), Color(0, 0, 0)));
        int lit = 0;
        for (int y = 150; y < 210; ++y)
            for (int x = 20; x < 110; ++x) lit += f.get_pixel(x, y).r > 0.5f;
        EXPECT_GT(lit, 100);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

namespace {

// One scene of every kind of drawing the offscreen renderer does: gradients (per-pixel sums
// along rows), feathered discs, rounded boxes and thick lines, texts plain, outlined, turned
// and scaled, pictures copied 1:1, scaled, flipped, turned and added, a clipping box, a
// zoomed sub-view with its own scaled floor and grid, and a dimmed overlay with a card on it.
struct EditScene {
    // The pointers are handles for the edits; the nodes themselves are added to the tree passed to
    // build_edit_scene.
    Drawer* back = nullptr;
    Drawer* disc = nullptr;
    Drawer* box = nullptr;
    Drawer* label = nullptr;
    Drawer* turned = nullptr;
    Drawer* big = nullptr;
    Drawer* pictures = nullptr;
    Drawer* sticker = nullptr;
    Drawer* tile = nullptr;
    Drawer* boxed = nullptr;
    Control* clipper = nullptr;
    SubView* view = nullptr;
    Drawer* bob = nullptr;
    Drawer* overlay = nullptr;
    Drawer* card = nullptr;
    Drawer* shutter = nullptr;  // opaque, on the main screen above the sub-view
    Color box_color{0.2, 0.6, 0.9, 0.8};
    std::string text = "保留的画面 123";
    double back_shift = 0;
};

Image pattern(int w, int h, bool opaque) {
    Image img(w, h);
    // The colours come from integer formulas, so both scenes get the same picture, and
    // neighbouring pixels differ, so a copy shifted by one shows up. For the 40 by 40 translucent
    // picture the alpha runs from 0 to 117 / 255, about 0.46.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set_pixel(x, y, Color(((x * 7 + y * 3) % 256) / 255.0, ((x ^ y) % 256) / 255.0,
                                      ((x * y) % 251) / 255.0, opaque ? 1.0 : ((x + 2 * y) % 256) / 255.0));
    return img;
}

EditScene build_edit_scene(Node* root) {
    EditScene s;
    auto* sc = &s;
    auto opaque = Texture::from_image(pattern(64, 48, true));
    auto see_through = Texture::from_image(pattern(40, 40, false));
    auto line = Texture::from_image(Image(1, 4, Color(1, 1, 1, 0.5)));
    s.back = root->add_child(new Drawer([sc](CanvasItem& ci) {
        const double k = sc->back_shift;
        ci.draw_polygon({{0, 0}, {720, 0}, {720, 1280}, {0, 1280}},
                        {Color(0.1 + k, 0.2, 0.4), Color(0.5, 0.1, 0.3 + k), Color(0.2, 0.6, 0.2), Color(0.7, 0.7, 0.1)});
    }));
    s.disc = root->add_child(new Drawer([](CanvasItem& ci) {
        ci.draw_circle({0, 0}, 57.3, Color(1, 0.5, 0.2, 0.55));
        ci.draw_arc({0, 0}, 70, 0.3, 4.0, 0, Color(1, 1, 1, 0.8), 5, true);
        ci.draw_arc({0, 0}, 86, 0, 2 * M_PI, 40, Color(0.5, 0.8, 1, 0.7), 6, true);  // a whole thick ring
    }));
    s.disc->set_position({210.4, 330.7});
    s.box = root->add_child(new Drawer([sc](CanvasItem& ci) {
        // Unequal radii make each corner's arc different, so swapped corners would be visible.
        const float r[4] = {18, 18, 6, 30};
        ci.draw_rounded_rect(Rect2(0, 0, 260, 140), r, sc->box_color, 3, Color(1, 1, 1, 0.9));
        ci.draw_polyline({{10, 160}, {120, 200}, {60, 260}, {240, 230}}, Color(0.9, 0.9, 0.2, 0.7), 7, true);
        ci.draw_ring({200, 70}, 12, 30, Color(0.3, 1, 0.6, 0.6));
    }));
    s.box->set_position({380.5, 120.25});
    s.label = root->add_child(new Drawer([sc](CanvasItem& ci) {
        ci.draw_string({0, 0}, sc->text, 30, Color(1, 1, 1), 2, Color(0, 0, 0));
    }));
    s.label->set_position({60, 560});
    s.turned = root->add_child(new Drawer([see_through](CanvasItem& ci) {
        ci.draw_string({0, 0}, "斜字", 28, Color(1, 0.9, 0.3));
        ci.draw_texture(see_through, {10, 10});
    }));
    s.turned->set_position({520, 520});
    s.turned->set_rotation(0.4);
    s.big = root->add_child(new Drawer([opaque](CanvasItem& ci) {
        ci.draw_string({0, 0}, "放大", 24, Color(0.6, 1, 1));
        ci.draw_texture_rect(opaque, Rect2(0, 10, 64, 48));
    }));
    s.big->set_position({90, 700});
    s.big->set_scale({1.37, 1.37});
    s.pictures = root->add_child(new Drawer([opaque, see_through, line](CanvasItem& ci) {
        ci.draw_texture(see_through, {0, 0});
        ci.draw_texture_rect(opaque, Rect2(60, 0, 101, 77));  // scaled plain copy
        ci.draw_texture_rect(see_through, Rect2(170, 0, 53, 61), Color(1, 0.5, 0.5, 0.8), true);
        // Steps of 9.3 and a thickness of 1.6 place the strokes at different fractions of a pixel,
        // where rounding could differ between a part and a full redraw.
        for (int i = 0; i < 6; ++i) ci.draw_texture_rect(line, Rect2(0, 90 + i * 9.3, 300, 1.6));
    }));
    s.pictures->set_position({330, 860});
    // Lone pictures over the rest: a see-through one 1:1 and an opaque one scaled.
    s.sticker = root->add_child(new Drawer([see_through](CanvasItem& ci) { ci.draw_texture(see_through, {0, 0}); }));
    s.sticker->set_position({200, 300});
    s.tile = root->add_child(new Drawer([opaque](CanvasItem& ci) { ci.draw_texture_rect(opaque, Rect2(0, 0, 150, 113)); }));
    s.tile->set_position({150.5, 250.5});
    auto* glow = root->add_child(new Drawer([see_through](CanvasItem& ci) { ci.draw_texture(see_through, {0, 0}); }));
    // Overlaps the first see-through picture by 20 by 20 pixels, so the adding happens on top of
    // blended pixels.
    glow->set_position({350, 880});
    glow->set_blend_mode(BlendMode::ADD);
    s.clipper = root->add_child(new Control("Clip"));
    s.clipper->set_position({40, 900});
    s.clipper->set_size({200, 120});
    s.clipper->set_clip_contents(true);
    s.boxed = s.clipper->add_child(new Drawer([](CanvasItem& ci) {
        ci.draw_circle({0, 0}, 50, Color(0.2, 0.9, 0.9, 0.7));
        ci.draw_line({-80, -30}, {90, 40}, Color(1, 0.3, 0.3), 3, true);
    }));
    // The line's far end lies at x = 240 in a box 200 wide, so the clip has something to cut.
    s.boxed->set_position({150, 60});
    s.view = root->add_child(new SubView("View"));
    s.view->set_position({380, 1010});
    s.view->set_size({300, 240});
    s.view->set_clear_color(Color(0.05, 0.05, 0.1));
    auto* cam = s.view->add_child(new Camera2D("Cam"));
    cam->set_zoom({0.82, 0.82});
    cam->set_position({150, 120});
    cam->make_current();
    s.view->add_child(new Drawer([opaque, line](CanvasItem& ci) {
        ci.draw_texture_rect(opaque, Rect2(-60, -60, 420, 360));
        for (int i = 0; i < 12; ++i) ci.draw_texture_rect(line, Rect2(-60 + i * 37.3, -60, 1.6, 360));
        for (int i = 0; i < 10; ++i) ci.draw_texture_rect(line, Rect2(-60, -60 + i * 37.3, 420, 1.6));
    }));
    s.bob = s.view->add_child(new Drawer([](CanvasItem& ci) {
        ci.draw_circle({0, 0}, 22, Color(1, 0.8, 0.2, 0.9));
        ci.draw_string({-30, 44}, "掌柜", 20, Color(1, 1, 1), 1, Color(0, 0, 0));
    }));
    s.bob->set_position({150.2, 110.6});
    s.shutter = root->add_child(new Drawer([](CanvasItem& ci) {
        ci.draw_rect(Rect2(0, 0, 130, 150), Color(0.3, 0.25, 0.2));
        ci.draw_string({10, 40}, "门", 24, Color(1, 1, 1));
    }));
    // Parked off the screen; an edit or the shutter steps below bring it in.
    s.shutter->set_position({-300, -300});
    auto* top = root->add_child(new CanvasLayer(5));
    s.overlay = top->add_child(new Drawer([](CanvasItem& ci) { ci.draw_rect(Rect2(0, 0, 720, 1280), Color(0, 0, 0, 0.35)); }));
    s.card = top->add_child(new Drawer([](CanvasItem& ci) {
        const float r[4] = {16, 16, 16, 16};
        ci.draw_rounded_rect(Rect2(0, 0, 330, 190), r, Color(0.1, 0.1, 0.15, 0.85), 2, Color(0.9, 0.8, 0.4));
        ci.draw_string({24, 60}, "新手引导", 32, Color(1, 0.9, 0.5));
        ci.draw_string({24, 120}, "点这里开始修炼", 22, Color(1, 1, 1));
    }));
    // The card covers part of the sub-view, so edits inside the sub-view also happen under a
    // translucent item in a higher layer.
    s.card->set_position({300.5, 980.5});
    return s;
}

struct Edit {
    const char* name;
    std::function<void(EditScene&, double)> apply;  // the number is the same for both scenes
};

const Edit kEdits[] = {
    {"nothing", [](EditScene&, double) {}},
    {"a disc moves", [](EditScene& s, double v) { s.disc->set_position({100 + v * 500, 200 + v * 700.3}); }},
    {"the sub-view's item bobs", [](EditScene& s, double v) { s.bob->set_position({150.2, 108 + v * 5}); }},
    {"the sub-view's item walks off its edge", [](EditScene& s, double v) { s.bob->set_position({-20 + v * 340, 200}); }},
    {"a box changes colour", [](EditScene& s, double v) {
         // The alpha runs from 0.5 up, so the box stays see-through and what lies below it must be
         // restored before it is drawn again.
         s.box_color = Color(v, 0.6, 1 - v, 0.5 + v * 0.5);
         s.box->queue_redraw();
     }},
    {"a label changes text", [](EditScene& s, double v) {
         // The number has one to five digits, so the text also changes width and leftovers of a
         // longer one would show.
         s.text = "灵石 " + std::to_string(int(v * 100000));
         s.label->queue_redraw();
     }},
    {"the card comes and goes", [](EditScene& s, double v) { s.card->set_visible(v < 0.5); }},
    {"the disc goes above the card", [](EditScene& s, double v) { s.disc->set_z_index(v < 0.5 ? 0 : 10); }},
    {"the clipping box moves", [](EditScene& s, double v) { s.clipper->set_position({20 + v * 300, 880 + v * 40}); }},
    {"the clipped item moves", [](EditScene& s, double v) { s.boxed->set_position({v * 220, 10 + v * 100}); }},
    {"the scaled item grows", [](EditScene& s, double v) { s.big->set_scale({0.7 + v, 0.7 + v}); }},
    {"the turned item turns", [](EditScene& s, double v) { s.turned->set_rotation(v * 3); }},
    {"the pictures fade", [](EditScene& s, double v) { s.pictures->set_modulate(Color(1, 1, 1, v)); }},
    {"the lone pictures move", [](EditScene& s, double v) {
         s.sticker->set_position({150 + v * 120, 280 + v * 90});
         s.tile->set_position({120 + v * 160.5, 240 - v * 60});
     }},
    {"the lone pictures drift a fraction of a pixel", [](EditScene& s, double v) {
         // These moves are relative and add up from step to step. Both scenes get the same v and
         // so stay in the same place.
         s.sticker->set_position(s.sticker->position() + Vec2(v * 0.4, 0.3 - v * 0.4));
         s.tile->set_position(s.tile->position() + Vec2(0.2 - v * 0.3, v * 0.35));
         s.label->set_position(s.label->position() + Vec2(v * 0.3, 0.1));
     }},
    {"the sub-view moves", [](EditScene& s, double v) { s.view->set_position({300 + v * 100, 950 + v * 80.5}); }},
    {"the background changes", [](EditScene& s, double v) {
         s.back_shift = v * 0.3;
         s.back->queue_redraw();
     }},
    {"the overlay fades", [](EditScene& s, double v) { s.overlay->set_modulate(Color(1, 1, 1, v)); }},
    {"a shutter slides over the sub-view and off", [](EditScene& s, double v) {
         // Below 0.5 the shutter stands over the sub-view; above, it slides right and up: v = 0.75
         // puts it at (570, 1030).
         s.shutter->set_position(v < 0.5 ? Vec2(465, 1055) : Vec2(465 + (v - 0.5) * 420, 1055 - (v - 0.5) * 100));
     }},
};

Image read_surface(SDL_Surface* s) {
    Image img(s->w, s->h);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, img.data(), s->w * 4);
    // The comparison covers all four bytes of a pixel, so alpha is set to 255 and the frame read
    // from the backend must hold 255 there as well.
    for (size_t i = 3; i < img.byte_size(); i += 4) img.data()[i] = 255;
    return img;
}

}  // namespace

// Each kind of edit, over and over and then all mixed, gives the very pixels a full redraw of
// the same scene gives (a twin scene drawn whole every frame by a second renderer), while the
// kept picture is drawn again only in part.
TEST_F(BackendTest, EditsDrawnAgainInPartMatchAFullRedraw) {
    SceneTree twin_tree;
    EditScene kept = build_edit_scene(tree.root());
    EditScene twin = build_edit_scene(twin_tree.root());
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surf, nullptr);
    {
        SdlRasterizer full(surf);
        full.set_frame_reuse(false);
        Canvas canvas;
        SdlRasterizer& raster = *backend.rasterizer();
        // With reuse off in both renderers the test would compare two full redraws and prove
        // nothing.
        ASSERT_TRUE(raster.frame_reuse());
        Image last;
        // Draws both scenes, compares them pixel by pixel, and checks the changed area against the
        // previous frame. An edit has to be applied to both scenes before this is called, and the
        // frame is kept in last for the next call.
        auto frame = [&](const std::string& what) {
            backend.render(tree.root());
            canvas.collect(twin_tree.root(), true);
            full.render(canvas, Color::black());
            TextCache::end_frame();
            const Image a = backend.read_frame(), b = read_surface(surf);
            int differ = 0, outside = 0;
            const SDL_Rect ch = raster.screen_changed();
            for (size_t i = 0; i < a.byte_size(); i += 4) {
                differ += !std::equal(a.data() + i, a.data() + i + 4, b.data() + i);
                // What the frame changed lies inside the area it tells.
                const int x = int(i / 4) % a.width(), y = int(i / 4) / a.width();
                // Looks at pixels that differ from the frame before and counts those outside the
                // reported rectangle. The first frame has nothing to compare with and is passed
                // over.
                if (!last.empty() && !std::equal(a.data() + i, a.data() + i + 4, last.data() + i))
                    outside += x < ch.x || y < ch.y || x >= ch.x + ch.w || y >= ch.y + ch.h;
            }
            EXPECT_EQ(differ, 0) << what;
            EXPECT_EQ(outside, 0) << what << ": changed outside the told area";
            last = a;
        };
        frame("first frame");
        std::mt19937 rng(98);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // The scenes are not put back between edits, so each one works on the state the earlier
        // ones left.
        for (const Edit& e : kEdits) {
            for (int i = 0; i < 5; ++i) {
                const double v = unit(rng);
                e.apply(kept, v);
                e.apply(twin, v);
                frame(std::string(e.name) + " #" + std::to_string(i));
            }
        }
        for (int i = 0; i < 80; ++i) {
            const int n = 1 + int(unit(rng) * 3);
            std::string what = "mixed #" + std::to_string(i) + ":";
            for (int k = 0; k < n; ++k) {
                // The remainder keeps the index in range should the product round up to the
                // array's size. One to three edits share a frame, and the same one may come up
                // twice.
                const Edit& e = kEdits[size_t(unit(rng) * std::size(kEdits)) % std::size(kEdits)];
                const double v = unit(rng);
                e.apply(kept, v);
                e.apply(twin, v);
                what += std::string(" ") + e.name;
            }
            frame(what);
        }
        // The shutter over the sub-view's item while it bobs: the sub-view leaves the hidden
        // area alone; then the shutter opens in steps and what shows is the item as it is now.
        auto both = [&](const std::function<void(EditScene&)>& f) {
            f(kept);
            f(twin);
        };
        // The random edits can leave things anywhere, so the places that matter are set again. The
        // shutter then covers 465 to 595 by 1055 to 1205, wholly inside the sub-view at 380 to 680
        // by 1010 to 1250, with no card in front.
        both([](EditScene& s) {
            s.card->set_visible(false);
            s.view->set_position({380, 1010});
            s.shutter->set_position({465, 1055});
        });
        frame("shutter shut");
        const uint64_t hidden_before = raster.reuse_stats().hidden;
        for (int i = 0; i < 6; ++i) {
            both([i](EditScene& s) { s.bob->set_position({150.2 + i * 1.3, 108 + i * 0.9}); });
            frame("the item bobs behind the shutter #" + std::to_string(i));
        }
        // Six moves were made behind the shutter, and one may pass without being counted as
        // hidden.
        EXPECT_GE(raster.reuse_stats().hidden, hidden_before + 5) << "the hidden area was drawn all the same";
        // Each step uncovers a further part, and the last one removes the shutter altogether.
        // Areas skipped while hidden now have to be drawn, or the item would show at an old place.
        const Vec2 steps[] = {{490, 1055}, {530, 1080}, {600, 1120}, {-300, -300}};
        for (const Vec2& p : steps) {
            both([p](EditScene& s) { s.shutter->set_position(p); });
            frame("the shutter opens to " + std::to_string(int(p.x)));
        }
        both([](EditScene& s) { s.bob->set_position({140, 115}); });
        frame("the item moves in the open");
        // Most frames were drawn in part, some not at all.
        const auto& st = raster.reuse_stats();
        EXPECT_GT(st.partial, st.full);
        EXPECT_GT(st.unchanged, 0u);
    }
    SDL_FreeSurface(surf);
}

// A window opens at the logical size when the usable screen holds it with its frame, so it
// shows the headless picture unscaled; otherwise it keeps the portrait shape and fits.
TEST(BackendWindowSize, OpensUnscaledWhenItFitsAndFitsTheScreenOtherwise) {
    const struct {
        const char* what;
        int uw, uh, frame_w, frame_h;
        int w, h;
    } cases[] = {
        {"a screen the game's size, no frames", 720, 1280, 0, 0, 720, 1280},
        {"a large desktop with frames", 2560, 1400, 20, 60, 720, 1280},
        {"exactly room for the frame", 740, 1340, 20, 60, 720, 1280},
        {"a 1080p desktop: the height decides", 1920, 1040, 20, 60, 551, 980},
        {"a screen the game's size with frames", 720, 1280, 20, 60, 686, 1220},
        {"a narrow screen: the width decides", 400, 1280, 0, 0, 400, 711},
        {"a tiny screen stops at a quarter", 100, 100, 0, 0, 180, 320},
    };
    // For the 1080p desktop 1920 by 1040 less the frame leaves 1900 by 980; 980 / 1280 = 0.7656,
    // and 720 times that is 551.25, cut to 551. On the narrow screen 400 / 720 gives a height of
    // 711.
    for (const auto& c : cases) {
        const Backend::WindowSize s = Backend::fit_window(720, 1280, c.uw, c.uh, c.frame_w, c.frame_h);
        EXPECT_EQ(s.w, c.w) << c.what;
        EXPECT_EQ(s.h, c.h) << c.what;
        // Smaller screens are left out because the window stops at a quarter, 180 by 320, and may
        // then be larger than the screen.
        if (c.uw >= 180 && c.uh >= 320) {
            EXPECT_LE(s.w + c.frame_w, c.uw) << c.what;
            EXPECT_LE(s.h + c.frame_h, c.uh) << c.what;
        }
    }
}

// Before the window manager's frame is known: unscaled wherever the screen holds the logical
// size, with room for a typical frame where it must be scaled anyway.
TEST(BackendWindowSize, TheFirstWindowIsUnscaledWhereverTheScreenHoldsIt) {
    const struct {
        int uw, uh, w, h;
    } cases[] = {
        {720, 1280, 720, 1280},   // a virtual screen the game's size
        {730, 1300, 720, 1280},   // fits whole, though not with a frame: the frame check shrinks it
        {2560, 1400, 720, 1280},
        {1920, 1040, 551, 980},   // scaled, a typical frame's room left
        {719, 1280, 686, 1220},   // a pixel short: scaled with the frame's room
        {1080, 2340, 720, 1280},  // a phone held upright
        {2340, 1080, 573, 1020},  // a phone on its side
    };
    for (const auto& c : cases) {
        // No frame size is passed. A screen of 2340 by 1080 gives 1080 - 60 = 1020 high and 573.75
        // wide, cut to 573. A screen of 720 by 1280 stays unscaled here, while fit_window with a
        // 20 by 60 frame gives 686 by 1220.
        const Backend::WindowSize s = Backend::first_window(720, 1280, c.uw, c.uh);
        EXPECT_EQ(s.w, c.w) << c.uw << "x" << c.uh;
        EXPECT_EQ(s.h, c.h) << c.uw << "x" << c.uh;
    }
}
