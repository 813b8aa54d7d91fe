#include <gtest/gtest.h>

#include "engine/scene/SceneTree.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

// A tree that goes before its first frame drops the queued layout flush with its deferred
// calls; the next tree starts at the same frame number and must still get its layout.
TEST(UiLayoutQueue, ANewTreeAtFrameZeroIsLaidOutAfterAnEarlierOneDroppedItsFlush) {
    for (int round = 0; round < 3; ++round) {
        {
            SceneTree gone;
            auto* c = gone.root()->add_child(new ColorRect("早"));
            c->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        }
        SceneTree tree;
        auto* c = tree.root()->add_child(new ColorRect("晚"));
        c->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        tree.advance_frame(1.0 / 60);
        EXPECT_EQ(c->size(), Vec2(720, 1280)) << "round " << round;
    }
}
