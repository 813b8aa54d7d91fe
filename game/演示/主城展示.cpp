#include "game/演示/主城展示.h"

#include "engine/scene/SceneRegistry.h"
#include "game/战斗/战斗主城.h"
#include "game/自动加载/全局数据.h"

namespace {

// The hub with its guide started on entering, the hero at level 100 so that he carries all
// eight pointers.
class 引导主城 : public 战斗主城 {
public:
    void _ready() override {
        if (GlobalData* gd = GlobalData::instance()) gd->玩家.设置等级(100);
        战斗主城::_ready();
        开启引导();
    }
};

}  // namespace

void 主城展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 战斗主城(); });
    engine::SceneRegistry::global().add(kGuideSceneName, [] { return new 引导主城(); });
}
