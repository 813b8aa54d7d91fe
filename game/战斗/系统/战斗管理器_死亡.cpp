// The death of a unit of the fight, settled in one handler: the kill counted for quests and
// statistics, the pet's end when the hero falls, the portal wave, the chest and gem loot, and
// for every other monster and boss the experience, the level-ups and the loot.
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/掉落物.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/系统/掉落管理器.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/经验公式.h"
#include "game/自动加载/音频管理.h"
#include "game/药剂生成器.h"
#include "game/遗物生成器.h"

using engine::Dictionary;
using engine::Variant;

namespace {

double bonus(const Dictionary& d, std::string_view key) { return d.get_float(key, 0.0); }

void play(std::string_view path) {
    if (AudioManager* audio = AudioManager::instance()) audio->播放音效(path);
}

}  // namespace

// Runs from the general to the special: counting first, then the branches for portal, chest and
// gem monsters, each of which returns, and last the common path. A new kind of monster with loot
// of its own needs its branch before the camp test, or it also gets the common loot.
void 战斗管理器::_on_单位死亡(单位核心* U) {
    if (U == nullptr) return;
    // Either test is enough, so a player unit is still recognised when the 主角 reference does not
    // point to it.
    const bool hero = U == static_cast<单位核心*>(主角.get()) || U->是(单位核心::玩家);
    const 单位核心::标记& tags = U->标记值();
    if (hero) _显示信息(engine::format("%s 被击败！", U->单位名称));
    // Portal monsters are left out of the kill count here. Chest and gem monsters are counted,
    // because their branches return only further down.
    if (!hero && !tags.is_portal_monster) {
        if (QuestManager* quests = QuestManager::instance()) quests->记录击杀();
        _按品质统计击杀(U);
    }
    if (hero) {
        // queue_free puts off the deletion, so the reference is cleared at once and later code no
        // longer finds the dying pet through it.
        if (单位核心* pet = 灵宠实例.get()) pet->queue_free();
        灵宠实例.reset();
    }
    if (tags.is_portal_monster) {
        // The tag is set before the call, so a second death report for the same monster, even one
        // raised during the call, does not start the wave again.
        if (!U->获取标记("portal_triggered", false).as_bool(false)) {
            U->设置标记("portal_triggered", true);
            _on_传送门怪物被击杀(U);
        }
        return;
    }
    if (tags.is_chest_monster) {
        _掉落宝箱怪奖励(U);
        return;
    }
    if (tags.is_gem_monster) {
        _掉落宝石怪物奖励(U);
        return;
    }
    if (U->阵营 != 1) return;

    // The experience is worked out before it is added, so the multipliers use the level held
    // before this kill. The level-ups are then settled before any loot is generated. A monster
    // without the tag counts as 5.
    _增加经验(_计算击杀经验(U->获取标记("exp_value", int64_t(5)).as_int(5)), U->单位名称);

    _生成怪物掉落(U);
    // Bosses skip this heap because _掉落Boss奖励 lays their spirit stones.
    if (!tags.is_boss) _生成灵石掉落(U);
    _尝试生成装备掉落(U);
    if (!tags.is_boss) {
        const std::string quality = U->获取标记("quality", "").as_string("");
        if (quality == "白色" || quality == "蓝色" || quality == "黄色") _生成功法残卷掉落(U, quality);
    }
    if (tags.is_boss) _掉落Boss奖励(U);
}

int64_t 战斗管理器::_计算击杀经验(int64_t 基础经验) const {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return 0;
    const int64_t L = gd->等级();
    double e = static_cast<double>(基础经验);
    e *= _当前经验倍率;
    // The two level factors multiply: 10 in all below level 100, 7.5 below 200, 5 below 1000, 3
    // below 2000, 2 below 3000, then 1. A base of 10 at level 150 becomes 75 before the other
    // factors.
    e *= L < 100 ? 2.0 : L < 200 ? 1.5 : 1.0;
    e *= L < 1000 ? 5.0 : L < 2000 ? 3.0 : L < 3000 ? 2.0 : 1.0;
    e *= 经验公式::玩家等级经验衰减系数(L);
    const double A = (bonus(gd->获取装备属性加成(), "经验获取_百分比") + bonus(gd->获取遗物加成(), "经验获取_百分比") +
                      bonus(gd->玩家._获取灵宠加成(), "经验获取_百分比")) /
                     100.0;
    const double T = bonus(gd->获取天赋属性加成(), "经验加成_百分比") / 100.0;
    const double R = bonus(gd->获取转生属性加成(), "经验加成_百分比") / 100.0;
    // The bonuses are added together before they multiply, so 10% from equipment and 20% from
    // talents give a factor of 1.3, not 1.32. With 75 experience and 50% in total the result is
    // 112.5, cut to 112.
    e *= 1.0 + A + T + R;
    // A negative fight multiplier (map talents) would take experience away: a kill gives 0.
    return std::max<int64_t>(engine::num::trunc_to_int(e), 0);
}

// Returns the number of levels gained, 0 if none. The experience event goes out before any level
// changes; the level-up event follows once, with the final level and the number of steps.
int64_t 战斗管理器::_增加经验(int64_t 经验, std::string_view 名称) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return 0;
    gd->设置当前经验(engine::num::add_sat(gd->当前经验(), 经验));
    if (EventBus* bus = EventBus::instance())
        bus->emit("经验获得", Dictionary{{"exp", 经验}, {"name", std::string(名称)}});
    const int64_t cap = gd->玩家等级上限();
    int64_t n = 0;
    // The need is read anew at each level. With 250 experience and needs of 100 and then 120, two
    // levels are gained and 30 remain. At the level cap the loop stops and the surplus stays in
    // the current experience.
    while (gd->等级() < cap) {
        const int64_t need = gd->获取经验上限();
        // A need of 0 or less would rise without end; the formula never gives one.
        if (need <= 0 || gd->当前经验() < need) break;
        gd->设置当前经验(gd->当前经验() - need);
        gd->设置等级(gd->等级() + 1);
        ++n;
    }
    if (n > 0) {
        if (EventBus* bus = EventBus::instance())
            bus->emit("等级提升", Dictionary{{"new_level", gd->等级()}, {"times", n}, {"exp", 经验},
                                            {"name", std::string(名称)}});
    }
    return n;
}

void 战斗管理器::_掉落宝箱怪奖励(单位核心* U) {
    const int64_t level = U->获取标记("level", int64_t(1)).as_int(1);
    const std::string quality = U->获取标记("quality", "黄色").as_string("黄色");
    if (_角色层() != nullptr) {
        const Dictionary amount = _获取宝箱怪灵石配置(level, quality);
        // Never a heap of 0 or fewer stones, whatever the fight's multiplier.
        const int64_t count = std::max<int64_t>(
            engine::num::floor_to_int(static_cast<double>(amount.get_int("count", 100)) * _当前金币倍率), 0);
        // A count of 0 skips the heap together with its message and sound; the revive stone below
        // is laid all the same.
        if (count > 0) {
            _放置掉落(Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", count}, {"quality", "白色"},
                                 {"type", "材料"}, {"category", "灵石"}, {"icon", "资源/掉落物/灵石.png"},
                                 {"color", "#FFFFFF"}},
                      U->position(), 20);
            _显示信息(engine::format("宝箱怪掉落了 %d 灵石！", count));
            play(灵石掉落音效);
        }
        _放置掉落(Dictionary{{"id", "revive_stone"}, {"name", "复活石"}, {"count", 1}, {"quality", "稀有"},
                             {"type", "消耗品"}, {"icon", "资源/掉落物/复活石.png"}, {"color", "#9b59b6"}},
                  U->position(), 30);
        _显示信息("宝箱怪掉落了 1 个复活石！");
    }
    // The potion at 2% and the orange piece at 30% are separate rolls, so a chest may give both or
    // neither. They stand outside the layer test because _放置掉落 itself does nothing without a
    // layer.
    if (engine::Random::real() < 0.02) {
        const Dictionary potion = 药剂生成器::生成药剂(level);
        if (!potion.empty()) _放置掉落(potion, U->position(), 20);
    }
    if (engine::Random::real() < 0.3) _掉落指定品质装备(U, "橙色");
}

void 战斗管理器::_掉落宝石怪物奖励(单位核心* U) {
    掉落管理器类* drops = 掉落管理器.get();
    if (drops == nullptr) return;
    const engine::Array items = drops->生成宝石怪物掉落(U->获取标记("level", int64_t(1)).as_int(1));
    if (_角色层() == nullptr) return;
    for (const Variant& v : items) {
        if (!v.is_dict()) continue;
        const Dictionary& item = v.dict_ref();
        // Laid with the count the generator gave; the spirit-stone multiplier plays no part here.
        _放置掉落(item, U->position(), 30);
        const std::string name = item.get_string("name", "");
        const int64_t count = item.get_int("count", 1);
        _显示信息(engine::format("获得 %s ×%d", name, count));
        if (EventBus* bus = EventBus::instance())
            bus->emit("物品获得", Dictionary{{"id", item.get_string("id", "")}, {"count", count}, {"name", name}});
    }
}

void 战斗管理器::_掉落Boss奖励(单位核心* U) {
    const int64_t level = U->获取标记("level", int64_t(1)).as_int(1);
    if (_角色层() != nullptr) {
        掉落管理器类* drops = 掉落管理器.get();
        const int64_t base = drops != nullptr ? drops->获取Boss灵石数量(level) : 500;
        const int64_t count =
            std::max<int64_t>(engine::num::floor_to_int(static_cast<double>(base) * _当前金币倍率), 0);
        if (count > 0) {
            _放置掉落(Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", count}, {"quality", "黄色"},
                                 {"type", "材料"}, {"category", "灵石"}, {"icon", "资源/掉落物/灵石.png"},
                                 {"color", "#FFD700"}},
                      U->position(), 20);
            _显示信息(engine::format("Boss掉落了 %d 灵石！", count));
            play(灵石掉落音效);
        }
        // Talents add to the base chance of 5%, and the sum is held at 1. Passing this roll does
        // not yet promise a relic: the quality roll and the level filter can both still end in
        // nothing.
        if (engine::Random::real() < std::min(0.05 + _地图天赋_遗物概率加成, 1.0)) {
            const double r = engine::Random::real();
            const double o = 0.02 + _地图天赋_橙遗物概率加成;
            const double y = 0.08 + _地图天赋_黄遗物概率加成;
            const double b = 0.15 + _地图天赋_蓝遗物概率加成;
            const double w = 0.25;
            // One roll is compared with running sums, so the order from orange to white matters.
            // Without talents the limits are 0.02, 0.10, 0.25 and 0.50: a roll of 0.05 is yellow,
            // 0.2 blue, 0.4 white, and 0.5 or more gives none. Talent bonuses widen their own band
            // and push the later ones up, which first eats into the share that gives nothing.
            std::string quality = r < o             ? "橙色遗物"
                                  : r < o + y       ? "黄色遗物"
                                  : r < o + y + b   ? "蓝色遗物"
                                  : r < o + y + b + w ? "白色遗物"
                                                      : "";
            // The filter comes before the generator, so the relic, the log entry and the chance of
            // no relic all follow the lowered quality.
            quality = _按等级过滤遗物品质(quality, level);
            if (!quality.empty()) {
                const Dictionary relic = 遗物生成器::生成遗物(level, quality, Dictionary(), _地图天赋_橙遗物_五词条加成);
                if (!relic.empty()) {
                    _放置掉落(relic, U->position(), 20);
                    const std::string name = relic.get_string("name", "遗物");
                    if (GlobalData* gd = GlobalData::instance())
                        gd->记录操作("遗物获取", engine::format("Boss掉落遗物「%s」（%s）", name, quality));
                    _显示信息(engine::format("Boss掉落了遗物：%s！", name));
                }
            }
        }
    }
    if (engine::Random::real() < std::min(0.3 + _地图天赋_红装概率加成, 1.0)) _掉落指定品质装备(U, "橙色");
}
