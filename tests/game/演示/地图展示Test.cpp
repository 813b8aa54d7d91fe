/*
 * Checks the map gallery and the opening of a scene by the name given on the command line. The
 * first test walks the gallery's nine panels by node path and looks at each renderer's grid,
 * texture and baked picture. The second opens an unknown name and two known ones while a log
 * capture listens for warnings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/演示/命令行场景.h"
#include "game/演示/地图展示.h"

namespace {

TEST(MapGallery, ShowsEveryTerrainAndACaveAtFightZoom) {
    地图展示::register_scene();
    engine::SceneTree tree;
    ASSERT_TRUE(tree.has_scene(地图展示::kSceneName));
    ASSERT_TRUE(tree.change_scene(地图展示::kSceneName));
    tree.step_frames(1);
    engine::Node* gallery = tree.current_scene();
    ASSERT_NE(gallery, nullptr);
    std::set<std::string> terrains;
    for (int i = 1; i <= 9; ++i) {
        auto* r = gallery->get_node_as<网格渲染器>("面板" + std::to_string(i) + "/视图/网格渲染器");
        ASSERT_NE(r, nullptr) << i;
        ASSERT_NE(r->网格数据, nullptr);
        EXPECT_NE(r->地形层()->texture(), nullptr);
        // The baked picture is as wide as the grid in pixels, cells across times the cell size.
        EXPECT_EQ(r->烘焙图().width(), r->网格数据->网格宽度 * GridData::格子大小);
        terrains.insert(r->当前地形);
    }
    // Nine panels give eight names, so one terrain appears twice; the set drops the repeat.
    EXPECT_EQ(terrains.size(), 8u);
    auto* cave = gallery->get_node_as<网格渲染器>("面板9/视图/网格渲染器");
    EXPECT_EQ(cave->网格数据->网格宽度, 地图展示::洞穴尺寸);
}

TEST(CommandLineScene, AnUnknownNameWarnsAndShowsTheDemo) {
    engine::SceneTree tree;
    engine::LogCapture logs;
    EXPECT_FALSE(命令行场景::打开(tree, "no-such-gallery"));
    EXPECT_TRUE(logs.contains(engine::LogChannel::WARNING, "no-such-gallery"));
    tree.step_frames(1);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->class_name(), "DemoScene");
    // The demo itself and registered names open quietly.
    地图展示::register_scene();
    // Drops the lines of the failed open, so the last check reads only what the two opens below
    // log.
    logs.clear();
    EXPECT_TRUE(命令行场景::打开(tree, "demo"));
    EXPECT_TRUE(命令行场景::打开(tree, 地图展示::kSceneName));
    EXPECT_FALSE(logs.contains(engine::LogChannel::WARNING, "未知场景"));
}

}  // namespace
