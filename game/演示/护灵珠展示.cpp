#include "game/演示/护灵珠展示.h"

#include <cmath>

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

constexpr std::string_view kOrbPassive = "passive_003";

// Outlives the scene change: waits under the tree's root for the fight's hero, equips the orb
// passive once, then goes.
class 护灵珠布置 : public engine::Node {
public:
    护灵珠布置() : Node("护灵珠布置") { set_process(true); }

    void _process(double) override {
        engine::SceneTree* t = tree();
        auto* fight = t != nullptr ? dynamic_cast<战斗场景*>(t->current_scene()) : nullptr;
        主角* hero = fight != nullptr ? fight->当前主角() : nullptr;
        战斗管理器* manager = fight != nullptr ? fight->管理器() : nullptr;
        if (hero == nullptr || manager == nullptr || manager->怪物列表->size() < 4 || ++waited_ < 20) return;
        stage(*fight, *hero, *manager);
        queue_free();
    }

private:
    static void stage(战斗场景& fight, 主角& hero, 战斗管理器& manager) {
        GlobalData* gd = GlobalData::instance();
        if (gd == nullptr) return;
        engine::Array& slots = gd->已装备功法;
        while (slots.size() < 4) slots.push_back(Dictionary());
        for (const engine::Variant& v : gd->全部功法数据)
            if (v.is_dict() && v.dict_ref().get_string("id") == kOrbPassive) slots[2] = v.dict_ref().duplicate(true);
        gd->已解锁功法ID.set(kOrbPassive, true);
        战斗技能* skills = fight.技能模块();
        skills->同步技能栏();
        skills->应用功法效果();
        // The stage's monsters held in a ring outside the circle (and one on it), so the orbs
        // show clear and one of them is struck as they pass.
        size_t placed = 0;
        for (单位核心* m : *manager.怪物列表) {
            if (m == nullptr || m->当前生命 <= 0) continue;
            m->移动速度 = 0;
            const double a = 0.6 + double(placed) * 0.9;
            const double r = placed == 0 ? 60.0 : 150.0 + 40.0 * double(placed % 2);
            m->set_global_position(hero.global_position() + engine::Vec2(std::cos(a), std::sin(a)) * r);
            ++placed;
        }
    }
    int waited_ = 0;
};

}  // namespace

护灵珠展示::护灵珠展示() : Node("护灵珠展示") {}

void 护灵珠展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    t->root()->add_child(new 护灵珠布置());
    战斗场景::打开命令行战斗(*t, 1);
}

void 护灵珠展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 护灵珠展示(); });
}
