/*
 * Waits under the root for a fight, then runs the given action on a schedule. Its clock advances
 * only in frames that pass every check, so a dead hero or too few enemies pauses it.
 */
#include "game/演示/战斗展示驱动.h"

#include <utility>

#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"

战斗展示驱动::战斗展示驱动(std::string_view 名称, double 首次, double 周期, int64_t 最少敌人, 动作 做)
    : Node(名称), 周期_(周期), 最少敌人_(最少敌人), 做_(std::move(做)), 下次_(首次) {
    set_process(true);
}

void 战斗展示驱动::_process(double delta) {
    engine::SceneTree* t = tree();
    auto* fight = t != nullptr ? dynamic_cast<战斗场景*>(t->current_scene()) : nullptr;
    if (fight == nullptr) {
        // Before the first fight is seen, a missing one just means waiting.
        if (见过战斗_) queue_free();
        return;
    }
    见过战斗_ = true;
    主角* hero = fight->当前主角();
    战斗技能* skills = fight->技能模块();
    if (hero == nullptr || skills == nullptr || hero->当前生命 <= 0) return;
    if (int64_t(skills->_查询存活敌人数量()) < 最少敌人_) return;
    时间_ += delta;
    if (时间_ < 下次_) return;
    // Stepping from the due time, not the current one, keeps lateness from adding up.
    下次_ += 周期_;
    if (做_) 做_(*hero, *skills, 次数_++);
}

engine::Dictionary 战斗展示驱动::功法记录(std::string_view id, std::string_view 名称, const engine::Dictionary& 效果) {
    return engine::Dictionary{{"id", id}, {"name", 名称}, {"level", 1}, {"effects", 效果}};
}

void 战斗展示驱动::开启(engine::SceneTree& 树, 战斗展示驱动* 驱动) {
    树.root()->add_child(驱动);
    战斗场景::打开命令行战斗(树, 1);
}
