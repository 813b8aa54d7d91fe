#pragma once
// The battle pet: the companion the current pet record puts beside the hero. It wanders round
// him, runs after him once he is far away and, with the attack kind "attack", hunts the nearest
// living monster anywhere on the map and strikes it (the monster's own rules apply, no defence).
// It takes no damage and never dies. It moves by pixels through walls and units and records
// the cells it crosses. Its own node is a physics body with the circle 碰撞形状 on layer 1, so
// that a drop's area meets the pet itself. Skill casting is switched off: the skill list is only
// expanded and counted down from its cooldowns.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/TweenRef.h"
#include "engine/scene/Tweener.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/单位/单位核心.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class 战斗灵宠 : public 单位核心 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/战斗灵宠";
    enum class 行为状态 { 漫游, 跟随, 攻击 };
    enum class 漫游子状态 { 移动到目标, 停留等待 };
    static constexpr bool 允许释放技能 = false;
    static constexpr double 默认碰撞半径 = 18.0;
    static constexpr double 到达距离 = 3.0;
    static constexpr double 漫游最小距离 = 60.0;
    static constexpr int 漫游抽取次数 = 10;
    static constexpr double 跟随速度倍数 = 2.4;
    static constexpr double 默认技能冷却 = 5.0;
    // The bump of a strike: out to 1.25 times the scale, then back.
    static constexpr double 冲撞缩放 = 1.25;
    static constexpr double 冲撞外扩时长 = 0.08;
    static constexpr double 冲撞回收时长 = 0.12;
    // The picture's side in pixels (the figure stands a little smaller than a cell).
    static constexpr int 图片边长 = 56;

    战斗灵宠();
    ~战斗灵宠() override;
    std::string_view class_name() const override { return "战斗灵宠"; }

    // ---- Set by the creator before the pet enters the scene (with 网格数据)
    engine::Weak<单位核心> 跟随目标;
    engine::Dictionary 灵宠数据;
    // The monsters it may hunt: the battle manager's own list object, shared, not copied, so
    // that monsters spawned later are hunted too (the hub would give an empty one).
    std::shared_ptr<const 单位列表> 怪物列表 = std::make_shared<单位列表>();

    // ---- Read from the record
    std::string 攻击类型 = "none";
    int64_t 攻击力 = 10;
    int64_t 攻击范围 = 1;
    double 攻击间隔 = 1.5;
    double _攻击冷却 = 0.0;
    engine::Array 技能列表;
    engine::Dictionary _技能冷却;
    double 漫游速度 = 2.5;
    double 跟随速度 = 6.0;
    double 跟随触发距离 = 500.0;
    double 跟随停止距离 = 150.0;
    double 漫游半径 = 200.0;

    // ---- Behaviour
    行为状态 当前行为 = 行为状态::漫游;
    engine::Weak<单位核心> 攻击目标;
    漫游子状态 _漫游子状态 = 漫游子状态::停留等待;
    engine::Vec2 _漫游目标;
    double _漫游停留计时 = 0.0;
    double _漫游停留时长 = 1.5;
    engine::Vec2 _原始缩放{1, 1};
    double _朝向 = 1.0;

    engine::Sprite* 图片() const;
    engine::Label* 名字标签() const;

    // Centres the pet on the cell and records it there, as 设置到格子.
    void _设置初始格子(engine::Vec2i 坐标);
    void _从配置加载属性();
    // Text entries through GlobalData::获取灵宠技能 (unknown ids dropped), dictionaries as they
    // are; a countdown of "cooldown" (5.0 when missing) for each skill with an id.
    void _展开技能列表(const engine::Array& 技能);
    static engine::Color 品质颜色(std::string_view 品质);
    // The procedural spirit beast, facing right, in a body colour (one texture per colour).
    static engine::TextureRef 替身贴图(engine::Color 颜色);

    // ---- Steps of the behaviour (exposed for tests)
    // The nearest living enemy of the list, the first listed on a tie; nullptr when none.
    单位核心* _检测附近敌人() const;
    void _执行攻击(double delta);
    void _执行跟随(double delta);
    void _进入漫游();
    void _执行漫游(double delta);
    void _选择新漫游目标();
    void _移动到目标(double delta);
    // Inside the grid, passable and not held by a unit other than the pet and the hero.
    bool _格子可通行(engine::Vec2i 格子) const;
    void _像素移动(engine::Vec2 位移);
    void _设置朝向(engine::Vec2 方向);

    void _ready() override;
    void _process(double delta) override;

protected:
    void notify_exit_tree() override;

private:
    void bump();
    // Sets the position and records the cell under it (the body of _像素移动).
    void move_to(engine::Vec2 p);
    void show_record();

    engine::Weak<engine::Sprite> picture_;
    engine::Weak<engine::Label> name_;
    // One kept bump, aimed anew at each strike (the rest scale follows the facing).
    engine::TweenRef bump_tween_;
    engine::PropertyTweener<engine::Vec2>* bump_out_ = nullptr;
    engine::PropertyTweener<engine::Vec2>* bump_back_ = nullptr;
};
