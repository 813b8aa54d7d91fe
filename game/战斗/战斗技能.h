#pragma once
// The fight's skill module, one of the components the fight scene root creates. This is its
// number side: the skill index of the fight, the default basic attack, and every number of an
// equipped skill (effects at its level, mana cost, cooldown, support-gem values), computed
// here and nowhere else; and the special-affix sums that the root keeps for the whole fight.
//
// The skill index and the special-affix cache belong to the root; the module reaches them
// through its back-reference and does without them (no index, no affixes) when it has none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Vec2.h"
#include "engine/scene/Node.h"

class 战斗场景;
class 特殊词条缓存;
class 主角;
class 单位核心;

class 战斗技能 : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗技能模块";
    static constexpr std::string_view 默认普攻ID = "atk_001";
    static constexpr size_t _效果缓存上限 = 64;
    static constexpr size_t _宝石缓存上限 = 256;

    战斗技能();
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

    // The fight start's application of the skill effects: the number caches start empty and
    // the special affixes are summed.
    void 应用功法效果();
    // The skill bar, its taps, the lasting skills, the icon scaling and the afterimage pool come
    // with the skill-bar and execution code; until then these change nothing.
    void 同步技能栏();
    void 绑定技能栏点击();
    void 恢复持续技能();
    void 缩放技能图标();
    void _初始化残影池(::战斗场景* 场景, engine::Node* 英雄);
    void 清空数值缓存();
    // Casting by button, the whirlwind switch, the gun shots and the basic attack's procs come
    // with the skill-execution code; until then no skill is cast (false) and these do nothing.
    bool 释放装备功法(const engine::Dictionary& 功法, 主角* 英雄);
    void _开启旋风斩(const engine::Dictionary& 功法, int64_t 槽位, 主角* 英雄);
    void _关闭旋风斩();
    void _处理普攻Proc(const engine::Dictionary& 功法, 主角* 英雄, 单位核心* 主目标, int64_t 基础伤害);
    void _执行开枪(主角* 英雄, 单位核心* 主目标, const engine::Dictionary& 功法);
    void _执行MP5(主角* 英雄, 单位核心* 主目标, const engine::Dictionary& 功法);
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

private:
    engine::Dictionary* 索引() const;
    特殊词条缓存* 词条缓存() const;
    // The indexed entry of an id, or nullptr.
    const engine::Variant* 索引条目(std::string_view 功法ID) const;

    std::unordered_map<std::string, engine::Dictionary> _升级效果缓存;
    std::unordered_map<std::string, double> _宝石加成缓存;
    std::string key_;  // reused for cache keys
};
