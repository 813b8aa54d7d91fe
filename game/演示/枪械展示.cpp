/*
 * Starts a stage fight through 战斗展示驱动 and hands it a callback that makes the hero fire one of two
 * gun skills at each beat.
 */
#include "game/演示/枪械展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/演示/战斗展示驱动.h"

using engine::Dictionary;

枪械展示::枪械展示() : Node2D("枪械展示") {}

void 枪械展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 枪械展示(); });
}

void 枪械展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    战斗展示驱动::开启(*t, new 战斗展示驱动("枪械展示驱动", 0.3, 枪械展示::周期, 1, [](主角& hero, 战斗技能& skills, int64_t n) {
        const Dictionary effects{{"bullet_count", 5}};
        // The parity of n picks the weapon: n = 0, 1, 2 gives fan, burst, fan.
        if (n % 2 == 0) {
            skills._执行开枪(&hero, nullptr, 战斗展示驱动::功法记录("show_gun", "枪", effects));
        } else {
            skills._执行MP5(&hero, nullptr, 战斗展示驱动::功法记录("show_mp5", "枪", effects));
        }
    }));
}
