#include "game/演示/残影展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"

namespace {

class 残影驱动 : public engine::Node {
public:
    残影驱动() : Node("残影驱动") { set_process(true); }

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
        if (hero == nullptr || skills == nullptr || hero->当前生命 <= 0 || skills->_查询存活敌人数量() < 1) return;
        time_ += delta;
        if (time_ < next_) return;
        next_ += 残影展示::周期;
        skills->_执行残影爆发(hero, 8, 0.5, "残影", engine::Dictionary{{"range", 4}});
        skills->_执行分身攻击(hero, nullptr, 0,
                              engine::Dictionary{{"id", "preview_clone"}, {"name", "分身"}, {"level", 1},
                                                 {"effects", engine::Dictionary{{"extra_targets", 3}}}});
        skills->_执行召唤分身(hero, engine::Dictionary{{"id", "preview_summon"}, {"name", "帮手"}, {"level", 1},
                                                       {"effects", engine::Dictionary{{"summon_duration", 4.0}}}});
    }

private:
    bool seen_ = false;
    double time_ = 0.0, next_ = 0.4;
};

}  // namespace

残影展示::残影展示() : Node2D("残影展示") {}

void 残影展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 残影展示(); });
}

void 残影展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    t->root()->add_child(new 残影驱动());
    战斗场景::打开命令行战斗(*t, 1);
}
