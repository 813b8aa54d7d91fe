/*
 * Opens a fight at speed level 1 and leaves a helper under the root to set off three attack
 * effects in it. Once the fight is populated, the helper freezes the hero and a block of monsters,
 * then uses its step counter to space the effects four frames apart. It holds the monsters by weak
 * reference between frames, since the fight owns them and may free them.
 */
#include "game/演示/普攻Proc展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Vec2;

namespace {

// The id doubles as the display name.
Dictionary record(std::string_view id, const Dictionary& effects) {
    return Dictionary{{"id", id}, {"name", id}, {"level", 1}, {"effects", effects}};
}

// Outlives the scene change: waits under the tree's root for the fight's hero, gathers the
// monsters, sets off the three effects a few frames apart, then goes.
class Proc布置 : public engine::Node {
public:
    Proc布置() : Node("Proc布置") { set_process(true); }

    void _process(double) override {
        engine::SceneTree* t = tree();
        auto* fight = t != nullptr ? dynamic_cast<战斗场景*>(t->current_scene()) : nullptr;
        主角* hero = fight != nullptr ? fight->当前主角() : nullptr;
        战斗管理器* manager = fight != nullptr ? fight->管理器() : nullptr;
        // Once the wait has reached 20 this test keeps passing, so each later frame advances one
        // step. If the list drops below eight, the steps pause until it fills again.
        if (hero == nullptr || manager == nullptr || manager->怪物列表->size() < 8 || ++waited_ < 20) return;
        fight->_是倍速模式 = false;
        战斗技能* skills = fight->技能模块();
        if (step_ == 0) gather(*hero, *manager);
        // Each effect strikes the monsters nearest its own spot.
        auto at = [&](size_t i) { return i < crowd_.size() ? crowd_[i].get() : nullptr; };
        // Steps 0, 4 and 8 use the monster of the same index. With four to a row, each is the
        // first of its own row. A missing or freed target skips its effect, but the step still
        // counts.
        if (step_ == 0 && at(0) != nullptr)
            skills->_执行烈火Cleave(hero, at(0),
                                    0, record("atk_001", Dictionary{{"proc_type", "cleave"}, {"extra_targets", 3}}));
        if (step_ == 4 && at(4) != nullptr)
            skills->_执行雷霆连锁(hero, at(4), 0,
                                  record("atk_002", Dictionary{{"proc_type", "lightning_chain"}, {"chain_count", 3}}));
        if (step_ == 8 && at(8) != nullptr)
            skills->_执行闪电链(hero, at(8), 1.0, Dictionary{{"chain_count", 5}, {"range", 6}}, "闪电链");
        // Step 8 runs its effect first; the counter then becomes 9 and the helper goes, after nine
        // active frames.
        if (++step_ > 8) queue_free();
    }

private:
    // Three rows of monsters to the hero's right, out of his basic attack's reach.
    void gather(主角& hero, 战斗管理器& manager) {
        // With their processing off, neither the hero nor the monsters placed below act on their
        // own, so the picture holds still apart from the effects.
        hero.set_process(false);
        size_t placed = 0;
        for (单位核心* m : *manager.怪物列表) {
            if (m == nullptr || m->当前生命 <= 0) continue;
            m->set_process(false);
            // Current and maximum health are raised together, giving full bars and plenty of room
            // for the effects' damage.
            m->当前生命 = m->最大生命 = 1000000;
            // Columns are 80 apart and rows 110. Index 0 lands at (170, -110) from the hero, index
            // 5 at (250, 0) and index 11 at (410, 110).
            const double x = 170.0 + 80.0 * double(placed % 4), y = -110.0 + 110.0 * double(placed / 4);
            m->set_global_position(hero.global_position() + Vec2(x, y));
            crowd_.emplace_back(m);
            if (++placed == 12) break;
        }
    }
    std::vector<engine::Weak<单位核心>> crowd_;
    int waited_ = 0, step_ = 0;
};

}  // namespace

普攻Proc展示::普攻Proc展示() : Node("普攻Proc展示") {}

void 普攻Proc展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    // Set before the fight is opened, so that it starts at this level.
    if (GlobalData* gd = GlobalData::instance()) gd->倍速档位 = 1;
    t->root()->add_child(new Proc布置());
    战斗场景::打开命令行战斗(*t, 1);
}

void 普攻Proc展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 普攻Proc展示(); });
}
