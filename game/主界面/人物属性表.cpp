/*
 * Turns the player's combined attributes, the equipped skills and the bonus sources into display
 * strings. _计算属性值 drives the rest: it gathers the inputs once, lets the helpers work out skill
 * reduction and aura values, then formats everything into one dictionary. Skill lookups go from a
 * loadout entry's id to the skill table, and a missing piece counts as no bonus instead of an
 * error. Two scales meet here: aura percentages are fractions (0.1 is 10%), while the other
 * percentages are already in percent.
 */
#include "game/主界面/人物属性表.h"

#include <algorithm>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/数字格式.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::format;

namespace {

// Falls back to one shared empty dictionary, so nested lookups such as "upgrade" then "per_level"
// can be chained without checks and end in default values. The result is a reference into d, valid
// only while d lives unchanged.
const Dictionary& dict_at(const Dictionary& d, std::string_view key) {
    static const Dictionary none;
    const Variant* v = d.find(key);
    return v != nullptr && v->is_dict() ? v->dict_ref() : none;
}

// The skill table's entry with that id, or null.
const Dictionary* skill_entry(const GlobalData& g, std::string_view id) {
    // The first match wins. The pointer leads into 全部功法数据 itself, so it must not be kept across a
    // change of that table.
    for (const Variant& v : g.全部功法数据) {
        if (v.is_dict() && v.dict_ref().get_string("id") == id) return &v.dict_ref();
    }
    return nullptr;
}

// The loadout entry's level: 1 when absent, and 0 or less counts as 1.
int64_t level_of(const Dictionary& slot) { return std::max<int64_t>(1, slot.get_int("level", 1)); }

// An index past the end, a value that is not a dictionary, an empty one and one without an id all
// count as an empty slot and give null.
const Dictionary* loadout_entry(const GlobalData& g, size_t i) {
    if (i >= g.已装备功法.size() || !g.已装备功法[i].is_dict()) return nullptr;
    const Dictionary& e = g.已装备功法[i].dict_ref();
    if (e.empty() || e.get_string("id").empty()) return nullptr;
    return &e;
}

}  // namespace

double 人物属性表::防御值减伤(double 防御, double 减伤系数) {
    if (防御 <= 0) return 0.0;
    // With a coefficient of 100, defence 300 gives 300 / 400, shown as 75; defence 900 would give
    // 90 but stops at 85. The early return also keeps a zero or negative defence out of the
    // division.
    return std::clamp(防御 / (防御 + 减伤系数), 0.0, 0.85) * 100.0;
}

double 人物属性表::_计算功法减伤(const GlobalData& 数据) {
    double total = 0;
    for (size_t i = 0; i < 数据.已装备功法.size(); ++i) {
        const Dictionary* slot = loadout_entry(数据, i);
        if (slot == nullptr) continue;
        const Dictionary* skill = skill_entry(数据, slot->get_string("id"));
        if (skill == nullptr) continue;
        const double base = dict_at(*skill, "effects").get_float("damage_reduction");
        // A skill with no base reduction is skipped even if its per-level table has one, so growth
        // alone adds nothing.
        if (base <= 0) continue;
        const double growth = dict_at(dict_at(*skill, "upgrade"), "per_level").get_float("damage_reduction");
        // Level 1 is the base value and growth starts at level 2: base 5 with growth 1 at level 3
        // gives 5 + 2 * 1 = 7 percent.
        total += base + static_cast<double>(level_of(*slot) - 1) * growth;
    }
    return total;
}

人物属性表::光环加成 人物属性表::_计算光环加成(const GlobalData& 数据) {
    光环加成 a;
    if (数据.已装备功法.size() <= 3) return a;
    // The index is zero-based, so this is the fourth loadout entry. An empty slot, an unknown id
    // or another type returns the all-zero struct, which the text builder shows as no aura.
    const Dictionary* slot = loadout_entry(数据, 3);
    if (slot == nullptr) return a;
    const Dictionary* skill = skill_entry(数据, slot->get_string("id"));
    if (skill == nullptr) return a;
    const Dictionary& effects = dict_at(*skill, "effects");
    const std::string type = effects.get_string("type");
    if (type != "aura" && type != "self_buff") return a;
    const Dictionary& growth = dict_at(dict_at(*skill, "upgrade"), "per_level");
    const double steps = static_cast<double>(level_of(*slot) - 1);
    // The key must be in effects; growth for a key found only in per_level is ignored. A base of
    // 0.1 with growth 0.02 at level 4 gives 0.16, that is 16%.
    auto value = [&](std::string_view key) {
        return effects.has(key) ? effects.get_float(key) + steps * growth.get_float(key) : 0.0;
    };
    a.攻击固定 = engine::num::trunc_to_int(value("atk_boost_aura"));
    a.攻击百分比 = value("atk_pct_boost");
    a.防御固定 = engine::num::trunc_to_int(value("def_boost_aura"));
    a.防御百分比 = value("def_pct_boost");
    a.生命百分比 = value("hp_pct_boost");
    a.闪避百分比 = value("dodge_pct_boost");
    return a;
}

std::string 人物属性表::_构建光环加成文本(const 光环加成& 光环) {
    std::vector<std::string> parts;
    // Flat and percentage parts share one entry, and a part that is not positive is left out: 50
    // and 0.16 for 攻击 give "攻击+50 攻击+16%".
    auto pair = [&parts](const char* name, int64_t flat, double fraction) {
        if (flat <= 0 && fraction <= 0) return;
        std::string part;
        if (flat > 0) part = format("%s+%d", name, flat);
        if (fraction > 0) {
            if (!part.empty()) part += " ";
            part += format("%s+%.0f%%", name, fraction * 100.0);
        }
        parts.push_back(part);
    };
    pair("攻击", 光环.攻击固定, 光环.攻击百分比);
    pair("防御", 光环.防御固定, 光环.防御百分比);
    if (光环.生命百分比 > 0) parts.push_back(format("生命+%.0f%%", 光环.生命百分比 * 100.0));
    if (光环.闪避百分比 > 0) parts.push_back(format("闪避+%.0f%%", 光环.闪避百分比 * 100.0));
    return parts.empty() ? std::string("未装备光环") : engine::str::join(parts, " | ");
}

Array 人物属性表::_构建经验加成明细(double 装备百分比, double 装备固定, double 天赋百分比, double 转生百分比,
                                   double 地图天赋百分比, int64_t 等级) {
    auto whole = [](double v) { return engine::num::trunc_to_int(v); };
    auto row = [](std::string_view source, std::string text) {
        return Variant(Dictionary{{"来源", source}, {"加成", std::move(text)}});
    };
    Array rows;
    // A flat bonus alone still prints the percentage first: 0 and 5 give "+0% +5".
    if (装备百分比 > 0 || 装备固定 > 0) {
        std::string text = format("+%d%%", whole(装备百分比));
        if (装备固定 > 0) text += format(" +%d", whole(装备固定));
        rows.push_back(row("装备/遗物", text));
    }
    if (天赋百分比 > 0) rows.push_back(row("天赋", format("+%d%%", whole(天赋百分比))));
    if (转生百分比 > 0) rows.push_back(row("转生", format("+%d%%", whole(转生百分比))));
    // Map talents are the one source tested against zero instead of for being positive, so a
    // penalty gets a row too. Its number brings its own minus sign, as in "-20%", which the popup
    // uses to pick the loss colour.
    if (地图天赋百分比 != 0) {
        const int64_t v = whole(地图天赋百分比);
        rows.push_back(row("地图天赋", 地图天赋百分比 > 0 ? format("+%d%%", v) : format("%d%%", v)));
    }
    // Levels below 100 get 100, levels 100 to 199 get 50, and from 200 on the row disappears.
    const int64_t newbie = 等级 < 100 ? 100 : 等级 < 200 ? 50 : 0;
    if (newbie > 0) rows.push_back(row("新手保护", format("+%d%%", newbie)));
    if (rows.empty()) rows.push_back(row("暂无经验加成", "—"));
    return rows;
}

Dictionary 人物属性表::_计算属性值(GlobalData& 数据) {
    const PlayerData& p = 数据.玩家;
    const PlayerData::全部属性 a = p.计算全部属性();
    const Dictionary bonus = p._获取外在加成();
    const double skill_reduction = _计算功法减伤(数据);
    const 光环加成 aura = _计算光环加成(数据);
    // The first percentage is divided by 100 and the aura's is not, because it is already a
    // fraction. The two multiply instead of adding: 100 flat, 50 percent and an aura of 0.5 give
    // 100 * 1.5 * 1.5 = 225.
    const double dodge = bonus.get_float("闪避值_固定") * (1.0 + bonus.get_float("闪避值_百分比") / 100.0) *
                         (1.0 + aura.闪避百分比);
    auto big = [](double v) { return 数字格式::大数字(v); };

    // The keys must match 属性行 in 人物属性弹框; one renamed only here would show there as "0".
    Dictionary sheet;
    sheet.set("生命", big(static_cast<double>(a.最大生命)));
    sheet.set("灵力", big(static_cast<double>(a.灵力上限)));
    sheet.set("攻击", format("%s-%s", big(static_cast<double>(a.攻击力最小值)), big(static_cast<double>(a.攻击力最大值))));
    sheet.set("防御", big(static_cast<double>(a.防御力)));
    sheet.set("防御值减伤", format("%.1f%%", 防御值减伤(static_cast<double>(a.防御力), static_cast<double>(GlobalData::减伤系数))));
    sheet.set("暴击率", format("%.1f%%", a.暴击率));
    sheet.set("暴击伤害", format("%.0f%%", a.暴击伤害));
    sheet.set("攻击速度", format("%.1f", a.攻击速度));
    sheet.set("生命恢复", format("%.1f/s", bonus.get_float("生命恢复_固定")));
    sheet.set("灵力恢复", format("%.1f/s", bonus.get_float("灵力恢复_固定")));
    // This total already contains the skill part that the next row shows by itself: 10 from the
    // attributes and 7 from skills read "17.0%" and "7%".
    sheet.set("伤害减免", format("%.1f%%", a.伤害减免 + skill_reduction));
    sheet.set("功法减伤", format("%.0f%%", skill_reduction));
    sheet.set("闪避值", big(static_cast<double>(engine::num::trunc_to_int(dodge))));
    sheet.set("闪避率", format("%.1f%%", a.闪避率));
    sheet.set("近战减伤", format("%.1f%%", a.近战减伤));
    sheet.set("远程减伤", format("%.1f%%", a.远程减伤));
    sheet.set("格挡率", format("%.1f%%", a.格挡率));
    sheet.set("格挡减伤", format("%.1f%%", a.格挡伤害减免));
    sheet.set("光环加成", _构建光环加成文本(aura));
    sheet.set("经验加成明细",
              _构建经验加成明细(bonus.get_float("经验获取_百分比"), bonus.get_float("经验获取_固定"),
                                数据.获取天赋属性加成().get_float("经验加成_百分比"),
                                数据.获取转生属性加成().get_float("经验加成_百分比"),
                                数据.获取地图天赋经验加成百分比(), 数据.等级()));
    return sheet;
}
