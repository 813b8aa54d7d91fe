// Item catalogue: the item tables read from the data files, and the stack limits.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/io/Resources.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr std::string_view kDropConfig = "数据/掉落配置.json";
constexpr std::string_view kDropItems = "数据/掉落物品.json";
constexpr std::string_view kStoneList = "数据/换界石列表.json";
constexpr std::string_view kGemFile = "数据/技能辅助宝石.json";

constexpr int64_t kDefaultStackLimit = 99;
constexpr int64_t kStoneStackLimit = 999;
// A limit from a table is held to what a stack can count (the bag's count cap).
constexpr int64_t kHighestStackLimit = 99999999;

// The limits the package ships with, standing in while the item table does not read: a start
// with a damaged table must not shrink the stacks the bag is played and saved with.
struct ShippedLimit {
    std::string_view id;
    int64_t limit;
};
constexpr ShippedLimit kShippedLimits[] = {
    {"stone_001", 99999999},     {"revive_stone", 999999},   {"gem_essence", 9999999},
    {"enhance_stone", 999999},   {"refine_stone", 999999},   {"skill_001", 999999},
    {"skill_002", 999999},       {"skill_003", 999999},      {"skill_004", 999999},
    {"skill_shard_004", 999999}, {"mat_herb_01", 999999},    {"mat_herb_02", 999999},
    {"mat_ore_01", 999999},      {"mat_core_01", 999999},    {"mat_essence_01", 999999},
    {"mat_dragon_01", 999999},
};
constexpr int64_t kShippedStoneStackLimit = 99999;

Variant read_remote(std::string_view path) {
    RemoteConfig* rc = RemoteConfig::instance();
    return rc != nullptr ? rc->读取JSON(path) : Variant();
}

bool is_hex8(std::string_view s) {
    if (s.size() != 8) return false;
    for (char c : s) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace

void GlobalData::_加载物品名称表() {
    // The later file wins for an id that two files define.
    struct Source {
        std::string_view path;
        Dictionary* table;  // where whole definitions go, if anywhere
        bool* damaged;      // set when the file does not give its definitions as a list
    };
    const Source sources[] = {{kDropConfig, nullptr, nullptr},
                              {kDropItems, &材料配置表, &_掉落物品表损坏},
                              {kStoneList, &换界石配置表, &_换界石表损坏}};
    for (const Source& src : sources) {
        const Variant data = read_remote(src.path);
        if (src.damaged != nullptr) *src.damaged = !data.is_array();
        int64_t out_of_range = 0;
        if (data.is_dict()) {
            // The object form gives names only.
            const Variant* list = data.dict_ref().find("物品列表");
            if (list == nullptr) continue;
            for (const Variant& v : list->as_array()) {
                if (!v.is_dict()) continue;
                const Dictionary& def = v.dict_ref();
                物品名称表.set(def.get_string("编号"), Variant(def.get_string("名称")));
            }
        } else if (data.is_array()) {
            for (const Variant& v : data.array_ref()) {
                if (!v.is_dict()) continue;
                const Dictionary& def = v.dict_ref();
                const std::string id = def.get_string("编号");
                物品名称表.set(id, Variant(def.get_string("名称")));
                if (src.table != nullptr && !id.empty()) src.table->set(id, v);
                if (const Variant* limit = def.find("堆叠上限"); limit != nullptr && limit->is_number()) {
                    const int64_t n = limit->as_int();
                    const int64_t held = std::clamp<int64_t>(n, 1, kHighestStackLimit);
                    if (held != n || (limit->is_float() && limit->as_float() != double(n))) ++out_of_range;
                    物品堆叠上限表.set(id, Variant(held));
                }
            }
        }
        if (out_of_range > 0) {
            engine::Log::warning(engine::format("[GlobalData] %s 有 %d 个堆叠上限超出范围，已限制到 1~%d",
                                                std::string(src.path), out_of_range, kHighestStackLimit));
        }
    }

    // The built-in items are named too, so a quest reward or a market card that gives one
    // shows its name rather than its id; a file that names one wins.
    for (const auto& [id, def] : _特殊物品配置表) {
        if (物品名称表.has(id) || !def.is_dict()) continue;
        物品名称表.set(id, Variant(def.dict_ref().get_string("名称")));
    }

    // The gem table is read once, straight from the package.
    if (!宝石配置表.empty()) return;
    engine::JsonReadResult r = engine::Resources::read_json(kGemFile);
    if (!r.ok() || !r.value.is_dict()) return;
    for (const Variant& v : r.value.dict_ref().get_array("宝石列表")) {
        if (!v.is_dict()) continue;
        const std::string id = v.dict_ref().get_string("编号");
        if (!id.empty()) 宝石配置表.set(id, v);
    }
}

Dictionary GlobalData::_查找换界石配置(std::string_view id) {
    if (换界石配置表.empty()) _加载物品名称表();
    const Variant* v = 换界石配置表.find(id);
    return v != nullptr && v->is_dict() ? v->dict_ref() : Dictionary();
}

Dictionary GlobalData::_查找材料配置(std::string_view id) {
    if (材料配置表.empty()) _加载物品名称表();
    const Variant* v = 材料配置表.find(id);
    return v != nullptr && v->is_dict() ? v->dict_ref() : Dictionary();
}

Dictionary GlobalData::_查找宝石配置(std::string_view id) {
    const std::string_view key = 宝石目录ID(id);
    if (宝石配置表.empty()) _加载物品名称表();
    const Variant* v = 宝石配置表.find(key);
    return v != nullptr && v->is_dict() ? v->dict_ref() : Dictionary();
}

Dictionary GlobalData::_查找特殊物品配置(std::string_view id) const {
    const Variant* v = _特殊物品配置表.find(id);
    return v != nullptr && v->is_dict() ? v->dict_ref() : Dictionary();
}

std::string_view GlobalData::宝石目录ID(std::string_view id) {
    if (const size_t p = id.find("_inst_"); p != std::string_view::npos) return id.substr(0, p);
    const size_t last = id.rfind('_');
    if (last != std::string_view::npos && is_hex8(id.substr(last + 1))) return id.substr(0, last);
    return id;
}

int64_t GlobalData::获取物品堆叠上限(std::string_view id) {
    if (engine::str::begins_with(id, "hjs_")) {
        // No reload of the catalogue for every stone while its list does not read.
        if (_换界石表损坏) return kShippedStoneStackLimit;
        const Dictionary def = _查找换界石配置(id);
        const Variant* limit = def.find("堆叠上限");
        if (limit == nullptr || !limit->is_number()) return kStoneStackLimit;
        return std::clamp<int64_t>(limit->as_int(), 1, kHighestStackLimit);
    }
    if (const Variant* special = _特殊物品配置表.find(id); special != nullptr && special->is_dict()) {
        if (const Variant* limit = special->dict_ref().find("堆叠上限"); limit != nullptr && limit->is_number()) {
            return limit->as_int();
        }
    }
    if (_掉落物品表损坏) {
        for (const ShippedLimit& s : kShippedLimits)
            if (s.id == id) return s.limit;
    }
    const Variant* limit = 物品堆叠上限表.find(id);
    return limit != nullptr && limit->is_number() ? limit->as_int() : kDefaultStackLimit;
}

bool GlobalData::堆叠上限为替补(std::string_view id) const {
    if (engine::str::begins_with(id, "hjs_")) return _换界石表损坏;
    if (_特殊物品配置表.has(id)) return false;
    return _掉落物品表损坏;
}
