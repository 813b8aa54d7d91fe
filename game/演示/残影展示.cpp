/*
 * Starts a stage fight through 战斗展示驱动 and, at each beat, has the hero's skills make a burst of
 * copies, a clone attack and a summon.
 */
#include "game/演示/残影展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/演示/战斗展示驱动.h"

残影展示::残影展示() : Node2D("残影展示") {}

void 残影展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 残影展示(); });
}

void 残影展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    战斗展示驱动::开启(*t, new 战斗展示驱动("残影驱动", 0.4, 残影展示::周期, 1, [](主角& hero, 战斗技能& skills, int64_t) {
                     skills._执行残影爆发(&hero, 8, 0.5, "残影", engine::Dictionary{{"range", 4}});
                     skills._执行分身攻击(&hero, nullptr, 0,
                                          战斗展示驱动::功法记录("preview_clone", "分身",
                                                                  engine::Dictionary{{"extra_targets", 3}}));
                     // Asked for again at every beat: with 周期 at 1.2 and a duration of 4.0, the
                     // next request comes before the last summon has run out.
                     skills._执行召唤分身(&hero, 战斗展示驱动::功法记录("preview_summon", "帮手",
                                                                         engine::Dictionary{{"summon_duration", 4.0}}));
                 }));
}
