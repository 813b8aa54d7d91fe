// The sanity check run before every full save (and first after a full load), and the repairs
// that bring bags and skills written by earlier versions into line while a slot is read.
// Each repair that changes the bag or the skills writes the shard concerned and says so.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;

namespace {

constexpr int64_t 数量上限 = 99999999;
constexpr int64_t 复活石警告数量 = 9999;
constexpr int64_t 残卷灵石单价 = 10;
constexpr int64_t 分解石灵石单价 = 20;
constexpr int64_t 光环旧上限等级 = 10;
// A group that would need more stacks than this is spread over this many fuller stacks: a tiny
// stack limit must not blow the bag up into millions of entries, nor cut what it holds.
constexpr int64_t 单组最多堆叠 = 1000;
// The most of one id the bag keeps: that many full stacks. A count beyond it can only come from
// a damaged file.
constexpr int64_t 单组最多数量 = 单组最多堆叠 * 数量上限;

constexpr std::string_view kStoneId = "stone_001";

bool begins(std::string_view s, std::string_view prefix) { return engine::str::begins_with(s, prefix); }

// The text of a key; "" when it is missing or holds no text.
std::string_view text(const Dictionary& d, std::string_view key) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? std::string_view(v->as_string()) : std::string_view();
}

// Empty: missing, null or "". Any other value counts as given, whatever its type.
bool blank(const Dictionary& d, std::string_view key) {
    const Variant* v = d.find(key);
    return v == nullptr || v->is_nil() || (v->is_string() && v->as_string().empty());
}

std::string shown(const Dictionary& d, std::string_view key, std::string_view fallback = {}) {
    const Variant* v = d.find(key);
    if (v == nullptr || v->is_nil()) return std::string(fallback);
    return v->is_string() ? v->as_string() : v->to_text();
}

int64_t non_negative(int64_t n) { return n < 0 ? 0 : n; }

bool one_of(std::string_view s, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), s) != words.end();
}

// Kinds of a bag entry as the stack merge sees them.
bool is_world_stone(const Dictionary& e) { return begins(text(e, "id"), "hjs_") || text(e, "type") == "换界石"; }

bool is_skill_item(const Dictionary& e) {
    const std::string_view id = text(e, "id");
    const std::string_view type = text(e, "type");
    return begins(id, "skill_") || begins(id, "scroll_") || type == "功法" || type == "功法残卷";
}

bool is_consumable(const Dictionary& e) {
    return one_of(text(e, "type"), {"消耗品", "材料", "装备材料", "宝石材料", "灵石"}) || text(e, "id") == "revive_stone";
}

bool is_unique(const Dictionary& e) {
    if (is_world_stone(e) || is_skill_item(e) || is_consumable(e)) return false;
    return one_of(text(e, "type"), {"装备", "药剂", "宝石"}) || e.has("equip_data") || e.has("_背包条目_id");
}

bool is_material(const Dictionary& e) {
    return one_of(text(e, "type"), {"材料", "消耗品", "宝石材料", "装备材料", "灵石", "药剂材料"}) ||
           text(e, "category") == "材料";
}

bool nonempty_dict(const Variant* v) { return v != nullptr && v->is_dict() && !v->dict_ref().empty(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sanity check

void SaveManager::_执行数据合理性校验() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    PlayerData& p = gd->玩家;
    const int64_t cap = p.获取等级上限();
    if (p.等级() > cap) {
        Log::warning(format("[SaveManager] 检测到异常等级 %d，已限制为 %d", p.等级(), cap));
        p.设置等级(cap);
    }
    if (gd->累计获得灵石() > 数量上限) gd->设置累计获得灵石(数量上限);
    for (Variant& v : gd->背包物品) {
        if (!v.is_dict()) continue;
        Dictionary& item = v.dict_ref();
        const int64_t count = item.get_int("count", 1);
        if (count > 数量上限) {
            Log::warning(format("[SaveManager] 检测到异常物品数量 %d，已限制", count));
            item.set("count", 数量上限);
        }
    }
    const int64_t revive = gd->获取复活石数量();
    if (revive > 复活石警告数量) Log::warning(format("[SaveManager] 检测到异常复活石数量 %d", revive));
}

void SaveManager::执行加载后校验() {
    // The stacks first: a stack above the count cap in a file is split there, where the
    // sanity check would cut it.
    _兼容合并整理材料堆叠();
    _执行数据合理性校验();
    _兼容移除已删除物品();
    _兼容转化已禁用残卷();
}

// ---------------------------------------------------------------------------------------------
// Post-load repairs

// Every stackable id ends as stacks of at most its limit that hold its whole total. The bag
// makes several stacks of an id on purpose (a limit of 99 and 500 revive stones), so nothing
// above the limit is lost or exchanged: it only gets regrouped.
void SaveManager::_兼容合并整理材料堆叠() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    struct 组 {
        Dictionary 模板;
        int64_t 总数 = 0;
        bool 已放 = false;
    };
    std::vector<组> groups;
    std::unordered_map<std::string, size_t> by_id;
    bool split_any = false;  // an ungrouped stack above the count cap

    const std::vector<Variant>& items = gd->背包物品.items();
    for (const Variant& v : items) {
        if (!v.is_dict()) continue;
        const Dictionary& e = v.dict_ref();
        if (is_unique(e)) continue;
        const std::string_view id = text(e, "id");
        const int64_t count = non_negative(e.get_int("count", 0));
        if (id.empty() || count <= 0) continue;
        // A limit that stands in for a table that did not read is no ground to regroup on:
        // those stacks stay as saved until a start that reads the table.
        if (gd->堆叠上限为替补(id)) {
            split_any = split_any || count > 数量上限;
            continue;
        }
        auto [it, fresh] = by_id.try_emplace(std::string(id), groups.size());
        if (fresh) groups.push_back({e, 0, false});
        组& g = groups[it->second];
        g.总数 += std::min(count, 单组最多数量);
        if (g.总数 > 单组最多数量) {
            Log::warning(format("[SaveManager] %s 的数量 %d 超出背包可存放的 %d，已限制", std::string(id), g.总数,
                                单组最多数量));
            g.总数 = 单组最多数量;
        }
    }
    if (groups.empty() && !split_any) return;

    Array rebuilt;
    rebuilt.reserve(items.size());
    for (const Variant& v : items) {
        if (!v.is_dict()) {
            rebuilt.push_back(v);
            continue;
        }
        const Dictionary& e = v.dict_ref();
        const std::string_view id = text(e, "id");
        auto it = (is_unique(e) || id.empty()) ? by_id.end() : by_id.find(std::string(id));
        if (it == by_id.end()) {
            if (is_unique(e) || id.empty() || e.get_int("count", 0) <= 数量上限) {
                rebuilt.push_back(v);
                continue;
            }
            // Kept as saved, but no stack above the count cap.
            for (int64_t left = std::min(e.get_int("count", 0), 单组最多数量); left > 0; left -= 数量上限) {
                Dictionary stack = e.duplicate(true);
                stack.set("count", std::min(left, 数量上限));
                rebuilt.push_back(Variant(std::move(stack)));
            }
            continue;
        }
        组& g = groups[it->second];
        if (g.已放) continue;  // later entries of the id are in the group already
        g.已放 = true;

        // No stack above the count cap, which the sanity check before a save would cut, and no
        // more than a thousand stacks: fuller ones take what a tiny limit would spread.
        const int64_t limit = std::clamp<int64_t>(gd->获取物品堆叠上限(id), 1, 数量上限);
        int64_t per = limit;
        if (g.总数 > 单组最多堆叠 * limit) {
            per = std::min(数量上限, g.总数 / 单组最多堆叠 + (g.总数 % 单组最多堆叠 != 0 ? 1 : 0));
            per = std::max(per, limit);
            Log::warning(format("[SaveManager] %s 需要的堆叠超过 %d 组，每组放 %d 个（共 %d 个）", std::string(id),
                                单组最多堆叠, per, g.总数));
        }
        int64_t left = g.总数;
        while (left > 0) {
            const int64_t take = std::min(per, left);
            Dictionary stack = g.模板.duplicate(true);
            stack.set("count", take);
            rebuilt.push_back(Variant(std::move(stack)));
            left -= take;
        }
    }

    // A bag already in this form (every save of the game's own bag) is left alone: writing the
    // same entries back would only cost two synced writes on every launch.
    if (rebuilt == gd->背包物品) return;
    gd->背包物品 = rebuilt;
    保存分片(当前槽位, 分片_背包);
    Log::print(format("[SaveManager] 兼容合并整理材料堆叠完成（%d 种物品，超限转灵石 %d）",
                      static_cast<int64_t>(groups.size()), int64_t{0}));
}

void SaveManager::_兼容移除已删除物品() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    auto deleted = [](std::string_view s) { return s == "skill_book_frag" || s == "skill_book_frag_mid"; };
    Array kept;
    int64_t removed = 0;
    for (const Variant& v : gd->背包物品) {
        if (v.is_dict()) {
            const Dictionary& e = v.dict_ref();
            if (deleted(text(e, "id")) || deleted(text(e, "name"))) {
                Log::print(format("[SaveManager] 移除已删除物品: %s (id=%s, count=%d)", shown(e, "name"), shown(e, "id"),
                                  e.get_int("count", 0)));
                ++removed;
                continue;
            }
        }
        kept.push_back(v);
    }
    if (removed == 0) return;
    gd->背包物品 = kept;
    保存分片(当前槽位, 分片_背包);
    Log::print(format("[SaveManager] 兼容清理已删除物品 %d 个，背包已保存", removed));
}

void SaveManager::_兼容转化已禁用残卷() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    Array kept;
    int64_t fragments = 0;
    for (const Variant& v : gd->背包物品) {
        if (v.is_dict()) {
            const Dictionary& e = v.dict_ref();
            std::string_view base = text(e, "id");
            if (const size_t p = base.find("_inst_"); p != std::string_view::npos) base = base.substr(0, p);
            if (one_of(base, {"scroll_001", "scroll_002", "scroll_003", "scroll_004"})) {
                const int64_t count = non_negative(e.get_int("count", 0));
                if (count > 0) {
                    fragments += count;
                    Log::print(format("[SaveManager] 转化禁用残卷: %s (id=%s, count=%d → %d 灵石)", shown(e, "name", "?"),
                                      shown(e, "id"), count, count * 残卷灵石单价));
                }
                continue;
            }
        }
        kept.push_back(v);
    }
    // A bag with nothing to convert stays as it was, empty fragment entries included.
    if (fragments == 0) return;
    const int64_t stones = fragments * 残卷灵石单价;
    const Array before = gd->背包物品;
    gd->背包物品 = kept;
    // Fragments are only given up for stones the bag can take; else the next load tries again.
    if (!gd->可全部放入({{kStoneId, "灵石", stones}})) {
        gd->背包物品 = before;
        Log::warning(format("[SaveManager] 禁用残卷暂不转化：%d 灵石无法放入背包", stones));
        return;
    }
    gd->添加物品(kStoneId, "灵石", stones, "灵石");
    保存分片(当前槽位, 分片_背包);
    Log::print(format("[SaveManager] 兼容转化禁用残卷完成：%d 个残卷 → %d 灵石，背包已保存", fragments, stones));
}

// ---------------------------------------------------------------------------------------------
// Repairs while the inventory shard is read

void SaveManager::_清理异常背包数据() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    const size_t before = gd->背包物品.size();
    std::vector<std::string> reasons;
    Array kept;
    for (const Variant& v : gd->背包物品) {
        if (!v.is_dict() || v.dict_ref().empty()) {
            reasons.emplace_back("空条目");
            continue;
        }
        Dictionary e = v.dict_ref();
        if (blank(e, "name") && blank(e, "type")) {
            reasons.emplace_back("无名称无类型");
            continue;
        }
        if (blank(e, "type") && blank(e, "category")) {
            const Variant* data = e.find("equip_data");
            if (nonempty_dict(data) && data->dict_ref().has("slot")) {
                e.set("type", "装备");
                kept.push_back(v);
                continue;
            }
            reasons.push_back(format("类型分类均为空: %s", shown(e, "name")));
            continue;
        }
        if ((text(e, "type") == "装备" || text(e, "category") == "装备") && !nonempty_dict(e.find("equip_data")) &&
            blank(e, "quality")) {
            reasons.push_back(format("装备无数据: %s", shown(e, "name")));
            continue;
        }
        if (is_material(e)) {
            const int64_t count = e.get_int("count", 0);
            if (count <= 0) {
                reasons.push_back(format("材料数量异常: %s (count=%d)", shown(e, "name"), count));
                continue;
            }
        }
        kept.push_back(v);
    }

    // Duplicate material entries fold into the first of their id, past the stack limit; the
    // stack merge after the load splits them again. A fold stops at the count cap of the sanity
    // check and the rest folds into the next entry: one folded entry past the cap would be cut
    // to it, losing what several stacks held.
    Array merged;
    std::unordered_map<std::string, Dictionary> first_of;
    for (const Variant& v : kept) {
        const Dictionary& e = v.dict_ref();
        const std::string_view id = text(e, "id");
        // Stacks the merge will not regroup (their limit stands in for a table) stay as saved.
        if (!is_material(e) || id.empty() || gd->堆叠上限为替补(id)) {
            merged.push_back(v);
            continue;
        }
        auto [it, fresh] = first_of.try_emplace(std::string(id), e);
        if (fresh) {
            merged.push_back(v);
            continue;
        }
        Dictionary& first = it->second;
        const int64_t have = first.get_int("count", 1);
        const int64_t more = e.get_int("count", 1);
        if (have > 数量上限 - more) {
            it->second = e;
            merged.push_back(v);
            continue;
        }
        first.set("count", have + more);
        reasons.push_back(format("合并重复材料: %s (id=%s)", shown(e, "name"), std::string(id)));
    }

    gd->背包物品 = merged;
    if (merged.size() >= before) return;
    Log::print(format("[数据兼容] 清理了 %d 个异常背包条目（共%d→%d）", static_cast<int64_t>(before - merged.size()),
                      static_cast<int64_t>(before), static_cast<int64_t>(merged.size())));
    for (const std::string& r : reasons) Log::print(format("[数据兼容]   - %s", r));
    保存分片(当前槽位, 分片_背包);
}

void SaveManager::_迁移分解石为灵石() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    const std::vector<Variant>& items = gd->背包物品.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_dict()) continue;
        const Dictionary& e = items[i].dict_ref();
        if (text(e, "id") != "decompose_stone" && text(e, "name") != "分解石") continue;
        const Variant* c = e.find("count");
        if (c == nullptr) c = e.find("数量");
        const int64_t stones = c != nullptr ? c->as_int(0) : 0;
        // Only the first one per load; one with nothing in it stays.
        if (stones <= 0) return;
        // Out first: its slot may be what lets the stones in.
        gd->背包物品.remove_at(i);
        const int64_t worth = engine::num::mul_sat(stones, 分解石灵石单价);
        gd->增加灵石(worth);
        Log::print(format("[存档迁移] 分解石 → 灵石: %d 分解石 = %d 灵石", stones, worth));
        保存分片(当前槽位, 分片_背包);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Repairs while the skills shard is read

void SaveManager::_迁移旧存档功法() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    if (!gd->已学习功法.empty() || gd->全部功法数据.empty() || !存档是否存在(当前槽位)) return;

    Log::print("[SaveManager] 检测到无解锁功法的旧存档，执行迁移...");
    const int64_t level = gd->玩家.等级();
    for (const Variant& v : gd->全部功法数据) {
        if (!v.is_dict()) continue;
        const Dictionary& skill = v.dict_ref();
        const std::string id = skill.get_string("id");
        if (id.empty() || !skill.get_bool("enabled", true)) continue;
        if (skill.get_int("req_level", 1) > level) continue;
        gd->已学习功法.push_back(Variant(skill.duplicate(true)));
        gd->已解锁功法ID.set(id, true);
    }
    _保存_功法(当前槽位);
    Log::print(format("[SaveManager] 迁移完成，已解锁 %d 个功法", static_cast<int64_t>(gd->已学习功法.size())));
}

void SaveManager::_迁移光环等级() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    auto entries_of = [gd](std::string_view id) {
        std::vector<Dictionary> out;
        for (const Array* list : {&gd->已学习功法, &gd->已装备功法}) {
            for (const Variant& v : *list) {
                if (v.is_dict() && text(v.dict_ref(), "id") == id) out.push_back(v.dict_ref());
            }
        }
        return out;
    };
    auto table_entry = [gd](std::string_view id) {
        for (const Variant& v : gd->全部功法数据) {
            if (v.is_dict() && text(v.dict_ref(), "id") == id) return v.dict_ref();
        }
        return Dictionary();
    };
    auto book_name = [](std::string_view id) -> std::string {
        if (id == "skill_001") return "初级功法";
        if (id == "skill_002") return "中级功法";
        if (id == "skill_003") return "高级功法";
        if (id == "skill_004") return "特级功法";
        return std::string(id);
    };

    bool migrated = false;
    for (std::string_view aura : {std::string_view("aura_004"), std::string_view("aura_005")}) {
        const std::vector<Dictionary> entries = entries_of(aura);
        int64_t level = 0;
        for (const Dictionary& e : entries) level = std::max(level, e.get_int("level", 1));
        if (level <= 光环旧上限等级) continue;
        const Dictionary def = table_entry(aura);
        if (def.empty()) continue;

        Dictionary materials;  // material id to count, in the order first refunded
        int64_t stones = 0;
        for (const Variant& c : def.get_dict("upgrade").get_array("costs")) {
            if (!c.is_dict()) continue;
            const Dictionary& cost = c.dict_ref();
            const int64_t at = cost.get_int("level", 0);
            if (at <= 光环旧上限等级 || at > level) continue;
            const std::string material = cost.get_string("material");
            const int64_t n = cost.get_int("material_count", 0);
            if (!material.empty() && n > 0) materials.set(material, materials.get_int(material, 0) + n);
            stones += cost.get_int("gold", 0);
        }
        // Levels are only taken back against a refund the bag can hold whole; else the aura
        // keeps its level until a later load finds room.
        std::vector<GlobalData::放入项> refund;
        for (const auto& [material, n] : materials) refund.push_back({material, "功法", n.as_int()});
        if (stones > 0) refund.push_back({kStoneId, "材料", stones});
        if (!gd->可全部放入(std::span<const GlobalData::放入项>(refund))) {
            Log::warning(format("[SaveManager] 光环迁移推迟: %s 的返还无法全部放入背包", std::string(aura)));
            continue;
        }
        for (const auto& [material, n] : materials) gd->添加物品(material, book_name(material), n.as_int(), "功法");
        if (stones > 0) gd->增加灵石(stones);
        for (Dictionary e : entries) e.set("level", 光环旧上限等级);
        Log::print(format("[SaveManager] 光环迁移: %s Lv.%d→%d，返还材料%s + 灵石%d", std::string(aura), level,
                          光环旧上限等级, Variant(materials).to_text(), stones));
        migrated = true;
    }
    if (!migrated) return;
    _保存_背包(当前槽位);
    _保存_功法(当前槽位);
    Log::print("[SaveManager] 光环等级迁移完成");
}
