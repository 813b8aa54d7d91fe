#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Node2D.h"
#include "game/GameFixture.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Color;
using engine::DrawCommand;
using engine::DrawOp;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// The minimap where the fight scene holds it, "UI层/上区/小地图", beside the battle manager.
class MinimapTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        mgr = scene->add_child(new 战斗管理器());
        map = scene->add_child(new engine::Node2D("UI层"))->add_child(new engine::Node2D("上区"))->add_child(new 小地图());
        map->set_size({216, 134});  // a drawing area of 200 x 100
        grid->生成简单网格(30, 20);
        mgr->网格数据 = grid;
        step();
    }
    std::vector<DrawCommand> drawn(DrawOp op) {
        map->queue_redraw();
        map->update_draw();
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : map->draw_list().commands())
            if (c.op == op) out.push_back(c);
        return out;
    }
    战斗管理器* mgr = nullptr;
    小地图* map = nullptr;
};

TEST(MinimapLayout, CellsFitTheAreaAndCentreTheMap) {
    小地图::布局 L;
    ASSERT_TRUE(小地图::_计算布局({216, 134}, 30, 20, L));
    EXPECT_DOUBLE_EQ(L.格边, 5.0);
    EXPECT_DOUBLE_EQ(L.X0, 8 + 25);
    EXPECT_DOUBLE_EQ(L.Y0, 26);
    EXPECT_FALSE(小地图::_计算布局({216, 34}, 30, 20, L));   // no height left
    EXPECT_FALSE(小地图::_计算布局({16, 134}, 30, 20, L));   // no width left: not a mirrored map
    EXPECT_FALSE(小地图::_计算布局({10, 134}, 30, 20, L));
    EXPECT_FALSE(小地图::_计算布局({216, 134}, 0, 0, L));
    EXPECT_EQ(小地图::_获取品质颜色("蓝色"), Color(0.2, 0.6, 1.0));
    EXPECT_EQ(小地图::_获取品质颜色("橙色"), Color(0.9, 0.25, 0.15));
}

TEST_F(MinimapTest, RedrawsOnceASecondOrEveryThreeInFastMode) {
    const int first = map->重绘次数();
    advance(0.9);
    EXPECT_EQ(map->重绘次数(), first);
    advance(0.2);
    EXPECT_EQ(map->重绘次数(), first + 1);
    map->倍速模式 = true;
    advance(2.5);
    EXPECT_EQ(map->重绘次数(), first + 1);
    advance(0.6);
    EXPECT_EQ(map->重绘次数(), first + 2);
    // Without a battle manager it keeps looking and draws no map.
    auto* lone = scene->add_child(new 小地图());
    lone->set_size({216, 134});
    advance(2.0);
    EXPECT_EQ(lone->重绘次数(), 0);
}

TEST_F(MinimapTest, CellsInTheDefaultTonesAndTheSizeText) {
    // One rectangle per run of one kind down a column: walls round a room of floor.
    const auto rects = drawn(DrawOp::RECT);
    ASSERT_EQ(rects.size(), 1u + 2 + 28 * 3);
    EXPECT_EQ(rects[0].rect, engine::Rect2(32, 25, 152, 102));  // the backdrop, a pixel larger
    EXPECT_EQ(rects[0].color, Color(0.06, 0.08, 0.12, 0.6));
    const Color wall(0.1, 0.12, 0.16, 0.9), floor(0.2, 0.18, 0.14, 0.85);
    EXPECT_EQ(rects[1].rect, engine::Rect2(33, 26, 5, 100));  // column 0: all wall
    EXPECT_EQ(rects[1].color, wall);
    EXPECT_EQ(rects[2].rect, engine::Rect2(38, 26, 5, 5));  // column 1: a wall cell,
    EXPECT_EQ(rects[2].color, wall);
    EXPECT_EQ(rects[3].rect, engine::Rect2(38, 31, 5, 90));  // 18 floor cells,
    EXPECT_EQ(rects[3].color, floor);
    EXPECT_EQ(rects[4].rect, engine::Rect2(38, 121, 5, 5));  // and a wall cell
    // A cell side that is not whole: each run still reaches the next whole pixel of its last cell.
    map->set_size({16 + 100, 134});  // s = 100 / 30
    const auto thin = drawn(DrawOp::RECT);
    const double s = 100.0 / 30;
    EXPECT_NEAR(thin[1].rect.size.y, 19 * s + std::ceil(s), 1e-9);
    EXPECT_DOUBLE_EQ(thin[1].rect.size.x, std::ceil(s));
    map->set_size({216, 134});
    bool size_text = false;
    for (const DrawCommand& t : drawn(DrawOp::TEXT)) size_text |= t.text == "30×20" && t.font_size == 9;
    EXPECT_TRUE(size_text);
    // With the renderer found, its tones.
    auto* renderer = scene->add_child(new 网格渲染器());
    renderer->设置地形("草地");
    map->查找引用();
    const auto tinted = drawn(DrawOp::RECT);
    EXPECT_EQ(tinted[1].color, renderer->墙壁中.with_alpha(0.9));
    EXPECT_EQ(tinted[3].color, renderer->地板中.with_alpha(0.85));
    // A panel too narrow or too low shows its frame and title only.
    map->set_size({16, 134});
    EXPECT_TRUE(drawn(DrawOp::RECT).empty());
    map->set_size({216, 34});
    EXPECT_TRUE(drawn(DrawOp::RECT).empty());
}

TEST_F(MinimapTest, DotsForLivingShownUnitsByKind) {
    auto add = [&](Vec2i cell, const char* quality) {
        auto* m = monster(cell);
        if (quality) m->设置标记("quality", quality);
        mgr->怪物列表->添加(m);
        return m;
    };
    add({3, 3}, "黄色");
    add({4, 3}, nullptr);
    auto* boss = add({5, 3}, "白色");
    boss->设置标记("is_boss", true);
    add({6, 3}, "蓝色")->当前生命 = 0;
    add({7, 3}, "蓝色")->hide();
    auto* outside = add({8, 3}, "蓝色");
    outside->当前格子 = {40, 3};
    auto* h = place(new 主角(), {10, 10});
    mgr->主角 = h;
    const auto discs = drawn(DrawOp::CIRCLE);
    std::vector<Color> colours;
    for (const auto& d : discs) colours.push_back(d.color);
    const double r = std::max(1.0, 0.22 * 5);
    ASSERT_GE(discs.size(), 4u);
    EXPECT_EQ(discs[0].color, Color(1.0, 0.85, 0.1));
    EXPECT_DOUBLE_EQ(discs[0].radius, r);
    EXPECT_EQ(discs[0].a, Vec2(33 + 3.5 * 5, 26 + 3.5 * 5));
    EXPECT_EQ(discs[1].color, Color(0.9, 0.25, 0.15));
    EXPECT_EQ(discs[2].color, Color(1.0, 0.05, 0.05, 0.4));  // the boss's halo, then its disc
    EXPECT_DOUBLE_EQ(discs[2].radius, 2.2 * r + 1.5);
    EXPECT_EQ(discs[3].color, Color(1.0, 0.1, 0.1));
    // Dead, hidden and off-grid monsters are left out: next come the hero's three discs.
    ASSERT_EQ(discs.size(), 4u + 3u);
    EXPECT_EQ(discs[5].color, Color(0.2, 0.95, 0.2));
    EXPECT_DOUBLE_EQ(discs[5].radius, 2.0);
}

}  // namespace
}  // namespace test
