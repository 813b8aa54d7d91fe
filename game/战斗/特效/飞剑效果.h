#pragma once
// Flying swords: a few swords on a circle round the hero. At a fixed interval each sword at rest
// flies a curved strike at one of the nearest enemies, overshoots past it, sweeps back on an
// arc to its place on the circle, and trails a three-layer streak of light while it is away.
// A component complete in itself: no fight makes one (a passive method's "summon_sword" gives
// nothing); the preview scene and the tests do. The swords are drawn whatever the hide switch
// says.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"

class 主角;
class 单位核心;
namespace engine {
class Line;
}

class 飞剑效果 : public engine::Node2D {
public:
    static constexpr std::string_view 节点名 = "飞剑效果";
    static constexpr double 格子大小 = 68.0;
    static constexpr size_t 拖尾最大点数 = 15;
    static constexpr double 拖尾间隔 = 0.04;
    static constexpr double 拖尾最小距离 = 12.0;
    static constexpr double 去程时长 = 0.6, 超程时长 = 0.4, 回程时长 = 0.9;
    static constexpr double 去程弧高 = 120.0, 去程弧高步长 = 25.0;  // + 25 px per sword index
    static constexpr double 超程距离 = 180.0, 超程控制前移 = 108.0, 超程控制侧移 = 60.0;
    static constexpr double 回程最小半径 = 100.0;
    static constexpr int 剑层级 = 99, 拖尾层级 = 97, 拖尾内层层级 = 98;
    struct 拖尾样式 {
        double 宽度;
        engine::Color 颜色;
        int 层级;
    };
    static constexpr 拖尾样式 外层样式{16.0, engine::Color(0.55, 0.8, 1.0, 0.25), 拖尾层级};
    static constexpr 拖尾样式 中层样式{10.0, engine::Color(0.55, 0.8, 1.0, 0.5), 拖尾层级};
    static constexpr 拖尾样式 内层样式{6.0, engine::Color(0.82, 0.94, 1.0, 0.85), 拖尾内层层级};

    enum class 飞行阶段 { 去程, 超程, 回程 };
    // The flight of one sword.
    struct 攻击状态 {
        bool 攻击中 = false;  // away from the circle
        engine::Weak<单位核心> 目标;
        飞行阶段 阶段 = 飞行阶段::去程;
        double 进度 = 0.0;  // of the leg, 0..1
        engine::Vec2 起点;  // world point where the leg began
        engine::Vec2 超程终点, 超程控制点;
        engine::Vec2 环绕位置;  // the circle point the return heads for
        engine::Vec2 返回圆心;
        double 返回半径 = 0.0, 起始角 = 0.0, 终止角 = 0.0;
    };

    飞剑效果();
    ~飞剑效果() override;
    std::string_view class_name() const override { return "飞剑效果"; }

    engine::Weak<::主角> 主角;
    int64_t 剑数量 = 2;
    double 环绕半径 = 80.0;
    double 旋转速度 = 2.0;  // radians per second at rest
    double 伤害倍率 = 0.5;
    double 攻击间隔 = 3.0;  // s between volleys
    int64_t 攻击范围 = 4;  // cells of 68 px
    double 已过攻击时间 = 0.0;
    engine::Dictionary 伤害来源;

    std::vector<engine::Node2D*> 剑节点数组;
    std::vector<double> 角度数组;
    std::vector<攻击状态> 剑攻击状态;
    std::vector<engine::Line*> 拖尾外层数组, 拖尾中层数组, 拖尾内层数组;
    std::vector<std::vector<engine::Vec2>> 拖尾点历史;  // world points
    double 拖尾计时器 = 0.0;

    // Sets the hero and the numbers in that order, then builds the swords at rest on the
    // circle, each with its three trail lines.
    void 初始化(::主角* 主角引用, int64_t 数量 = 2, double 半径 = 80.0, double 速度 = 2.0, double 伤害 = 0.5,
                double 间隔 = 3.0, int64_t 范围 = 4, const engine::Dictionary& 心法数据 = {});

    // One volley now: each sword at rest takes the candidate at its index modulo their number
    // (nearest first). Nothing without candidates.
    void _发起攻击();
    // The visible, living side-1 units within the range of the hero, nearest first.
    const std::vector<单位核心*>& _收集候选目标();
    // The strike of a sword on its target: the shared skill hit with the multiplier.
    void _造成伤害(单位核心* 目标);
    // Sends sword i back from the point on the arc to its circle place.
    void _开始回程(size_t i, engine::Vec2 起点);
    // The quadratic curve's point.
    static engine::Vec2 贝塞尔(engine::Vec2 起点, engine::Vec2 控制点, engine::Vec2 终点, double t);
    // The outbound control point of sword i between two points.
    static engine::Vec2 去程控制点(engine::Vec2 起点, engine::Vec2 终点, size_t i);
    // +1 for an even sword index, -1 for an odd one: the mirrored sides.
    static double 侧向(size_t i) { return i % 2 == 0 ? 1.0 : -1.0; }
    // The circle point of sword i around the hero's current position.
    engine::Vec2 环绕点(size_t i) const;

    void _process(double delta) override;

private:
    void 创建剑(size_t i);
    void 更新剑(size_t i, double delta);
    void 朝向(size_t i, engine::Vec2 当前, engine::Vec2 下一点);
    void 更新拖尾();
    std::vector<单位核心*> candidates_;
};
