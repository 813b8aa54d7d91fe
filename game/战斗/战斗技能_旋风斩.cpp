// The skill module's whirlwind toggle: switched on and off instead of cast, paid for once per
// second of game time while it runs, and carried into the next fight scene through GlobalData.
// The whirlwind node itself (its ticks and drawing) is the effect library's.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;

namespace {

constexpr engine::Color kManaBlue{0.4, 0.7, 1.0};

int64_t whole(const Dictionary& d, std::string_view key, double fallback) {
    return int64_t(std::trunc(d.get_float(key, fallback)));
}

}  // namespace

void 战斗技能::_开启旋风斩(const Dictionary& 功法, int64_t 槽位, 主角* 英雄) {
    ::战斗场景* root = 战斗场景.get();
    GlobalData* gd = GlobalData::instance();
    if (root == nullptr || gd == nullptr || 英雄 == nullptr) return;
    const Dictionary effects = _获取升级后效果(功法);
    const int64_t per_second = whole(effects, "mp_per_second", 1);
    const int64_t mana = gd->当前灵力();
    if (mana < per_second) {
        const std::string text = engine::format("旋风斩灵力不足（需要 %d/秒，当前 %d）", per_second, mana);
        写入战斗日志(engine::format("[color=#4a8fbf]%s[/color]", text));
        _显示重要提示(text, kManaBlue);
        return;
    }
    // Never two at once: a whirlwind still running goes before the new one comes.
    if (engine::Node* old = root->_旋风斩节点.get()) old->queue_free();
    root->_旋风斩激活 = true;
    gd->旋风斩激活 = true;
    root->_旋风斩功法槽位 = 槽位;
    gd->旋风斩槽位 = 槽位;
    root->_旋风斩灵力计时 = 0.0;

    const int64_t cells = whole(effects, "radius", 3) + _获取装备特殊词条加成("旋风斩范围") +
                          int64_t(std::trunc(_获取宝石总加成(功法, "范围加成")));
    const double radius = double(cells) * 格子像素;
    const double interval = effects.get_float("hit_interval", 1.0);
    const double bonus = 1.0 + double(_获取装备特殊词条加成("旋风斩伤害")) / 100.0 + _获取宝石总加成(功法, "伤害加成");
    const int64_t damage =
        std::max<int64_t>(1, int64_t(std::trunc(double(英雄->攻击力) * effects.get_float("damage_mult", 0.33) * bonus)));
    root->_旋风斩节点 = 技能特效系统::生成旋风(damage, 英雄, radius, -1.0, interval);

    写入战斗日志("[color=#4a8fbf]旋风斩开启[/color]");
    _更新技能按钮高亮(槽位, true);
}

void 战斗技能::_关闭旋风斩() {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr) return;
    root->_旋风斩激活 = false;
    if (GlobalData* gd = GlobalData::instance()) {
        gd->旋风斩激活 = false;
        gd->旋风斩槽位 = -1;
    }
    if (engine::Node* node = root->_旋风斩节点.get()) node->queue_free();
    root->_旋风斩节点.reset();
    if (root->_旋风斩功法槽位 >= 0) _更新技能按钮高亮(root->_旋风斩功法槽位, false);
    root->_旋风斩功法槽位 = -1;
    写入战斗日志("[color=#8a8a8a]旋风斩关闭[/color]");
}

void 战斗技能::处理旋风斩持续(double delta) {
    ::战斗场景* root = 战斗场景.get();
    GlobalData* gd = GlobalData::instance();
    if (root == nullptr || gd == nullptr) return;
    const 主角* hero = root->当前主角();
    if (hero == nullptr || hero->当前生命 <= 0) {
        _关闭旋风斩();
        return;
    }
    root->_旋风斩灵力计时 += delta;
    if (root->_旋风斩灵力计时 < 1.0) return;
    root->_旋风斩灵力计时 -= 1.0;
    // The cost is read at the payment, from the skill now in the recorded slot.
    Dictionary skill;
    const int64_t slot = root->_旋风斩功法槽位;
    if (slot >= 0 && size_t(slot) < gd->已装备功法.size() && gd->已装备功法[size_t(slot)].is_dict())
        skill = gd->已装备功法[size_t(slot)].dict_ref();
    const int64_t per_second = whole(_获取升级后效果(skill), "mp_per_second", 1);
    const int64_t mana = gd->当前灵力();
    if (mana < per_second) {
        写入战斗日志("[color=#e85d3a]灵力耗尽，旋风斩关闭[/color]");
        _关闭旋风斩();
        return;
    }
    gd->设置当前灵力(mana - per_second);
    root->更新灵力(gd->当前灵力(), root->_缓存最大灵力);
}

void 战斗技能::恢复持续技能() {
    ::战斗场景* root = 战斗场景.get();
    GlobalData* gd = GlobalData::instance();
    if (root == nullptr || gd == nullptr || !root->is_inside_tree() || !gd->旋风斩激活) return;
    const int64_t slot = gd->旋风斩槽位;
    const engine::Array& slots = gd->已装备功法;
    const bool held = slot >= 0 && size_t(slot) < slots.size() && slots[size_t(slot)].is_dict() &&
                      slots[size_t(slot)].dict_ref().get_string("id") == 旋风斩ID;
    if (!held) {
        gd->旋风斩激活 = false;
        return;
    }
    主角* hero = root->当前主角();
    if (hero == nullptr) return;
    // Short of mana the carried flag stays: the next fight scene tries again.
    _开启旋风斩(slots[size_t(slot)].dict_ref(), slot, hero);
}
