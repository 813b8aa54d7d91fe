// The fire wall: its choice of target, the burning ground and the ticks that burn whoever
// stands in it, and the walls placed a little later.
//
// A wall lives in its timer node under the fight root, so it ends with the fight. Its ticks
// check the hero again each time: a hero that is gone ends the wall without damage. The
// attack, the armour break and the skill-damage bonus are read once, when the wall is placed;
// the crit is rolled for each hit.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Numbers.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/SceneTreeTimer.h"
#include "engine/scene/Timer.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"

using engine::Vec2;

单位核心* 战斗技能::_选取火墙最佳目标(const std::vector<单位核心*>& 候选, const std::vector<单位核心*>& 已选,
                                     double 半径像素) {
    auto taken = [&已选](const 单位核心* u) { return std::find(已选.begin(), 已选.end(), u) != 已选.end(); };
    单位核心* best = nullptr;
    if (候选.size() > 火墙择近阈值) {
        // Among many, the cheap answer: the one nearest the map's top-left corner.
        double best_d = 0.0;
        for (单位核心* u : 候选) {
            if (u == nullptr || taken(u)) continue;
            const double d = u->global_position().length_squared();
            if (best == nullptr || d < best_d) best = u, best_d = d;
        }
        return best;
    }
    const double r2 = 半径像素 * 半径像素;
    int64_t best_n = -1;
    for (单位核心* u : 候选) {
        if (u == nullptr || taken(u)) continue;
        const Vec2 p = u->global_position();
        int64_t n = 0;
        for (const 单位核心* o : 候选)
            if (o != nullptr && o->global_position().distance_squared_to(p) <= r2) ++n;
        if (n > best_n) best = u, best_n = n;
    }
    return best;
}

void 战斗技能::_收集范围敌人(Vec2 点, double 半径, std::vector<单位核心*>& 输出) const {
    输出.clear();
    engine::SceneTree* t = engine::SceneTree::instance();
    if (t == nullptr) return;
    const double r2 = 半径 * 半径;
    for (engine::Node* n : t->group_view("unit")) {
        单位核心* u = 单位核心::转单位(n);
        if (_是可见存活敌人(u) && u->global_position().distance_squared_to(点) <= r2) 输出.push_back(u);
    }
}

namespace {

// What one wall keeps across its ticks.
struct 火墙状态 {
    engine::Weak<主角> 英雄;
    engine::Weak<::战斗场景> 场景;
    engine::Weak<engine::Timer> 计时器;
    Vec2 中心;
    double 半径 = 0, 时长 = 0, 步长 = 0, 倍率 = 1, 已燃烧 = 0;
    int64_t 攻击 = 0;
    double 破甲 = 0, 技能加成 = 0;
};

}  // namespace

void 战斗技能::_执行火墙(主角* 英雄, Vec2 中心, int64_t 半径格, double 时长, double 间隔, double 倍率,
                          std::string_view) {
    ::战斗场景* root = 战斗场景.get();
    if (英雄 == nullptr || root == nullptr) return;
    auto w = std::make_shared<火墙状态>();
    w->半径 = double(半径格) * 格子像素;
    技能特效系统::放置火墙(root, root->to_local(中心), w->半径, 时长, 下一个火墙颜色());

    const PlayerData::全部属性& a = 英雄->属性();
    w->攻击 = 英雄->获取实际攻击力();
    w->破甲 = a.破甲;
    w->技能加成 = a.技能伤害加成 / 100.0;
    w->英雄 = engine::Weak<主角>(英雄);
    w->场景 = engine::Weak<::战斗场景>(root);
    w->中心 = 中心;
    w->时长 = 时长;
    w->步长 = std::max(间隔, 火墙最短间隔);
    w->倍率 = 倍率;

    auto* timer = root->add_child(new engine::Timer("火墙TickTimer"));
    w->计时器 = engine::Weak<engine::Timer>(timer);
    timer->set_wait_time(w->步长);
    const engine::Weak<战斗技能> self(this);
    timer->timeout.connect(engine::Callable(timer, "火墙伤害", [w, self] {
        engine::Timer* tm = w->计时器.get();
        主角* hero = w->英雄.get();
        战斗技能* skills = self.get();
        auto end = [tm] {
            if (tm != nullptr) {
                tm->stop();
                tm->queue_free();
            }
        };
        if (w->场景.get() == nullptr || tm == nullptr || hero == nullptr || skills == nullptr) return end();
        w->已燃烧 += w->步长;
        if (w->已燃烧 >= w->时长 - 0.001) return end();
        // The buffer is taken out while the hits run: a hit may start another wall or blast.
        std::vector<单位核心*> inside;
        inside.swap(skills->_范围命中缓冲);
        skills->_收集范围敌人(w->中心, w->半径, inside);
        for (单位核心* u : inside) {
            const int64_t base = 主角::计算最终伤害(w->攻击, u->防御力, w->破甲);
            int64_t damage =
                std::max<int64_t>(1, engine::num::trunc_to_int(double(base) * w->倍率 * (1.0 + w->技能加成)));
            const bool crit = hero->是否触发双倍伤害();
            if (crit) damage = engine::num::round_half_away(double(damage) * hero->获取暴击伤害倍率());
            u->受到攻击(damage, crit, "持续", "近战", false);
        }
        inside.clear();
        if (战斗技能* again = self.get()) again->_范围命中缓冲.swap(inside);
    }));
    timer->start();
}

void 战斗技能::_延迟放置火墙(主角* 英雄, Vec2 中心, int64_t 半径格, double 时长, double 间隔, double 倍率,
                              std::string_view 名称, double 延迟) {
    if (延迟 <= 0.0) return _执行火墙(英雄, 中心, 半径格, 时长, 间隔, 倍率, 名称);
    ::战斗场景* root = 战斗场景.get();
    engine::SceneTree* t = _获取场景树();
    if (英雄 == nullptr || root == nullptr || t == nullptr) return;
    const engine::Weak<主角> hero(英雄);
    const engine::Weak<::战斗场景> scene(root);
    const engine::Weak<战斗技能> self(this);
    const std::string name(名称);
    // Bound to the root: a fight that closes first places nothing.
    t->create_timer(延迟, false, false)
        ->timeout.connect(engine::Callable(root, "延迟火墙", [=] {
            战斗技能* skills = self.get();
            if (hero.get() == nullptr || scene.get() == nullptr || skills == nullptr) return;
            skills->_执行火墙(hero.get(), 中心, 半径格, 时长, 间隔, 倍率, name);
        }));
}
