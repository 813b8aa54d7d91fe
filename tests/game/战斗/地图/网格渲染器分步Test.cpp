// The map's picture made in steps, as behind the loading overlay: the same pixels as the bake
// made at once, in a bounded number of frames, whatever the fight around it does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/地图/洞穴地面.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"

using engine::Color;
using engine::Image;

namespace {

enum class 形 { 圆, 洞穴, 方 };

std::shared_ptr<GridData> grid(形 kind, int w, int h, uint64_t seed = 3) {
    auto g = std::make_shared<GridData>();
    engine::Random::seed(seed);
    if (kind == 形::圆) g->生成圆形网格(w, h);
    else if (kind == 形::洞穴) g->生成洞穴网格(w, h, 0.4);
    else g->生成简单网格(w, h);
    return g;
}

class SteppedBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A held-still world: the renderers sit under a node that does not process.
        world = tree.root()->add_child(new engine::Node("世界"));
        world->set_process_mode(engine::ProcessMode::DISABLED);
        at_once = world->add_child(new 网格渲染器("一次"));
        stepped = world->add_child(new 网格渲染器("分步"));
    }
    // Frames until the stepped bake is done (at most limit).
    int run_steps(int limit = 200) {
        int frames = 0;
        while (stepped->烘焙中() && frames < limit) {
            tree.advance_frame(1.0 / 60.0);
            ++frames;
        }
        return frames;
    }
    void expect_same_pictures(const std::string& what) {
        ASSERT_FALSE(stepped->烘焙中()) << what;
        ASSERT_NE(stepped->地形层()->texture(), nullptr) << what;
        EXPECT_EQ(stepped->烘焙图().checksum(), at_once->烘焙图().checksum()) << what;
        EXPECT_EQ(stepped->显示图().checksum(), at_once->显示图().checksum()) << what;
        stepped->update_draw();
        at_once->update_draw();
        EXPECT_EQ(stepped->draw_list().size(), at_once->draw_list().size()) << what;  // the corner dots
        EXPECT_FALSE(stepped->is_processing()) << what;
        EXPECT_EQ(stepped->process_mode(), engine::ProcessMode::INHERIT) << what;
    }
    engine::SceneTree tree;
    engine::Node* world = nullptr;
    网格渲染器* at_once = nullptr;
    网格渲染器* stepped = nullptr;
};

TEST_F(SteppedBakeTest, GivesThePicturesOfTheBakeAtOnceInABoundedNumberOfFrames) {
    struct Case {
        形 kind;
        int w, h;
        const char* terrain;
        int most_frames;
    } cases[] = {
        {形::圆, 35, 35, "草地", 24},  // a large map: the most steps
        {形::洞穴, 21, 17, "地穴", 20},
        {形::方, 10, 10, "雪地", 10},
        {形::洞穴, 3, 40, "裂隙", 20},  // narrow and tall
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.terrain;
        at_once->设置地形(c.terrain);
        stepped->设置地形(c.terrain);
        auto g = grid(c.kind, c.w, c.h);
        at_once->设置网格数据(g);
        stepped->分步设置网格数据(g);
        // Nothing shows before the last step: not the old map, not a part of the new one.
        ASSERT_TRUE(stepped->烘焙中()) << what;
        EXPECT_EQ(stepped->网格数据, g) << what;
        EXPECT_EQ(stepped->地形层()->texture(), nullptr) << what;
        stepped->update_draw();
        EXPECT_TRUE(stepped->draw_list().empty()) << what;
        const int frames = run_steps();
        EXPECT_GE(frames, 3) << what << ": in steps, not at once";
        EXPECT_LE(frames, c.most_frames) << what;
        expect_same_pictures(what);
    }
}

TEST_F(SteppedBakeTest, ATerrainChangeOrANewGridMidwayEndsAsTheSameCallsAtOnce) {
    // A terrain change at each point of the work: the bake keeps the palette it began with,
    // the effect takes the new one, as for the bake at once followed by the change.
    auto g = grid(形::洞穴, 24, 20);
    at_once->设置地形("村庄");
    at_once->设置网格数据(g);
    at_once->设置地形("海边");
    stepped->设置地形("村庄");
    stepped->分步设置网格数据(g);
    const int total = run_steps();
    for (int at = 0; at < total; ++at) {
        stepped->设置地形("村庄");
        stepped->分步设置网格数据(g);
        for (int i = 0; i < at; ++i) stepped->烘焙一步();
        stepped->设置地形("海边");
        run_steps();
        expect_same_pictures("change after step " + std::to_string(at));
    }
    // A grid set at once midway wins: the steps stop.
    stepped->分步设置网格数据(grid(形::圆, 30, 30));
    stepped->烘焙一步();
    auto other = grid(形::方, 12, 9);
    stepped->设置网格数据(other);
    at_once->设置网格数据(other);
    EXPECT_FALSE(stepped->烘焙中());
    tree.advance_frame(1.0 / 60.0);
    expect_same_pictures("a grid at once midway");
    // And the rest done on demand.
    stepped->分步设置网格数据(g);
    at_once->设置网格数据(g);
    stepped->完成烘焙();
    expect_same_pictures("finished on demand");
}

TEST_F(SteppedBakeTest, OutOfTheTreeOrWithoutAGridItIsTheBakeAtOnce) {
    网格渲染器 loose;
    auto g = grid(形::圆, 14, 14);
    loose.分步设置网格数据(g);
    EXPECT_FALSE(loose.烘焙中());
    at_once->设置网格数据(g);
    EXPECT_EQ(loose.显示图().checksum(), at_once->显示图().checksum());
    stepped->分步设置网格数据(nullptr);
    EXPECT_FALSE(stepped->烘焙中());
    EXPECT_EQ(stepped->地形层()->texture(), nullptr);
}

TEST_F(SteppedBakeTest, TheBakeInColumnRangesIsTheBakeAtOnce) {
    // Any cut of the passes into column ranges paints the same image.
    auto g = grid(形::洞穴, 19, 23, 11);
    const auto& palette = 网格渲染器::查找配色("遗迹");
    Image whole, parts;
    网格渲染器::烘焙(*g, palette, whole);
    for (int cut : {1, 2, 5, 19}) {
        ASSERT_TRUE(网格渲染器::准备烘焙图(*g, parts));
        for (int pass = 0; pass < 网格渲染器::烘焙遍数; ++pass)
            for (int x = 0; x < g->网格宽度; x += cut) 网格渲染器::烘焙列(*g, palette, parts, pass, x, x + cut);
        EXPECT_EQ(parts.checksum(), whole.checksum()) << cut;
    }
}

TEST(CaveFloorEffectRows, RowsInAnyOrderGiveTheWholeEffect) {
    Image src(96, 70, Color(0.5, 0.4, 0.3, 1));
    src.fill_rect(0, 0, 8, 8, Color(0.2, 0.2, 0.2, 0.5));
    src.fill_rect(60, 40, 4, 8, Color::transparent());
    const auto& p = 网格渲染器::查找配色("沙漠").着色器参数;
    for (const Color* back : {static_cast<const Color*>(nullptr), &网格渲染器::底色}) {
        Image whole, rows(96, 70);
        洞穴地面::应用(src, whole, p, back);
        for (auto [from, to] : {std::pair{50, 99}, std::pair{0, 13}, std::pair{27, 50}, std::pair{13, 27}})
            洞穴地面::应用行(src, rows, p, back, from, to);
        EXPECT_EQ(rows, whole) << (back ? "over the backdrop" : "alone");
    }
    // An output of the wrong size is left alone.
    Image small(4, 4, Color::white());
    洞穴地面::应用行(src, small, p, nullptr, 0, 70);
    EXPECT_EQ(small, Image(4, 4, Color::white()));
}

TEST(CaveFloorEffectRows, KeepsThePixelsItHadBeforeItWorkedFourAtATime) {
    // Widths round every step of four, half-transparent and transparent pixels, the palettes'
    // kind of parameters and wild ones (clamped tint, a vignette past full), with and without
    // the backdrop: one checksum of them all, taken from the pixel-by-pixel effect.
    uint64_t all = 0;
    for (int w : {1, 3, 4, 7, 68, 250, 1362})
        for (int h : {1, 5, 68, 333}) {
            Image src(w, h);
            uint32_t s = 12345u + w * 7 + h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    s = s * 1664525u + 1013904223u;
                    const uint8_t a = (s >> 24) % 5 == 0 ? 0 : (s >> 24) % 5 == 1 ? uint8_t(s >> 8) : 255;
                    src.set_pixel(x, y, Color::rgba8(uint8_t(s), uint8_t(s >> 5), uint8_t(s >> 13), a));
                }
            洞穴地面::参数 ps[3];
            ps[1] = {0.08, 180, 0.35, Color(0.08, 0, 0.14), 0.4};
            ps[2] = {0.5, 3, 1.5, Color(1, 0.5, 0.2), 1.5};
            const Color back(0.05, 0.05, 0.06, 1.0);
            for (const auto& p : ps)
                for (int b = 0; b < 2; ++b) {
                    Image out;
                    洞穴地面::应用(src, out, p, b ? &back : nullptr);
                    all = all * 1000003u ^ out.checksum();
                }
        }
    EXPECT_EQ(all, 9611713016391312922ull);
}

}  // namespace
