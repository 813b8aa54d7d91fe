// The main screen as the player gets it headless: the renderer keeps its pictures between
// frames and draws again only what changed. Through the newbie guide, every tab, taps that
// open what they open on each tab, and a fight, every frame looked at is the very picture a
// full redraw of the same state gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/SdlRasterizer.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/主场景.h"
#include "game/战斗/战斗场景.h"

namespace {

class 主界面画面Test : public test::启动路线Fixture {
protected:
    bool full_start_up() const override { return true; }
    void SetUp() override {
        启动路线Fixture::SetUp();
        engine::BackendOptions o;
        o.headless = true;
        ASSERT_TRUE(backend.open(o));
        ASSERT_TRUE(backend.rasterizer()->frame_reuse());
    }
    // Frames as the main loop runs them: a step, then the drawing with the kept pictures.
    void 画(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame(1);
            backend.render(root());
        }
    }
    // The last picture against a full redraw of the same state (which starts the kept
    // pictures afresh: the frames after it are drawn in part again).
    void 对照(const std::string& what) {
        const engine::Image kept = backend.read_frame();
        engine::SdlRasterizer& raster = *backend.rasterizer();
        raster.set_frame_reuse(false);
        backend.render(root());
        const engine::Image full = backend.read_frame();
        raster.set_frame_reuse(true);
        ASSERT_EQ(kept.byte_size(), full.byte_size());
        size_t differ = 0;
        for (size_t i = 0; i < kept.byte_size(); i += 4)
            differ += !std::equal(kept.data() + i, kept.data() + i + 4, full.data() + i);
        EXPECT_EQ(differ, 0u) << what;
        ++looked;
        if (const char* dir = std::getenv("ZELVORAN_SHOT_DIR"); dir != nullptr && *dir != '\0')
            kept.save_png(std::string(dir) + "/主界面画面_" + std::to_string(looked) + ".png");
    }
    void 点(engine::Vec2 p) {
        tap_at(p);
        backend.render(root());
    }
    engine::Button* 按钮(engine::Node* under, std::string_view name) {
        if (auto* b = dynamic_cast<engine::Button*>(under); b && b->is_visible_in_tree() && b->name() == name) return b;
        for (engine::Node* c : under->children())
            if (engine::Button* b = 按钮(c, name)) return b;
        return nullptr;
    }
    engine::Backend backend;
    int looked = 0;
};

TEST_F(主界面画面Test, EveryTabPopupGuidePageAndFightFrameMatchesAFullRedraw) {
    打开(主场景::场景路径);
    画(40);
    对照("the main screen with the newbie guide");
    // The guide's pages; the last one's button closes it.
    int pages = 0;
    for (; pages < 10; ++pages) {
        engine::Button* next = 按钮(root(), "下一步按钮");
        if (next == nullptr) break;
        engine::UiLayout::flush();
        点(next->screen_rect().center());
        画(12);
        对照("guide page " + std::to_string(pages + 1));
    }
    EXPECT_GE(pages, 2) << "the newbie guide did not show";
    EXPECT_EQ(按钮(root(), "下一步按钮"), nullptr) << "the newbie guide did not close";
    // Each tab, idle and after taps across it (what they open is looked at too; a second tap
    // at the top closes most popups again).
    const engine::Vec2 taps[] = {{150, 330}, {360, 560}, {560, 780}, {360, 40}};
    for (int tab = 0; tab < 主场景::标签数; ++tab) {
        auto* main = 场景<主场景>();
        if (main == nullptr) 打开(主场景::场景路径), main = 场景<主场景>();
        ASSERT_NE(main, nullptr);
        engine::UiLayout::flush();
        点(main->标签按钮(tab)->screen_rect().center());
        画(20);
        对照("tab " + std::to_string(tab));
        for (const engine::Vec2& p : taps) {
            点(p);
            画(15);
            对照("tab " + std::to_string(tab) + " after a tap at " + std::to_string(int(p.x)) + "," +
                 std::to_string(int(p.y)));
        }
    }
    // A fight: the start, the first monsters, later.
    ASSERT_TRUE(战斗场景::打开命令行战斗(tree(), 1));
    int at = 0;
    for (int upto : {2, 30, 90}) {
        画(upto - at);
        at = upto;
        对照("fight frame " + std::to_string(upto));
    }
    EXPECT_GE(looked, 25);
    const auto& st = backend.rasterizer()->reuse_stats();
    EXPECT_GT(st.partial, 0u);
}

}  // namespace
