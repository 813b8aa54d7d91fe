#pragma once
// The fight's effect library: static operations, no instances. It holds what units call
// (the grid line, line of sight, the first blocking cell, the enemy projectile, which deals
// monsters' ranged damage, and the random projectile picture), the skill fireballs, the fire
// burst and the pooled spark (technique file), and the shock waves, fire ground, lightning,
// ground slam, boss images and crescent slash (技能特效系统_打击.cpp).
//
// Visuals go under the parent the caller passes and free themselves when their tween ends,
// or with that parent; delays are waits bound to the parent, so a fight that closes first
// runs nothing of them. Targets are held by weak handles and tested on arrival. With effects
// hidden (GlobalData 屏蔽特效, read at the call) no node is made; damage still lands after the
// same delay.
//
// Process-wide state: the idle sparks of the pool. It outlives every fight; 释放进程状态
// frees it (at exit, and in tests).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Vec2.h"

class GridData;
class 单位核心;
class 旋风攻击;
class 火花节点;
namespace engine {
class Node;
class Node2D;
}

class 技能特效系统 {
public:
    // "No cell" in the grid operations.
    static constexpr engine::Vec2i 无格子{-999, -999};
    static constexpr double 投射物基础速度 = 280.0;  // px/s
    static constexpr double 最短飞行时间 = 0.15;
    static constexpr int 投射物层级 = 25;
    // Without a picture: a glowing bolt of this body radius, light blue for a common shooter.
    static constexpr double 投射物替身半径 = 8.0;
    static constexpr engine::Color 投射物替身颜色{0.3, 0.6, 0.9};
    // The bolt's colour by the shooter's quality tier.
    static engine::Color 投射物配色(const 单位核心* 施法者);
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
    // The speed multiplier of the current tier (1.0 when missing or not positive).
    static double 投射物速度倍率();

    // ---- Skill fireballs
    static constexpr std::string_view _默认火球纹理 = "资源/特效/火球术.png";
    static constexpr std::string_view 火球音效 = "资源/音乐/音效/火球术.mp3";
    static constexpr double 火球飞行时间 = 0.22;
    static constexpr double 火球隐藏延迟 = 0.1;
    static constexpr engine::Vec2 火球起点偏移{-60.0, -80.0};  // from the target
    static constexpr double 火球边长 = 64.0;
    static constexpr double 火球替身边长 = 30.0;
    static constexpr double 火球放大 = 1.5;
    static constexpr int 火球层级 = 30;
    static constexpr engine::Color 火球替身颜色{1.0, 0.45, 0.12};
    static constexpr double 三火球飞行时间 = 0.4;
    static constexpr double 三火球间距 = 24.0;
    static constexpr double 三火球边长 = 40.0 * 0.7;
    static constexpr double 三火球替身边长 = 18.0;
    static constexpr double 三火球放大 = 1.4;
    static constexpr double 爆炸边长 = 28.0;
    static constexpr double 爆炸时长 = 0.15;
    static constexpr double 爆炸放大 = 1.8;
    static constexpr int 爆炸层级 = 35;
    static constexpr engine::Color 爆炸颜色{1.0, 0.45, 0.08, 0.95};

    // Drops onto the target from 60 px left of and 80 px above it (the start point is not
    // used) in 0.22 s, growing 1.5 times, with the fireball sound; on arrival a target still
    // alive takes 受到伤害(伤害, 是否暴击) and a fire burst plays where it stands. Texture: the
    // caller's path, else the default fireball, else a 30 px orange square. Hidden: no sound,
    // no node, the same test and damage 0.1 s after the call.
    static void 发射火球并命中(engine::Node* 父节点, engine::Vec2 起点, 单位核心* 目标, int64_t 伤害,
                               std::string_view 贴图路径 = "", bool 是否暴击 = false);
    // The pet's volley: three small fireballs side by side (-24, 0, +24 px across the line from
    // the start to the target) fly to where the target stands in 0.4 s, growing 1.4 times, and
    // burst there if the target is still in the scene. The sound plays once. No damage (the
    // caller deals it); nothing at all when hidden.
    static void 发射三火球向前(engine::Node* 父节点, engine::Vec2 起点, 单位核心* 目标, int64_t 伤害,
                               std::string_view 贴图路径 = "");
    // A 28 px square that grows to 1.8 times while fading out in 0.15 s (z 35), then is freed.
    static void _播放火焰爆炸(engine::Node* 父节点, engine::Vec2 位置);

    // ---- Pooled spark (the bullets' hits)
    static constexpr size_t _火花节点池上限 = 24;
    static constexpr int 火花层级 = 35;
    static constexpr double 火花放大 = 1.5;
    // A spark of largest radius R centred on the position, growing to 1.5 times (about its
    // top-left corner, cubic ease-out) and fading out over the duration; back to the pool
    // afterwards while it holds fewer than 24, else freed. Nothing when hidden.
    static void 播放圆形攻击特效(engine::Node* 父节点, engine::Vec2 位置,
                                 engine::Color 颜色 = engine::Color(0.8, 0.1, 0.1, 1.0), double 最大半径 = 48.0,
                                 double 时长 = 0.25);
    // Idle sparks now in the pool (dead entries included until met).
    static size_t 火花池空闲数() { return _火花节点池.size(); }
    // Frees every idle spark and empties the pool.
    static void 释放进程状态();

    // Active casts call this with the equipped skill: it forwards to 触发攻击特效.
    static void 触发主动技能(单位核心* 施法者, 单位核心* 目标, const engine::Dictionary* 技能);

    // ---- Shock wave, fire ground, lightning, ground slam
    static constexpr int 冲击波层级 = 35;
    static constexpr double 冲击波停留比例 = 0.4;
    // A ring of 0.9 R (width 4) under a faint disc of 0.85 R, held for 0.4 of the duration and
    // faded out (cubic) over the rest, then freed.
    static void 播放分层冲击波(engine::Node* 父节点, engine::Vec2 位置,
                               engine::Color 颜色 = engine::Color(0.8, 0.1, 0.1, 1.0), double 半径 = 32.0,
                               double 时长 = 0.3);
    static constexpr int 火墙层级 = -2;  // relative: below the units
    static constexpr double 余烬间隔 = 0.35;
    static constexpr double 火墙停留比例 = 0.7;
    // Two discs on the ground and rising ember pairs every 0.35 s for the duration; held for
    // 0.7 of it, faded over 0.3, then freed with its embers.
    static void 放置火墙(engine::Node* 父节点, engine::Vec2 位置, double 半径, double 时长,
                         engine::Color 主颜色 = engine::Color(1.0, 0.35, 0.05));
    static constexpr int 雷电层级 = 35;
    static constexpr double 雷电高度 = 550.0;
    static constexpr double 雷电总时长 = 0.42;
    static constexpr std::array<engine::Color, 5> 雷电颜色 = {
        engine::Color(0.2, 0.5, 1.0), engine::Color(0.6, 0.3, 1.0), engine::Color(0.9, 0.95, 1.0),
        engine::Color(1.0, 0.85, 0.3), engine::Color(0.3, 0.8, 1.0)};
    // A bolt of six points from 550 px above, jagged sideways, flickering for 0.42 s.
    static void 播放雷电特效(engine::Node* 父节点, engine::Vec2 位置);
    static constexpr int 砸地层级 = 30;
    static constexpr double 砸地时长 = 0.6;
    // Two square flashes, six pieces of debris and eight dots; freed after 0.6 s.
    static void 播放崩山击砸地(engine::Node* 父节点, engine::Vec2 位置, double 半径);

    // ---- Boss strikes (visuals only; the boss deals its damage itself)
    static constexpr std::string_view 巨力猛击贴图 = "资源/特效/boss攻击特效/近战-巨力猛击.png";
    static constexpr std::string_view 熔火攻击贴图 = "资源/特效/boss攻击特效/远程-熔火攻击.png";
    static constexpr int 巨力猛击层级 = 35;
    // The smash image at the position: fades in over 0.05 s, stays 0.15 s, fades out over 0.2 s.
    // A missing image warns "[技能特效] 巨力猛击贴图加载失败" and shows nothing.
    static void 播放巨力猛击(engine::Node* 父节点, engine::Vec2 位置, double 缩放 = 0.15);
    static constexpr double 熔火飞行时间 = 0.5;
    static constexpr double 熔火最短距离 = 60.0;
    // Three molten images from the start, towards the end and 30 degrees to either side, under
    // the parent itself; each flies max(60, distance) in 0.5 s and fades over its last 0.25 s.
    // A missing image warns "[技能特效] 熔火攻击贴图加载失败" and shows nothing.
    static void 播放熔火攻击(engine::Node* 父节点, engine::Vec2 起点, engine::Vec2 终点, double 缩放 = 0.25);

    // ---- Crescent slash
    static constexpr double 月牙外半径 = 30.0;
    static constexpr double 月牙内半径 = 24.0;
    static constexpr double 月牙偏移 = 10.0;
    static constexpr int 月牙每弧点数 = 21;
    static constexpr int 月牙层级 = 20;
    static constexpr int 碎片层级 = 40;
    // The region between a circle of radius R on the origin and one of radius r centred d
    // behind it (on -x): the outer arc from -A to +A, then the inner arc back from +a to -a,
    // 21 points each, where the circles meet at x = -(R² - r² + d²) / 2d.
    static std::vector<engine::Vec2> 月牙多边形(double R, double r, double d);
    // A crescent at the target turned from the caster (shock wave, body, glow, outline) and a
    // burst of six shards, in the current scene.
    static void 触发Boss近战攻击(单位核心* 施法者, 单位核心* 目标,
                                 engine::Color 颜色 = engine::Color(0.8, 0.1, 0.1, 1.0));

    // ---- Whirlwind
    // A whirlwind made from its registered scene, placed under the parent (else the followed
    // unit's current scene) and set up; invisible while effects are hidden, dealing its damage
    // all the same. A duration of 0 or less never ends by itself: the caller frees it. None
    // when the scene cannot be made or there is nowhere to put it.
    static 旋风攻击* 生成旋风(int64_t 伤害, 单位核心* 跟随目标, double 半径 = 204.0, double 持续 = 2.5,
                              double 间隔 = 0.25, engine::Node* 父节点 = nullptr);

    // Whether the player hides effects (read when an effect starts).
    static bool 特效已屏蔽();
    // A parent that can hold a visual or a wait: it exists and is in a running tree.
    static bool _可用父节点(const engine::Node* 父节点);
    // A point of a unit's frame (the map) in the frame of the node that holds a visual.
    static engine::Vec2 _到父节点坐标(const engine::Node2D& 单位, engine::Vec2 点, const engine::Node* 父节点);

private:
    static std::vector<engine::Weak<火花节点>> _火花节点池;
};
