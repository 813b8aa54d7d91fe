#include "game/演示/火墙炸弹展示.h"

#include <span>
#include <vector>

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"

namespace {

class 火墙驱动 : public engine::Node {
public:
    火墙驱动() : Node("火墙炸弹驱动") { set_process(true); }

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
        next_ += 火墙炸弹展示::周期;
        const std::span<单位核心* const> live = skills->_查询存活敌人();
        std::vector<单位核心*> cands(live.begin(), live.end()), taken;
        for (int k = 0; k < 2; ++k) {
            单位核心* u = skills->_选取火墙最佳目标(cands, taken, 2 * 战斗技能::格子像素);
            if (u == nullptr) break;
            taken.push_back(u);
            skills->_延迟放置火墙(hero, u->global_position(), 2, 2.0, 0.5, 1.0, "火墙", k * 战斗技能::火墙间隔);
        }
        skills->_执行VorelOut(hero, hero->global_position() + engine::Vec2(20, -20), cands[cands.size() / 2], 2, 1.0,
                              "Vorel");
    }

private:
    bool seen_ = false;
    double time_ = 0.0, next_ = 0.3;
};

}  // namespace

火墙炸弹展示::火墙炸弹展示() : Node2D("火墙炸弹展示") {}

void 火墙炸弹展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 火墙炸弹展示(); });
}

void 火墙炸弹展示::_ready() {
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    t->root()->add_child(new 火墙驱动());
    战斗场景::打开命令行战斗(*t, 1);
}
