// Until GlobalData's bag operations are in place this file files the rewards itself, with the
// bag's categories and capacities: stackable items join the entry of the same id, potions,
// gems and relics take one entry per unit, and a full category takes no new entry.
#include "game/任务/任务背包.h"

#include <array>

#include "engine/core/Variant.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace 任务背包 {
namespace {

// Stones lie in the bag as an ordinary 材料 stack under this id, so one entry holds the whole
// amount.
constexpr std::string_view kStoneId = "stone_001";

struct 分类 {
    std::string_view 名称;
    int64_t 上限;
};
// The order is part of the logic: category_of_type answers 5 for 功法 and the last index for 材料, and
// the count arrays use the same indexes.
constexpr std::array<分类, 7> kCategories = {{
    {"装备", 100}, {"药剂", 50}, {"遗物", 40}, {"宝石", 60}, {"换界石", 40}, {"功法", 50}, {"材料", 40},
}};

size_t category_of_type(std::string_view type) {
    if (type == "功法残卷") return 5;
    // Stops before the last row, since 材料 is also the answer for an unknown type.
    for (size_t i = 0; i + 1 < kCategories.size(); ++i)
        if (kCategories[i].名称 == type) return i;
    return kCategories.size() - 1;
}

// A "category" that names a known category wins; otherwise "type" decides, and an entry without
// either counts as 材料.
size_t category_of_entry(const Dictionary& e) {
    const Variant* c = e.find("category");
    if (c != nullptr && c->is_string()) {
        for (size_t i = 0; i < kCategories.size(); ++i)
            if (kCategories[i].名称 == c->as_string()) return i;
    }
    const Variant* t = e.find("type");
    return category_of_type(t != nullptr && t->is_string() ? std::string_view(t->as_string()) : "材料");
}

bool unique_type(std::string_view type) { return type == "药剂" || type == "宝石" || type == "遗物"; }

bool is_id(const Dictionary& e, std::string_view id) {
    const Variant* v = e.find("id");
    return v != nullptr && v->is_string() && v->as_string() == id;
}

// Compares the id alone, not the type. The pointer leads into the bag, so use it before entries
// are added or removed.
Dictionary* find_stack(Array& bag, std::string_view id) {
    for (Variant& v : bag)
        if (v.is_dict() && is_id(v.dict_ref(), id)) return &v.dict_ref();
    return nullptr;
}

// Counts entries, not units: a stack of 500 stones fills one place of 材料.
std::array<int64_t, kCategories.size()> category_counts(const Array& bag) {
    std::array<int64_t, kCategories.size()> n{};
    for (const Variant& v : bag)
        if (v.is_dict()) ++n[category_of_entry(v.dict_ref())];
    return n;
}

void emit(std::string_view event, const Variant& data) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, data);
}

// Places what fits; answers the units placed.
int64_t place(GlobalData& gd, std::string_view id, std::string_view name, int64_t count, std::string_view type) {
    if (count <= 0 || id.empty()) return 0;
    const size_t cat = category_of_type(type);
    auto counts = category_counts(gd.背包物品);
    if (!unique_type(type)) {
        // Looked up before the capacity test, because joining a stack needs no new entry and so
        // works in a full category.
        if (Dictionary* stack = find_stack(gd.背包物品, id)) {
            stack->set("count", Variant(stack->get_int("count", 0) + count));
            return count;
        }
        if (counts[cat] >= kCategories[cat].上限) return 0;
        gd.背包物品.push_back(Dictionary{{"id", id}, {"name", name}, {"count", count}, {"type", type},
                                         {"quality", "白色"}, {"desc", ""}});
        return count;
    }
    int64_t placed = 0;
    // With 48 of 50 药剂 entries and a count of 5, two are placed and the answer is 2.
    while (placed < count && counts[cat] < kCategories[cat].上限) {
        // Raised before each entry, so that every unit gets its own id: from a counter of 7,
        // "gem_001" becomes "gem_001_inst_8".
        ++gd.装备唯一ID计数器;
        gd.背包物品.push_back(Dictionary{{"id", std::string(id) + "_inst_" + std::to_string(gd.装备唯一ID计数器)},
                                         {"name", name}, {"count", 1}, {"type", type}, {"category", type},
                                         {"quality", "白色"}, {"锁定", false}});
        ++counts[cat];
        ++placed;
    }
    return placed;
}

}  // namespace

bool 可全部放入(const std::vector<放入项>& 项目) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return false;
    // The plan is played through on this copy of the counts, so earlier items take room from later
    // ones while the bag stays untouched.
    auto counts = category_counts(gd->背包物品);
    std::vector<std::string_view> opened;  // stacks this plan opens
    for (const 放入项& p : 项目) {
        if (p.数量 <= 0 || p.id.empty()) continue;
        const size_t cat = category_of_type(p.类型);
        int64_t entries = p.数量;
        if (!unique_type(p.类型)) {
            bool known = find_stack(gd->背包物品, p.id) != nullptr;
            // A stack opened earlier in the plan takes later units of the same id without a second
            // entry.
            for (std::string_view o : opened) known = known || o == p.id;
            if (known) continue;
            entries = 1;
            opened.push_back(p.id);
        }
        counts[cat] += entries;
        // Reaching the limit is allowed: 58 of 60 宝石 plus 2 passes, plus 3 gives 61 and fails.
        if (counts[cat] > kCategories[cat].上限) return false;
    }
    return true;
}

void 增加灵石(int64_t 数量) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || 数量 <= 0) return;
    const int64_t placed = place(*gd, kStoneId, "灵石", 数量, "材料");
    if (placed <= 0) return;
    // The lifetime total and the event carry the placed amount; when nothing was placed, neither
    // is touched.
    gd->设置累计获得灵石(gd->累计获得灵石() + placed);
    emit("灵石获得", Dictionary{{"amount", placed}});
    emit("物品更新", Dictionary());
}

bool 添加物品(std::string_view 物品ID, std::string_view 名称, int64_t 数量, std::string_view 类型) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return false;
    const int64_t placed = place(*gd, 物品ID, 名称, 数量, 类型);
    emit("物品更新", Dictionary());
    // The event above is sent even when nothing was placed. A count of 0 answers true, a negative
    // count false.
    return placed == 数量;
}

}  // namespace 任务背包
