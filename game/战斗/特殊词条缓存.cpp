/*
 * Adds up, for each listed name, the matching numbers from a weapon, a relic and the title
 * bonuses, and keeps the whole-number results for quick lookup. 构建 runs 计算 once per name, and 获取
 * only searches the finished array. Later changes of equipment or titles show up only after
 * another 构建.
 */
#include "game/战斗/特殊词条缓存.h"

#include <cmath>
#include <optional>

#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;

namespace {

struct 累计 {
    double 正数和 = 0.0;
    std::optional<double> 最轻负数;

    void 计入(const Variant& v) {
        if (!v.is_number()) return;
        const double x = v.as_float();
        // Among negatives the one nearest zero wins: -3 and -1 leave -1.
        if (x >= 0) 正数和 += x;
        else if (!最轻负数 || x > *最轻负数) 最轻负数 = x;
    }
};

void 累计装备(累计& acc, std::string_view 名称, const Dictionary& 装备) {
    if (装备.empty()) return;
    const Variant* affixes = 装备.find("词条");
    if (affixes == nullptr || !affixes->is_array()) return;
    for (const Variant& affix : affixes->array_ref()) {
        if (!affix.is_dict()) continue;
        const Variant* stats = affix.dict_ref().find("final_stats");
        if (stats == nullptr || !stats->is_dict()) continue;
        // Matching is by substring, so a longer key that contains the name counts as well.
        for (const auto& [key, v] : stats->dict_ref())
            if (engine::str::contains(key, 名称)) acc.计入(v);
    }
}

}  // namespace

void 特殊词条缓存::构建() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) {
        // Without the global data, old values are cleared so that they cannot pass for this
        // fight's.
        清空();
        return;
    }
    构建(gd->已装备栏.get_dict("武器"), gd->已装备栏.get_dict("遗物"), gd->获取佩戴称号加成());
}

void 特殊词条缓存::构建(const Dictionary& 武器, const Dictionary& 遗物, const Dictionary& 称号加成) {
    for (size_t i = 0; i < 名称表.size(); ++i) values_[i] = 计算(名称表[i], 武器, 遗物, 称号加成);
    built_ = true;
}

void 特殊词条缓存::清空() {
    values_.fill(0);
    built_ = false;
}

int64_t 特殊词条缓存::获取(std::string_view 名称) const {
    for (size_t i = 0; i < 名称表.size(); ++i)
        if (名称表[i] == 名称) return values_[i];
    return 0;
}

int64_t 特殊词条缓存::计算(std::string_view 名称, const Dictionary& 武器, const Dictionary& 遗物,
                           const Dictionary& 称号加成) {
    累计 acc;
    累计装备(acc, 名称, 武器);
    累计装备(acc, 名称, 遗物);
    for (const auto& [key, v] : 称号加成)
        if (engine::str::contains(key, 名称) || 通用称号匹配(key, 名称)) acc.计入(v);
    // The whole number is taken after the negative is added, so -0.5 alone counts as nothing.
    return engine::num::trunc_to_int(std::ceil(acc.正数和) + acc.最轻负数.value_or(0.0));
}

bool 特殊词条缓存::通用称号匹配(std::string_view 称号键, std::string_view 名称) {
    // One general title feeds every listed name with this ending, such as "火墙伤害" and "开枪伤害".
    if (称号键 == "全技能伤害") return engine::str::ends_with(名称, "伤害");
    if (称号键 == "全技能范围") return engine::str::ends_with(名称, "范围");
    if (称号键 == "全技能连锁") return 名称 == "闪电链连锁数";
    return false;
}
