#include <gtest/gtest.h>

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Label.h"
#include "game/GameFixture.h"
#include "game/演示/加载界面演示.h"
#include "game/自动加载/加载界面.h"

namespace {

class LoadingDemoTest : public test::GameFixture {};

TEST_F(LoadingDemoTest, ShowsAndHidesRoundAfterRoundAndTheSceneOutlivesTheCleanUp) {
    LoadingDemo::register_scene();
    ASSERT_TRUE(engine::SceneRegistry::global().has(LoadingDemo::kSceneName));
    auto* demo = static_cast<LoadingDemo*>(engine::SceneRegistry::global().instantiate(LoadingDemo::kSceneName));
    tree().set_current_scene(demo);
    engine::Weak<LoadingDemo> alive(demo);
    step();
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "进入 青云山 第1关...");
    advance(LoadingDemo::kShownSeconds + 0.1);
    EXPECT_FALSE(loading().is_visible());
    EXPECT_TRUE(alive.valid());  // the current scene is no stray popup
    advance(LoadingDemo::kPauseSeconds);
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "返回主城...");
    EXPECT_EQ(demo->rounds(), 2);
}

}  // namespace
