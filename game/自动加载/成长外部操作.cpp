#include "game/自动加载/成长外部操作.h"

#include <utility>

#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

成长外部操作::保存监听& listener() {
    static 成长外部操作::保存监听 l;
    return l;
}

constexpr std::string_view kStone = "stone_001";

bool matches_id(const Dictionary& e, std::string_view id) {
    const Variant* v = e.find("id");
    if (v == nullptr || v->is_nil()) v = e.find("编号");
    return v != nullptr && v->is_string() && v->as_string() == id;
}

bool matches_name(const Dictionary& e, std::string_view name) {
    const Variant* v = e.find("name");
    return v != nullptr && v->is_string() && v->as_string() == name;
}

int64_t entry_count(const Dictionary& e) {
    if (const Variant* c = e.find("count")) return c->as_int(0);
    return e.get_int("数量", 0);
}

}  // namespace

// The bag operations answer as the bag's own 获取物品数量, 移除物品, 获取灵石, 消耗灵石 and
// 增加灵石 do, working on 背包物品 directly.

int64_t 成长外部操作::物品数量(GlobalData& gd, std::string_view 物品标识) {
    int64_t total = 0;
    for (const Variant& v : gd.背包物品) {
        if (!v.is_dict()) continue;
        const Dictionary& e = v.dict_ref();
        if (matches_id(e, 物品标识) || matches_name(e, 物品标识)) total += entry_count(e);
    }
    return total;
}

bool 成长外部操作::移除物品(GlobalData& gd, std::string_view 物品标识, int64_t 数量) {
    if (数量 <= 0) return true;
    if (物品数量(gd, 物品标识) < 数量) return false;
    bool by_id = false;
    for (const Variant& v : gd.背包物品) {
        if (v.is_dict() && matches_id(v.dict_ref(), 物品标识)) by_id = true;
    }
    Array& bag = gd.背包物品;
    int64_t left = 数量;
    for (size_t i = 0; i < bag.size() && left > 0;) {
        if (!bag[i].is_dict()) {
            ++i;
            continue;
        }
        Dictionary e = bag[i].dict_ref();
        const bool hit = by_id ? matches_id(e, 物品标识) : matches_name(e, 物品标识);
        if (!hit) {
            ++i;
            continue;
        }
        const int64_t have = entry_count(e);
        const int64_t take = have < left ? have : left;
        left -= take;
        if (have - take <= 0) {
            bag.remove_at(i);
        } else {
            e.set("count", Variant(have - take));
            ++i;
        }
    }
    return true;
}

int64_t 成长外部操作::获取灵石(GlobalData& gd) { return 物品数量(gd, kStone); }

bool 成长外部操作::消耗灵石(GlobalData& gd, int64_t 数量) {
    if (数量 <= 0) return true;
    if (获取灵石(gd) < 数量) return false;
    Array& bag = gd.背包物品;
    int64_t left = 数量;
    for (size_t i = bag.size(); i > 0 && left > 0; --i) {
        const Variant& v = bag[i - 1];
        if (!v.is_dict()) continue;
        Dictionary e = v.dict_ref();
        if (!matches_id(e, kStone) && !matches_name(e, "灵石")) continue;
        const int64_t have = entry_count(e);
        const int64_t take = have < left ? have : left;
        left -= take;
        if (have - take <= 0) {
            bag.remove_at(i - 1);
        } else {
            e.set("count", Variant(have - take));
        }
    }
    gd.设置累计消耗灵石(gd.累计消耗灵石() + 数量);
    return true;
}

void 成长外部操作::增加灵石(GlobalData& gd, int64_t 数量) {
    if (数量 <= 0) return;
    bool added = false;
    for (Variant& v : gd.背包物品) {
        if (!v.is_dict() || !matches_id(v.dict_ref(), kStone)) continue;
        Dictionary e = v.dict_ref();
        e.set("count", Variant(entry_count(e) + 数量));
        added = true;
        break;
    }
    if (!added) {
        gd.背包物品.push_back(Dictionary{{"id", kStone}, {"name", "灵石"}, {"count", 数量}, {"type", "材料"}});
    }
    gd.设置累计获得灵石(gd.累计获得灵石() + 数量);
}

void 成长外部操作::保存分片(std::string_view 分片名) {
    if (listener()) listener()(分片名);
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, 分片名);
}

void 成长外部操作::设置保存监听(保存监听 监听) { listener() = std::move(监听); }
