#pragma once
// Speed levels, the function panel, the monster counter and the map info.
// A component of the fight scene root: it reads and writes the root's members through
// 战斗场景 and keeps no copy of them.
#include <string_view>

#include "engine/scene/Node.h"

class 战斗场景;

class 战斗辅助 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗辅助模块";
    战斗辅助() : Node(节点名) {}
    std::string_view class_name() const override { return "战斗辅助"; }

    ::战斗场景* 战斗场景 = nullptr;  // the owning root, set before the component enters

    void 缓存战斗日志引用();
    void _on_功能面板展开();
    void _on_倍速按下();
    void _设置倍速(int64_t 档位);
    void _更新倍速按钮样式();
    void 更新地图信息();
};
