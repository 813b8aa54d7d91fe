/*
 * Turns a scene name into the tree's current scene, trying the two fixed names first, then the
 * registry, then the fallback. A registered scene named like one of the fixed two would therefore
 * not be reached here.
 */
#include "game/演示/命令行场景.h"

#include <string>

#include "engine/app/DemoScene.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/UiGallery.h"
#include "game/主界面/启动场景.h"

bool 命令行场景::打开(engine::SceneTree& tree, std::string_view 场景) {
    // Only an empty name is replaced; the result still has to be in the registry.
    const std::string first = 场景.empty() ? std::string(启动场景::首个场景) : std::string(场景);
    if (场景 == engine::UiGallery::kSceneName) {
        tree.set_current_scene(new engine::UiGallery());
        return true;
    }
    if (场景 == "demo") {
        tree.set_current_scene(new engine::DemoScene());
        return true;
    }
    if (tree.has_scene(first)) {
        tree.change_scene(first);
        return true;
    }
    engine::Log::warning(engine::format("[启动流程] 未知场景 \"%s\"，改为显示二维演示场景", first));
    tree.set_current_scene(new engine::DemoScene());
    return false;
}
