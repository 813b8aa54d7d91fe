#pragma once
// The driver of the fight preview scenes. Kept under the tree's root, it outlives the change to
// the fight scene; once that fight has a living hero, its skill module and enough live
// enemies, it runs its action at the first moment and then once per period of game time. It
// frees itself when the fight scene it watched has gone.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

namespace engine {
class SceneTree;
}
class 主角;
class 战斗技能;

class 战斗展示驱动 : public engine::Node {
public:
    // The action gets the hero, the skill module and the number of the run (0, 1, 2 ...).
    using 动作 = std::function<void(主角&, 战斗技能&, int64_t)>;

    战斗展示驱动(std::string_view 名称, double 首次, double 周期, int64_t 最少敌人, 动作 做);

    void _process(double delta) override;

    // A skill record for the previews: the id, the name, level 1 and the effects.
    static engine::Dictionary 功法记录(std::string_view id, std::string_view 名称, const engine::Dictionary& 效果);
    // Puts the driver under the root and opens map 1's first stage as the command line does.
    static void 开启(engine::SceneTree& 树, 战斗展示驱动* 驱动);

private:
    double 周期_;
    int64_t 最少敌人_;
    动作 做_;
    bool 见过战斗_ = false;
    double 时间_ = 0.0, 下次_;
    int64_t 次数_ = 0;
};
