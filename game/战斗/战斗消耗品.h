#pragma once
// The two potion slots of the fight.
// A component of the fight scene root: it reads and writes the root's members through
// 战斗场景 and keeps no copy of them.
#include <string_view>

#include "engine/scene/Node.h"

class 战斗场景;

class 战斗消耗品 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗消耗品模块";
    战斗消耗品() : Node(节点名) {}
    std::string_view class_name() const override { return "战斗消耗品"; }

    ::战斗场景* 战斗场景 = nullptr;  // the owning root, set before the component enters

    void 缓存消耗品引用();
    void 从背包加载药剂();
    // Once a frame, with the root's capped step.
    void 更新药剂冷却(double delta);
    void 检测自动喝药(double delta);
};
