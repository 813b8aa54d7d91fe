#pragma once
// Auto battle, auto skill and auto revive. Auto battle walks the hero to the nearest living
// monster along a grid path to a free cell within attack range, planned at most every 0.5 s;
// the blows come from the hero's own automatic attack. Auto skill casts slot 1 every 0.3 s
// when it is ready, paid for and has a target, and switches the whirlwind on (never off).
// Manual movement wins over auto battle while it lasts; the path waits for it.
// A component of the fight scene root: it reads and writes the root's members through
// 战斗场景 and keeps no copy of them (only reused search buffers).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Vec2.h"
#include "engine/scene/Node.h"

class 战斗场景;
class 主角;
class 单位核心;

class 战斗自动 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗自动模块";
    static constexpr double _自动战斗寻路间隔 = 0.5;
    static constexpr double 自动技能间隔 = 0.3;
    static constexpr double 路点到达距离 = 12.0;
    static constexpr std::string_view 旋风斩ID = "active_phy_002";
    战斗自动() : Node(节点名) {}
    std::string_view class_name() const override { return "战斗自动"; }

    ::战斗场景* 战斗场景 = nullptr;  // the owning root, set before the component enters

    void _on_自动战斗切换(bool 开启);
    void _on_自动技能切换(bool 开启);
    void _on_自动复活切换(bool 开启);

    // Once a frame, after manual movement.
    void 处理自动战斗(double delta);
    // Once a frame, after auto battle.
    void 处理自动技能(double delta);
    // A free cell within r (Chebyshev) of the monster that the hero can reach, nearest first;
    // (0, 0) when the hero already stands within r on both axes or no cell is free.
    engine::Vec2i _寻找攻击位(const 主角& 英雄, const 单位核心& 怪物, int64_t 范围);
    // The held movement keys summed (W y-1, S y+1, A x-1, D x+1), not normalised.
    engine::Vec2 _计算移动方向() const;

    // Hand-ons to the skill module: nothing, 0, 0.0 and false without it.
    void _开启旋风斩(const engine::Dictionary& 功法, 主角* 英雄);
    int64_t _获取功法灵力消耗(const engine::Dictionary& 功法) const;
    double _获取功法冷却(const engine::Dictionary& 功法) const;
    bool _释放装备功法(const engine::Dictionary& 功法, 主角* 英雄);
    // The number of living enemies (0 without a root).
    int64_t _存活敌人数量() const;
    void 技能日志(std::string_view 文本);

    // Cells the last _寻找攻击位 asked the pathfinder about (tests, benchmarks).
    int 上次寻路次数() const { return searches_; }

private:
    单位核心* 最近怪物(const 主角& 英雄) const;
    void 规划(主角& 英雄, const 单位核心& 怪物, int64_t 范围);
    void 沿路径移动(主角& 英雄, double delta);

    // Reused between plans, so a plan allocates nothing once they have grown.
    std::vector<std::pair<int, engine::Vec2i>> candidates_;
    std::vector<engine::Vec2i> search_, found_;
    engine::Vec2i found_target_{0, 0};
    bool found_valid_ = false;
    int searches_ = 0;
};
