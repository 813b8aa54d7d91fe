// Worn equipment and relic: equipping, and their bonus sources.
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/字典加成收集器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/装备强化.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Base stat names as the bonus keys spell them.
std::string_view base_stat_key(std::string_view stat) {
    if (stat == "生命值") return "最大生命";
    if (stat == "灵力值") return "最大灵力";
    return stat;
}

std::string_view affix_key(std::string_view key) {
    if (key == "灵力值_百分比") return "最大灵力_百分比";
    if (key == "灵力值_固定") return "最大灵力_固定";
    return key;
}

// Adds every "final_stats" value of one affix, times the multiplier.
void add_affix(const Variant& affix, double multiplier, 加成收集器& out) {
    if (!affix.is_dict()) return;
    const Variant* stats = affix.dict_ref().find("final_stats");
    if (stats == nullptr || !stats->is_dict()) return;
    for (const auto& [key, value] : stats->dict_ref()) {
        if (value.is_number()) out.加(affix_key(key), value.as_float() * multiplier);
    }
}

// The affix list of a worn record: a list, a single non-empty map as a list of one, nothing
// when missing. Answers false for any other value.
template <class F>
bool for_each_affix(const Dictionary& piece, F f) {
    const Variant* affixes = piece.find("词条");
    if (affixes == nullptr) return true;
    if (affixes->is_array()) {
        for (const Variant& a : affixes->array_ref()) f(a);
        return true;
    }
    if (affixes->is_dict() && !affixes->dict_ref().empty()) {
        f(*affixes);
        return true;
    }
    return false;
}

int64_t piece_level(const Dictionary& piece) {
    if (const Variant* v = piece.find("等级")) return v->as_int(1);
    if (const Variant* v = piece.find("level")) return v->as_int(1);
    return 1;
}

}  // namespace

void GlobalData::累加装备属性加成(加成收集器& 收集) {
    for (const auto& [slot, worn] : 已装备栏) {
        if (slot == "遗物" || !worn.is_dict() || worn.dict_ref().empty()) continue;
        const Dictionary& piece = worn.dict_ref();
        if (const Variant* base = piece.find("base_stats"); base != nullptr && base->is_dict()) {
            for (const auto& [stat, value] : base->dict_ref()) {
                if (stat == "攻击速度" || !value.is_number()) continue;
                收集.加(base_stat_key(stat), "_固定", value.as_float());
            }
        }
        const double multiplier = 装备强化::获取强化倍率(piece);
        const bool ok = for_each_affix(piece, [&](const Variant& affix) {
            const Variant* id = affix.is_dict() ? affix.dict_ref().find("id") : nullptr;
            const std::string_view affix_id = id != nullptr && id->is_string() ? std::string_view(id->as_string()) : "";
            add_affix(affix, 装备强化::是否享受强化加成(affix_id) ? multiplier : 1.0, 收集);
        });
        if (!ok) {
            engine::Log::warning(engine::format("[GlobalData] 已装备栏 %s 的“词条”类型异常（%s），已忽略", slot,
                                                piece.get("词条").type_name()));
        }
    }
}

void GlobalData::累加遗物加成(加成收集器& 收集) {
    const Variant* worn = 已装备栏.find("遗物");
    if (worn == nullptr || !worn->is_dict()) return;
    for_each_affix(worn->dict_ref(), [&](const Variant& affix) { add_affix(affix, 1.0, 收集); });
}

Dictionary GlobalData::获取装备属性加成() {
    字典加成收集器 c;
    累加装备属性加成(c);
    return c.结果;
}

Dictionary GlobalData::获取遗物加成() {
    字典加成收集器 c;
    累加遗物加成(c);
    return c.结果;
}

bool GlobalData::装备物品(std::string_view 请求槽位, const Dictionary& 装备数据, std::string_view 背包条目ID) {
    // A piece that tells its own slot goes there, whatever slot the caller had in mind.
    const std::string own = 装备部位(装备数据);
    if (!own.empty() && own != 请求槽位 && 请求槽位 != "遗物") {
        engine::Log::print(engine::format("[GlobalData] 「%s」属于%s，不穿在%s", 装备数据.get_string("name", "装备"), own,
                                          请求槽位));
    }
    const std::string_view 槽位 = own.empty() || 请求槽位 == "遗物" ? 请求槽位 : std::string_view(own);
    const int64_t level = piece_level(装备数据);
    const int64_t player = 玩家等级();
    if (player + 10 < level) {
        engine::Log::print(engine::format("[GlobalData] 装备失败：玩家Lv.%d 无法穿戴Lv.%d装备", player, level));
        return false;
    }

    // The new piece's entry, by "id" first, then by "_背包条目_id".
    int64_t entry = -1;
    if (!背包条目ID.empty()) {
        for (const char* key : {"id", "_背包条目_id"}) {
            for (size_t i = 0; i < 背包物品.size() && entry < 0; ++i) {
                const Variant& v = 背包物品[i];
                if (v.is_dict() && v.dict_ref().get_string(key) == 背包条目ID) entry = static_cast<int64_t>(i);
            }
            if (entry >= 0) break;
        }
        if (entry < 0) {
            // Wearing it anyway would leave the same piece in the bag and on the hero.
            engine::Log::print(
                engine::format("[GlobalData] 装备物品：未能从背包移除条目 id=%s（可能已不在背包）", 背包条目ID));
            return false;
        }
    }

    const Dictionary old = 已装备栏.get_dict(槽位);
    const bool had_old = !old.empty();
    if (had_old) {
        // The old piece goes back only once the new one has left the bag; it must fit then.
        int64_t pieces = 获取分类物品数("装备");
        if (entry >= 0 && _获取物品分类(背包物品[static_cast<size_t>(entry)].as_dict()) == "装备") --pieces;
        if (pieces >= 获取分类上限("装备")) {
            engine::Log::print(engine::format("[GlobalData] 装备失败：装备栏已满，换下的「%s」无法放回背包",
                                              old.get_string("name", "旧装备")));
            return false;
        }
    }

    if (entry >= 0) {
        const size_t pos = static_cast<size_t>(entry);
        移除背包条目(std::span<const size_t>(&pos, 1));
    }
    if (had_old) 添加物品("equip_return", old.get_string("name", "旧装备"), 1, "装备", old.duplicate(false));
    已装备栏.set(槽位, Variant(装备数据.duplicate(false)));

    const std::string name = 装备数据.get_string("name", "装备");
    if (!had_old) {
        记录操作("装备穿戴", engine::format("穿戴「%s」到%s", name, 槽位));
    } else {
        const std::string old_name = old.get_string("name", "?");
        if (old_name != name) 记录操作("装备穿戴", engine::format("穿戴「%s」到%s（换下「%s」）", name, 槽位, old_name));
    }

    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    _保存背包分片();
    return true;
}
