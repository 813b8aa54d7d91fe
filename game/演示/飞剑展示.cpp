/*
 * Opens a fight and leaves a helper node under the tree's root, which polls each frame until hero,
 * manager and monsters are there. It then attaches the sword effect to the hero, rearranges the
 * monsters around him and removes itself.
 */
#include "game/演示/飞剑展示.h"

#include <cmath>

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/特效/飞剑效果.h"
#include "game/战斗/系统/战斗管理器.h"

namespace {

// Outlives the scene change: waits under the tree's root for the fight's hero, gives him the
// swords once, then goes.
class 飞剑布置 : public engine::Node {
public:
    飞剑布置() : Node("飞剑布置") { set_process(true); }

    void _process(double) override {
        engine::SceneTree* t = tree();
        auto* fight = t != nullptr ? dynamic_cast<战斗场景*>(t->current_scene()) : nullptr;
        主角* hero = fight != nullptr ? fight->当前主角() : nullptr;
        战斗管理器* manager = fight != nullptr ? fight->管理器() : nullptr;
        // The order of the tests matters: waited_ is counted only when all the earlier ones pass.
        // So 19 frames with a hero and at least four monsters go by, and the 20th sets the stage.
        if (hero == nullptr || manager == nullptr || manager->怪物列表->size() < 4 || ++waited_ < 20) return;
        stage(*hero, *manager);
        queue_free();
    }

private:
    static void stage(主角& hero, 战斗管理器& manager) {
        auto* swords = new 飞剑效果();
        hero.add_child(swords);
        swords->初始化(&hero, 4, 80.0, 2.0, 0.5, 1.2, 4);
        // Monsters held still in a ring inside the four cells of reach.
        size_t placed = 0;
        for (单位核心* m : *manager.怪物列表) {
            if (m == nullptr || m->当前生命 <= 0) continue;
            m->移动速度 = 0;
            // Each monster stands 1.3 radians further round, while the radius cycles through 150,
            // 195 and 240 px, so neighbours don't line up.
            const double a = 0.4 + double(placed) * 1.3;
            const double r = 150.0 + 45.0 * double(placed % 3);
            m->set_global_position(hero.global_position() + engine::Vec2(std::cos(a), std::sin(a)) * r);
            // Only living monsters count, so dead ones leave no gap in the ring.
            ++placed;
        }
    }
    int waited_ = 0;
};

}  // namespace

飞剑展示::飞剑展示() : Node("飞剑展示") {}

void 飞剑展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    // Added before the fight is opened, so the helper is already waiting when the scene changes.
    t->root()->add_child(new 飞剑布置());
    战斗场景::打开命令行战斗(*t, 1);
}

void 飞剑展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 飞剑展示(); });
}
