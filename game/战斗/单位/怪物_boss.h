#pragma once
// The boss: the strong monster of a map's last stage, and the world boss. It measures its
// ranges in cells and always chases, straight at the hero; it walks through monsters but is
// stopped by the hero and the pet and pushes itself off them; its basic attack comes from the
// boss skill file and may strike critically; a world boss loses no life. It shows its picture
// (frames of its folder played as an animation, else the image, else a stand-in), a name,
// a life bar coloured by its share with the percentage, a level, and a red ring of its body.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/scene/TweenRef.h"
#include "game/战斗/单位/单位核心.h"

namespace engine {
class Area;
class ColorRect;
class Label;
class PanelContainer;
class Sprite;
}  // namespace engine

class 怪物_boss : public 单位核心 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/怪物_boss";
    static constexpr std::string_view 技能文件 = "数据/boss技能列表.json";
    enum class AI状态 { 待机, 追击, 攻击 };
    static constexpr int _碰撞迭代次数 = 5;
    static constexpr double 默认碰撞半径 = 36.0;
    static constexpr double 死亡后释放 = 0.3;
    static constexpr double 闪红时长 = 0.12;
    static constexpr double 暴击概率 = 0.2;
    static constexpr double 暴击倍率 = 1.5;
    static constexpr double 动画帧率 = 5.0;
    // The picture's longer side, and the stand-in's: larger than a monster's badge.
    static constexpr double 图片边长 = 64.0;
    static constexpr double 血条宽 = 110.0;
    static constexpr double 血条高 = 10.0;
    static constexpr engine::Color 光圈颜色{0.8, 0.1, 0.1, 0.25};
    static constexpr double 光圈线宽 = 3.0;

    怪物_boss();
    ~怪物_boss() override;
    std::string_view class_name() const override { return "怪物_boss"; }

    // ---- Members (the creator sets them before the boss enters the scene)
    int64_t 攻击力最小值 = 30;
    int64_t 攻击力最大值 = 30;
    int 攻击范围 = 1;
    std::string 攻击类型 = "近战";
    int 寻敌范围 = 8;  // kept for the creator; the boss always chases
    double 攻击冷却时间 = 0.8;
    double 攻击冷却计时 = 0.0;
    // Ids of the skill file's entries this boss may use; empty: every entry.
    engine::Array 技能列表;
    std::string 投射物贴图;
    std::string 纹理路径;
    engine::Array 掉落池;
    bool 是否正在移动 = false;
    engine::Vec2 _移动方向;
    AI状态 当前AI状态 = AI状态::待机;
    engine::Weak<单位核心> 攻击目标;
    double 血条最大宽度 = 150.0;

    // ---- Skills (read once, on entering the scene)
    // {"id", "name", "damage_multiplier", "range", "cooldown", "effect", "target"}.
    engine::Dictionary _普通攻击技能;
    engine::Array _主动技能列表;
    // Active skill id and seconds left; counted down in AI steps, never cast.
    std::vector<std::pair<std::string, double>> _主动技能冷却;
    bool _技能配置已加载 = false;
    void _加载技能配置();

    // ---- Nodes
    engine::Sprite* 图片节点() const;
    // The picture is a sprite that takes run-time animations.
    bool _是精灵动画() const { return true; }
    engine::Label* 名字标签() const;
    engine::ColorRect* 血条() const;
    engine::Label* 血条文字() const;
    engine::Label* 等级标签() const;

    // ---- Operations
    // One AI step; the grid argument is unused (the boss works on its own 网格数据).
    void 更新AI(单位核心* 主角, const GridData* 网格, double delta) override;
    // The battle manager's bands keep a boss labelled at any distance; this is 设置UI始终可见.
    void 设置信息标签可见(bool 可见) override { _设置UI始终可见(可见); }
    void 受到伤害(int64_t 伤害值, bool 是否暴击 = false, std::string_view 伤害类型 = "普通", bool 显示飘字 = true);
    void 受到攻击(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view 攻击类型,
                  bool 显示飘字) override;
    // Stores the path and, once in the scene, loads the picture at once.
    void 设置纹理(std::string_view 路径);
    // Tints a child panel "卡片" in the quality colour, when the boss has one.
    void _设置卡片背景();
    void _设置UI始终可见(bool 可见);
    void _更新血条();
    static engine::Color 血条颜色(double 比例);

    // ---- Movement against units (exposed for tests)
    // Whether the hero or the pet (any living, shown unit of side 0) overlaps the boss at p.
    bool _检测单位碰撞(engine::Vec2 p) const;
    // Up to 5 passes pushing the boss off what it overlaps; walls and the cell are left alone.
    void _解决单位碰撞();

    // The files of the folder that are frames of the picture at 路径, in frame order: the
    // base name itself, then base name + "_" or "-" + digits by number; ".png" or ".webp".
    static std::vector<std::string> _列出帧文件(std::string_view 路径);

    void _ready() override;
    void _process(double delta) override;

protected:
    bool 位置空闲(engine::Vec2 p) const override;
    void _draw() override;

private:
    // Units that block the boss: shown, alive, neither monsters nor NPCs.
    bool blocks(const 单位核心* u) const;
    void enter_attack();
    void enter_chase();
    void attack();
    void load_picture();
    void show_stand_in();
    void fit_picture();
    void flash();
    void die();

    engine::Weak<engine::Sprite> picture_;
    engine::Weak<engine::Label> name_;
    engine::Weak<engine::ColorRect> bar_;
    engine::Weak<engine::Label> bar_text_;
    engine::Weak<engine::Label> level_;
    engine::TweenRef flash_tween_;
    engine::TweenRef attack_tween_;
    double picture_scale_ = 1.0;
};
