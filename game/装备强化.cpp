/*
 * Works out the cost, success chance, stat multiplier and refund of equipment enhancement from a
 * remote table, and carries out attempts and resets. Lookups go from the cached table to the
 * quality grade and then to the row of the wanted level. 执行强化 and 重置强化 report the resulting level
 * in the dictionary they return, and currency is checked, taken and given back through the
 * callers' callbacks. A piece without a stored level counts as level 0.
 */
#include "game/装备强化.h"

#include <vector>

#include "engine/core/Random.h"
#include "game/词条数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

Dictionary 装备强化::_配置缓存;

const Dictionary& 装备强化::_读取配置() {
    // An empty cache means nothing usable was read yet, so a failed or empty read is tried again
    // on the next call.
    if (!_配置缓存.empty()) return _配置缓存;
    if (RemoteConfig* rc = RemoteConfig::instance()) {
        Variant table = rc->读取JSON(强化配置路径);
        if (table.is_dict() && !table.dict_ref().empty()) _配置缓存 = table.dict_ref();
    }
    return _配置缓存;
}

void 装备强化::_清除配置缓存() { _配置缓存 = Dictionary(); }

bool 装备强化::是否可强化(const Dictionary& 装备) {
    return !装备.get_string("special_quality").empty() || 装备.get_string("quality") == "红色";
}

// The view can point into the string held by 装备, so use it before that dictionary changes or goes
// away.
std::string_view 装备强化::获取品质档位(const Dictionary& 装备) {
    const Variant* grade = 装备.find("special_quality");
    if (grade != nullptr && grade->is_string() && !grade->as_string().empty()) return grade->as_string();
    return "红色";
}

int64_t 装备强化::获取强化等级(const Dictionary& 装备) { return 装备.get_int("强化等级", 0); }

bool 装备强化::是否满级(const Dictionary& 装备) { return 获取强化等级(装备) >= 强化上限; }

const Dictionary& 装备强化::_获取等级行(const Dictionary& 装备, int64_t 等级) {
    // Gives the failure paths something to return by reference that outlives the call; callers
    // test it with empty().
    static const Dictionary none;
    const Dictionary& table = _读取配置();
    const Variant* tiers = table.find("品质");
    if (tiers == nullptr || !tiers->is_dict()) return none;
    const Variant* tier = tiers->dict_ref().find(获取品质档位(装备));
    if (tier == nullptr || !tier->is_dict()) return none;
    const Variant* rows = tier->dict_ref().find("每级");
    if (rows == nullptr || !rows->is_array()) return none;
    for (const Variant& row : rows->array_ref()) {
        // The first row with the level wins if the table holds it twice.
        if (row.is_dict() && row.dict_ref().get_int("等级", 0) == 等级) return row.dict_ref();
    }
    return none;
}

Dictionary 装备强化::获取强化消耗(const Dictionary& 装备) {
    const int64_t level = 获取强化等级(装备);
    if (level >= 强化上限) return Dictionary();
    // A row describes the step that reaches its level, so a piece at level 3 reads row 4.
    const Dictionary& row = _获取等级行(装备, level + 1);
    if (row.empty()) return Dictionary();
    return Dictionary{{"强化石", row.get_int("强化石", 0)}, {"灵石", row.get_int("灵石", 0)}};
}

double 装备强化::获取成功率(const Dictionary& 装备) {
    const int64_t level = 获取强化等级(装备);
    if (level >= 强化上限) return 0.0;
    const Dictionary& row = _获取等级行(装备, level + 1);
    // A missing row or a missing rate gives 1.0, while the cap above gives 0.0.
    return row.empty() ? 1.0 : row.get_float("成功率", 1.0);
}

double 装备强化::获取强化倍率(const Dictionary& 装备) {
    const int64_t level = 获取强化等级(装备);
    // An unenhanced piece needs no table.
    if (level == 0) return 1.0;
    const Variant* ratio = _读取配置().find("每级提升比例");
    // Uses the built-in ratio unless the table holds a number. A ratio of 0.1 at level 5 gives
    // 1.5.
    const double r = ratio != nullptr && ratio->is_number() ? ratio->as_float() : 每级提升比例;
    return 1.0 + r * static_cast<double>(level);
}

bool 装备强化::是否特殊词条(std::string_view 词条ID) { return 词条数据::是特殊编号(词条ID) || 词条ID == "a_08"; }

bool 装备强化::是否享受强化加成(std::string_view 词条ID) {
    return !是否特殊词条(词条ID) && 词条ID != "w_06" && 词条ID != "w_07";
}

Dictionary 装备强化::应用强化到词条(const Dictionary& final_stats, double 倍率) {
    // Without a boost the values keep their types in a deep copy; above 1.0 each becomes a real,
    // so 10 at 1.2 turns into 12.0.
    if (倍率 <= 1.0) return final_stats.duplicate(true);
    Dictionary out;
    for (const auto& [key, value] : final_stats) out.set(key, Variant(value.as_float() * 倍率));
    return out;
}

// Checks both currencies before taking either, so a shortage found by a check costs nothing. The
// roll comes after both deductions have succeeded.
Dictionary 装备强化::执行强化(Dictionary 装备, const 数量回调& 检查强化石, const 数量回调& 检查灵石,
                              const 数量回调& 扣除强化石, const 数量回调& 扣除灵石, const 数量回调& 返还强化石) {
    const int64_t level = 获取强化等级(装备);
    auto refused = [level](std::string_view message) {
        return Dictionary{{"成功", false}, {"强化等级", level}, {"消息", message}};
    };
    if (level >= 强化上限) return refused(消息_已满级);

    const Dictionary cost = 获取强化消耗(装备);
    const int64_t stones = cost.get_int("强化石", 0);
    const int64_t spirit = cost.get_int("灵石", 0);
    const double chance = 获取成功率(装备);

    // An empty check or deduct callback counts as a refusal, so the attempt stops there.
    auto ask = [](const 数量回调& f, int64_t n) { return f ? f(n) : false; };
    if (!ask(检查强化石, stones)) return refused(消息_强化石不足);
    if (!ask(检查灵石, spirit)) return refused(消息_灵石不足);
    // A deduction may still refuse after its check passed; at this point nothing has been taken.
    if (!ask(扣除强化石, stones)) return refused(消息_强化石不足);
    if (!ask(扣除灵石, spirit)) {
        // The stones were taken for an attempt that never happened.
        if (返还强化石) 返还强化石(stones);
        return refused(消息_灵石不足);
    }

    if (engine::Random::real() < chance) {
        装备.set("强化等级", Variant(level + 1));
        return Dictionary{{"成功", true}, {"强化等级", level + 1}, {"消耗", cost}, {"消息", 消息_成功}};
    }
    // A failed roll keeps the level, but the cost stays spent and is reported like that of a
    // success.
    return Dictionary{{"成功", false}, {"强化等级", level}, {"消耗", cost}, {"消息", 消息_失败}};
}

int64_t 装备强化::_累计消耗(const Dictionary& 装备, std::string_view 键) {
    const int64_t level = 获取强化等级(装备);
    if (level <= 0) return 0;
    const Dictionary& table = _读取配置();
    const Variant* tiers = table.find("品质");
    if (tiers == nullptr || !tiers->is_dict()) return 0;
    const Variant* tier = tiers->dict_ref().find(获取品质档位(装备));
    if (tier == nullptr || !tier->is_dict()) return 0;
    const Variant* rows = tier->dict_ref().find("每级");
    if (rows == nullptr || !rows->is_array()) return 0;
    // One pass over the rows: the first row of each level from 1 to the current one counts,
    // however large a stored level may be.
    std::vector<int64_t> seen;
    int64_t sum = 0;
    for (const Variant& row : rows->array_ref()) {
        if (!row.is_dict()) continue;
        const int64_t at = row.dict_ref().get_int("等级", 0);
        // Rows above the current level are steps not taken yet: at level 2, rows 1 and 2 count and
        // row 3 does not.
        if (at < 1 || at > level) continue;
        bool first = true;
        // Skipping repeated levels matches _获取等级行, which also charges by the first row of a level.
        for (int64_t s : seen) first = first && s != at;
        if (!first) continue;
        seen.push_back(at);
        sum += row.dict_ref().get_int(键, 0);
    }
    return sum;
}

int64_t 装备强化::获取累计强化石消耗(const Dictionary& 装备) { return _累计消耗(装备, "强化石"); }

int64_t 装备强化::获取累计灵石消耗(const Dictionary& 装备) { return _累计消耗(装备, "灵石"); }

Dictionary 装备强化::重置强化(Dictionary 装备, const std::function<bool(int64_t, int64_t)>& 可返还) {
    const int64_t level = 获取强化等级(装备);
    if (level <= 0) {
        return Dictionary{{"成功", false}, {"强化等级", 0}, {"返还强化石", 0}, {"返还灵石", 0}, {"消息", 消息_未强化}};
    }
    // The floor of the half, in whole numbers (a table may hold anything).
    auto half = [](int64_t n) { return n / 2 - (n < 0 && n % 2 != 0 ? 1 : 0); };
    // Rows of 1, 2 and 4 stones at level 3 add up to 7 and refund 3. For -7, division gives -3 and
    // the correction makes it -4.
    const int64_t stones = half(获取累计强化石消耗(装备));
    const int64_t spirit = half(获取累计灵石消耗(装备));
    // The callback receives both amounts and can veto the reset, which leaves the level as it was.
    // An empty callback counts as consent.
    if (可返还 && !可返还(stones, spirit)) {
        return Dictionary{
            {"成功", false}, {"强化等级", level}, {"返还强化石", 0}, {"返还灵石", 0}, {"消息", 消息_无法返还}};
    }
    // The level is cleared after the amounts are computed, because they are summed from it.
    装备.set("强化等级", Variant(0));
    return Dictionary{
        {"成功", true}, {"强化等级", 0}, {"返还强化石", stones}, {"返还灵石", spirit}, {"消息", 消息_已重置}};
}
