#pragma once
// The hero: a thin live view over the player record. Entering the scene he copies a few stats
// from GlobalData; every derived value (attack roll, speed, cooldown, crit, dodge, block,
// reductions) comes from one PlayerData snapshot a frame plus the buff multipliers and the
// technique bonuses the fight pushes into him. He regenerates, takes hits with dodge, block
// and reductions, dies without being freed, and moves on the grid in sub-steps with his own
// wall box, overlap test, separation and rescue.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Texture.h"
#include "engine/scene/TweenRef.h"
#include <string>
#include "game/玩家数据.h"
#include "game/战斗/单位/单位核心.h"

namespace engine {
class Area;
class Control;
class PhysicsBody;
class Sprite;
}  // namespace engine

class 主角 : public 单位核心 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/主角";
    static constexpr double 生命回复速度 = 5.0;
    static constexpr double 灵力回复速度 = 1.0;
    static constexpr double 墙壁半尺寸 = 24.0;
    static constexpr double 子步长 = 墙壁半尺寸 * 0.8;  // 19.2 px
    static constexpr int 碰撞迭代次数 = 5;
    static constexpr double 默认碰撞半径 = 24.0;
    // Above the monsters (which stand at 0): his figure and name stay in sight in a swarm.
    static constexpr int 绘制层级 = 10;
    static constexpr int 附近窗口 = 2;  // scanned as (2r+3)^2 = 7 x 7 cells
    static constexpr int 附近上限 = 49;

    // The technique bonuses: a fixed table, written only through 设置功法效果.
    struct 功法加成 {
        double atk_固定 = 0, def_固定 = 0, atk_pct_boost = 0, def_pct_boost = 0, speed_百分比 = 0;
        double attack_range_固定 = 0, attack_target_固定 = 0;
        double hp_regen = 0, mp_regen = 0, mp_regen_per_second = 0;
        double hp_regen_interval = 5.0, mp_regen_interval = 5.0;
        double damage_reduction = 0, double_damage_chance = 0, crit_chance = 0, crit_damage = 100;
        double hp_pct_boost = 0, dodge_pct_boost = 0;
    };

    主角();
    ~主角() override;
    std::string_view class_name() const override { return "主角"; }

    // ---- Members (placeholders until entering the scene copies the player's)
    int64_t 攻击力 = 10;
    int64_t 攻击范围 = 1;
    int64_t 攻击目标数 = 2;
    bool 是否正在移动 = false;
    bool 手动控制中 = false;
    engine::Vec2 手动移动方向;
    engine::Vec2 _移动方向;
    double 攻击冷却计时 = 0.0;
    engine::Vec2i _上一个占用格{-1, -1};
    engine::Vec2 _上次可通行位置;
    // Fed by each step, read by the hero's look.
    double 移动倒计时 = 0.0;
    double 倾斜输入 = 0.0;

    // ---- Getters (Algorithms 1 to 9)
    int64_t 获取实际攻击力();
    double 获取实际移动速度();
    int64_t 获取实际防御力() override;
    int64_t 获取实际攻击范围();
    int64_t 获取实际攻击目标数() const;
    double 获取攻击冷却();
    double 获取暴击率();
    double 获取暴击伤害倍率();
    bool 是否触发双倍伤害();
    engine::Dictionary 获取buff加成() const { return buff_.duplicate(false); }
    static double 计算减伤率(int64_t 防御值);
    static int64_t 计算最终伤害(int64_t 攻击力, int64_t 目标防御, double 破甲百分比 = 0.0);

    // ---- Setters and updates
    // Holds the dictionary itself (later changes to it are seen).
    void 更新buff加成(const engine::Dictionary& 加成);
    void 设置功法效果(const engine::Dictionary& 效果);
    const 功法加成& 功法() const { return tech_; }
    void 功法恢复更新(double delta);

    // ---- Damage and death
    void 受到伤害(int64_t 伤害值, bool 是否暴击 = false, std::string_view 伤害类型 = "普通",
                  std::string_view 攻击类型 = "近战");
    void 受到攻击(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view 攻击类型,
                  bool 显示飘字) override;

    // ---- Automatic attack and life steal
    static constexpr double 生命偷取冷却时间 = 0.5;
    static constexpr std::string_view 普攻音效 = "资源/音乐/音效/普攻音效.mp3";
    double _生命偷取冷却 = 0.0;
    // Called by the battle manager every frame of a running fight.
    void 自动攻击(double _delta, std::span<单位核心* const> 怪物列表, engine::Node2D* 传送门 = nullptr);
    void _执行多目标攻击(std::span<单位核心* const> 目标列表);
    void _应用生命偷取(int64_t 伤害值);
    static double _获取宝石实际效果(const engine::Dictionary& 宝石, std::string_view 属性名);
    // The image's pulse of an attack (skipped at the faster speed levels).
    void 播放攻击脉冲();

    // ---- Look
    bool 启用气泡 = true;
    bool 启用抖动动画 = false;
    static constexpr double _弹跳频率 = 7.0, _弹跳振幅 = 5.0, _倾斜角度 = 4.0;
    static constexpr double _呼吸缩小目标 = 0.8, _呼吸缩小时间 = 0.5, _呼吸放大时间 = 1.0;
    static constexpr double _特殊动画概率 = 0.3;
    static constexpr std::array<std::string_view, 6> 闲聊台词 = {
        "掉装备你给我掉好了！", "这一关的妖兽，有点意思。", "修为又精进了一分。",
        "灵石，多多益善。", "打完这波就去突破！", "谁敢拦我问道之路？"};
    double _翅膀动画间隔 = 2.0;
    void 说话(std::string_view 文字, double 持续 = 2.0);
    void 设置光环纹理(std::string_view 光环ID);
    void 刷新翅膀显示();
    void _刷新头顶称号名称();
    // The periodic form: does the full refresh only when a shown input changed.
    void _定期刷新头顶称号();
    void _更新翅膀显示();
    bool 翅膀动画中() const { return flourishing_; }
    engine::Vec2 静止缩放() const { return rest_scale_; }
    static std::string 境界图片路径(std::string_view 境界);

    // ---- Movement (Part of the hero's own rules)
    void 设置到格子(engine::Vec2i 坐标) override;
    void 自由移动(engine::Vec2 方向, double delta);
    void 设置移动方向(engine::Vec2 方向);
    void _停止移动();
    bool _可通行位置(engine::Vec2 p) const;
    bool _检测单位碰撞(engine::Vec2 p) const;
    // The unit that stops a step from `从` to `到`: one the hero would overlap there and come
    // closer to. A step out of an overlap, or along it, is never stopped. nullptr when free.
    const 单位核心* _挡路单位(engine::Vec2 从, engine::Vec2 到) const;
    // Units in the 7 x 7 cells round p: not the hero, visible, NPCs or alive; each once.
    int _获取附近单位(engine::Vec2 p, 单位核心* out[]) const;
    void _解决单位碰撞();
    void _脱困();

    // The player's values for this frame (taken at the first use in a frame, dropped when the
    // player record may have changed).
    const PlayerData::全部属性& 属性();
    void 丢弃属性快照() {
        snapshot_frame_ = UINT64_MAX;
        pinned_ = false;
    }
    // Tests: these values stand until the snapshot is dropped.
    void _固定属性(const PlayerData::全部属性& 值) {
        snapshot_ = 值;
        pinned_ = true;
    }
    // Sub-steps of the last 自由移动 (tests).
    int _上次子步数 = 0;

    // The body picture: a cultivator in robes, made once.
    static engine::TextureRef 立绘贴图();

    void _ready() override;
    void _process(double delta) override;

protected:
    void notify_exit_tree() override;

private:
    double buff(std::string_view key, double def) const;
    void regen_tick();
    void die();
    void mark_cell(engine::Vec2i c);
    void clear_cell(engine::Vec2i c);

    void step_timers(double delta);
    void look_ready();
    void look_step(double delta);
    void breathe(int wing);
    void flourish(int wing, int kind);
    engine::Control* wing_node(int wing) const;
    engine::Sprite* figure() const;

    struct WingState {
        engine::Vec2 rest{1, 1};
        bool has_rest = false;
        engine::TweenRef breath;
    };
    WingState wings_[2];  // 0 the angel wing, 1 the demon wing
    WingState& wing_at_rest(int wing, engine::Control& node);
    engine::Vec2 rest_scale_{1, 1};
    double rest_height_ = 0.0, rest_rotation_ = 0.0;
    double walk_time_ = 0.0, breath_time_ = 0.0, flourish_timer_ = 0.0, bubble_timer_ = 0.0;
    int breath_phase_ = 0;
    bool flourishing_ = false;
    engine::TweenRef bubble_tween_, pulse_tween_;
    // The bubble's rise, aimed anew at each line of its kept tween.
    engine::PropertyTweener<engine::Vec2>* bubble_rise_ = nullptr;
    std::vector<std::string> missing_realms_;
    // What the tag over the head last showed: the periodic refresh skips when none changed.
    struct ShownTag {
        bool valid = false;
        int64_t level = 0;
        std::string title, special, name;
    } shown_tag_;
    bool 头顶称号未变() const;
    void movement_step(double delta);

    std::vector<std::pair<int, 单位核心*>> in_range_;  // reused by every attack
    std::vector<单位核心*> targets_;
    std::string log_line_;  // the hit lines' text, formatted in place
    engine::Dictionary buff_;
    功法加成 tech_;
    double regen_acc_ = 0.0, hp_timer_ = 0.0, mp_timer_ = 0.0;
    PlayerData::全部属性 snapshot_;
    uint64_t snapshot_frame_ = UINT64_MAX;
    bool subscribed_ = false;
    bool pinned_ = false;
};
