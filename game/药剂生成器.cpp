/*
 * Rolls a potion record from a monster level and a cached JSON configuration, falling back to
 * built-in values where entries are absent. 生成药剂 makes sure the file was read, picks a tier and a
 * kind, rolls the base heal and the bonus, and assembles the dictionary. The draws follow a fixed
 * order, kind if configured, base, bonus, id, so moving one changes what a given random state
 * produces. 获取掉落配置 looks at the cache alone and gives its default until 生成药剂 has filled it.
 */
#include "game/药剂生成器.h"

#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/io/Resources.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;

Dictionary 药剂生成器::_药剂配置;
bool 药剂生成器::_已加载 = false;
int64_t 药剂生成器::_读取次数 = 0;

namespace {

// 键 finds the tier's entry in the configuration; 最小 and 最大 bound the base heal before the bonus.
struct 药剂档 {
    std::string_view 键;
    std::string_view 名称;
    int64_t 等级;
    int64_t 最小;
    int64_t 最大;
    std::string_view 品质;
};

// The order must match the indices 0 to 3 that tier_of returns.
constexpr 药剂档 内置档[] = {
    {"低级", "低级", 1, 15, 25, "白色"},
    {"中级", "中级", 30, 25, 40, "蓝色"},
    {"高级", "高级", 60, 40, 60, "黄色"},
    {"特级", "特级", 90, 60, 80, "橙色"},
};

// Each limit belongs to the higher tier: 199 gives 0, 200 gives 1, 1000 gives 3. Negative levels
// fall into tier 0.
size_t tier_of(int64_t level) {
    if (level < 200) return 0;
    if (level < 500) return 1;
    if (level < 1000) return 2;
    return 3;
}

// Both elements are checked before either output is written, so on false the caller's values
// stand. Elements after the second are ignored.
bool read_range(const Variant& v, int64_t& lo, int64_t& hi) {
    if (!v.is_array()) return false;
    const Array& a = v.array_ref();
    if (a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return false;
    lo = a[0].as_int();
    hi = a[1].as_int();
    return true;
}

Dictionary default_drop_config() {
    return Dictionary{{"掉落概率", Variant(0.15)}, {"掉落等级范围", Array{Variant(1), Variant(99)}}};
}

}  // namespace

void 药剂生成器::_加载配置() {
    if (_已加载) return;
    // A failed read is not tried again in this process.
    _已加载 = true;
    ++_读取次数;
    engine::JsonReadResult r = engine::Resources::read_json(配置路径);
    // A failed read or a root that is not a dictionary leaves an empty cache, and the lookups then
    // take their defaults.
    _药剂配置 = r.ok() && r.value.is_dict() ? r.value.as_dict() : Dictionary();
}

Dictionary 药剂生成器::获取掉落配置() {
    const Variant& d = _药剂配置.get("掉落配置");
    if (d.is_dict()) return d.as_dict();
    return default_drop_config();
}

Dictionary 药剂生成器::生成药剂(int64_t level) {
    _加载配置();

    // 1. Tier: a configured entry replaces the built-in one whole; its missing keys read as "低级".
    const 药剂档& builtin = 内置档[tier_of(level)];
    std::string tier_name(builtin.名称);
    int64_t tier_level = builtin.等级;
    int64_t heal_lo = builtin.最小, heal_hi = builtin.最大;
    std::string tier_quality(builtin.品质);
    const Variant& tiers = _药剂配置.get("药剂等级");
    if (tiers.is_dict()) {
        const Variant& entry = tiers.dict_ref().get(builtin.键);
        if (entry.is_dict()) {
            const Dictionary& t = entry.dict_ref();
            tier_name = t.get_string("名称", "低级");
            tier_level = t.get_int("等级", 1);
            if (!read_range(t.get("基础回复量范围"), heal_lo, heal_hi)) {
                // A configured tier with an unusable range gets 15 to 25, whatever the built-in
                // range of that tier is.
                heal_lo = 15;
                heal_hi = 25;
            }
            tier_quality = t.get_string("品质", "白色");
        }
    }

    // 2. Kind: uniform over the configured kinds, in their order.
    Dictionary kind;
    const Variant& kinds = _药剂配置.get("药剂类型");
    // The empty check keeps the index range below from becoming 0 to -1.
    if (kinds.is_dict() && !kinds.dict_ref().empty()) {
        const auto& entries = kinds.dict_ref().entries();
        const Variant& k = entries[static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(entries.size()) - 1))].second;
        // An entry that is not a dictionary leaves kind empty, so the record takes the default
        // strings below.
        if (k.is_dict()) kind = k.as_dict();
    }

    // 3-5. Heal with the bonus folded in.
    int64_t base = Random::range_int(heal_lo, heal_hi);
    int64_t bonus_lo = 10, bonus_hi = 30;
    const Variant& extra = _药剂配置.get("额外效果");
    if (extra.is_dict()) {
        const Variant& up = extra.dict_ref().get("回复量提升");
        // The result can be ignored because a bad range leaves 10 and 30 in place.
        if (up.is_dict()) read_range(up.dict_ref().get("范围"), bonus_lo, bonus_hi);
    }
    int64_t bonus = Random::range_int(bonus_lo, bonus_hi);
    // The fraction is dropped: base 17 with bonus 15 gives 19.55, stored as 19.
    int64_t heal = engine::num::trunc_to_int(static_cast<double>(base) * (1.0 + static_cast<double>(bonus) / 100.0));

    // 6. Name: tier, the kind's name without "药剂", then "药剂".
    std::string name = tier_name + engine::str::replace_all(kind.get_string("名称", ""), "药剂", "") + "药剂";

    // The heal value already contains this bonus, so applying the affix to it again would count it
    // twice.
    Dictionary affix{{"id", Variant("pot_bonus")},
                     {"name", Variant("回复量提升")},
                     {"desc", Variant(engine::format("回复量提升%d%%", bonus))},
                     {"final_stats", Dictionary{{"回复量提升_百分比", Variant(bonus)}}}};

    Dictionary rec;
    rec.set("id", Variant(engine::format("pot_%d", Random::range_int(10000, 99999))));
    rec.set("name", Variant(std::move(name)));
    rec.set("type", Variant("药剂"));
    rec.set("quality", Variant(tier_quality));
    // This is the tier's level, not the monster's: with the built-in table, monster level 250
    // gives 30.
    rec.set("等级", Variant(tier_level));
    rec.set("T级", Variant(""));
    rec.set("效果类型", Variant(kind.get_string("效果类型", "heal_hp")));
    rec.set("效果描述", Variant(kind.get_string("效果描述", "")));
    rec.set("基础效果名称", Variant(kind.get_string("属性名", "生命")));
    rec.set("基础效果类型", Variant("百分比"));
    rec.set("基础效果值", Variant(heal));
    rec.set("基础持续时间", Variant(0.0));
    rec.set("词条", Array{Variant(affix)});
    rec.set("icon", Variant(kind.get_string("图标", "")));
    rec.set("回复量提升", Variant(bonus));
    return rec;
}
