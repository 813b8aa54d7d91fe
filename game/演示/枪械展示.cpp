#include "game/演示/枪械展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"

using engine::Dictionary;

namespace {

Dictionary 记录(std::string_view id, const Dictionary& effects) {
    return Dictionary{{"id", id}, {"name", "枪"}, {"level", 1}, {"effects", effects}};
}

// Fires in turn while the fight it watches lasts.
class 开火驱动 : public engine::Node {
public:
    开火驱动() : Node("枪械展示驱动") { set_process(true); }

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
        if (hero == nullptr || skills == nullptr || hero->当前生命 <= 0 || skills->_查询存活敌人数量() == 0) return;
        time_ += delta;
        if (time_ < next_) return;
        next_ += 枪械展示::周期;
        if (step_++ % 2 == 0) {
            skills->_执行开枪(hero, nullptr, 记录("show_gun", Dictionary{{"bullet_count", 5}}));
        } else {
            skills->_执行MP5(hero, nullptr, 记录("show_mp5", Dictionary{{"bullet_count", 5}}));
        }
    }

private:
    bool seen_ = false;
    double time_ = 0.0, next_ = 0.3;
    int step_ = 0;
};

}  // namespace

枪械展示::枪械展示() : Node2D("枪械展示") {}

void 枪械展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 枪械展示(); });
}

void 枪械展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    t->root()->add_child(new 开火驱动());
    战斗场景::打开命令行战斗(*t, 1);
}
