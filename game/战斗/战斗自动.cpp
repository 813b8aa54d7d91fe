/*
 * Handles the automatic fight, skill and revive switches and casts the equipped skill by itself
 * while its switch is on. A switch is written both to GlobalData and to the scene root, and the
 * automatic cast reads the root's copy. Casting is passed on to the scene's skill module, while
 * mana and cooldown are booked here.
 */
#include "game/战斗/战斗自动.h"

#include "engine/core/Log.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

void 战斗自动::_on_自动战斗切换(bool 开启) {
    if (GlobalData* gd = GlobalData::instance()) gd->自动战斗开关 = 开启;
    engine::Log::print(开启 ? "[自动战斗] 已开启" : "[自动战斗] 已关闭");
    if (战斗场景 == nullptr) return;
    战斗场景->_自动战斗开关 = 开启;
    // Only switching off needs more: the hero is stopped and the rest of his path dropped, so he
    // does not walk on along it.
    if (开启) return;
    if (主角* hero = 战斗场景->当前主角()) hero->_停止移动();
    战斗场景->_自动战斗路径.clear();
    战斗场景->_自动战斗路点索引 = 0;
}

void 战斗自动::_on_自动技能切换(bool 开启) {
    if (GlobalData* gd = GlobalData::instance()) gd->自动技能开关 = 开启;
    if (战斗场景 == nullptr) return;
    战斗场景->_自动技能开关 = 开启;
    // A timer of 0 lets the first check run on the next update instead of after a full interval.
    战斗场景->_自动技能计时 = 0.0;
    技能日志(开启 ? "[color=#5cb874]自动技能已开启[/color]" : "[color=#8a8a8a]自动技能已关闭[/color]");
}

void 战斗自动::_on_自动复活切换(bool 开启) {
    if (GlobalData* gd = GlobalData::instance()) gd->自动复活开关 = 开启;
    if (战斗场景 == nullptr) return;
    战斗场景->_自动复活开关 = 开启;
    技能日志(开启 ? "[color=#ffaa55]自动复活已开启[/color]" : "[color=#8a8a8a]自动复活已关闭[/color]");
}

// Opposite keys cancel out, and the result is not normalised: W and D together give (1, -1).
engine::Vec2 战斗自动::_计算移动方向() const {
    engine::Vec2 dir;
    if (战斗场景 == nullptr) return dir;
    const auto& held = 战斗场景->_wasd_held;  // W, S, A, D
    if (held[0]) dir.y -= 1;
    if (held[1]) dir.y += 1;
    if (held[2]) dir.x -= 1;
    if (held[3]) dir.x += 1;
    return dir;
}

void 战斗自动::技能日志(std::string_view 文本) {
    if (战斗场景 != nullptr) 战斗场景->写入战斗日志(文本);
}

// ---- auto skill -----------------------------------------------------------------------------

void 战斗自动::处理自动技能(double delta) {
    if (战斗场景 == nullptr || !战斗场景->_自动技能开关) return;
    ::战斗场景& s = *战斗场景;
    s._自动技能计时 -= delta;
    if (s._自动技能计时 > 0.0) return;
    // Restarted before the conditions are tested, so a failed attempt also waits a full interval.
    s._自动技能计时 = 自动技能间隔;

    const 战斗管理器* m = s.管理器();
    主角* hero = m != nullptr ? m->主角.get() : nullptr;
    GlobalData* gd = GlobalData::instance();
    // The automatic skill is the second equipped entry, index 1, so fewer than two entries leave
    // nothing to cast.
    if (hero == nullptr || hero->当前生命 <= 0 || gd == nullptr || gd->已装备功法.size() < 2) return;
    const engine::Variant& entry = gd->已装备功法[1];
    if (!entry.is_dict() || entry.dict_ref().empty()) return;
    const engine::Dictionary& skill = entry.dict_ref();
    const std::string id = skill.get_string("id");
    if (id.empty() || !gd->检查功法解锁(id)) return;

    // This skill is switched on rather than cast, so it skips the enemy, mana and cooldown tests
    // below and is left alone while active.
    if (id == 旋风斩ID) {
        if (!s._旋风斩激活) _开启旋风斩(skill, hero);
        return;
    }
    if (_存活敌人数量() == 0 || s._技能冷却剩余[1] > 0.0) return;
    const int64_t cost = _获取功法灵力消耗(skill);
    if (cost > 0 && gd->当前灵力() < cost) return;
    const double cooldown = _获取功法冷却(skill);
    // Mana and cooldown are booked after a successful cast, so a refused one costs nothing and can
    // be tried again at the next interval.
    if (!_释放装备功法(skill, hero)) return;
    gd->设置当前灵力(gd->当前灵力() - cost);
    s.更新灵力(gd->当前灵力(), s._缓存最大灵力);
    if (cooldown > 0.0) {
        // The remaining and the total time start out equal; a skill without a cooldown leaves both
        // as they were.
        s._技能冷却剩余[1] = cooldown;
        s._技能总冷却[1] = cooldown;
    }
}

void 战斗自动::_开启旋风斩(const engine::Dictionary& 功法, 主角* 英雄) {
    if (战斗场景 != nullptr && 战斗场景->战斗技能 != nullptr) 战斗场景->战斗技能->_开启旋风斩(功法, 1, 英雄);
}

int64_t 战斗自动::_获取功法灵力消耗(const engine::Dictionary& 功法) const {
    // Without the skill module the cost counts as 0, but the cast then fails as well, so nothing
    // is booked.
    return 战斗场景 != nullptr && 战斗场景->战斗技能 != nullptr ? 战斗场景->战斗技能->获取功法灵力消耗(功法) : 0;
}

double 战斗自动::_获取功法冷却(const engine::Dictionary& 功法) const {
    return 战斗场景 != nullptr && 战斗场景->战斗技能 != nullptr ? 战斗场景->战斗技能->获取功法冷却(功法) : 0.0;
}

bool 战斗自动::_释放装备功法(const engine::Dictionary& 功法, 主角* 英雄) {
    return 战斗场景 != nullptr && 战斗场景->战斗技能 != nullptr && 战斗场景->战斗技能->释放装备功法(功法, 英雄);
}

int64_t 战斗自动::_存活敌人数量() const { return 战斗场景 != nullptr ? 战斗场景->_查询存活敌人数量() : 0; }
