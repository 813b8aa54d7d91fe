#pragma once
// The whirlwind: a drawn storm of wind rings, three blades and an eye that follows a unit (the
// hero) and, at every tick, hits each live enemy within its reach three times. Its radius is
// split into rings of about one cell (at most six); the rings set both the drawing and the
// reach. The toggle keeps an endless one running (its owner frees it); the area skill leaves a
// timed one that fades out by itself. When frames get slow it redraws less often and stretches
// its tick interval.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"

class 单位核心;
namespace engine {
class Polygon;
}

class 旋风攻击 : public engine::Node2D {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/旋风攻击";
    static constexpr int _特效上限 = 6;  // hit effects per tick
    static constexpr int _最大圈数 = 6;
    static constexpr int _基础粒子数 = 3;  // drifting particles per ring
    static constexpr double _格子像素 = 68.0;
    static constexpr int 每单位命中数 = 3;
    static constexpr double 最低防御系数 = 0.15;
    static constexpr double 低帧率阈值 = 0.033;  // s: a longer step is a slow frame
    static constexpr double 低帧率恢复时间 = 0.5;
    static constexpr double 低帧率间隔倍率 = 1.5;
    static constexpr int 重绘间隔帧 = 3, 低帧率重绘间隔帧 = 5;
    static constexpr double 旋转速度 = 1.2;  // rad/s
    static constexpr double 生长时间 = 0.12;
    static constexpr double 淡入时间 = 0.1, 淡出时间 = 0.2, 尾段时间 = 0.3;
    static constexpr int 命中特效层级 = 80, 入场层级 = 30;
    static constexpr double 风眼半径 = 12.0;

    static constexpr engine::Color _风带主色{0.55, 0.85, 0.95, 0.8};
    static constexpr engine::Color _风带浅色{0.75, 0.93, 1.0, 0.6};
    static constexpr engine::Color _风带亮色{0.9, 0.97, 1.0, 1.0};
    static constexpr engine::Color _剑刃色{0.9, 0.95, 1.0, 0.9};
    static constexpr engine::Color _剑刃光晕{0.55, 0.8, 1.0, 0.4};
    static constexpr engine::Color _风眼色{0.6, 0.88, 1.0, 0.5};
    static constexpr std::array<engine::Color, 4> _刀光色{engine::Color(0.6, 0.85, 1.0), engine::Color(0.4, 0.95, 1.0),
                                                          engine::Color(1.0, 0.75, 0.35), engine::Color(1.0, 0.95, 0.4)};

    旋风攻击();
    ~旋风攻击() override;
    std::string_view class_name() const override { return "旋风攻击"; }

    int64_t 伤害值 = 10;
    double 攻击半径 = 204.0;
    double 攻击间隔 = 0.25;
    double 持续时间 = 2.5;  // 0 or less: endless
    double _已存活 = 0.0;
    double _伤害计时 = 0.0;
    double _旋转角 = 0.0;
    engine::Weak<单位核心> _玩家;
    std::vector<engine::ObjectId> _命中目标;  // units hit in the current tick
    int _动态圈数 = 1;
    double _圈间距 = 0.0;
    int _重绘跳帧 = 0, _低帧率跳帧 = 0;
    double _帧率检测 = 0.0;
    bool _低帧率模式 = false;

    // Stores the values, lays out the rings and moves onto the followed unit.
    void 初始化(int64_t p伤害, 单位核心* 跟随目标, double p半径 = 120.0, double p持续 = 2.5, double p间隔 = 0.25);

    // The ring layout of a radius: n = ceil(R / 68) held to 1..6, spacing R / n.
    static int 圈数(double 半径);
    double 内圈半径() const { return 0.44 * _圈间距; }
    double 外圈半径() const { return 内圈半径() + (_动态圈数 - 1) * _圈间距; }
    double 外环半径() const { return 外圈半径() + 0.5 * _圈间距; }
    // Reach of the damage: the outer ring, (n - 0.06) s.
    double 伤害范围() const { return 外环半径(); }
    // 1 - d / (d + 88000), held to 0.15..1; a negative defence counts as none.
    static double 防御系数(int64_t 防御);

    // One damage tick (the frame runs it when the interval is reached).
    void _执行伤害();
    // Hit effects made by the last tick (tests and the bench read it).
    int 上次命中特效数() const { return last_effects_; }
    bool 正在消散() const { return fading_; }
    // The fade factor of the drawing: 1, except over the last 0.3 s of a timed whirlwind.
    double 淡出系数() const;
    size_t 粒子数() const { return particles_.size(); }

    void _ready() override;
    void _process(double delta) override;

protected:
    void _draw() override;

private:
    struct 粒子 {
        engine::Polygon* 节点 = nullptr;
        engine::Vec2 起点;
        double 升高 = 0.0, 移动时长 = 0.5, 淡出时长 = 0.3, 时间 = 0.0;
    };
    void 创建粒子();
    void 放置粒子(粒子& p);
    void 更新粒子(double delta);
    void 播放入场();
    void 播放命中特效(const 单位核心& 单位);
    void 开始消散();

    std::vector<粒子> particles_;
    std::vector<engine::ObjectId> scan_;
    std::vector<engine::Vec2> blade_;  // reused by the drawing  // the group's members, copied at each tick
    int last_effects_ = 0;
    bool fading_ = false;
};
