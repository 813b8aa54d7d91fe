#include "engine/backend/Backend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/SdlRasterizer.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

namespace {

class Drawer : public Node2D {
public:
    explicit Drawer(std::function<void(CanvasItem&)> f) { set_draw_callback(std::move(f)); }
};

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
    EXPECT_TRUE(near(px(f, 300, 350), Color(0, 0, 0)));
    EXPECT_TRUE(near(px(f, 360, 500), Color(0, 0, 1)));
    EXPECT_TRUE(near(px(f, 401, 50), Color(1, 1, 1)));
    EXPECT_TRUE(near(px(f, 450, 50), Color(0, 0, 0)));
    EXPECT_TRUE(near(px(f, 600, 300), Color(0, 0, 0)));  // the ring's hole
    EXPECT_TRUE(near(px(f, 630, 300), Color(1, 1, 0)));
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
        SdlRasterizer raster(r);
        EXPECT_FALSE(raster.is_soft());
        raster.set_max_texture_size(64);
        Image img(150, 100, Color(0, 0, 1));
        img.fill_rect(70, 0, 80, 100, Color(1, 0, 0));
        auto tex = Texture::from_image(img);
        DrawList list;
        list.texture(tex, Rect2(100, 100, 150, 100));
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        raster.draw_list(list, Transform2D(), Color::white(), BlendMode::MIX);
        raster.flush();
        SDL_RenderFlush(r);
        EXPECT_EQ(raster.stats().copy_calls, 6u);  // 3 x 2 tiles
        Image f(400, 300);
        SDL_ConvertPixels(400, 300, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch, SDL_PIXELFORMAT_RGBA32,
                          f.data(), 400 * 4);
        EXPECT_TRUE(near(px(f, 100 + 10, 100 + 10), Color(0, 0, 1)));
        EXPECT_TRUE(near(px(f, 100 + 65, 100 + 70), Color(0, 0, 1)));  // second tile column, second row
        EXPECT_TRUE(near(px(f, 100 + 140, 100 + 90), Color(1, 0, 0)));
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
    for (int y = 50; y < 110; ++y)
        for (int x = 20; x < 200; ++x) lit += px(f, x, y).r > 0.5f;
    EXPECT_GT(lit, 200);
    uint64_t copies = backend.rasterizer()->stats().copy_calls;
    backend.render(tree.root());
    EXPECT_EQ(backend.rasterizer()->stats().copy_calls, copies + 1);
}

TEST_F(BackendTest, FilledShapesHaveNoHolesOrSeams) {
    // Half-transparent discs: a pixel covered twice (or never) along the fan's edges would
    // show as a lighter (or black) line.
    tree.root()->add_child(new Drawer([](CanvasItem& ci) {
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
                if (Vec2(x + 0.5, y + 0.5).distance_to(c) > r - 2) continue;
                bad += std::abs(px(f, x, y).r - 0.5f) > 0.02f;
            }
        return bad;
    };
    EXPECT_EQ(check_disc({100, 660}, 50), 0);
    EXPECT_EQ(check_disc({400, 300}, 33.3), 0);
    int bad = 0;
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
        canvas.collect(tree.root(), true);
        SdlRasterizer raster(r);
        raster.render(canvas, Color::black());
        SDL_RenderFlush(r);
        Image f(720, 1280);
        SDL_ConvertPixels(720, 1280, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch, SDL_PIXELFORMAT_RGBA32,
                          f.data(), 720 * 4);
        EXPECT_TRUE(near(f.get_pixel(50, 30), Color(1, 0, 0)));
        EXPECT_TRUE(near(f.get_pixel(300, 300), Color(0, 1, 0)));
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
