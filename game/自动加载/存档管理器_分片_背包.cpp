// The inventory shard: seven lists of bag entries, grouped by kind, and the equipped slots.
// Writing groups the one bag list by entry type; reading rebuilds it list by list, so a save
// followed by a load regroups the bag in the order of the lists below.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/分片字段.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;
using 字段 = 分片字段;

namespace {

struct 背包分类 {
    std::string_view 键;
    std::string_view 分类;  // the category an entry of the list reads as
    std::array<std::string_view, 6> 类型;
    size_t 类型数;
};

// In the order in which a load rebuilds the bag.
constexpr std::array<背包分类, 7> kLists = {{
    {"equipment", "装备", {"装备", "武器"}, 2},
    {"material", "材料", {"材料", "消耗品", "装备材料", "宝石材料", "灵石", "药剂材料"}, 6},
    {"gongfa", "功法", {"功法"}, 1},
    {"gem", "宝石", {"宝石", "饰品"}, 2},
    {"potion", "药剂", {"药剂"}, 1},
    {"hjs", "换界石", {"换界石"}, 1},
    {"relic", "遗物", {"遗物"}, 1},
}};
constexpr size_t kMaterial = 1;

constexpr std::array<std::string_view, 9> kEquippedSlots = {"武器", "衣服", "鞋子", "饰品", "头盔",
                                                            "护手", "药剂1", "药剂2", "遗物"};

// Catalogue fields a support gem takes from its catalogue record when it enters the bag.
constexpr std::array<std::string_view, 6> kGemFields = {"编号", "类型", "适用类型", "效果", "最大等级", "升级"};

// Fields of a relic entry beyond the base effect.
constexpr std::array<std::string_view, 2> kRelicFields = {"效果描述", "恢复值"};

const std::string& 文本引用(const Dictionary& d, std::string_view key) {
    static const std::string empty;
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? v->as_string() : empty;
}

// The list an entry is written into: by its type, else by the category the bag gives it, so
// that an entry of an unlisted type is never lost by a save.
size_t 写入分类(const Dictionary& entry) {
    const std::string& type = 文本引用(entry, "type");
    for (size_t i = 0; i < kLists.size(); ++i) {
        const 背包分类& l = kLists[i];
        for (size_t t = 0; t < l.类型数; ++t) {
            if (type == l.类型[t]) return i;
        }
    }
    const std::string_view category = GlobalData::_获取物品分类(entry);
    for (size_t i = 0; i < kLists.size(); ++i) {
        if (kLists[i].分类 == category) return i;
    }
    return kMaterial;
}

Variant 取值(const Dictionary& d, std::string_view key, const Variant& def) {
    const Variant* v = d.find(key);
    return v == nullptr ? def : *v;
}

// The gem level: "等级", else "level", else 1.
const Variant& 宝石等级(const Dictionary& d) {
    static const Variant one(1);
    if (const Variant* v = d.find("等级")) return *v;
    if (const Variant* v = d.find("level")) return *v;
    return one;
}

// Where a written entry goes: into a Dictionary (the gathered shard), or straight into the
// shard's text. Both take the same calls in the same order, so the text streamed from the bag
// is byte for byte the text of the gathered shard.
class 字典输出 {
public:
    explicit 字典输出(Dictionary& d) : d_(d) {}
    // The entry's own value of the key, else the default.
    void 字段(const Dictionary& e, std::string_view key, const Variant& def) {
        const Variant* v = e.find(key);
        d_.set(key, v != nullptr ? *v : def.duplicate(false));  // a default never shared
    }
    void 文本字段(const Dictionary& e, std::string_view key, std::string_view def) {
        const Variant* v = e.find(key);
        d_.set(key, v != nullptr ? *v : Variant(def));
    }
    void 值(std::string_view key, const Variant& v) { d_.set(key, v); }

private:
    Dictionary& d_;
};

class 文本输出 {
public:
    explicit 文本输出(engine::JsonWriter& w) : w_(w) {}
    void 字段(const Dictionary& e, std::string_view key, const Variant& def) {
        const Variant* v = e.find(key);
        值(key, v != nullptr ? *v : def);
    }
    void 文本字段(const Dictionary& e, std::string_view key, std::string_view def) {
        w_.key(key);
        if (const Variant* v = e.find(key)) w_.value(*v);
        else w_.value(def);
    }
    void 值(std::string_view key, const Variant& v) {
        w_.key(key);
        w_.value(v);
    }

private:
    engine::JsonWriter& w_;
};

// Every key is written once: the type branches below never meet (a potion or a gem is never
// in the relic list, its type places it in its own).
template <class 输出>
void 写入条目(输出& out, const Dictionary& e, const 背包分类& list) {
    static const Variant kZero(0), kOne(1), kFalse(false), kNoDict{Dictionary()}, kNoList{Array()};
    out.文本字段(e, "id", "");
    out.文本字段(e, "name", "");
    out.字段(e, "count", kOne);
    out.文本字段(e, "type", list.分类);
    out.文本字段(e, "icon", "");
    out.文本字段(e, "quality", "普通");
    out.文本字段(e, "color", "#FFFFFF");
    out.字段(e, "extra", kNoDict);
    out.字段(e, "equip_data", kNoDict);
    out.文本字段(e, "special_quality", "");
    out.文本字段(e, "slot", "");
    out.字段(e, "锁定", kFalse);
    // Item details show the description; it comes from the catalogue only when an item enters.
    if (const Variant* v = e.find("desc")) out.值("desc", *v);
    const std::string& type = 文本引用(e, "type");
    if (type == "药剂") {
        out.字段(e, "词条", kNoList);
        out.文本字段(e, "效果类型", "");
        out.字段(e, "恢复值", kZero);
        // The base effect too: without it a reloaded potion would heal 0 %.
        out.文本字段(e, "基础效果类型", "百分比");
        out.字段(e, "基础效果值", kZero);
        out.文本字段(e, "基础效果名称", "生命回复");
    } else if (type == "宝石") {
        out.值("等级", 宝石等级(e));
        // The catalogue fields, so that a reloaded gem keeps its effects and upgrades.
        for (std::string_view key : kGemFields) {
            if (const Variant* v = e.find(key)) out.值(key, *v);
        }
    }
    if (list.键 == "relic") {
        out.字段(e, "词条", kNoList);
        out.文本字段(e, "效果类型", "被动");
        out.文本字段(e, "基础效果类型", "数值");
        out.字段(e, "基础效果值", kZero);
        out.文本字段(e, "基础效果名称", "");
        // Shown by the relic details beside the base effect.
        for (std::string_view key : kRelicFields) {
            if (const Variant* v = e.find(key)) out.值(key, *v);
        }
    }
}

// A piece's level and enhancement level, held to what the game holds (an enhancement above the
// smith's own cap, as older saves may hold, stays).
void 限制装备等级(Dictionary& 装备) {
    字段::限制字段(装备, "强化等级", 0, 字段::等级上限, "强化等级");
    字段::限制字段(装备, "等级", 0, PlayerData::安全等级上限, "装备等级");
    字段::限制字段(装备, "level", 0, PlayerData::安全等级上限, "装备等级");
}

// The Item record that a shard entry puts into the bag.
Dictionary 读取条目(const Dictionary& e, const 背包分类& list, GlobalData& gd) {
    const std::string id = 字段::文本(e, "id", "", "背包物品");
    const std::string where = "背包物品 " + id;
    const std::string quality = 字段::文本(e, "quality", "白色", where);
    Dictionary out{
        {"id", id},
        {"name", 字段::文本(e, "name", "", where)},
        // A negative count is the clean-up's to drop; a huge one is held to what a bag can keep.
        {"count", 字段::范围整数(e, "count", 1, INT64_MIN, 字段::物品数量上限, where)},
        {"icon", 字段::文本(e, "icon", "", where)},
        {"quality", quality},
        {"color", 字段::文本(e, "color", "#FFFFFF", where)},
        {"extra", 字段::字典(e, "extra", where)},
        {"equip_data", 字段::字典(e, "equip_data", where)},
        {"special_quality", 字段::文本(e, "special_quality", "", where)},
        {"slot", 字段::文本(e, "slot", "武器", where)},
        {"type", 字段::文本(e, "type", list.分类, where)},
        {"rarity", gd._品质转稀有度(quality)},
        {"锁定", 字段::布尔(e, "锁定", false, where)},
    };
    const std::string type = out.get("type").as_string();
    if (type == "药剂") {
        out.set("词条", 取值(e, "词条", Array()).duplicate(true));
        out.set("效果类型", 字段::文本(e, "效果类型", "heal_hp", where));
        out.set("基础效果类型", 字段::文本(e, "基础效果类型", "百分比", where));
        out.set("基础效果名称", 字段::文本(e, "基础效果名称", "生命回复", where));
        out.set("恢复值", 字段::数值(e, "恢复值", 0, where));
        out.set("基础效果值", 字段::数值(e, "基础效果值", 0, where));
    } else if (type == "宝石") {
        Variant level = 宝石等级(e);
        level = level.is_number() ? Variant(字段::限制(level, 1, 字段::等级上限, "宝石等级")) : Variant(1);
        out.set("等级", level);
        out.set("level", level);
        for (std::string_view key : kGemFields) {
            if (const Variant* v = e.find(key)) out.set(key, v->duplicate(true));
        }
    } else if (type == "遗物") {
        out.set("词条", 取值(e, "词条", Array()).duplicate(true));
        out.set("效果类型", 字段::文本(e, "效果类型", "被动", where));
        out.set("基础效果类型", 字段::文本(e, "基础效果类型", "数值", where));
        out.set("基础效果值", 字段::数值(e, "基础效果值", 0, where));
        out.set("基础效果名称", 字段::文本(e, "基础效果名称", "", where));
        for (std::string_view key : kRelicFields) {
            if (const Variant* v = e.find(key)) out.set(key, v->duplicate(true));
        }
    }
    if (const Variant* v = e.find("desc")) out.set("desc", *v);

    if (type == "装备") {
        Variant* data = out.find("equip_data");
        if (data->dict_ref().has("词条")) SaveManager::_清洗词条字段(data->dict_ref());
        限制装备等级(data->dict_ref());
    } else if ((type == "遗物" || type == "药剂") && out.has("词条")) {
        SaveManager::_清洗词条字段(out);
    }
    return out;
}

}  // namespace

void SaveManager::_清洗词条字段(Dictionary& 记录) {
    const Variant* v = 记录.find("词条");
    Array cleaned;
    if (v != nullptr && v->is_array()) {
        for (const Variant& affix : v->array_ref()) {
            if (affix.is_dict()) {
                cleaned.push_back(affix);
                continue;
            }
            const Variant& id = 记录.get("id");
            Log::warning(format("[SaveManager] 物品 %s 的“词条”含非 Dictionary 元素，已过滤（类型=%s）",
                                id.is_nil() ? Variant("?") : id, affix.type_name()));
        }
    } else if (v != nullptr && v->is_dict()) {
        cleaned.push_back(*v);
    }
    记录.set("词条", cleaned);
}

size_t SaveManager::背包分类序号(const Dictionary& 物品) { return 写入分类(物品); }

Dictionary SaveManager::_收集_背包() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return Dictionary();

    std::array<Array, kLists.size()> lists;
    for (const Variant& v : gd->背包物品) {
        if (!v.is_dict()) continue;
        const size_t i = 写入分类(v.dict_ref());
        Dictionary entry;
        字典输出 out(entry);
        写入条目(out, v.dict_ref(), kLists[i]);
        lists[i].push_back(entry);
    }
    Dictionary out;
    for (size_t i = 0; i < kLists.size(); ++i) out.set(kLists[i].键, lists[i]);

    Dictionary equipped;
    for (const auto& [slot, record] : gd->已装备栏) {
        if (record.is_dict() && !record.dict_ref().empty()) equipped.set(slot, record.dict_ref().duplicate(false));
    }
    out.set("equipped", equipped);
    return out;
}

void SaveManager::_写出_背包(engine::JsonWriter& w) {
    GlobalData* gd = GlobalData::instance();
    w.begin_object();
    if (gd != nullptr) {
        const std::vector<Variant>& bag = gd->背包物品.items();
        std::vector<uint8_t> list_of(bag.size(), kLists.size());  // kLists.size(): no dictionary
        for (size_t j = 0; j < bag.size(); ++j) {
            if (bag[j].is_dict()) list_of[j] = static_cast<uint8_t>(写入分类(bag[j].dict_ref()));
        }
        文本输出 out(w);
        for (size_t i = 0; i < kLists.size(); ++i) {
            w.key(kLists[i].键);
            w.begin_array();
            for (size_t j = 0; j < bag.size(); ++j) {
                if (list_of[j] != i) continue;
                w.begin_object();
                写入条目(out, bag[j].dict_ref(), kLists[i]);
                w.end_object();
            }
            w.end_array();
        }
        w.key("equipped");
        w.begin_object();
        for (const auto& [slot, record] : gd->已装备栏) {
            if (!record.is_dict() || record.dict_ref().empty()) continue;
            w.key(slot);
            w.value(record);
        }
        w.end_object();
    }
    w.end_object();
}

void SaveManager::_应用_背包(const Dictionary& 分片) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    Array bag;
    for (const 背包分类& list : kLists) {
        const Variant* v = 分片.find(list.键);
        if (v == nullptr) continue;
        if (!v->is_array()) {
            Log::warning(format("[SaveManager] 背包分类 %s 类型异常：%s，已跳过该分类（值预览=%s）",
                                std::string(list.键), v->type_name(), 字段::预览(*v)));
            continue;
        }
        for (const Variant& e : v->array_ref()) {
            // A record built from nothing would come back as a phantom white piece.
            if (!e.is_dict()) {
                Log::warning(format("[SaveManager] 背包分类 %s 含非 Dictionary 元素，已跳过（类型=%s 预览=%s）",
                                    std::string(list.键), e.type_name(), 字段::预览(e)));
                continue;
            }
            bag.push_back(读取条目(e.dict_ref(), list, *gd));
        }
    }
    gd->背包物品 = bag;

    if (const Variant* eq = 分片.find("equipped")) {
        if (eq->is_dict()) {
            // The file is the whole truth about what is worn: a slot it leaves empty must not
            // keep a piece from the state before the load.
            gd->已装备栏 = Dictionary();
            for (std::string_view slot : kEquippedSlots) {
                const Variant* r = eq->dict_ref().find(slot);
                if (r == nullptr) continue;
                if (!r->is_dict()) {
                    Log::warning(format("[SaveManager] 背包分片 equipped[%s] 非 Dictionary，已跳过该槽位（类型=%s 预览=%s）",
                                        std::string(slot), r->type_name(), 字段::预览(*r)));
                    continue;
                }
                if (r->dict_ref().empty()) continue;
                Dictionary record = r->dict_ref().duplicate(true);
                _清洗词条字段(record);
                限制装备等级(record);
                gd->已装备栏.set(slot, record);
            }
        } else {
            Log::warning(format("[SaveManager] 背包分片 equipped 类型异常：%s，已保留当前装备（值预览=%s）",
                                eq->type_name(), 字段::预览(*eq)));
        }
    }

    _清理异常背包数据();
    _迁移分解石为灵石();
}
