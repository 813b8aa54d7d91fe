#pragma once
// The fight's skill module, one of the components the fight scene root creates. Its number
// side: the skill index of the fight, the default basic attack, and every number of an
// equipped skill (effects at its level, mana cost, cooldown, support-gem values), computed
// here and nowhere else; and the special-affix sums that the root keeps for the whole fight.
// Its lasting side (战斗技能_技能栏.cpp, _旋风斩.cpp, _持续效果.cpp): the four-slot skill bar,
// the whirlwind that is switched on and off and paid for every second, its restart in the next
// fight scene, and the passive method's and aura's bonuses handed to the hero at the start.
//
// The skill index and the special-affix cache belong to the root; the module reaches them
// through its back-reference and does without them (no index, no affixes) when it has none.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Rect2.h"
#include "engine/render/Vec2.h"
#include "engine/scene/Node.h"

class 战斗场景;
class 特殊词条缓存;
class 主角;
class 单位核心;
class 闪电连线节点;
class 穿透子弹;
namespace engine {
class Label;
class Node2D;
class SceneTree;
}

class 战斗技能 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗技能模块";
    static constexpr std::string_view 默认普攻ID = "atk_001";
    static constexpr size_t _效果缓存上限 = 64;
    static constexpr size_t _宝石缓存上限 = 256;

    // ---- Lasting side
    static constexpr std::string_view 旋风斩ID = "active_phy_002";
    static constexpr size_t 子弹池上限 = 40;
    static constexpr size_t _闪电连线池上限 = 16;
    static constexpr double 格子像素 = 68.0;
    static constexpr double 图标边长 = 48.0;
    static constexpr int 冷却文字字号 = 14;
    static constexpr engine::Color 高亮颜色{0.4, 0.7, 1.0};
    static constexpr engine::Color 默认提示颜色{1.0, 0.85, 0.3};
    // The fire walls' colours, taken in turn (the index moves on before each wall takes one).
    static constexpr std::array<engine::Color, 8> 火墙颜色表{
        engine::Color(1.0, 0.35, 0.05), engine::Color(1.0, 0.15, 0.05), engine::Color(1.0, 0.8, 0.1),
        engine::Color(0.9, 0.2, 0.6),   engine::Color(0.35, 0.45, 1.0), engine::Color(0.25, 0.9, 1.0),
        engine::Color(0.25, 1.0, 0.45), engine::Color(0.65, 0.3, 1.0)};
    // The sixteen hero-bonus keys of the fight start with their start values, in table order.
    struct 功法加成键 {
        std::string_view 键;
        double 初值;
    };
    static constexpr std::array<功法加成键, 16> 功法加成表{{
        {"atk_固定", 0}, {"def_固定", 0}, {"atk_pct_boost", 0}, {"def_pct_boost", 0},
        {"speed_百分比", 0}, {"attack_range_固定", 0}, {"attack_target_固定", 0}, {"hp_regen", 0},
        {"hp_regen_interval", 5.0}, {"mp_regen", 0}, {"mp_regen_interval", 5.0}, {"mp_regen_per_second", 0},
        {"damage_reduction", 0}, {"double_damage_chance", 0}, {"hp_pct_boost", 0}, {"dodge_pct_boost", 0},
    }};

    战斗技能();
    ~战斗技能() override;
    std::string_view class_name() const override { return "战斗技能"; }

    // The fight scene root that owns the index and the affix cache.
    engine::Weak<::战斗场景> 战斗场景;

    // Files every entry of the skill table under its "id" in the root's index (a later entry
    // with the same id wins). Nothing without a root.
    void 构建功法索引();
    // An empty basic-attack slot 0 gets a copy of the default basic attack at level 1.
    void 确保普攻功法已装备();
    // A field of the indexed entry: an empty dictionary for a missing "cost", 0 for any other
    // missing field, nil for an id the index lacks.
    engine::Variant _从功法索引查字段(std::string_view 功法ID, std::string_view 字段) const;

    // Mana cost of one cast, 0 or more.
    int64_t 获取功法灵力消耗(const engine::Dictionary& 功法);
    // Cooldown of one cast in seconds, not rounded.
    double 获取功法冷却(const engine::Dictionary& 功法);
    // One socketed gem's value of a key at its level; 0 for an empty record.
    double 获取宝石实际加成(const engine::Dictionary& 宝石, std::string_view 键);
    // The sum over the skill's sockets; 0 when the skill takes no gems.
    double _获取宝石总加成(const engine::Dictionary& 功法, std::string_view 键);
    // The skill's effects at its level. The caller owns the dictionary (values that are lists
    // or dictionaries are shared with the cached entry and must not be changed).
    engine::Dictionary _获取升级后效果(const engine::Dictionary& 功法);
    engine::Dictionary _解析效果(const engine::Dictionary& 功法) { return _获取升级后效果(功法); }

    // The fight start's lasting effects: the number caches emptied, the passive method (slot 2)
    // and the aura (slot 3) summed into the hero's bonuses, the shield buff, the aura picture,
    // the life cap taken anew, and the special affixes summed last.
    void 应用功法效果();
    // The bonus dictionary of the equipped passive method and aura (all sixteen keys), and the
    // orb, sword and shield side effects it meets on the way when 应用 is set.
    engine::Dictionary _构建功法加成(主角* 英雄, bool 应用);
    // The guardian orbs of a passive method, a node under the hero made afresh (战斗技能_护灵珠.cpp).
    // No flying swords are summoned in a fight.
    void _创建护灵珠效果(主角* 英雄, const engine::Dictionary& 效果, const engine::Dictionary& 功法);
    void _创建御剑效果(主角*, const engine::Dictionary&, const engine::Dictionary&) {}

    // The four slots shown: a cooldown overlay per icon, then the empty, locked or ready look.
    void 同步技能栏();
    // A transparent tap overlay over each skill container, pressing like the slot's button.
    void 绑定技能栏点击();
    // Each icon with a picture scaled to 48 px on its larger side.
    void 缩放技能图标();
    // The slot's button text (and frame) in the highlight colour, or back to plain.
    void _更新技能按钮高亮(int64_t 槽位, bool 开启);
    void _on_技能释放(int 编号);
    void _on_技能栏图标点击(int 编号) { _on_技能释放(编号); }

    // The whirlwind toggle. On: refused with a message when mana is short of one second's
    // cost; otherwise flags set (here and carried in GlobalData), the whirlwind spawned around
    // the hero with the damage and radius of this moment. Off: flags cleared, node freed.
    void _开启旋风斩(const engine::Dictionary& 功法, int64_t 槽位, 主角* 英雄);
    void _关闭旋风斩();
    // Once a frame while on: one second's cost at each full second of game time, off when it
    // cannot be paid or the hero is gone.
    void 处理旋风斩持续(double delta);
    // The whirlwind carried from the previous fight scene switched on again.
    void 恢复持续技能();

    // The root's pieces the executions use.
    engine::SceneTree* _获取场景树() const;
    void 技能日志(std::string_view 文本) { 写入战斗日志(文本); }
    void 写入战斗日志(std::string_view 文本);
    void _显示重要提示(std::string_view 文本, engine::Color 颜色 = 默认提示颜色);

    // The next fire wall's colour: the index moves on (wrapping after 7), then gives its entry.
    engine::Color 下一个火墙颜色();
    int64_t _火墙颜色序号 = 0;
    // Idle bullets of the gun and the MP5 and idle lightning lines: filled by their own code,
    // freed here when the module leaves.
    std::vector<engine::Weak<engine::Node>> _开枪子弹池, _mp5子弹池, _闪电连线池;
    void _释放对象池();
    void 清空数值缓存();
    // A jagged line between two points on the character layer, shown 0.3 s (fire colours on
    // request); nothing for a line shorter than 2 px.
    void _生成闪电连线(engine::Vec2 起点, engine::Vec2 终点, bool 火焰模式 = false);
    size_t 效果缓存条数() const { return _升级效果缓存.size(); }
    size_t 宝石缓存条数() const { return _宝石加成缓存.size(); }

    // The root's special-affix cache filled afresh from the worn weapon, relic and titles.
    // Nothing without a root.
    void 缓存特殊词条();
    int64_t _计算特殊词条加成(std::string_view 名称) const;
    static bool _通用称号匹配(std::string_view 称号键, std::string_view 名称);
    // The cached value; 0 for a name the cache lacks or without a root.
    int64_t _获取装备特殊词条加成(std::string_view 名称) const;


    // ---- Basic-attack procs, chain lightning and the line pool (战斗技能_普攻Proc.cpp,
    // 战斗技能_闪电链.cpp, 战斗技能_连线.cpp)
    static constexpr std::array<engine::Color, 5> 闪电链颜色表{
        engine::Color(0.3, 0.6, 1.0), engine::Color(1.0, 0.3, 0.9), engine::Color(0.3, 1.0, 0.8),
        engine::Color(1.0, 0.8, 0.2), engine::Color(1.0, 0.4, 0.4)};
    static constexpr double 闪电链首段等待 = 0.08;
    static constexpr double 闪电链前段等待 = 0.06;  // after the first two jumps
    static constexpr double 闪电链后段等待 = 0.04;
    static constexpr std::string_view 闪电链音效 = "资源/音乐/音效/闪电链.mp3";
    static constexpr double 连线停留 = 0.3, 连线淡出 = 0.2;
    static constexpr engine::Color 闪电颜色{0.15, 0.55, 1.0, 0.9};
    static constexpr engine::Color 火焰颜色{1.0, 0.3, 0.05, 0.9};

    // _处理普攻Proc, after a basic attack: rolls the skill's proc chance and runs its proc, which
    // deals its own damage (the base given is not used).
    // The proc chance: the skill's own, the gems' raises, and the affix of the three basic
    // attacks that have one (in percent).
    double _计算Proc概率(const engine::Dictionary& 功法, const engine::Dictionary& 效果);
    // The proc's executions. The cleave and the thunder chain strike enemies near the main
    // target (never the main target) without critical hits; the frost proc buffs the attack.
    void _执行烈火Cleave(主角* 英雄, 单位核心* 主目标, int64_t 基础伤害, const engine::Dictionary& 功法);
    void _执行雷霆连锁(主角* 英雄, 单位核心* 主目标, int64_t 基础伤害, const engine::Dictionary& 功法);
    void _执行寒冰攻击Buff(主角* 英雄, const engine::Dictionary& 功法);
    // The clone attack and the summoned clone: see the afterimages block.
    // _执行闪电链 (declared with the casting side): a chain from the first target to its nearest
    // neighbours, one attack roll for the chain and a crit roll per hit; jumps wait on the fight
    // scene's clock unless in fast mode.
    // Cells of 68 px cut towards zero; the larger of the two cell differences.
    static int64_t _单位格子距离(const 单位核心& 甲, const 单位核心& 乙);

    // _生成闪电连线 draws on the fight scene root, shown 0.3 s then faded out in 0.2 s.
    // The chain lightning's finer line in one of the five chain colours.
    void _生成五彩闪电连线(engine::Vec2 起点, engine::Vec2 终点, engine::Color 颜色);
    // An idle line node (or a new one) shown on the root, opaque white; nullptr without a root.
    闪电连线节点* _获取闪电绘制节点();
    // Detached; kept while fewer than 16 are idle, freed otherwise.
    void _回收闪电连线节点(闪电连线节点* 节点);
    static void _绘制闪电节点(闪电连线节点& 节点);
    // ---- end of procs


    void _exit_tree() override;

    // ---- Casting: the active-skill dispatcher, the shared skill hit, and the area, leap and
    // dash executions (the executions of the other modes are filled in by their own files).
    static constexpr double 崩山击时长 = 0.35;
    static constexpr double 冲刺时长 = 0.08;  // each dash leg, and the pause after a strike
    static constexpr double 范围旋风时长 = 2.5;
    static constexpr double 火墙间隔 = 0.18;
    static constexpr int64_t 神罚上限 = 12;

    // The numbers of one skill hit: the base of the hero's damage formula, the damage after
    // the multiplier and the skill-damage bonus (at least 1), and the crit roll's answer with
    // the critical multiplier applied (halves away from zero).
    struct 技能伤害 {
        int64_t 基础 = 0;
        int64_t 伤害 = 0;
        bool 暴击 = false;
    };
    // The hit's numbers without dealing them; the armour break and the skill-damage bonus come
    // from the hero's snapshot of this frame. The attack is rolled anew unless given.
    static 技能伤害 _计算技能伤害(主角& 英雄, 单位核心& 目标, double 倍率);
    static 技能伤害 _计算技能伤害(主角& 英雄, 单位核心& 目标, double 倍率, int64_t 攻击);
    // The skill hit every execution shares: the numbers above, then the target's 受到伤害.
    // Nothing (all zero) without a hero or target.
    static 技能伤害 _技能命中(主角* 英雄, 单位核心* 目标, double 倍率);
    static 技能伤害 _技能命中(主角* 英雄, 单位核心* 目标, double 倍率, int64_t 攻击);

    // One cast of an equipped skill by the hero: true when it took place (its damage may still
    // be on its way), false when nothing happened. Neither MP nor cooldowns are touched.
    bool 释放装备功法(const engine::Dictionary& 功法, 主角* 英雄);

    // Hits every visible live enemy whose own cell is within the radius (the larger of the two
    // cell differences); answers the number hit.
    int64_t _执行AoE(主角* 英雄, int64_t 半径格, double 倍率);
    // Leaps onto where the target stands now in 0.35 s and slams, hitting every visible live
    // enemy within the splash (pixels / 68) of the landing point.
    void _执行崩山击(主角* 英雄, 单位核心* 目标, int64_t 溅射格, double 倍率, std::string_view 名称);
    // Dashes from entry to entry (0.08 s a leg, 0.08 s after a strike); dead entries are
    // skipped without a pause. The log line counts every entry.
    void _执行狂风骤雨(主角* 英雄, const std::vector<单位核心*>& 目标列表, double 倍率, std::string_view 名称);
    // Units of the group "unit" that are visible, alive and of side 1.
    static bool _是可见存活敌人(const 单位核心* 单位);
    // The nearest visible live enemy to the point (the first of equals), or nullptr.
    单位核心* _获取最近存活敌人(engine::Vec2 点) const;
    // The root's live-enemy query of this frame: all of them, their count, and those within
    // 半径格 cells of a point (written into 输出); empty and 0 without a root.
    std::span<单位核心* const> _查询存活敌人() const;
    int64_t _查询存活敌人数量() const;
    void _查询存活敌人(engine::Vec2 位置, int64_t 半径格, std::vector<单位核心*>& 输出) const;
    // The point clamped onto the centres of the map's border cells; unchanged without a grid.
    engine::Vec2 _钳制到地图内(engine::Vec2 点) const;
    // The root's fast mode (speed level 2 or more); false without a root.
    bool _是倍速模式() const;

    // The executions that come with their own files (the procs' and the chain lightning's are in).
    void _执行闪电链(主角* 英雄, 单位核心* 首个目标, double 倍率, const engine::Dictionary& 效果,
                     std::string_view 名称);
    void _执行残影爆发(主角* 英雄, int64_t 数量, double 倍率, std::string_view 名称, const engine::Dictionary& 效果);
    单位核心* _选取火墙最佳目标(const std::vector<单位核心*>& 候选, const std::vector<单位核心*>& 已选,
                               double 半径像素);
    void _执行火墙(主角* 英雄, engine::Vec2 中心, int64_t 半径格, double 时长, double 间隔, double 倍率,
                   std::string_view 名称);
    void _延迟放置火墙(主角* 英雄, engine::Vec2 中心, int64_t 半径格, double 时长, double 间隔, double 倍率,
                       std::string_view 名称, double 延迟);
    void _执行VorelOut(主角* 英雄, engine::Vec2 发射点, 单位核心* 目标, int64_t 爆炸半径格, double 倍率,
                       std::string_view 名称);
    void _处理普攻Proc(const engine::Dictionary& 功法, 主角* 英雄, 单位核心* 目标, int64_t 基础伤害);
    // ---- end of casting

    // ---- Fire wall and bomb (战斗技能_火墙.cpp, 战斗技能_炸弹.cpp)
    static constexpr double 火墙最短间隔 = 0.1;
    static constexpr size_t 火墙择近阈值 = 30;  // more candidates than this: nearest the map's corner
    static constexpr double 炸弹偏移 = 68.0;    // blast point off the aim, at most, on each axis
    static constexpr double 炸弹步长 = 0.033;   // the flight's and the blast's timer
    // One blast at the point (global frame): its animation under the root, a skill hit on every
    // visible live enemy within the radius, and its log line. Nothing without a hero or root.
    void _Vorel爆炸(主角* 英雄, engine::Vec2 点, int64_t 爆炸半径格, double 倍率, std::string_view 名称);
    // Visible live enemies within 半径 px of the point (global frame), into 输出.
    void _收集范围敌人(engine::Vec2 点, double 半径, std::vector<单位核心*>& 输出) const;
    std::vector<单位核心*> _范围命中缓冲;
    // ---- end of fire wall and bomb

    // ---- Afterimages: ghostly copies of the hero, made once at the fight start (a pool of 30)
    // and shared by the clone attack, the afterimage burst and the summoned clones.
    static constexpr size_t _残影池容量 = 30;
    static constexpr double 残影缩放 = 0.6;
    static constexpr int 残影层级 = 100;
    static constexpr engine::Color 残影色调{1.0, 0.85, 1.0, 0.85};
    static constexpr std::string_view 召唤分身组 = "召唤分身";
    static constexpr double 分身飞行时长 = 0.15, 分身停顿 = 0.06, 分身淡出 = 0.1;
    static constexpr double 爆发飞行时长 = 0.4, 爆发命中宽度 = 40.0;
    static constexpr double 召唤近搜 = 408.0, 召唤远搜 = 680.0;
    // The template from the hero's visible pictures, then the 30 copies; nothing once made.
    void _初始化残影池(::战斗场景* 场景, engine::Node* 英雄);
    // The first hidden afterimage, detached and shown; nullptr when all are in use.
    engine::Node2D* _获取残影();
    // Back to the idle state, detached (it stays in the pool).
    void _回收残影(engine::Node2D* 残影);
    size_t 空闲残影数() const;
    // Clones one after another at the enemies nearest to the hero, each striking in turn.
    void _执行分身攻击(主角* 英雄, 单位核心* 主目标, int64_t 基础伤害, const engine::Dictionary& 功法);
    // A clone that stays a while and fights on its own, up to the summon limit.
    void _执行召唤分身(主角* 英雄, const engine::Dictionary& 功法);
    void 创建分身实例(主角* 英雄, double 倍率, double 分身伤害系数, double 持续);
    // The nearest live enemy strictly within the radius (px), the first of equals; or nullptr.
    单位核心* _寻找最近敌人(engine::Vec2 点, double 半径) const;
    std::vector<engine::Weak<engine::Node2D>> _残影池;
    engine::Weak<engine::Node2D> _残影模板;
    // ---- end of afterimages
    // ---- Guardian orbs
    // The colour of a slot's stand-in icon on the bar (basic attack, active, passive, aura);
    // the orbs of a passive method without its picture glow in the passive's colour.
    static engine::Color 替身图标颜色(size_t 槽位);
    // ---- Gun and MP5 basic attacks (战斗技能_枪械.cpp)
    static constexpr double 子弹出膛距离 = 42.0;   // px ahead of the hero
    static constexpr double 开枪扇形角 = 0.9;      // rad, the whole fan
    static constexpr double 环射命中半径 = 90.0;
    static constexpr double 连射间隔 = 0.1;        // s between two MP5 bullets
    // One gun shot: a fan of pellets at the aim, or a ring around the hero; with effects
    // hidden the shot is resolved at once along the pellets' lines. Nothing without a hero,
    // a root, or (fan) anything to aim at.
    void _执行开枪(主角* 英雄, 单位核心* 主目标, const engine::Dictionary& 功法);
    // One MP5 burst along the aim, bullet i leaving i × 0.1 s after the first from the same spot;
    // with effects hidden every enemy on the line takes the N hits at once.
    void _执行MP5(主角* 英雄, 单位核心* 主目标, const engine::Dictionary& 功法);
    // The angle of pellet i of N: fan from 起始角 over 扩散, or a ring with a random jitter of
    // up to half a step either way.
    static double _计算子弹发射角度(int64_t 序号, int64_t 数量, double 起始角, double 扩散, bool 环射);
    // Idle bullets from the pools (made anew when empty) and back into them: detached, kept
    // while the pool holds fewer than 40, else freed.
    穿透子弹* _获取开枪子弹();
    穿透子弹* _获取mp5子弹();
    void _回收开枪子弹(穿透子弹* 子弹);
    void _回收mp5子弹(穿透子弹* 子弹);
    // The numbers of one shot as the skill, its gems and the worn affixes give them.
    struct 枪械参数 {
        double 倍率 = 0.0;
        int64_t 数量 = 1;
        double 射程 = 0.0;
        double 速度 = 0.0;
        bool 环射 = false;
        double 命中半径 = 52.0;
    };
    枪械参数 _枪械参数(const engine::Dictionary& 功法, bool MP5);
    // ---- end of gun

private:
    struct 分身攻击进程;
    struct 召唤分身进程;
    void _分身攻击下一个(const std::shared_ptr<分身攻击进程>& 进程, size_t 序号);
    void _分身出击(const std::shared_ptr<分身攻击进程>& 进程, size_t 序号, engine::Weak<engine::Node2D> 残影, int64_t 段);
    void _召唤分身回合(const std::shared_ptr<召唤分身进程>& 进程);
    void _召唤分身结束(const std::shared_ptr<召唤分身进程>& 进程);
    void _释放残影池();

    engine::Dictionary* 索引() const;
    特殊词条缓存* 词条缓存() const;
    // The indexed entry of an id, or nullptr.
    const engine::Variant* 索引条目(std::string_view 功法ID) const;

    // A slot label's own place and size, kept while a two-line locked text borrows more room.
    struct 文字布局 {
        engine::Rect2 区域;
        int 字号 = 16;
        bool 已记录 = false;
    };
    const engine::Rect2& 文字原位(size_t 槽位, const engine::Label& 文字);
    void 文字复位(size_t 槽位, engine::Label& 文字);
    std::array<文字布局, 4> text_rest_{};

    std::unordered_map<std::string, engine::Dictionary> _升级效果缓存;
    std::unordered_map<std::string, double> _宝石加成缓存;
    std::string key_;  // reused for cache keys
    std::vector<单位核心*> _proc候选;  // reused by the procs (no allocation per attack)
};
