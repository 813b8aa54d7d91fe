/*
 * Checks DemoScene first through its collected draw lists and then through rendered pixels. The
 * first test fills a Canvas from the scene tree and reads it back with the two helpers, so it
 * opens no backend. The second opens a headless backend, sends touches through the shared
 * InputRouter, advances one frame, renders and samples the image.
 */
#include "engine/app/DemoScene.h"

#include <gtest/gtest.h>

#include "engine/backend/Backend.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/Font.h"
#include "engine/render/SubView.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

namespace {

// Multiplying before each XOR makes the result depend on entry order, so the same items drawn in
// another order normally give another sum.
uint64_t canvas_checksum(const Canvas& c) {
    uint64_t h = 0;
    for (const ViewFrame& f : c.frames())
        for (const CanvasEntry& e : f.entries) h = h * 1099511628211ull ^ e.item->draw_list().checksum();
    return h;
}

std::vector<std::string> texts(const Canvas& c) {
    std::vector<std::string> out;
    for (const ViewFrame& f : c.frames())
        for (const CanvasEntry& e : f.entries)
            for (const DrawCommand& cmd : e.item->draw_list().commands())
                if (cmd.op == DrawOp::TEXT) out.push_back(cmd.text);
    return out;
}

}  // namespace

TEST(DemoScene, DrawListsHoldTheWrappedChineseTextAndAreDeterministic) {
    uint64_t first = 0;
    for (int run = 0; run < 2; ++run) {
        SceneTree tree;
        tree.set_current_scene(new DemoScene());
        Canvas c;
        c.collect(tree.root(), true);
        ASSERT_EQ(c.frames().size(), 2u);  // the screen and the world sub-view
        uint64_t sum = canvas_checksum(c);
        // The first run sets the reference, so the comparison has force on the second, which
        // builds a fresh tree and canvas.
        if (run == 0) first = sum;
        EXPECT_EQ(sum, first);
        std::vector<std::string> all = texts(c);
        EXPECT_NE(std::find(all.begin(), all.end(), "Zelvoran · 修仙之路"), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(), "主角"), all.end());
        // Without a primary font the wrapping checks are skipped, but the loop still goes on to
        // compare checksums.
        if (!Font::shared().has_primary()) continue;
        auto lines = TextLayout::wrap_lines(DemoScene::paragraph(), DemoScene::kPanelTextSize, DemoScene::kPanelTextWidth);
        ASSERT_GE(lines.size(), 2u);
        for (const std::string& l : lines) {
            EXPECT_NE(std::find(all.begin(), all.end(), l), all.end()) << l;
            // The fullwidth comma takes three bytes in UTF-8, so this compares the whole first
            // character: no line may start with that comma.
            EXPECT_NE(l.substr(0, 3), "，");
            EXPECT_LE(Font::shared().text_width(l, DemoScene::kPanelTextSize), DemoScene::kPanelTextWidth);
        }
    }
}

TEST(DemoScene, HeadlessFrameShowsTheSceneAndTheButtonTakesTaps) {
    Backend backend;
    BackendOptions o;
    o.headless = true;
    ASSERT_TRUE(backend.open(o));
    SceneTree tree;
    auto* demo = new DemoScene();
    tree.set_current_scene(demo);
    // The router is shared, so it is reset here and at the end to keep touch state from carrying
    // over between tests.
    InputRouter::shared().reset();
    InputRouter::shared().dispatch(tree, InputEvent::touch(0, {360, 1210}, true));
    InputRouter::shared().dispatch(tree, InputEvent::touch(0, {360, 1210}, false));
    EXPECT_EQ(demo->taps(), 1);
    tree.advance_frame(1.0 / 60.0);
    backend.render(tree.root());
    Image f = backend.read_frame();
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.05 && std::abs(a.g - b.g) < 0.05 && std::abs(a.b - b.b) < 0.05;
    };
    EXPECT_TRUE(near(f.get_pixel(100, 660), Color(0.75, 0.12, 0.12)));  // the disc
    EXPECT_TRUE(near(f.get_pixel(210, 660), Color(0.2, 0.45, 0.85)));   // the ring
    // The sub-view shows its world: a floor tile colour inside the frame.
    EXPECT_GT(f.get_pixel(300, 1100).r, 0.2f);
    // Gold ink in the title row.
    int gold = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 100; x < 620; ++x) {
            Color c = f.get_pixel(x, y);
            // Each match adds 1; the 500 asked for is about 1.2% of the 520 x 80 = 41600 pixels
            // scanned.
            gold += c.r > 0.6f && c.g > 0.5f && c.b < 0.5f;
        }
    EXPECT_GT(gold, 500);
    InputRouter::shared().reset();
}
