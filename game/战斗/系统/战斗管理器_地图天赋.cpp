// Map-talent bonuses of a normal fight: the talents' effect keys, then the fixed additions of
// four talent ids per level.
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;

// Turns the talents' effect dictionary into the bonus fields that _开始战斗 reads soon after for
// experience, spirit stones, monster count and boss chance. One table pairs each percent key with
// its member, so the reset, the reading and the log line walk the same list. The dictionary is
// read first and the per-level additions come on top of it.
void 战斗管理器::_计算地图天赋加成() {
    GlobalData* gd = GlobalData::instance();
    _地图天赋加成 = gd != nullptr ? gd->获取天赋属性加成() : Dictionary();

    struct 键 {
        const char* 名;
        double 战斗管理器::*成员;
    };
    static const 键 percent_keys[] = {
        {"地图经验_百分比", &战斗管理器::_地图天赋_经验加成},
        {"地图灵石掉落_百分比", &战斗管理器::_地图天赋_灵石加成},
        {"地图Boss概率_百分比", &战斗管理器::_地图天赋_Boss概率加成},
        {"地图Boss红装_概率", &战斗管理器::_地图天赋_红装概率加成},
        {"地图特殊事件_概率", &战斗管理器::_地图天赋_特殊事件加成},
        {"地图Boss遗物_概率", &战斗管理器::_地图天赋_遗物概率加成},
        {"地图Boss蓝遗物_概率", &战斗管理器::_地图天赋_蓝遗物概率加成},
        {"地图Boss黄遗物_概率", &战斗管理器::_地图天赋_黄遗物概率加成},
        {"地图Boss橙遗物_概率", &战斗管理器::_地图天赋_橙遗物概率加成},
        {"地图Boss橙遗物_五词条概率", &战斗管理器::_地图天赋_橙遗物_五词条加成},
        {"地图普通怪换界石_变经验几率", &战斗管理器::_地图天赋_普通怪换界石_变经验几率},
        {"地图魔法怪换界石_变经验几率", &战斗管理器::_地图天赋_魔法怪换界石_变经验几率},
        {"地图Boss换界石_变经验几率", &战斗管理器::_地图天赋_Boss换界石_变经验几率},
    };
    // Without this reset a key that is missing now would keep its value from an earlier call, and
    // the += lines below would pile up on it.
    _地图天赋_怪物数量加成 = 0;
    for (const 键& k : percent_keys) this->*k.成员 = 0.0;

    if (const Variant* v = _地图天赋加成.find("地图怪物数量_加成"); v != nullptr && v->is_number()) {
        _地图天赋_怪物数量加成 = v->as_int();
    }
    for (const 键& k : percent_keys) {
        const Variant* v = _地图天赋加成.find(k.名);
        // The dictionary holds percents and the fields hold fractions: 25 becomes 0.25. A missing
        // or non-numeric value leaves 0.0.
        if (v != nullptr && v->is_number()) this->*k.成员 = v->as_float() / 100.0;
    }

    if (gd != nullptr) {
        const Dictionary levels = gd->玩家天赋数据.get_dict("天赋等级");
        for (const Variant& t : gd->天赋配置表.get_dict("地图天赋树").get_array("技能列表")) {
            if (!t.is_dict()) continue;
            const std::string id = t.dict_ref().get_string("id");
            const int64_t level = levels.get_int(id, 0);
            if (level <= 0) continue;
            const double l = static_cast<double>(level);
            if (id == "map_refine") {
                // Level 3 takes 15 off the monster count, which may go below zero here, and adds
                // 0.3 to the experience bonus.
                _地图天赋_怪物数量加成 = engine::num::sub_sat(_地图天赋_怪物数量加成, engine::num::mul_sat(5, level));
                _地图天赋_经验加成 += 0.1 * l;
            } else if (id == "map_stone_plus_exp_minus") {
                _地图天赋_经验加成 -= 0.05 * l;
                _地图天赋_灵石加成 += 0.1 * l;
            } else if (id == "map_stone_minus_exp_plus") {
                _地图天赋_经验加成 += 0.1 * l;
                _地图天赋_灵石加成 -= 0.1 * l;
            } else if (id == "map_boss_red_upgrade") {
                _地图天赋_经验加成 += 0.05 * l;
                _地图天赋_红装概率加成 += 0.05 * l;
            }
        }
    }

    std::string line = engine::format("[战斗管理器] 地图天赋加成: 怪物数量=%d", _地图天赋_怪物数量加成);
    for (const 键& k : percent_keys) line += engine::format(" %s=%.1f%%", k.名, this->*k.成员 * 100.0);
    engine::Log::print(line);
}
