#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/演示/特效展示.h"

namespace {

size_t named(engine::Node* n, std::string_view pattern) { return n->find_children(pattern, false).size(); }

TEST(EffectGallery, FrameThirtyShowsEveryVisualAndTheLoopStaysBounded) {
    特效展示::register_scene();
    {
        engine::SceneTree tree;
        ASSERT_TRUE(tree.change_scene(特效展示::kSceneName));
        tree.step_frames(30);
        engine::Node* gallery = tree.current_scene();
        ASSERT_NE(gallery, nullptr);
        EXPECT_GE(named(gallery, "火球*"), 4u);  // one dropping, three side by side
        EXPECT_GE(named(gallery, "火焰爆炸*"), 1u);
        EXPECT_EQ(named(gallery, "火花*"), 4u);
        EXPECT_GE(named(gallery, "敌人投射物*"), 1u);
        EXPECT_EQ(named(gallery, "冲击波*"), 2u);
        EXPECT_EQ(named(gallery, "火墙*"), 1u);
        EXPECT_EQ(named(gallery, "雷电*"), 1u);
        EXPECT_EQ(named(gallery, "崩山击*"), 1u);
        EXPECT_EQ(named(gallery, "月牙斩*"), 1u);
        EXPECT_EQ(named(gallery, "巨力猛击*"), 1u);  // its stand-in picture
        EXPECT_EQ(named(gallery, "熔火攻击*"), 3u);
        // Looping for a while makes no more nodes than one round does: everything ends, and
        // the sparks come back from the pool.
        tree.step_frames(300);
        const size_t live = engine::Object::live_count();
        tree.step_frames(240);
        EXPECT_LE(engine::Object::live_count(), live + 8);
        EXPECT_LE(技能特效系统::火花池空闲数(), 4u);
    }
    技能特效系统::释放进程状态();
    engine::TextureCache::clear();  // the boss images' stand-ins
}

}  // namespace
