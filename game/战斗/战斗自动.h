#pragma once
// Auto battle, auto skill and auto revive.
// A component of the fight scene root: it reads and writes the root's members through
// 战斗场景 and keeps no copy of them.
#include <string_view>

#include "engine/scene/Node.h"

class 战斗场景;

class 战斗自动 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗自动模块";
    战斗自动() : Node(节点名) {}
    std::string_view class_name() const override { return "战斗自动"; }

    ::战斗场景* 战斗场景 = nullptr;  // the owning root, set before the component enters

    void _on_自动战斗切换(bool 开启);
    void _on_自动技能切换(bool 开启);
    void _on_自动复活切换(bool 开启);
    // Once a frame after manual movement, with the root's capped step.
    void 处理自动战斗(double delta);
    void 处理自动技能(double delta);
};
