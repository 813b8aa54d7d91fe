#include "game/演示/技能释放展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Dictionary;

namespace {

Dictionary 记录(std::string_view id, std::string_view name, const Dictionary& effects) {
    return Dictionary{{"id", id}, {"name", name}, {"level", 1}, {"effects", effects}};
}

// Casts in turn while the fight it watches lasts.
class 释放驱动 : public engine::Node {
public:
    释放驱动() : Node("技能释放驱动") { set_process(true); }

    void _process(double delta) override {
        engine::SceneTree* t = tree();
        auto* fight = t != nullptr ? dynamic_cast<战斗场景*>(t->current_scene()) : nullptr;
        if (fight == nullptr) {
            if (seen_) queue_free();
            return;
        }
        seen_ = true;
        主角* hero = fight->当前主角();
        战斗技能* skills = fight->技能模块();
        if (hero == nullptr || skills == nullptr || hero->当前生命 <= 0 || skills->_查询存活敌人数量() < 3) return;
        time_ += delta;
        if (time_ < next_) return;
        next_ += 技能释放展示::周期 / 3.0;
        switch (step_++ % 3) {
            case 0:
                skills->释放装备功法(记录("show_hp", "天罚", Dictionary{{"target", "heaven_punishment"}}), hero);
                skills->释放装备功法(记录("show_aoe", "旋风斩", Dictionary{{"target", "aoe"}}), hero);
                break;
            case 1:
                skills->释放装备功法(记录("show_leap", "崩山击", Dictionary{{"target", "leap_smash"}}), hero);
                break;
            default:
                skills->释放装备功法(记录("show_dash", "狂风骤雨", Dictionary{{"target", "multi_dash"}, {"hit_count", 3}}),
                                     hero);
                break;
        }
    }

private:
    bool seen_ = false;
    double time_ = 0.0, next_ = 0.5;
    int step_ = 0;
};

}  // namespace

技能释放展示::技能释放展示() : Node2D("技能释放展示") {}

void 技能释放展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 技能释放展示(); });
}

void 技能释放展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    t->root()->add_child(new 释放驱动());
    战斗场景::打开命令行战斗(*t, 1);
}
