#pragma once
// Speed levels, the function panel, the monster counter and the map info.
// A component of the fight scene root: it reads and writes the root's members through
// 战斗场景 and keeps no copy of them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Vec2.h"
#include "engine/scene/Node.h"

class 战斗场景;
class 单位核心;

class 战斗辅助 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗辅助模块";
    static constexpr engine::Color 倍速关颜色{0.7f, 0.7f, 0.7f, 1.0f};
    static constexpr engine::Color 倍速开颜色{1.0f, 0.7f, 0.2f, 1.0f};
    // The slow-down for weak devices stays off: with it off nothing below is read.
    static constexpr bool 自动调速_启用 = false;
    static constexpr double 自动调速_FPS检测间隔 = 1.0;
    static constexpr double 自动调速_低FPS阈值 = 20.0;
    static constexpr double 自动调速_恢复FPS阈值 = 30.0;
    static constexpr int 自动调速_恢复秒数 = 3;

    战斗辅助() : Node(节点名) {}
    std::string_view class_name() const override { return "战斗辅助"; }

    ::战斗场景* 战斗场景 = nullptr;  // the owning root, set before the component enters

    void 缓存战斗日志引用();
    // The expand button opens or closes the panel of the four switches.
    void _on_功能面板展开();
    // The next level: 1, 2, 3, then 1 again; the player's choice is kept in GlobalData.
    void _on_倍速按下();
    // The process time scale; speed mode from 2 on.
    void _设置倍速(double 倍率);
    void _更新倍速按钮样式();
    // In speed mode the minimap redraws less often and the hero's effect sprite is hidden.
    void _设置倍速优化(bool 开启);
    // "living/total"; the total is fixed once known for this fight scene.
    void 更新怪物数量();
    void 更新地图信息();
    // The root's live-enemy query handed on: the count, or the living enemies within 半径格 cells
    // of 位置; 0 or nothing without a root.
    int64_t _查询存活敌人数量() const;
    void _查询存活敌人(engine::Vec2 位置, int64_t 半径格, std::vector<单位核心*>& 输出) const;
};
