#pragma once
// The fight's effect library: static operations, no instances. This part holds what units
// call: the grid line, line of sight, the first blocking cell, the enemy projectile (which
// deals monsters' ranged damage) and the random projectile picture.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Vec2.h"

class GridData;
class 单位核心;
namespace engine {
class Node;
}

class 技能特效系统 {
public:
    // "No cell" in the grid operations.
    static constexpr engine::Vec2i 无格子{-999, -999};
    static constexpr double 投射物基础速度 = 280.0;  // px/s
    static constexpr double 最短飞行时间 = 0.15;
    static constexpr int 投射物层级 = 25;
    static constexpr double 投射物边长 = 32.0;  // longer side of the sprite
    static constexpr std::string_view 默认投射物贴图 = "资源/特效/敌人远程攻击.png";
    static constexpr std::array<std::string_view, 4> _投射物贴图列表 = {
        "资源/特效/暗影球.png", "资源/特效/寒冰球.png", "资源/特效/黑风球.png", "资源/特效/火焰球.png"};

    // Bresenham's line of cells from a to b, both included.
    static std::vector<engine::Vec2i> _射线格子(engine::Vec2i a, engine::Vec2i b);
    // No unwalkable cell strictly between a and b; true without a grid.
    static bool 检测视线(const GridData* 网格, engine::Vec2i a, engine::Vec2i b);
    // The first unwalkable cell of the line after a (b counts), or 无格子.
    static engine::Vec2i _找首个阻挡格(const GridData* 网格, engine::Vec2i a, engine::Vec2i b);

    // Flies from the caster to where the target stands now, at 280 px/s times the tier's
    // "投射物速度倍率", for at least 0.15 s; stopped at the first blocking cell with no damage.
    // On arrival a target still alive takes 受到伤害(伤害, false, "普通", 攻击类型). With effects
    // hidden nothing is drawn and the hit lands after the same time.
    static void 发射敌人远程投射物(单位核心* 施法者, 单位核心* 目标, int64_t 伤害, const GridData* 网格 = nullptr,
                                   std::string_view 贴图路径 = "", std::string_view 攻击类型 = "远程");
    static std::string_view 随机获取投射物贴图();
    // The attack-effect hook of basic attacks and strikes: shows nothing (returns at once when
    // effects are hidden or an argument is missing).
    static void 触发攻击特效(单位核心* 施法者, 单位核心* 目标, const engine::Dictionary* 技能);
    // The boss's melee smash at a position and its molten strike from start to end, in the
    // parent's frame: visuals only, no damage. Their pictures come with the effect library's
    // other strikes; until then they show nothing.
    static void 播放巨力猛击(engine::Node* 父节点, engine::Vec2 位置, double 缩放 = 0.15);
    static void 播放熔火攻击(engine::Node* 父节点, engine::Vec2 起点, engine::Vec2 终点, double 缩放 = 0.25);
    // The speed multiplier of the current tier (1.0 when missing or not positive).
    static double 投射物速度倍率();
};
