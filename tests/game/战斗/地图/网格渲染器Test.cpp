#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/地图/洞穴地面.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"

using engine::Color;
using engine::DrawOp;
using engine::Image;

namespace {

std::shared_ptr<GridData> room(int w, int h) {
    auto g = std::make_shared<GridData>();
    g->生成简单网格(w, h);
    return g;
}

uint32_t rgba(Color c) { return c.to_rgba32(); }

class GridRendererTest : public ::testing::Test {
protected:
    void SetUp() override { renderer = tree.root()->add_child(new 网格渲染器()); }
    engine::SceneTree tree;
    网格渲染器* renderer = nullptr;
};

TEST_F(GridRendererTest, StartsOnTheDefaultTerrainWithAnEmptyLayerBelowItself) {
    EXPECT_EQ(renderer->当前地形, "地穴");
    EXPECT_EQ(renderer->地板中, Color(0.24, 0.21, 0.17));
    engine::Sprite* layer = renderer->地形层();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), "地形层");
    EXPECT_EQ(layer->z_index(), -10);
    EXPECT_TRUE(layer->is_z_relative());
    EXPECT_FALSE(layer->is_centered());
    EXPECT_EQ(layer->texture(), nullptr);
    renderer->update_draw();
    EXPECT_TRUE(renderer->draw_list().empty());  // no grid: nothing drawn
}

TEST_F(GridRendererTest, ImageSizeFollowsTheGrid) {
    renderer->设置网格数据(room(21, 21));
    EXPECT_EQ(renderer->地形层()->texture()->width(), 21 * 68);
    renderer->设置网格数据(room(10, 16));
    EXPECT_EQ(renderer->显示图().width(), 10 * 68);
    EXPECT_EQ(renderer->显示图().height(), 16 * 68);
    EXPECT_EQ(renderer->地形层()->texture()->height(), 16 * 68);
    // Shown laid over the dark ground: opaque everywhere, the shadow strips included.
    const Image& shown = renderer->显示图();
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 5) ASSERT_EQ(shown.get_pixel(x, y).a8(), 255) << x << "," << y;
}

TEST_F(GridRendererTest, TheSameGridBakesToTheSamePixels) {
    auto g = room(12, 12);
    Image a, b;
    网格渲染器::烘焙(*g, 网格渲染器::查找配色("草地"), a);
    网格渲染器::烘焙(*g, 网格渲染器::查找配色("草地"), b);
    EXPECT_EQ(a, b);
    renderer->设置网格数据(g);
    const uint64_t shown = renderer->显示图().checksum();
    renderer->设置网格数据(g);
    EXPECT_EQ(renderer->显示图().checksum(), shown);
}

TEST_F(GridRendererTest, AlongAWallTheFloorShowsShadowThenBlackOutline) {
    renderer->设置网格数据(room(10, 10));
    const Image& img = renderer->烘焙图();
    const int row = 5 * 68 + 34;
    // Wall (0, 5) on the left of floor (1, 5): the floor cell starts at column 68.
    const uint32_t shadow = rgba(renderer->墙角阴影);
    for (int x = 68; x < 71; ++x) EXPECT_EQ(img.get_rgba32(x, row), shadow) << x;
    for (int x = 71; x < 74; ++x) EXPECT_EQ(img.get_rgba32(x, row), rgba(Color(0, 0, 0, 1))) << x;
    EXPECT_EQ(img.get_pixel(74, row).a8(), 255);
    EXPECT_NE(img.get_rgba32(74, row), rgba(Color(0, 0, 0, 1)));
    // The wall's own rim faces the floor: 2 translucent rows at the bottom of wall (5, 0).
    const uint32_t rim = rgba(renderer->墙壁缘.with_alpha(0.5));
    EXPECT_EQ(img.get_rgba32(5 * 68 + 34, 66), rim);
    EXPECT_EQ(img.get_rgba32(5 * 68 + 34, 67), rim);
    // The outline of the edge wall falls outside the image: the top row is wall colour.
    EXPECT_EQ(img.get_pixel(5 * 68 + 34, 0).a8(), 255);
    EXPECT_NE(img.get_rgba32(5 * 68 + 34, 0), rgba(Color(0, 0, 0, 1)));
}

TEST_F(GridRendererTest, WallsAwayFromFloorGetCracksAndNoRims) {
    auto g = room(12, 12);
    // A wall mass with an inner cell that touches no floor: (3..5, 3..5).
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y) g->设置类型({x, y}, 格子类型::障碍);
    renderer->设置网格数据(g);
    const Image& img = renderer->烘焙图();
    const uint32_t rim = rgba(renderer->墙壁缘.with_alpha(0.5));
    // The inner wall (4, 4) is drawn in the deep tone: no translucent rim rows on its sides.
    for (int i = 0; i < 68; ++i) {
        EXPECT_EQ(img.get_pixel(4 * 68 + i, 4 * 68).a8(), 255);
        EXPECT_NE(img.get_rgba32(4 * 68 + i, 4 * 68), rim);
    }
    // (4, 3) faces floor above it: rim rows along its top.
    EXPECT_EQ(img.get_rgba32(4 * 68 + 34, 3 * 68), rim);
    EXPECT_EQ(img.get_rgba32(4 * 68 + 34, 3 * 68 + 1), rim);
}

TEST_F(GridRendererTest, SetTerrainChangesMembersDotsAndEffectButNotTheBake) {
    renderer->update_draw();
    renderer->设置地形("地穴");  // the current name: nothing, not even a redraw
    EXPECT_FALSE(renderer->redraw_pending());
    renderer->设置网格数据(room(10, 10));
    renderer->update_draw();
    const auto& dots = renderer->draw_list();
    ASSERT_EQ(dots.count(DrawOp::TEXTURE), 11u);  // one strip per row of corners
    EXPECT_EQ(dots[0].color, renderer->网点颜色);
    const uint64_t bake = renderer->烘焙图().checksum();
    const uint64_t shown = renderer->显示图().checksum();

    renderer->设置地形("雪地");
    EXPECT_TRUE(renderer->redraw_pending());
    EXPECT_EQ(renderer->地板中, Color(0.68, 0.7, 0.76));
    EXPECT_EQ(renderer->着色器参数.noise_scale, 200);
    EXPECT_EQ(renderer->烘焙图().checksum(), bake);     // the bake keeps its palette
    EXPECT_NE(renderer->显示图().checksum(), shown);   // the effect changed at once
    renderer->update_draw();
    EXPECT_EQ(renderer->draw_list()[0].color, Color(0.88, 0.9, 0.95, 0.08));

    // A name the table lacks: the default colours, the name remembered, a repeat does nothing.
    renderer->设置地形("火山");
    EXPECT_EQ(renderer->当前地形, "火山");
    EXPECT_EQ(renderer->地板中, Color(0.24, 0.21, 0.17));
    renderer->update_draw();
    renderer->设置地形("火山");
    EXPECT_FALSE(renderer->redraw_pending());
}

TEST_F(GridRendererTest, CornerStripsCoverEveryCorner) {
    renderer->设置网格数据(room(10, 14));
    renderer->update_draw();
    const auto& list = renderer->draw_list();
    ASSERT_EQ(list.count(DrawOp::TEXTURE), 15u);
    const engine::DrawCommand& last = list[14];
    EXPECT_EQ(last.rect.position.y, 14 * 68 - 1);
    EXPECT_EQ(last.rect.size.x, 10 * 68 + 2);
    const Image& strip = last.texture->image();
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(strip.get_pixel(x * 68, 0).a8(), 255) << x;
    EXPECT_EQ(strip.get_pixel(34, 0).a8(), 0);
}

TEST(CaveFloorEffect, IsAPlainDeterministicFunction) {
    Image src(64, 48, Color(0.5, 0.4, 0.3, 1));
    src.fill_rect(0, 0, 8, 8, Color(0.2, 0.2, 0.2, 0.5));
    src.fill_rect(60, 40, 4, 8, Color::transparent());
    洞穴地面::参数 p;  // the defaults: noise and vignette, no tint
    Image a, b;
    洞穴地面::应用(src, a, p);
    洞穴地面::应用(src, b, p);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.get_pixel(2, 2).a8(), src.get_pixel(2, 2).a8());  // alpha kept
    EXPECT_EQ(a.get_rgba32(62, 44), 0u);
    // The vignette darkens a corner against the centre.
    洞穴地面::参数 vignette{0, 180, 0.5, Color(0, 0, 0), 0};
    洞穴地面::应用(src, a, vignette);
    EXPECT_LT(a.get_pixel(63, 0).r, a.get_pixel(32, 24).r);
    // Nothing at all: the identity.
    洞穴地面::应用(src, a, 洞穴地面::参数{0, 180, 0, Color(0, 0, 0), 0});
    EXPECT_EQ(a, src);
    // A full tint is the tint colour.
    洞穴地面::应用(src, a, 洞穴地面::参数{0.05, 180, 0.3, Color(0.2, 0.6, 1.0), 1.0});
    EXPECT_EQ(a.get_rgba32(30, 30), Color(0.2, 0.6, 1.0).to_rgba32());
    // Noise stays in [0, 1) and changes across cells.
    double lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        const double n = 洞穴地面::噪声(i * 0.37, i * 0.11);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_GE(lo, 0.0);
    EXPECT_LT(hi, 1.0);
    EXPECT_GT(hi - lo, 0.3);
}

TEST(GridRendererNoise, StaysStrictlyBetweenMinusOneAndOne) {
    for (int x = -40; x < 40; x += 3)
        for (int y = -40; y < 40; y += 7) {
            EXPECT_LT(std::abs(网格渲染器::h2(x, y)), 1.0);
            EXPECT_LT(std::abs(网格渲染器::h3(x, y, x * y)), 1.0);
        }
}

}  // namespace
