/*
 * Starts a stage fight through 战斗展示驱动 and, at each beat, has the hero lay up to two fire walls and
 * throw one bomb.
 */
#include "game/演示/火墙炸弹展示.h"

#include <span>
#include <vector>

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/演示/战斗展示驱动.h"

火墙炸弹展示::火墙炸弹展示() : Node2D("火墙炸弹展示") {}

void 火墙炸弹展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 火墙炸弹展示(); });
}

void 火墙炸弹展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    战斗展示驱动::开启(*t, new 战斗展示驱动("火墙炸弹驱动", 0.3, 火墙炸弹展示::周期, 3, [](主角& hero, 战斗技能& skills, int64_t) {
        // The span is copied into a vector, since the target search takes its candidates as one.
        const std::span<单位核心* const> live = skills._查询存活敌人();
        std::vector<单位核心*> cands(live.begin(), live.end()), taken;
        for (int k = 0; k < 2; ++k) {
            单位核心* u = skills._选取火墙最佳目标(cands, taken, 2 * 战斗技能::格子像素);
            if (u == nullptr) break;
            // The first pick is handed to the second search as already taken.
            taken.push_back(u);
            // The first wall has delay 0, the second one 火墙间隔.
            skills._延迟放置火墙(&hero, u->global_position(), 2, 2.0, 0.5, 1.0, "火墙", k * 战斗技能::火墙间隔);
        }
        skills._执行VorelOut(&hero, hero.global_position() + engine::Vec2(20, -20), cands[cands.size() / 2], 2, 1.0,
                             "Vorel");
    }));
}
