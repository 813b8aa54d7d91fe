/*
 * Opens a fight and hands a driver the skills to cast, so this scene does no work of its own after
 * _ready. The driver outlasts it and passes in the hero, the skill module and a run counter.
 */
#include "game/演示/技能释放展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/演示/战斗展示驱动.h"

using engine::Dictionary;

技能释放展示::技能释放展示() : Node2D("技能释放展示") {}

void 技能释放展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 技能释放展示(); });
}

void 技能释放展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    // A third of the 1.2 second period is 0.4, so the casts fall at 0.5, 0.9 and 1.3 seconds of
    // driver time, and the first comes round again at 1.7.
    战斗展示驱动::开启(*t, new 战斗展示驱动("技能释放驱动", 0.5, 技能释放展示::周期 / 3.0, 3, [](主角& hero, 战斗技能& skills, int64_t n) {
        auto 记录 = &战斗展示驱动::功法记录;
        switch (n % 3) {
            case 0:
                skills.释放装备功法(记录("show_hp", "天罚", Dictionary{{"target", "heaven_punishment"}}), &hero);
                skills.释放装备功法(记录("show_aoe", "旋风斩", Dictionary{{"target", "aoe"}}), &hero);
                break;
            case 1:
                skills.释放装备功法(记录("show_leap", "崩山击", Dictionary{{"target", "leap_smash"}}), &hero);
                break;
            default:
                skills.释放装备功法(
                    记录("show_dash", "狂风骤雨", Dictionary{{"target", "multi_dash"}, {"hit_count", 3}}), &hero);
                break;
        }
    }));
}
