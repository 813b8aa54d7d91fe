/*
 * Rolls one piece of equipment and returns it as a dictionary record. The entry points differ only
 * in the slot they pass to one builder. That builder settles quality and grade first, because the
 * affix count, the special affix, the multipliers and the icon depend on them, and then works out
 * affixes, base stats, icon and name. Ranges, tiers and value rolls come from 词条数据, folder
 * listings from 图标缓存. Choices are drawn from engine::Random as the steps run, so moving a step
 * changes which piece a given random sequence produces.
 */
#include "game/装备生成器.h"

#include <array>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "game/图标缓存.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;
using 部位 = 词条数据::部位;
using 品质 = 词条数据::品质;
using 特殊品质 = 词条数据::特殊品质;
using 词条行 = 词条数据::词条行;

namespace {

// The default icon is kept both as a full path and as a bare file name, because the weapon's base
// name is looked up by bare file name even when the folder lists nothing.
struct 部位资料 {
    // Must end with "/", since paths are built by appending the file name directly.
    std::string_view 文件夹;
    std::string_view 默认图标;
    std::string_view 默认文件名;
};

// Indexed by 部位.
constexpr 部位资料 部位资料表[] = {
    {"资源/装备图标/武器/", "资源/装备图标/武器1.png", "武器1.png"},
    {"资源/装备图标/衣服/", "资源/装备图标/衣服.png", "衣服.png"},
    {"资源/装备图标/鞋子/", "资源/装备图标/鞋子.png", "鞋子.png"},
    {"资源/装备图标/头盔/", "资源/装备图标/头盔.png", "头盔.png"},
    {"资源/装备图标/护手/", "资源/装备图标/护手.png", "护手.png"},
    {"资源/装备图标/饰品/", "资源/装备图标/饰品.png", "饰品.png"},
};

// Keyed by bare file name, the form random_icon reports. The same rows feed 武器类型映射().
constexpr std::pair<std::string_view, std::string_view> 武器类型映射表[] = {
    {"武器1.png", "之剑"}, {"武器2.png", "之刀"}, {"武器3.png", "之杖"}, {"武器4.png", "之斧"}};

// Every key graded_icon can form needs a row here: the three grade names, "红色" and "通用". Without
// its row the file name would stay empty and the path would be the bare folder.
constexpr std::pair<std::string_view, std::string_view> 图标文件名映射表[] = {
    {"通用", "通用.png"}, {"红色", "红色.png"}, {"先祖", "先祖.png"}, {"远古", "远古.png"}, {"太古", "太古.png"}};

// Needed only for names longer than two characters whose short form is not simply their first two.
// "神罚增伤" has no row and becomes "神罚".
constexpr std::pair<std::string_view, std::string_view> 简称映射表[] = {
    {"旋风增伤", "旋斩"}, {"崩山增伤", "崩山"}, {"火球增伤", "炎爆"}, {"烈焰增伤", "焰锋"},
    {"烈火溅射", "溅火"}, {"烈火专注", "专火"}, {"雷霆溅射", "溅雷"}, {"雷霆专注", "专雷"},
    {"分身数量", "分身"}, {"枪械增伤", "枪伤"}, {"分身专注", "专注"}, {"连击强化", "连击"},
    {"发飙伤害", "发飙"}, {"残影之舞", "残影"}, {"分身援助", "援助"}, {"持久协作", "协作"},
    {"强力分身", "强力"}, {"闪电连锁", "连锁"}, {"闪电增伤", "电伤"}, {"闪电范围", "电域"},
};

// Qualities a roll can give: white and blue twice as likely as yellow and orange.
constexpr std::string_view 随机品质表[] = {"白色", "白色", "蓝色", "蓝色", "黄色", "橙色"};

// Takes the table by array reference, so the row count is deduced and a new row needs no other
// change. Keys are set in row order.
template <size_t N>
Dictionary pair_table(const std::pair<std::string_view, std::string_view> (&rows)[N]) {
    Dictionary d;
    for (const auto& [k, v] : rows) d.set(k, Variant(v));
    return d;
}

// A weapon image without a row in the table still gets a usable name, "之剑".
std::string_view weapon_base_name(std::string_view file) {
    for (const auto& [k, v] : 武器类型映射表)
        if (k == file) return v;
    return "之剑";
}

// The path is owned but the file name is only a view, so read the name before anything clears the
// icon cache.
struct 图标结果 {
    std::string 路径;
    std::string_view 文件名;  // points into the cache or the constant tables
};

// One image file of the slot's folder with equal chance, else the slot's default.
图标结果 random_icon(部位 p) {
    // The slot value is the index, so p must be one of the six real slots; 部位::无 has no row.
    const 部位资料& info = 部位资料表[static_cast<size_t>(p)];
    const std::vector<std::string>& files = 图标缓存::列出PNG(info.文件夹);
    // With no files the range below would run from 0 to -1 and index an empty list.
    if (files.empty()) return {std::string(info.默认图标), info.默认文件名};
    const std::string& file = files[static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(files.size()) - 1))];
    std::string path;
    path.reserve(info.文件夹.size() + file.size());
    path.append(info.文件夹).append(file);
    // The view refers to the listed string, not to the local path, so moving the path out leaves
    // it intact.
    return {std::move(path), file};
}

// Helmet and gloves show the file of their own grade and quality.
std::string graded_icon(部位 p, 品质 q, 特殊品质 g) {
    const 部位资料& info = 部位资料表[static_cast<size_t>(p)];
    // A grade wins over the quality: a red 先祖 piece looks for 先祖.png, a red one without a grade
    // for 红色.png, and every other quality for 通用.png.
    std::string_view key = g != 特殊品质::无 ? 词条数据::特殊品质名(g) : (q == 品质::红色 ? "红色" : "通用");
    std::string_view file;
    for (const auto& [k, v] : 图标文件名映射表)
        if (k == key) file = v;
    std::string path;
    path.reserve(info.文件夹.size() + file.size());
    path.append(info.文件夹).append(file);
    // The file name is formed from a table and not taken from a listing, so it has to be checked
    // before use.
    if (图标缓存::存在(path)) return path;
    return std::string(info.默认图标);
}

// Up to `count` distinct entries of the slot's regular pool whose minimum level the level reaches.
size_t draw_regular(部位 p, int64_t count, int64_t 等级, std::array<const 词条行*, 32>& out) {
    // The pool points at constant rows, so the pointers written to out stay valid after this call.
    auto pool = 词条数据::常规池行(p);
    if (pool.empty() || count <= 0) return 0;
    // Fixed room for 32 candidates, the same size as out; eligible rows beyond that would be
    // ignored. The largest regular pool, the gloves', has nine rows.
    std::array<const 词条行*, 32> avail{};
    size_t n = 0;
    for (const 词条行* r : pool) {
        // A minimum of 0 in a row means no limit and is read as 1, so a level below 1 finds no
        // candidates at all.
        int64_t min_level = r->最低等级 > 0 ? r->最低等级 : 1;
        if (min_level <= 等级 && n < avail.size()) avail[n++] = r;
    }
    if (n == 0) return 0;
    // Keeps the loop below from drawing out of an emptied list. The largest count asked for is
    // six, which a weapon below level 50 just meets: one of its seven rows needs level 50.
    if (count > static_cast<int64_t>(n)) {
        engine::Log::print(engine::format("[词条抽取] 警告：请求%d条但可用池仅%d条", count, static_cast<int64_t>(n)));
        count = static_cast<int64_t>(n);
    }
    size_t taken = 0;
    // Each round draws evenly from what is left. Drawing index 1 from A, B, C takes B and leaves
    // A, C for the next round.
    for (int64_t k = 0; k < count; ++k) {
        size_t i = static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(n) - 1));
        out[taken++] = avail[i];
        // Removing the drawn entry keeps a piece from carrying the same affix twice.
        for (size_t j = i + 1; j < n; ++j) avail[j - 1] = avail[j];
        --n;
    }
    return taken;
}

// Same level filter as draw_regular, but for a single entry. Returns null when no row is eligible,
// so the caller must test the result.
const 词条行* draw_special(部位 p, int64_t 等级) {
    auto pool = 词条数据::特殊池行(p);
    // The weapon's special pool already has 30 rows; past 32 eligible rows the tail of the table
    // could never be drawn.
    std::array<const 词条行*, 32> avail{};
    size_t n = 0;
    for (const 词条行* r : pool) {
        int64_t min_level = r->最低等级 > 0 ? r->最低等级 : 1;
        if (min_level <= 等级 && n < avail.size()) avail[n++] = r;
    }
    if (n == 0) return nullptr;
    return avail[static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(n) - 1))];
}

// Records are copied from prototypes that hold every key in its order: a copy sizes its
// containers once, where building key by key would grow them several times per record.
const Dictionary& affix_prototype() {
    // affix_record fills these keys through find() and dereferences the result unchecked, so a key
    // written there must be listed here too.
    static const Dictionary d{{"id", Variant()}, {"name", Variant()}, {"desc", Variant()}, {"T级", Variant()},
                              {"final_stats", Variant()}};
    return d;
}

// The builder writes each key through an unchecked find(), so a new field has to be added here
// first. Callers must duplicate the prototype before filling it.
const Dictionary& piece_prototype(bool weapon) {
    static const Dictionary armour{{"name", Variant()},
                                   {"等级", Variant()},
                                   {"icon", Variant()},
                                   {"slot", Variant()},
                                   {"quality", Variant()},
                                   {"special_quality", Variant()},
                                   {"T级", Variant()},
                                   {"base_stats", Variant()},
                                   {"词条", Variant()},
                                   {"color", Variant()},
                                   {"强化等级", Variant()}};
    // Works on a duplicate so that the weapon-only keys do not end up in the armour prototype.
    static const Dictionary arms = [] {
        Dictionary d = armour.duplicate(false);
        d.set("weapon_type", Variant());
        d.set("攻击类型", Variant());
        return d;
    }();
    return weapon ? arms : armour;
}

// One affix record; flat values take the grade's multiplier here, so no second pass is needed.
Dictionary affix_record(const 词条行& row, int64_t 等级, int tier, 部位 p, 特殊品质 g) {
    double m = 词条数据::T级倍率值(tier);
    double gm = 词条数据::特殊品质倍率值(g, false);
    double gm_cap = 词条数据::特殊品质倍率值(g, true);
    Dictionary stats;
    for (uint8_t i = 0; i < row.属性数; ++i) {
        const 词条数据::属性行& a = row.属性[i];
        // The tier multiplier is already inside this value; only the grade's is still to come.
        int64_t v = 词条数据::计算属性值(a.视图(), 等级, m, row.特殊);
        // Percent and special stats skip the grade multiplier. A flat 13 on a 先祖 piece becomes 15
        // (13 × 1.2 = 15.6, cut down).
        if (a.类型 == 词条数据::属性类型::固定 && g != 特殊品质::无) {
            // The accessory scales its mana stat by the capped-stat multiplier.
            bool capped = p == 部位::饰品 && a.名称.starts_with("最大灵力");
            v = engine::num::floor_to_int(static_cast<double>(v) * (capped ? gm_cap : gm));
        }
        std::string_view suffix = 词条数据::键后缀(a.类型);
        // Flat and percent forms of one stat need separate keys, such as "攻击力_固定" and "攻击力_百分比";
        // special stats are stored under the bare name.
        if (suffix.empty()) {
            stats.set(a.名称, Variant(v));
        } else {
            std::string key;
            key.reserve(a.名称.size() + suffix.size());
            key.append(a.名称).append(suffix);
            stats.set(key, Variant(v));
        }
    }
    // A shallow copy is enough, because every value of the prototype is replaced below.
    Dictionary rec = affix_prototype().duplicate(false);
    *rec.find("id") = Variant(row.编号);
    *rec.find("name") = Variant(row.名称);
    *rec.find("desc") = Variant(row.描述);
    *rec.find("T级") = Variant(词条数据::T级名(tier));
    *rec.find("final_stats") = Variant(std::move(stats));
    return rec;
}

}  // namespace

// Empty texts are passed on unchanged; the builder rolls whatever was left open. The other five
// slots work the same way.
Dictionary 装备生成器::生成随机武器(std::string_view q, int64_t l, std::string_view g) {
    return _生成装备(部位::武器, q, l, g);
}
Dictionary 装备生成器::生成随机衣服(std::string_view q, int64_t l, std::string_view g) {
    return _生成装备(部位::衣服, q, l, g);
}
Dictionary 装备生成器::生成随机鞋子(std::string_view q, int64_t l, std::string_view g) {
    return _生成装备(部位::鞋子, q, l, g);
}
Dictionary 装备生成器::生成随机头盔(std::string_view q, int64_t l, std::string_view g) {
    return _生成装备(部位::头盔, q, l, g);
}
Dictionary 装备生成器::生成随机护手(std::string_view q, int64_t l, std::string_view g) {
    return _生成装备(部位::护手, q, l, g);
}
Dictionary 装备生成器::生成随机饰品(std::string_view q, int64_t l, std::string_view g) {
    return _生成装备(部位::饰品, q, l, g);
}

// The step numbers do not follow the running order. The name (8) comes after the icon (9), because
// a weapon's base name depends on the image drawn, and the grade multiplier (10) is applied while
// base stats and affixes are built.
Dictionary 装备生成器::_生成装备(部位 p, std::string_view 指定品质, int64_t 等级, std::string_view 指定特殊品质) {
    // 1-2. Quality and grade are settled first; everything after uses them.
    std::string_view quality_text =
        !指定品质.empty() ? 指定品质 : 随机品质表[static_cast<size_t>(Random::range_int(0, 5))];
    // An unknown quality becomes 品质::其他 and asks for one regular affix, while the text itself
    // still goes into the record and the colour lookup.
    品质 q = 词条数据::解析品质(quality_text);
    // A grade text outside the three counts as none.
    特殊品质 g = !指定特殊品质.empty() ? 词条数据::解析特殊品质(指定特殊品质) : 词条数据::随机特殊品质(q, 等级);
    // The grade's range replaces the quality's and is not added to it: a white piece with a
    // requested 太古 asks for six regular affixes, not one or two.
    词条数据::区间 count_range = g != 特殊品质::无 ? 词条数据::特殊品质词条数区间(g) : 词条数据::品质词条数区间(q);
    if (g != 特殊品质::无) {
        std::string_view gn = 词条数据::特殊品质名(g);
        if (p == 部位::武器)
            engine::Log::print(engine::format("[装备生成] 生成%s武器 词缀%d~%d条 + 特殊词缀1条", gn,
                                              count_range.最小, count_range.最大));
        else if (p == 部位::饰品)
            engine::Log::print(engine::format("[装备生成] 生成%s饰品 词缀%d~%d条 + 特殊词缀1条", gn,
                                              count_range.最小, count_range.最大));
        else
            engine::Log::print(engine::format("[装备生成] 生成%s%s 词缀%d~%d条 + 特殊词缀1条", gn,
                                              词条数据::部位名(p), count_range.最小, count_range.最大));
    }

    // 3. Base tier.
    int base_tier = 词条数据::随机T级序号(等级);

    // 4. Regular affixes, never the same one twice.
    int64_t count = Random::range_int(count_range.最小, count_range.最大);
    std::array<const 词条行*, 32> regular{};
    // May be less than count, down to 0, so everything below relies on regular_n.
    size_t regular_n = draw_regular(p, count, 等级, regular);

    // 5. Special affix: always with a grade; otherwise by chance from level 10 on.
    const 词条行* special = nullptr;
    int special_tier = 0;
    bool due = g != 特殊品质::无;
    // Graded pieces skip this roll. Otherwise a red piece has a 35 % chance and an orange one 15
    // %, both only from level 10; other qualities get none.
    if (!due && 等级 >= 10) {
        if (q == 品质::红色) due = Random::real() < 0.35;
        else if (q == 品质::橙色) due = Random::real() < 0.15;
    }
    // Being due does not guarantee an affix: draw_special may find none for this level, and then
    // the name and the list go on without one.
    if (due) {
        special = draw_special(p, 等级);
        if (special) special_tier = 词条数据::随机T级序号(等级);
    }

    // 6. Base stats, with the grade's multiplier (step 10) folded in.
    double gm = 词条数据::特殊品质倍率值(g, false);
    double gm_cap = 词条数据::特殊品质倍率值(g, true);
    // Without a grade the value passes through untouched; otherwise it is multiplied and cut down
    // to a whole number.
    auto scaled = [&](int64_t v, double m) {
        return g == 特殊品质::无 ? v : engine::num::floor_to_int(static_cast<double>(v) * m);
    };
    Dictionary base;
    // Set only for weapons; later it also selects the weapon prototype and the two weapon-only
    // fields.
    const 词条数据::武器类型行* weapon_type = nullptr;
    if (p == 部位::武器) {
        weapon_type = &词条数据::随机武器类型行();
        // With a base attack of 23, level 10 gives 4 × 10 + 23 = 63, and 太古 raises that to 100 (63
        // × 1.6 = 100.8, cut down).
        int64_t atk = 词条数据::获取武器基础攻击(weapon_type->基础攻击力, 等级);
        base.set("攻击力", Variant(scaled(atk, gm)));
        base.set("攻击速度", Variant(词条数据::基础攻击速度));
    } else if (p == 部位::饰品) {
        // Reaches 219 at level 107 and is held at 220 from level 108. The limit is applied again
        // after the grade multiplier, which could lift the value past it.
        int64_t mana = 5 + 2 * 等级;
        if (mana > 220) mana = 220;
        int64_t h = Random::range_int(6, 7);
        int64_t hp = engine::num::floor_to_int((10.0 + static_cast<double>(等级) * static_cast<double>(h)) * 1.3);
        int64_t mana_scaled = scaled(mana, gm_cap);
        if (mana_scaled > 220) mana_scaled = 220;
        base.set("最大灵力", Variant(mana_scaled));
        base.set("生命值", Variant(scaled(hp, gm)));
    } else {
        // One factor is rolled per piece and multiplied by the level. At level 10 health runs from
        // 97 (75 × 1.3 = 97.5) to 136 (105 × 1.3 = 136.5).
        int64_t h = Random::range_int(7, 10);
        int64_t hp = engine::num::floor_to_int((5.0 + static_cast<double>(等级) * static_cast<double>(h)) * 1.3);
        int64_t d = Random::range_int(6, 9);
        int64_t v = engine::num::floor_to_int((5.0 + static_cast<double>(等级) * static_cast<double>(d)) * 1.3);
        // Defence or dodge with equal chance, never both; the value was rolled beforehand and is
        // the same for either.
        bool defence = Random::range_int(0, 1) == 0;
        base.set("生命值", Variant(scaled(hp, gm)));
        base.set(defence ? "防御力" : "闪避值", Variant(scaled(v, gm)));
    }

    // 7. Affix records: the special affix first, then the regular ones in the order drawn.
    Array affixes;
    affixes.reserve(regular_n + (special ? 1 : 0));
    // Tiers are indexes where higher is better, so the piece ends with the best of its base tier
    // and its affix tiers. Base T5 (3) with one T4 affix (4) gives T4.
    int best_tier = base_tier;
    if (special) {
        affixes.push_back(affix_record(*special, 等级, special_tier, p, g));
        if (special_tier > best_tier) best_tier = special_tier;
    }
    for (size_t i = 0; i < regular_n; ++i) {
        int tier = 词条数据::随机T级序号(等级);
        affixes.push_back(affix_record(*regular[i], 等级, tier, p, g));
        if (tier > best_tier) best_tier = tier;
    }

    // 9. Icon (the weapon's file name also picks its base name).
    std::string icon;
    // Views only constant tables and literals, so it stays valid after the icon result is gone.
    std::string_view base_name;
    switch (p) {
        case 部位::武器: {
            图标结果 r = random_icon(p);
            base_name = weapon_base_name(r.文件名);
            icon = std::move(r.路径);
            break;
        }
        case 部位::头盔:
        case 部位::护手:
            icon = graded_icon(p, q, g);
            base_name = 词条数据::部位名(p);
            break;
        case 部位::饰品:
            icon = random_icon(p).路径;
            base_name = "饰品";
            break;
        // Clothes and shoes, the only slots left that the entry points pass.
        default:
            icon = random_icon(p).路径;
            base_name = 词条数据::部位名(p);
            break;
    }

    // 8. Name.
    std::string name;
    // "旋风增伤" on 武器1.png gives "T旋斩之剑". Without a special affix the first regular one leads, as in
    // "锋利之剑"; a graded piece or one without affixes keeps the bare base name, which also keeps
    // regular[0] from being read while null.
    if (special) {
        name.append("T").append(_获取特殊词缀简称(special->名称)).append(base_name);
    } else if (g != 特殊品质::无 || regular_n == 0) {
        name.append(base_name);
    } else {
        name.append(regular[0]->名称).append(base_name);
    }

    // 11-12. Piece tier (the best of all) and colour.
    Dictionary rec = piece_prototype(weapon_type != nullptr).duplicate(false);
    *rec.find("name") = Variant(std::move(name));
    *rec.find("等级") = Variant(等级);
    *rec.find("icon") = Variant(std::move(icon));
    *rec.find("slot") = Variant(词条数据::部位名(p));
    *rec.find("quality") = Variant(quality_text);
    *rec.find("special_quality") = Variant(词条数据::特殊品质名(g));
    *rec.find("T级") = Variant(词条数据::T级名(best_tier));
    *rec.find("base_stats") = Variant(std::move(base));
    *rec.find("词条") = Variant(std::move(affixes));
    *rec.find("color") = Variant(词条数据::品质色(quality_text, 词条数据::特殊品质名(g)));
    *rec.find("强化等级") = Variant(0);
    // Only the weapon prototype has these two keys, so the test must match the one that chose the
    // prototype.
    if (weapon_type) {
        *rec.find("weapon_type") = Variant(weapon_type->编号.empty() ? std::string_view("sword") : weapon_type->编号);
        *rec.find("攻击类型") = Variant(weapon_type->攻击类型.empty() ? std::string_view("近战") : weapon_type->攻击类型);
    }
    return rec;
}

std::string 装备生成器::_获取特殊词缀简称(std::string_view 名称) {
    // Counts characters, not bytes: one Chinese character takes three bytes in UTF-8, so a byte
    // length would send every name to the table.
    if (engine::str::utf8_length(名称) <= 2) return std::string(名称);
    for (const auto& [k, v] : 简称映射表)
        if (k == 名称) return std::string(v);
    return engine::str::utf8_substr(名称, 0, 2);
}

// Hands out a reference to the cached list, so do not keep it across _清空图标缓存.
const std::vector<std::string>& 装备生成器::_列出文件夹中的PNG(const std::string& 文件夹) {
    return 图标缓存::列出PNG(文件夹);
}

void 装备生成器::_清空图标缓存() { 图标缓存::清空(); }

// Built on the first call and kept for the rest of the program; later calls return the same
// dictionary.
const Dictionary& 装备生成器::武器类型映射() {
    static const Dictionary t = pair_table(武器类型映射表);
    return t;
}

const Dictionary& 装备生成器::图标文件名映射() {
    static const Dictionary t = pair_table(图标文件名映射表);
    return t;
}

// Holds only names with a short form of their own. For any other name use _获取特殊词缀简称, which also
// handles missing entries.
const Dictionary& 装备生成器::特殊词缀简称映射() {
    static const Dictionary t = pair_table(简称映射表);
    return t;
}
