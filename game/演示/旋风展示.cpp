/*
 * Opens a fight and leaves a helper node under the root to stage the whirlwind in it. The helper
 * polls each frame until the fight is populated, then rewrites the global equipment, refreshes the
 * skill bar, switches the skill on and places the monsters, all in one step. The order matters:
 * slots, unlocks and mana are set before the skill module reads them.
 */
#include "game/演示/旋风展示.h"

#include <cmath>
#include <numbers>

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;

namespace {

Dictionary record(std::string_view id, std::string_view name, const Dictionary& effects) {
    return Dictionary{{"id", id}, {"name", name}, {"level", 1}, {"effects", effects}};
}

// Outlives the scene change: waits under the tree's root for the fight's hero, stages the
// whirlwind once, then goes.
class 旋风布置 : public engine::Node {
public:
    旋风布置() : Node("旋风布置") { set_process(true); }

    void _process(double) override {
        engine::SceneTree* t = tree();
        auto* fight = t != nullptr ? dynamic_cast<战斗场景*>(t->current_scene()) : nullptr;
        主角* hero = fight != nullptr ? fight->当前主角() : nullptr;
        战斗管理器* manager = fight != nullptr ? fight->管理器() : nullptr;
        // The counter comes last in the chain, so it grows only in frames where the hero, the
        // manager and at least six monsters are there. The twentieth such frame goes on to the
        // staging.
        if (hero == nullptr || manager == nullptr || manager->怪物列表->size() < 6 || ++waited_ < 20) return;
        stage(*fight, *hero, *manager);
        queue_free();
    }

private:
    static void stage(战斗场景& fight, 主角& hero, 战斗管理器& manager) {
        GlobalData* gd = GlobalData::instance();
        if (gd == nullptr) return;
        // A reference, so the writes below change the global equipment list itself.
        engine::Array& slots = gd->已装备功法;
        while (slots.size() < 4) slots.push_back(Dictionary());
        const Dictionary whirl = record(战斗技能::旋风斩ID, "旋风斩",
                                        Dictionary{{"type", "active"}, {"target", "aoe"}, {"damage_mult", 0.5},
                                                   {"radius", 10}, {"hit_interval", 0.5}, {"mp_per_second", 1}});
        slots[1] = whirl;
        slots[2] = record("passive_preview", "金刚诀", Dictionary{{"type", "passive"}});
        slots[3] = Dictionary();
        gd->已解锁功法ID.set(战斗技能::旋风斩ID, true);
        // Slot 0 keeps whatever was equipped and is marked unlocked, while the passive's id is
        // erased from the unlocked set so that its slot shows as locked.
        if (slots[0].is_dict()) gd->已解锁功法ID.set(slots[0].dict_ref().get_string("id"), true);
        gd->已解锁功法ID.erase("passive_preview");
        // The whirlwind's record carries a mana cost per second, so it starts from a full pool.
        gd->设置当前灵力(gd->最大灵力());
        战斗技能* skills = fight.技能模块();
        skills->同步技能栏();
        skills->_开启旋风斩(whirl, 1, &hero);
        // The basic attack's slot part-way through a cooldown: the HUD's step draws it.
        fight._技能总冷却[0] = 8.0;
        // 3.2 of 8.0 seconds leaves 40 percent of the cooldown to run.
        fight._技能冷却剩余[0] = 3.2;
        // A ring of the stage's monsters round the hero, inside the reach and beyond it.
        size_t placed = 0;
        for (单位核心* m : *manager.怪物列表) {
            if (m == nullptr || m->当前生命 <= 0) continue;
            const double a = double(placed) * 2.39996;  // golden angle: an even scatter
            // Nine distances repeat: the first monster stands at 120, the second at 190, the ninth
            // at 680 and the tenth at 120 again. Dead entries are skipped before the count, so up
            // to 14 living monsters are moved.
            const double r = 120.0 + 70.0 * double(placed % 9);
            m->set_global_position(hero.global_position() + engine::Vec2(std::cos(a), std::sin(a)) * r);
            if (++placed == 14) break;
        }
    }
    int waited_ = 0;
};

}  // namespace

旋风展示::旋风展示() : Node("旋风展示") {}

void 旋风展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    t->root()->add_child(new 旋风布置());
    战斗场景::打开命令行战斗(*t, 1);
}

void 旋风展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 旋风展示(); });
}
