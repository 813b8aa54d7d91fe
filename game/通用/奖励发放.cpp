/*
 * Turns loosely typed reward records into room requests for the bag, into grants on GlobalData and
 * into text for the player. 读物品 reads item rewards for all three, so they agree on names, counts
 * and defaults. It keeps no state of its own. 发放 trusts its caller to have asked 全部可放入 first,
 * while 发放可放入部分 does the test and the grant reward by reward.
 */
#include "game/通用/奖励发放.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;

namespace {

// Names the stones only in the room test; the grant goes through 增加灵石, so both must mean the same
// bag entry.
constexpr std::string_view kStoneId = "stone_001";

std::string 类型(const Dictionary& r) { return r.get_string("type"); }

// The fields of an item reward under a rule, with that rule's defaults.
struct 物品字段 {
    std::string id, 名称, 物品类型;
    int64_t 数量 = 1;
    Dictionary 数据;
};

// False means that the rule does not cover the type: gear and relics count only for redeem codes.
// The id is read before the name because a redeem reward without a name shows its id. A missing
// count means 1 here, whereas stones without a count are worth 0.
bool 读物品(const Dictionary& r, 奖励发放::规则 rule, 物品字段& f) {
    const std::string t = 类型(r);
    const bool redeem = rule == 奖励发放::规则::兑换码;
    if (t != "物品" && !(redeem && (t == "装备" || t == "遗物"))) return false;
    f.id = r.get_string("item_id");
    f.数量 = r.get_int("count", 1);
    f.名称 = r.get_string("name", redeem ? std::string_view(f.id) : std::string_view("物品"));
    if (t == "装备") {
        f.物品类型 = "装备";
        f.数据 = r.get_dict("equip_data");
    } else if (t == "遗物") {
        f.物品类型 = "遗物";
        f.数据 = r.get_dict("relic_data");
    } else {
        f.物品类型 = r.get_string("item_type", "材料");
    }
    return true;
}

}  // namespace

bool 奖励发放::所需放入(const Dictionary& 奖励, 规则 r, 放入需求& 需求) {
    if (类型(奖励) == "灵石") {
        const int64_t n = 奖励.get_int("count", 0);
        if (n <= 0) return false;
        需求 = {std::string(kStoneId), "材料", n, false};
        return true;
    }
    物品字段 f;
    if (!读物品(奖励, r, f) || f.id.empty()) return false;
    // As 添加物品 places them: at least one unit; its unique road for records and kinds.
    const bool unique = !f.数据.empty() || f.物品类型 == "药剂" || f.物品类型 == "宝石" || f.物品类型 == "遗物";
    需求 = {f.id, f.物品类型, std::max<int64_t>(1, f.数量), unique};
    return true;
}

// All needs go to the bag in one question: two rewards that each fit alone may not fit together.
// Entries that need no room are left out.
bool 奖励发放::全部可放入(const Array& 奖励列表, 规则 r) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return false;
    std::vector<放入需求> needs;
    for (const Variant& v : 奖励列表) {
        放入需求 n;
        if (v.is_dict() && 所需放入(v.dict_ref(), r, n)) needs.push_back(std::move(n));
    }
    std::vector<GlobalData::放入项> items;
    items.reserve(needs.size());
    for (const 放入需求& n : needs) items.push_back({n.id, n.类型, n.数量, n.独立条目});
    return gd->可全部放入(std::span<const GlobalData::放入项>(items));
}

bool 奖励发放::可放入(const Dictionary& 奖励, 规则 r) { return 全部可放入(Array{Variant(奖励)}, r); }

int64_t 奖励发放::增加经验(int64_t 数量) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || 数量 <= 0) return 0;
    const int64_t cap = gd->玩家等级上限();
    int64_t exp = gd->当前经验();
    // Stops at the largest value instead of overflowing when a huge grant meets existing
    // experience.
    exp = exp > std::numeric_limits<int64_t>::max() - 数量 ? std::numeric_limits<int64_t>::max() : exp + 数量;
    int64_t gained = 0;
    // The limit is read again after each level. With 50 held, 300 added and limits of 100 and then
    // 200, 350 pays for the first level, 250 for the second, and 50 remains: two levels gained. At
    // the level cap the rest is kept as experience.
    while (gd->等级() < cap) {
        const int64_t need = gd->获取经验上限();
        // A limit of zero or less ends the loop, as it would otherwise hand out levels for
        // nothing.
        if (need <= 0 || exp < need) break;
        exp -= need;
        gd->设置等级(gd->等级() + 1);
        ++gained;
    }
    gd->设置当前经验(exp);
    return gained;
}

// False is no sign of failure: stones and items return it after a normal grant, because they leave
// experience alone.
bool 奖励发放::发放(const Dictionary& 奖励, 规则 r) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return false;
    const bool redeem = r == 规则::兑换码;
    const std::string t = 类型(奖励);
    if (t == "灵石") {
        const int64_t n = 奖励.get_int("count", 0);
        gd->增加灵石(n);
        if (redeem) Log::print(format("[兑换码] 发放灵石 ×%d", n));
        return false;
    }
    if (t == "经验") {
        if (!redeem) return false;
        const int64_t n = 奖励.get_int("count", 0);
        const int64_t before_level = gd->等级();
        const int64_t before_exp = gd->当前经验();
        const int64_t gained = 增加经验(n);
        if (gained > 0) Log::print(format("[兑换码] 升级×%d，当前等级 Lv.%d", gained, gd->等级()));
        Log::print(format("[兑换码] 发放经验 ×%d", n));
        // Compared by value, because experience can change without a level gained, and a count of
        // zero changes neither.
        return gd->等级() != before_level || gd->当前经验() != before_exp;
    }
    物品字段 f;
    if (!读物品(奖励, r, f) || f.id.empty()) return false;
    gd->添加物品(f.id, f.名称, f.数量, f.物品类型, f.数据);
    if (redeem) {
        const char* what = t == "装备" ? "装备" : t == "遗物" ? "遗物" : "物品";
        Log::print(format("[兑换码] 发放%s %s ×%d", what, f.名称, f.数量));
    }
    return false;
}

奖励发放::结果 奖励发放::发放可放入部分(const Array& 奖励列表, 规则 r) {
    结果 out;
    for (const Variant& v : 奖励列表) {
        // Entries that are not records are dropped and do not appear among the rewards left over.
        if (!v.is_dict()) continue;
        const Dictionary& reward = v.dict_ref();
        if (!可放入(reward, r)) {
            out.未发放.push_back(v);
            continue;
        }
        if (发放(reward, r)) out.经验变化 = true;
    }
    return out;
}

std::string 奖励发放::描述(const Dictionary& 奖励, 规则 r) {
    const std::string t = 类型(奖励);
    if (t == "灵石" || t == "经验") return format("%s ×%d", t, 奖励.get_int("count", 0));
    物品字段 f;
    if (读物品(奖励, r, f)) return format("%s ×%d", f.名称, f.数量);
    // For types the rule does not cover: under the sign-in rule a nameless "装备" with count 2 reads
    // "装备 ×2".
    return format("%s ×%d", 奖励.get_string("name", t), 奖励.get_int("count", 0));
}

std::string 奖励发放::描述列表(const Array& 奖励列表, 规则 r) {
    std::string out;
    for (const Variant& v : 奖励列表) {
        if (!v.is_dict()) continue;
        if (!out.empty()) out += "、";
        out += 描述(v.dict_ref(), r);
    }
    return out;
}
