/*
 * Opens the fight widgets preview, runs it for 90 frames, and checks that the minimap has drawn
 * and the buffs are shown.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneTree.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/演示/战斗挂件展示.h"

namespace {

TEST(FightWidgetsPreview, ShowsTheMinimapAndFiveBuffs) {
    战斗挂件展示::register_scene();
    engine::SceneTree tree;
    ASSERT_TRUE(tree.change_scene(战斗挂件展示::kSceneName));
    tree.step_frames(90);
    engine::Node* preview = tree.current_scene();
    ASSERT_NE(preview, nullptr);
    auto* map = preview->get_node_as<小地图>("UI层/上区/小地图");
    ASSERT_NE(map, nullptr);
    EXPECT_GE(map->重绘次数(), 1);
    auto* buffs = preview->get_node_as<buff管理器>("UI层/buff管理器");
    ASSERT_NE(buffs, nullptr);
    EXPECT_EQ(buffs->当前buff列表().size(), 5u);
    // The bar holds one child per buff, so its count must match the manager's list.
    EXPECT_EQ(buffs->buff栏()->child_count(), 5u);
}

}  // namespace
