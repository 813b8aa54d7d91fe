/*
 * Generates relic records from a level or a fixed quality. The quality decides how many affixes
 * are drawn from the general and skill tables and the range of the base value; each affix is
 * copied, its numbers are rolled into the copy, and the copies are gathered in an ordered list.
 * That order matters, because the name and the icon are taken by position from the list. The
 * helpers at the top classify affixes by id and first attribute name, and the positions of special
 * entries in the skill table are worked out once and kept.
 */
#include "game/遗物生成器.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "game/图标缓存.h"
#include "game/遗物词条数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;

namespace {

// These serve as prefixes of attribute names, and the first that fits wins, so an entry that
// begins with another one has to stand above it.
constexpr std::string_view 技能名表[] = {"旋风斩", "火球术", "崩山击", "火墙",     "烈火刀法", "雷霆刀法", "分身攻击",
                                        "我发飙了", "快来帮忙", "闪电链", "开枪", "神罚",     "普攻"};
// Each of these must also be in the table above, because they are compared with what skill_of
// returns.
constexpr std::string_view 普攻功法表[] = {"烈火刀法", "雷霆刀法", "分身攻击", "快来帮忙", "开枪"};

// Searched from top to bottom for a key contained in a keyword, so the higher row wins when two
// keys fit. Several keys may share one image.
constexpr std::pair<std::string_view, std::string_view> 图标表[] = {
    {"旋风斩", "资源/功法/旋风斩.png"},
    {"火球术", "资源/功法/火球术.png"},
    {"火球", "资源/功法/火球术.png"},
    {"崩山击", "资源/功法/崩山击.png"},
    {"烈火刀法", "资源/功法/烈火刀法.png"},
    {"雷霆刀法", "资源/功法/雷霆刀法.png"},
    {"寒冰剑法", "资源/功法/寒冰剑法.png"},
    {"寒冰刀法", "资源/功法/寒冰剑法.png"},
    {"火墙", "资源/功法/火墙.png"},
    {"分身攻击", "资源/功法/分身攻击.png"},
    {"我发飙了", "资源/功法/我发飙了.png"},
    {"快来帮忙", "资源/功法/快来帮忙.png"},
    {"闪电链", "资源/功法/闪电链.png"},
    {"开枪", "资源/功法/开枪.png"},
    {"MP5", "资源/功法/mp5.png"},
    {"神罚", "资源/功法/神罚.png"},
    {"Vorel", "资源/功法/Vorelut.png"},
    {"普攻", "资源/功法/旋风斩.png"},
    {"生命值", "资源/装备图标/饰品/饰品1.png"},
    {"灵力值", "资源/装备图标/饰品/饰品2.png"},
    {"防御力", "资源/装备图标/衣服/衣服1.png"},
    {"Buff持续时间", "资源/buff图标/经验加成.png"},
    {"经验获取", "资源/buff图标/经验加成.png"},
    {"普攻距离", "资源/功法/旋风斩.png"},
};

enum class 遗物品质 { 白, 蓝, 黄, 橙, 其他 };

// Any other text, including a quality given by the caller, becomes the fifth value, which has its
// own rules in 生成遗物.
遗物品质 parse_quality(std::string_view q) {
    if (q == "白色遗物") return 遗物品质::白;
    if (q == "蓝色遗物") return 遗物品质::蓝;
    if (q == "黄色遗物") return 遗物品质::黄;
    if (q == "橙色遗物") return 遗物品质::橙;
    return 遗物品质::其他;
}

std::string_view quality_colour(遗物品质 q) {
    switch (q) {
        case 遗物品质::白: return "#CCCCCC";
        case 遗物品质::蓝: return "#4A90D9";
        case 遗物品质::黄: return "#FFD700";
        case 遗物品质::橙: return "#FF8C00";
        case 遗物品质::其他: break;
    }
    return "#FFFFFF";
}

// Below level 100 there is no relic, shown by an empty text, and up to 499 it is white without a
// roll. One roll then decides: from 500 half are blue; from 1000 it is 10% yellow, 55% blue and
// 35% white; from 2000 it is 5% orange, 10% yellow, 55% blue and 30% white.
std::string_view quality_by_level(int64_t level) {
    if (level < 100) return "";
    if (level < 500) return "白色遗物";
    double r = Random::real();
    if (level < 1000) return r < 0.5 ? "蓝色遗物" : "白色遗物";
    if (level < 2000) return r < 0.1 ? "黄色遗物" : (r < 0.65 ? "蓝色遗物" : "白色遗物");
    if (r < 0.05) return "橙色遗物";
    if (r < 0.15) return "黄色遗物";
    if (r < 0.7) return "蓝色遗物";
    return "白色遗物";
}

// Reads only the first attribute: with the name "火墙伤害" the answer is "火墙". A missing list, a wrong
// type or an unknown name gives an empty text. The result views the static table, so it outlives
// the affix.
std::string_view skill_of(const Dictionary& affix) {
    const Variant& attrs = affix.get("属性列表");
    if (!attrs.is_array() || attrs.array_ref().empty()) return "";
    const Variant& first = attrs.array_ref()[0];
    if (!first.is_dict()) return "";
    const Variant& name = first.dict_ref().get("名称");
    if (!name.is_string()) return "";
    for (std::string_view s : 技能名表)
        if (name.as_string().starts_with(s)) return s;
    return "";
}

bool is_general(const Dictionary& affix) {
    const Variant& id = affix.get("编号");
    return id.is_string() && id.as_string().starts_with("rw_");
}

// The id is tested first, so an affix with the general prefix is general whatever its attributes
// are called. An affix whose skill is not recognised falls through to the last label.
std::string_view group_label(const Dictionary& affix) {
    if (is_general(affix)) return "通用";
    std::string_view skill = skill_of(affix);
    if (skill == "普攻") return "长臂";
    for (std::string_view s : 普攻功法表)
        if (skill == s) return "普攻功法";
    return "技能";
}

// A uniform whole number in a [low, high] list; 1 when the list is not two numbers.
bool read_range(const Variant& v, int64_t& lo, int64_t& hi) {
    if (!v.is_array()) return false;
    const Array& a = v.array_ref();
    // Further elements are ignored. On failure the two outputs are left as they were.
    if (a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return false;
    lo = a[0].as_int();
    hi = a[1].as_int();
    return true;
}

int64_t roll_range(const Variant& range) {
    int64_t lo = 0, hi = 0;
    if (!read_range(range, lo, hi)) return 1;
    return Random::range_int(lo, hi);
}

// Entries of the skill table derived once: the basic-attack method affixes and the long arm.
struct 技能分组 {
    // Positions in the skill table, not copies of its entries.
    std::vector<size_t> 普攻功法;
    int64_t 长臂 = -1;
    技能分组() {
        const Array& table = 遗物词条数据::技能遗物词条();
        for (size_t i = 0; i < table.size(); ++i) {
            if (!table[i].is_dict()) continue;
            std::string_view skill = skill_of(table[i].dict_ref());
            // The first matching entry is kept; later ones do not replace it.
            if (skill == "普攻" && 长臂 < 0) 长臂 = static_cast<int64_t>(i);
            for (std::string_view s : 普攻功法表)
                if (skill == s) 普攻功法.push_back(i);
        }
    }
};

const 技能分组& skill_groups() {
    // Built on the first call and never renewed, so the positions hold only as long as the skill
    // table keeps its order and length.
    static const 技能分组 g;
    return g;
}

// The range 1 to 10, for an attribute that brings none of its own.
Variant default_base_range() { return Array{Variant(1), Variant(10)}; }

}  // namespace

const Array& 遗物生成器::技能名列表() {
    // Built once on the first call; later calls return the same array.
    static const Array t = [] {
        Array a;
        for (std::string_view s : 技能名表) a.push_back(Variant(s));
        return a;
    }();
    return t;
}

const Array& 遗物生成器::普通攻击功法技能名() {
    static const Array t = [] {
        Array a;
        for (std::string_view s : 普攻功法表) a.push_back(Variant(s));
        return a;
    }();
    return t;
}

const Dictionary& 遗物生成器::遗物图标映射() {
    static const Dictionary t = [] {
        Dictionary d;
        for (const auto& [k, v] : 图标表) d.set(k, Variant(v));
        return d;
    }();
    return t;
}

Dictionary 遗物生成器::获取掉落配置() {
    // A new dictionary on each call, so a caller may change its copy freely.
    return Dictionary{{"掉落概率", Variant(0.05)}, {"掉落等级范围", Array{Variant(1), Variant(99)}}};
}

std::string 遗物生成器::_提取技能名(const Dictionary& affix) { return std::string(skill_of(affix)); }

std::string 遗物生成器::_获取分组标签(const Dictionary& affix) { return std::string(group_label(affix)); }

// Keys are level bands such as "1-99", both ends included: level 50 falls into that band and takes
// its range. The first band that fits and has a readable range is used. Keys that do not split
// into two whole numbers are skipped, and without a usable band the base range is rolled.
int64_t 遗物生成器::_根据等级范围获取数值(const Dictionary& bands, int64_t level, const Variant& base) {
    for (const auto& [key, range] : bands) {
        std::vector<std::string> parts = engine::str::split(key, "-");
        if (parts.size() != 2) continue;
        int64_t low = 0, high = 0;
        if (!engine::str::parse_int(engine::str::trim(parts[0]), low) ||
            !engine::str::parse_int(engine::str::trim(parts[1]), high))
            continue;
        int64_t lo = 0, hi = 0;
        if (low <= level && level <= high && read_range(range, lo, hi)) return Random::range_int(lo, hi);
    }
    return roll_range(base);
}

// Rolls a value for each attribute, stores it under the attribute's name plus a suffix for its
// kind, and writes it into the description. It changes the dictionary passed in, so callers hand
// over a copy, not a table entry.
void 遗物生成器::_随机化词缀数值(Dictionary& affix, int64_t level) {
    Dictionary stats;
    const Variant& desc_v = affix.get("描述");
    bool has_desc = desc_v.is_string();
    std::string desc = has_desc ? desc_v.as_string() : std::string();
    const Variant& attrs = affix.get("属性列表");
    if (attrs.is_array()) {
        for (const Variant& item : attrs.array_ref()) {
            if (!item.is_dict()) continue;
            const Dictionary& a = item.dict_ref();
            std::string name = a.get_string("名称", "");
            // An attribute without a kind counts as a percentage, and so does an unknown kind
            // through the last branch.
            std::string kind = a.get_string("类型", "百分比");
            const Variant* base_p = a.find("基础数值范围");
            Variant base = base_p ? *base_p : default_base_range();
            int64_t v = 0;
            if (kind == "特殊") {
                const Variant& bands = a.get("等级数值范围");
                // Only this kind depends on the level, and only when it has bands; the other kinds
                // roll the base range.
                if (bands.is_dict() && !bands.dict_ref().empty())
                    v = _根据等级范围获取数值(bands.dict_ref(), level, base);
                else
                    v = roll_range(base);
                stats.set(name + "_特殊", Variant(v));
                if (has_desc) {
                    // The word itself is replaced by the number: with a roll of 7, "扩大" becomes
                    // "+7" and "提升" becomes "+7%".
                    desc = engine::str::replace_all(desc, "扩大", engine::format("+%d", v));
                    desc = engine::str::replace_all(desc, "提升", engine::format("+%d%%", v));
                }
            } else if (kind == "固定") {
                v = roll_range(base);
                stats.set(name + "_固定", Variant(v));
                if (has_desc) {
                    desc = engine::str::replace_all(desc, "扩大", engine::format("+%d", v));
                    // A fixed value is written without a percent sign, unlike the special kind.
                    desc = engine::str::replace_all(desc, "提升", engine::format("+%d", v));
                }
            } else {
                v = roll_range(base);
                stats.set(name + "_百分比", Variant(v));
                // Only the longer phrase is replaced here, so a plain "提升" stays as it is.
                if (has_desc) desc = engine::str::replace_all(desc, "额外提升", engine::format("+%d%%", v));
            }
        }
    }
    // Without a text description none is added, while the rolled values are set in any case, if
    // need be as an empty dictionary.
    if (has_desc) affix.set("描述", Variant(std::move(desc)));
    affix.set("final_stats", Variant(std::move(stats)));
}

std::string 遗物生成器::_匹配词缀图标(const Dictionary& affix) {
    // The keywords are views into the affix's own strings, so the affix must not change while they
    // are in use.
    std::vector<std::string_view> keywords;
    const Variant& attrs = affix.get("属性列表");
    if (attrs.is_array()) {
        for (const Variant& item : attrs.array_ref()) {
            if (!item.is_dict()) continue;
            const Variant& n = item.dict_ref().get("名称");
            if (n.is_string() && !n.as_string().empty()) keywords.push_back(n.as_string());
        }
    }
    const Variant& own = affix.get("名称");
    std::string_view affix_name = own.is_string() ? std::string_view(own.as_string()) : std::string_view();
    // Added last, even when empty: no key is empty, so an empty keyword matches nothing.
    keywords.push_back(affix_name);
    // The table is the outer loop, so its order outranks that of the keywords: a higher row
    // matched by the affix name beats a lower one matched by an attribute.
    for (const auto& [key, path] : 图标表) {
        for (std::string_view kw : keywords) {
            if (kw.find(key) == std::string_view::npos) continue;
            std::string p(path);
            if (图标缓存::存在(p)) {
                engine::Log::print(
                    engine::format("[遗物图标] 匹配成功(遗物): %s -> %s (关键词=%s)", affix_name, path, kw));
                return p;
            }
            // A matching row whose image does not exist is logged, and the search goes on with the
            // next keyword and row.
            engine::Log::warning(engine::format("[遗物图标] 加载失败: %s", path));
        }
    }
    engine::Log::print(engine::format("[遗物图标] 未匹配到图标: %s", affix_name));
    return "";
}

std::string 遗物生成器::_查找图标(const Array& affixes) {
    if (affixes.empty()) return std::string(默认遗物图标);
    // The second affix is asked first, since it is the main one where there are several; the first
    // affix is the fallback.
    if (affixes.size() >= 2 && affixes[1].is_dict()) {
        std::string icon = _匹配词缀图标(affixes[1].dict_ref());
        if (!icon.empty()) return icon;
    }
    if (affixes[0].is_dict()) {
        std::string icon = _匹配词缀图标(affixes[0].dict_ref());
        if (!icon.empty()) return icon;
    }
    // Neither affix gave an icon: the default is tried, then the last resort, and an empty text is
    // the answer when both images are absent.
    std::string def(默认遗物图标);
    if (图标缓存::存在(def)) {
        engine::Log::print(engine::format("[遗物图标] 使用默认图标: %s", def));
        return def;
    }
    std::string fallback(兜底遗物图标);
    if (图标缓存::存在(fallback)) {
        engine::Log::print(engine::format("[遗物图标] 使用兜底图标: %s", fallback));
        return fallback;
    }
    engine::Log::warning("[遗物图标] 所有图标加载失败！");
    return "";
}

// Answers an empty dictionary when the level is too low for a relic, or when a white one finds no
// general affix. A given affix is built into the result in place of a drawn one, and the bonus
// raises only the chance of the long arm.
Dictionary 遗物生成器::生成遗物(int64_t level, std::string_view 指定品质, const Dictionary& given, double bonus) {
    std::string_view quality_text = 指定品质.empty() ? quality_by_level(level) : 指定品质;
    if (quality_text.empty()) return Dictionary();
    遗物品质 q = parse_quality(quality_text);

    Array list;
    const Array& general_pool = 遗物词条数据::通用遗物词条();
    const Array& skill_pool = 遗物词条数据::技能遗物词条();
    auto take = [&](const Variant& entry) {
        // The deep copy keeps the rolled numbers out of the shared table, whose description words
        // must still be there for the next relic.
        Dictionary copy = entry.as_dict().duplicate(true);
        _随机化词缀数值(copy, level);
        list.push_back(Variant(std::move(copy)));
    };
    auto draw_general = [&] {
        if (general_pool.empty()) return;
        take(general_pool[static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(general_pool.size()) - 1))]);
    };
    // Uniform over the whole pool: a second skill draw may repeat the first.
    auto draw_skill = [&] {
        if (skill_pool.empty()) return;
        take(skill_pool[static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(skill_pool.size()) - 1))]);
    };
    auto draw_method = [&] {
        const std::vector<size_t>& idx = skill_groups().普攻功法;
        if (idx.empty()) return;
        // Two steps: a random place in the list of positions, then the skill table entry at that
        // position.
        take(skill_pool[idx[static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(idx.size()) - 1))]]);
    };
    auto maybe_long_arm = [&] {
        // One in ten without a bonus; a bonus of 0.25 makes it 0.35, and the sum is capped at 1.
        double chance = std::min(0.1 + bonus, 1.0);
        if (!(Random::real() < chance)) return;
        int64_t i = skill_groups().长臂;
        if (i >= 0) take(skill_pool[static_cast<size_t>(i)]);
    };

    // Kept only by a relic of unknown quality without a given affix; the other cases roll their
    // own value.
    int64_t base_value = 5;
    if (!given.empty()) {
        Dictionary g = given.duplicate(true);
        // The given affix has its numbers rolled for this level too, on a copy, so the caller's
        // dictionary stays unchanged.
        _随机化词缀数值(g, level);
        switch (q) {
            case 遗物品质::蓝:
                base_value = Random::range_int(15, 30);
                // A general affix takes the general place itself, leaving a blue relic with this
                // one affix. Otherwise a general one goes in front, which puts the given affix
                // second, as the main one.
                if (!is_general(g)) draw_general();
                list.push_back(Variant(g));
                break;
            case 遗物品质::黄:
                base_value = Random::range_int(25, 50);
                // Drawn before the given affix is added, so that the given one comes second and
                // names the relic.
                draw_general();
                list.push_back(Variant(g));
                draw_skill();
                break;
            case 遗物品质::橙:
                base_value = Random::range_int(35, 70);
                draw_general();
                list.push_back(Variant(g));
                draw_skill();
                draw_method();
                maybe_long_arm();
                break;
            case 遗物品质::白:
                base_value = Random::range_int(5, 15);
                list.push_back(Variant(g));
                break;
            // An unknown quality still yields a relic here, with the given affix alone and the
            // value range of a blue one.
            case 遗物品质::其他:
                base_value = Random::range_int(15, 30);
                list.push_back(Variant(g));
                break;
        }
    } else {
        switch (q) {
            case 遗物品质::白:
                base_value = Random::range_int(5, 15);
                // A white relic has no other source of affixes, so without the general table none
                // is made.
                if (general_pool.empty()) return Dictionary();
                draw_general();
                break;
            case 遗物品质::蓝:
                base_value = Random::range_int(15, 30);
                draw_general();
                draw_skill();
                break;
            case 遗物品质::黄:
                base_value = Random::range_int(25, 50);
                draw_general();
                draw_skill();
                draw_skill();
                break;
            case 遗物品质::橙:
                base_value = Random::range_int(35, 70);
                draw_general();
                draw_skill();
                draw_skill();
                draw_method();
                maybe_long_arm();
                break;
            // Nothing is drawn, so the record comes out with the unknown name, an empty
            // description and the default icon.
            case 遗物品质::其他:
                break;
        }
    }

    // The main affix names the relic: the second one on blue, yellow and orange relics.
    bool second_is_main = (q == 遗物品质::蓝 || q == 遗物品质::黄 || q == 遗物品质::橙) && list.size() >= 2;
    std::string main_name = "未知";
    if (!list.empty()) {
        // The size test behind this choice matters for a blue relic made from a general affix: its
        // list has one entry, which then gives the name.
        const Variant& main = list[second_is_main ? 1 : 0];
        if (main.is_dict()) main_name = main.dict_ref().get_string("名称", "未知");
    }
    std::string name = list.empty() ? std::string("未知遗物") : main_name + "遗物";

    std::string description;
    for (const Variant& a : list) {
        const Variant& d = a.dict_ref().get("描述");
        // Affixes without a text are passed over before the separator is added, so no stray " + "
        // appears.
        if (!d.is_string() || d.as_string().empty()) continue;
        if (!description.empty()) description += " + ";
        description += d.as_string();
    }

    std::string icon = _查找图标(list);
    // Each affix gets its group label under this key, not the relic's colour quality, which is
    // stored in the record below.
    for (Variant& a : list) a.dict_ref().set("品质", Variant(group_label(a.dict_ref())));

    Dictionary rec;
    rec.set("id", Variant(engine::format("relic_%d", Random::range_int(10000, 99999))));
    rec.set("name", Variant(std::move(name)));
    rec.set("type", Variant("遗物"));
    rec.set("category", Variant("遗物"));
    rec.set("quality", Variant(quality_text));
    rec.set("等级", Variant(1));
    rec.set("T级", Variant(""));
    rec.set("效果类型", Variant("被动"));
    rec.set("效果描述", Variant(std::move(description)));
    // Reads the list, so it has to stay above the line that moves the list into the record.
    rec.set("基础效果名称", Variant(list.empty() ? std::string("未知") : main_name));
    rec.set("基础效果类型", Variant("数值"));
    rec.set("基础效果值", Variant(base_value));
    rec.set("基础持续时间", Variant(0.0));
    // From here on the list is moved away and must not be read again.
    rec.set("词条", Variant(std::move(list)));
    rec.set("icon", Variant(std::move(icon)));
    rec.set("color", Variant(quality_colour(q)));
    return rec;
}
