#pragma once
// The start-up of the game state: the singletons, in their fixed order under the tree root.
//
//   step 3 GlobalData, 4 AudioManager, 5 LoadingScreen, 6 SaveManager, 7 AdManager,
//   8 QuestManager, 9 CloudSaveManager
//
// RemoteConfig (the add-on's reader) and EventBus stand before step 3; the bus has no step of
// its own. Every node is created before the first one starts, since GlobalData's newbie start
// (step 3) already saves through SaveManager and emits on the bus. Each node starts as it
// enters the tree (its _ready logs its "[启动流程] N-…" lines); GlobalData's start-up runs right
// after it has entered.
//
// This is the one place that knows which singletons exist. A singleton that is not built yet
// is a 启动占位节点 with its start-up line; its real node replaces the factory below.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

class 启动流程 {
public:
    using 工厂 = std::function<engine::Node*()>;
    struct 步骤 {
        int64_t 序号;
        std::string_view 名称;  // the node's name under the root
        工厂 创建;
    };

    // Steps 3 to 9, in order.
    static std::vector<步骤> 默认步骤();
    // Swaps the factory of the named step (tests hand in doubles); false for an unknown name.
    static bool 替换(std::vector<步骤>& 步骤表, std::string_view 名称, 工厂 创建);

    // Runs the whole start-up on the tree. A name that is already a singleton of the tree is
    // left as it stands and not started again. 等待隐私同意: the player has not agreed to the
    // privacy policy yet, so nothing is written to the user folder until 隐私已同意; the
    // newbie grant happens in memory and its files, the device id and the account wait.
    static void 运行(engine::SceneTree& tree, std::vector<步骤> 步骤表 = 默认步骤(), bool 等待隐私同意 = false);
    // The agreement: the held writes follow in their start-up order (the run log, the newbie
    // grant's files, then the save system's own start: the writability check, device id and
    // account). Harmless when nothing was held.
    static void 隐私已同意(engine::SceneTree& tree);
};
