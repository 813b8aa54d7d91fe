#pragma once
// The common monster: every enemy of a fight that is not a boss (ordinary, chest, gem and
// portal monsters, portal-wave monsters, the wooden dummy). It idles, chases and attacks in
// the battle manager's AI batches, steers round obstacles, deals its hits (melee at once,
// ranged by projectile), applies its own rules to hits taken, and shows a small card: its
// picture, name, red life bar and level on a panel in its quality colour.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/scene/TweenRef.h"
#include "game/战斗/单位/单位核心.h"

namespace engine {
class Area;
class ColorRect;
class Label;
class PanelContainer;
}  // namespace engine
class 替身图标;

class 怪物通用脚本 : public 单位核心 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/怪物通用场景1";
    enum class AI状态 { 待机, 追击, 攻击 };
    static constexpr double 绕行重算间隔 = 0.15;
    static constexpr double 默认碰撞半径 = 22.0;
    static constexpr double 死亡后释放 = 0.3;
    static constexpr double 闪红时长 = 0.12;
    // The card, centred above the monster's position.
    static constexpr double 卡片宽 = 60.0;
    static constexpr double 卡片高 = 66.0;
    static constexpr double 图片边长 = 40.0;
    static constexpr double 血条宽 = 32.0;

    怪物通用脚本();
    ~怪物通用脚本() override;
    std::string_view class_name() const override { return "怪物通用脚本"; }

    // ---- Members (the battle manager overwrites most of them)
    int64_t 攻击力最小值 = 8;
    int64_t 攻击力最大值 = 8;
    int 攻击范围 = 1;
    std::string 攻击类型 = "近战";
    int 寻敌范围 = 6;
    double 攻击冷却时间 = 1.0;
    double 攻击冷却计时 = 0.0;
    std::string 投射物贴图;
    std::string 纹理路径;
    engine::Array 掉落池;
    bool 是否正在移动 = false;
    engine::Vec2 _移动方向;
    double _绕行重算计时 = 0.0;
    AI状态 当前AI状态 = AI状态::待机;
    engine::Weak<单位核心> 攻击目标;
    double 血条最大宽度 = 50.0;

    // Card nodes (absent ones are simply not shown).
    替身图标* 图片节点() const;
    engine::Label* 名字标签() const;
    engine::ColorRect* 血条() const;
    engine::Label* 等级标签() const;
    engine::PanelContainer* 卡片() const;

    // ---- Operations
    // One AI step; the grid argument is unused (the monster works on its own 网格数据).
    void 更新AI(单位核心* 主角, const GridData* 网格, double delta) override;
    void 设置信息标签可见(bool 可见) override;
    void 设置休眠外观(bool 休眠) override;
    static constexpr engine::Color 休眠色调{0.62f, 0.64f, 0.72f, 0.7f};
    bool 休眠外观() const { return _休眠外观; }
    void 受到伤害(int64_t 伤害值, bool 是否暴击 = false, std::string_view 伤害类型 = "普通", bool 显示飘字 = true);
    void 受到攻击(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view 攻击类型,
                  bool 显示飘字) override;
    // Stores the path and, once in the scene with a picture, loads it at once.
    void 设置纹理(std::string_view 路径);
    // Paints the card in the quality colour (tag "quality") and refreshes the stand-in badge.
    void _设置卡片背景();
    void _更新血条();
    static engine::Color _获取品质颜色(std::string_view 品质);
    // The tier's "怪物百分比减伤", read once per frame for every monster.
    static double 当前百分比减伤();

    // ---- Steering (exposed for tests)
    bool _检测单位碰撞(engine::Vec2 p) const;
    bool _前方被挡(engine::Vec2 方向) const;
    void _计算绕行方向();

    void _ready() override;
    void _process(double delta) override;

private:
    bool _休眠外观 = false;
    void enter_attack();
    void enter_chase();
    void enter_idle();
    void attack();
    void load_picture();
    void flash();
    void die();
    std::string badge_label() const;

    engine::Weak<engine::PanelContainer> card_;
    engine::Weak<替身图标> picture_;
    engine::Weak<engine::Label> name_;
    engine::Weak<engine::ColorRect> bar_;
    engine::Weak<engine::Label> level_;
    // Kept tweens, built once (see _ready) and replayed.
    void _建攻击动画(替身图标& picture);
    void _建闪红动画(替身图标& picture);
    engine::TweenRef flash_tween_;
    engine::TweenRef attack_tween_;
};
