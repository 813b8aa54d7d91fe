// The effect library's whirlwind spawn: the whirlwind scene from the tree's registry, under
// the caller's parent or the followed unit's scene.
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/旋风攻击.h"

旋风攻击* 技能特效系统::生成旋风(int64_t 伤害, 单位核心* 跟随目标, double 半径, double 持续, double 间隔,
                                 engine::Node* 父节点) {
    engine::Node* parent = 父节点;
    if (parent == nullptr && 跟随目标 != nullptr)
        if (engine::SceneTree* t = 跟随目标->tree()) parent = t->current_scene();
    if (parent == nullptr) return nullptr;
    engine::SceneTree* t = parent->tree();
    const engine::SceneRegistry& scenes = t != nullptr ? t->scenes() : engine::SceneRegistry::global();
    engine::Node* made = scenes.instantiate(旋风攻击::场景路径);
    auto* whirl = dynamic_cast<旋风攻击*>(made);
    if (whirl == nullptr) {
        if (made != nullptr) made->free();
        return nullptr;
    }
    whirl->初始化(伤害, 跟随目标, 半径, 持续, 间隔);
    if (特效已屏蔽()) whirl->set_visible(false);
    parent->add_child(whirl);
    // The follow places it in world terms: once under its parent, place it again.
    if (跟随目标 != nullptr) whirl->set_global_position(跟随目标->global_position());
    return whirl;
}
