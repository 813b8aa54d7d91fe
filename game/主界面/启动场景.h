#pragma once
// The scenes of the start-up road and the run-mode set-up that decides whether the cloud-save
// add-on is there.
//
// Run mode: $ZELVORAN_RUN_MODE (the shipped mode is "单机"). In any other mode the add-on's
// local stand-in is put under the root as "CloudSave", unless $ZELVORAN_CLOUD is "off" (to try
// the road without the add-on). The add-on's world-boss and leaderboard stand-ins come with it.
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"

class 启动场景 {
public:
    // The first screen of the process.
    static constexpr std::string_view 首个场景 = "场景/主界面/隐私政策";

    // The privacy, login, region and main scenes, and the add-on's own scenes.
    static void 注册(engine::SceneRegistry& registry);
    // Reads the run-mode setting into GlobalData and adds the add-on when the mode asks for it.
    // Answers whether the add-on was added.
    static bool 准备运行模式(engine::SceneTree& tree);
    // What the leaderboard stand-in is told of the player: nickname, level and, inside a fight
    // on a map, the stage being played.
    static engine::Dictionary 排行成绩();
};
