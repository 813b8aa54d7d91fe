#pragma once
// The guardian orbs of a passive method: a node under the hero whose orbs circle him and hurt
// the enemies they touch. In the static mode they only circle; in the active mode each orb on
// its own darts at the enemy nearest the hero within its seek range, strikes it, flies back to
// the circle and rests before it seeks again. Contact damage applies in both modes, once per
// entry, through one overlap area per orb.
//
// The circle runs on the frame clock's milliseconds (unscaled), so the speed levels do not
// change how fast the orbs circle; flights and rests use the scaled frame step. With effects
// hidden the orbs are invisible and keep moving and hitting.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"
#include "engine/render/Texture.h"

class 主角;
class 单位核心;
namespace engine {
class Area;
class Sprite;
}  // namespace engine

class 护灵珠效果 : public engine::Node2D {
public:
    static constexpr std::string_view 节点名 = "护灵珠效果";
    static constexpr double 寻敌步长 = 64.0;    // px per step of the seek range
    static constexpr double 击中距离 = 15.0;    // a seeking orb strikes under this distance
    static constexpr double 归位距离 = 5.0;     // a returning orb this close to the hero lands
    static constexpr double 碰撞半径 = 8.0;
    static constexpr int 灵珠层级 = 10;
    static constexpr double 空闲速度系数 = 0.3, 冷却速度系数 = 0.5;
    static constexpr double 速度折算 = 0.4;     // the circle turns at 0.4 x the given speed

    enum class 状态 { 旋转, 空闲, 寻敌, 返回, 冷却 };
    // "rotating", "idle", "seeking", "returning", "cooldown".
    static std::string_view 状态名(状态 s);

    // The stand-in picture of orbs whose skill has none: a glowing disc of the colour (the
    // shared stand-in disc in a soft halo), baked once per colour.
    static engine::TextureRef 替身纹理(engine::Color 颜色);

    护灵珠效果();
    ~护灵珠效果() override;
    std::string_view class_name() const override { return "护灵珠效果"; }

    // ---- Settings
    engine::TextureRef 灵珠纹理;
    int64_t 灵珠数量 = 4;
    double 旋转半径 = 60.0;
    double 旋转速度 = 2.0;  // radians per second
    double 灵珠大小 = 32.0;
    double 伤害倍率 = 0.33;
    double 攻击间隔 = 1.0;  // rest after a strike, active mode
    std::string 攻击模式 = "static";
    int64_t 寻敌范围 = 5;  // steps of 64 px
    double 寻敌速度 = 300.0;

    // ---- Per orb, index = orb number
    std::vector<engine::Sprite*> _灵珠精灵;
    std::vector<engine::Area*> _灵珠碰撞体;
    std::vector<double> _角度偏移;
    std::vector<状态> _灵珠状态;
    std::vector<engine::Weak<单位核心>> _灵珠目标;
    std::vector<double> _灵珠冷却计时器;
    std::vector<engine::ObjectId> _灵珠最近目标;  // default: none
    // The owner: the parent at the moment of entering the scene.
    engine::Weak<engine::Node2D> _父节点;

    // Stores the values (the circle's speed as 0.4 x 速度) and builds the orbs. Called once,
    // before the node goes under the hero.
    void 初始化(engine::TextureRef 纹理, int64_t 数量 = 4, double 半径 = 60.0, double 速度 = 2.0,
                double 伤害倍率 = 0.33, double 攻击间隔 = 1.0, std::string_view 模式 = "static",
                int64_t 寻敌范围 = 5, double 寻敌速度 = 300.0);

    // "static" or "active" (other values ignored); back to "static" every orb circles again.
    void 设置攻击模式(std::string_view 模式);
    // The orbs rebuilt, at least one.
    void 设置灵珠数量(int64_t 数量);
    void 设置寻敌范围(int64_t 范围);
    void 设置寻敌速度(double 速度);
    void 设置伤害倍率(double 倍率);

    bool 是静态模式() const { return 攻击模式 == "static"; }
    size_t 灵珠个数() const { return _灵珠精灵.size(); }
    // The orb's position relative to the hero.
    engine::Vec2 灵珠位置(size_t i) const;
    // The circle position of orb i at the clock's time with the speed factor f.
    engine::Vec2 环绕位置(size_t i, double f) const;
    // Strikes pending at the end of the frame (tests read it).
    int 待结算打击数() const { return pending_; }

    // One frame of the orbs with the frame's time step (the tree calls it).
    void _process(double delta) override;

protected:
    void notify_enter_tree() override;

private:
    void 创建灵珠();
    void 释放灵珠();
    void 放置(size_t i, engine::Vec2 p);
    void 静态模式();
    void 主动模式(double delta);
    void 寻找目标(size_t i);
    void 寻敌(size_t i, double delta);
    void 返回(size_t i, double delta);
    void 冷却(size_t i, double delta);
    // The hero's attack x the multiplier, dealt at the end of the frame if the enemy is still
    // there then.
    void 打击(单位核心* 敌人);
    void _on_灵珠碰撞(engine::ObjectId 区域);
    主角* 英雄() const;

    engine::Weak<主角> hero_;
    int pending_ = 0;
};
