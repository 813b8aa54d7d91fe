// The bag: adding, counting, consuming and removing items, spirit and revive stones, the
// modifier stones of a map, the automatic salvage of new entries and the relic salvage.
//
// The bag stays one list of dictionaries that anyone may read and change. To keep the
// operations cheap on a full bag, an index remembers each entry's identity, the hashes of
// its id and name, and its category. Every operation first walks the list comparing
// identities (a pointer test per entry) and re-reads only entries that changed.
#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "game/主界面/分解规则.h"
#include "game/词条数据.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Categories in the order their rules are tried.
enum 分类号 : uint8_t { 分类_药剂, 分类_遗物, 分类_装备, 分类_宝石, 分类_换界石, 分类_功法, 分类_材料, 分类数 };
// Names and caps are both indexed by 分类号, so a new category needs its entry at the same position
// in each table.
constexpr std::array<std::string_view, 分类数> kCategoryNames = {"药剂", "遗物", "装备", "宝石", "换界石", "功法", "材料"};
// Caps count entries, not units: 40 stacks fill 材料 whether each holds 1 or 9999.
constexpr std::array<int64_t, 分类数> kCategoryCaps = {50, 40, 100, 60, 40, 50, 40};

// The most stacks one call tops up or opens. With a limit of 99 that is 50 × 99 = 4950 units.
// 可全部放入 counts its passes against the same number, so the plan stops where the payout would.
constexpr int kMaxStackPasses = 50;
constexpr std::string_view kStoneId = "stone_001";
constexpr std::string_view kReviveId = "revive_stone";

uint8_t category_of(std::string_view type, std::string_view category, bool has_affixes) {
    auto is = [&](std::string_view word) { return type == word || category == word; };
    if (is("药剂")) return 分类_药剂;
    if (is("遗物")) return 分类_遗物;
    // Potions and relics carry 词条 as well, so they must be recognised above before affixes mark an
    // entry as equipment.
    if (is("装备") || has_affixes) return 分类_装备;
    if (is("宝石")) return 分类_宝石;
    if (is("换界石")) return 分类_换界石;
    if (is("功法") || is("功法残卷")) return 分类_功法;
    // Whatever no rule claims, an empty type included, is a material.
    return 分类_材料;
}

std::string_view text_of(const Variant* v) {
    return v != nullptr && v->is_string() ? std::string_view(v->as_string()) : std::string_view();
}

// "id", else "编号"; nullptr when neither is text.
const std::string* entry_id(const Dictionary& d) {
    // A gem entry carries both fields, so it is known by the instance id in "id" and not by the
    // catalogue id in "编号".
    const Variant* v = d.find("id");
    if (v == nullptr) v = d.find("编号");
    return v != nullptr && v->is_string() ? &v->as_string() : nullptr;
}

const std::string* entry_name(const Dictionary& d) {
    const Variant* v = d.find("name");
    return v != nullptr && v->is_string() ? &v->as_string() : nullptr;
}

int64_t entry_count(const Dictionary& d) {
    // "count" wins where both forms exist; an entry with neither holds 0.
    if (const Variant* c = d.find("count")) return c->as_int();
    if (const Variant* c = d.find("数量")) return c->as_int();
    return 0;
}

// Writes "count", and "数量" as well where the entry carries it, so both forms agree.
void set_entry_count(Dictionary& d, int64_t n, bool both) {
    d.set("count", Variant(n));
    if (both || d.has("数量")) d.set("数量", Variant(n));
}

uint64_t key_hash(std::string_view s) {
    const uint64_t h = std::hash<std::string_view>{}(s);
    return h == 0 ? 1 : h;  // 0 means "no text"
}

// key_hash does not return 0, so a row without text matches no search.
uint64_t hash_of(const std::string* s) { return s != nullptr ? key_hash(*s) : 0; }

bool list_has(const Array& list, std::string_view word) {
    for (const Variant& v : list) {
        if (v.is_string() && v.as_string() == word) return true;
    }
    return false;
}

void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

// One of the six equipment slots, or empty.
std::string_view equipment_slot(std::string_view s) {
    return 词条数据::解析部位(s) == 词条数据::部位::无 ? std::string_view() : s;
}

// A piece coming back from the hero (taken off or swapped out), not new to the bag.
bool is_return(std::string_view id) { return id == "equip_return" || id == "relic_return" || id == "pot_return"; }

}  // namespace

// 行表 and 身份 run parallel to the bag, position for position, and 分类计数 sums the rows per category.
// Code that adds or removes entries while holding the index must change it alike. Unit counts are
// not stored but read from the entry, so a stack may change its count freely. A changed id, name,
// type or category in the same dictionary escapes the identity test and needs 背包索引失效.
struct GlobalData::背包索引 {
    struct 行 {
        uint64_t id哈希 = 0;
        uint64_t 名称哈希 = 0;
        uint8_t 分类 = 分类_材料;
        bool 是字典 = false;
    };

    Array 列表;  // the bag this index describes
    // Identities apart from the rest, so that the walk reads as little as it can.
    std::vector<Dictionary> 身份;  // empty for an element that is no dictionary
    std::vector<行> 行表;
    // An element that is no dictionary is counted too, under 材料, the default of its row.
    std::array<int64_t, 分类数> 分类计数{};
    // Scratch lists of the consume walk, kept to spare the allocations.
    std::vector<size_t> 暂存id;
    std::vector<size_t> 暂存名称;

    const Dictionary& 条目(size_t i) const { return 身份[i]; }
    size_t 数目() const { return 行表.size(); }

    void 清空() {
        身份.clear();
        行表.clear();
        分类计数.fill(0);
    }

    // Must be called with the element just added at the end of the bag, so that row and bag
    // position agree.
    void 追加(const Variant& item) {
        行 r;
        if (item.is_dict()) {
            const Dictionary& d = item.dict_ref();
            身份.push_back(d);
            r.是字典 = true;
            r.id哈希 = hash_of(entry_id(d));
            r.名称哈希 = hash_of(entry_name(d));
            r.分类 = category_of(text_of(d.find("type")), text_of(d.find("category")), d.has("词条"));
        } else {
            // A placeholder that keeps later positions aligned with the bag.
            身份.emplace_back();
        }
        行表.push_back(r);
        ++分类计数[r.分类];
    }

    void 截断(size_t n) {
        for (size_t j = n; j < 行表.size(); ++j) --分类计数[行表[j].分类];
        行表.resize(n);
        身份.resize(n);
    }

    // The counts follow every row added or dropped, so the walk itself only compares.
    void 同步(Array& bag) {
        // The bag was replaced by another list, as a load may do, so no row can be kept.
        if (!列表.same(bag)) {
            列表 = bag;
            清空();
        }
        const std::vector<Variant>& items = bag.items();
        const size_t known = std::min(items.size(), 身份.size());
        size_t i = 0;
        for (; i < known; ++i) {
            const Variant& item = items[i];
            // Stops at the first difference, and everything from there on is read again. If
            // outside code removed c from a, b, c, d, the rows of a and b stay and only d is read
            // anew.
            if (item.is_dict() ? !item.dict_ref().same(身份[i]) : 行表[i].是字典) break;
        }
        截断(i);
        for (; i < items.size(); ++i) 追加(items[i]);
    }

    void 移除(size_t i) {
        // The count goes first, while the row still tells its category.
        --分类计数[行表[i].分类];
        行表.erase(行表.begin() + static_cast<std::ptrdiff_t>(i));
        身份.erase(身份.begin() + static_cast<std::ptrdiff_t>(i));
    }

    bool id是(size_t i, std::string_view id, uint64_t h) const {
        // The hash rules out nearly all rows cheaply; the text is compared after it because two
        // texts can share a hash. h must be the key_hash of id.
        if (行表[i].id哈希 != h) return false;
        const std::string* s = entry_id(身份[i]);
        return s != nullptr && *s == id;
    }

    bool 名称是(size_t i, std::string_view name, uint64_t h) const {
        if (行表[i].名称哈希 != h) return false;
        const std::string* s = entry_name(身份[i]);
        return s != nullptr && *s == name;
    }

    int64_t 持有(std::string_view 标识) const {
        const uint64_t h = key_hash(标识);
        int64_t sum = 0;
        for (size_t i = 0; i < 行表.size(); ++i) {
            // An entry that matches by both id and name is added once.
            if (id是(i, 标识, h) || 名称是(i, 标识, h)) sum += entry_count(身份[i]);
        }
        return sum;
    }

    // The first entry at or after `from` with that id and room below the limit, or -1.
    int64_t 有余量(std::string_view id, int64_t limit, size_t from) const {
        const uint64_t h = key_hash(id);
        for (size_t i = from; i < 行表.size(); ++i) {
            // The count is read live from the entry, so a stack filled a moment ago is passed
            // over.
            if (id是(i, id, h) && entry_count(身份[i]) < limit) return static_cast<int64_t>(i);
        }
        return -1;
    }

    bool 已满(GlobalData& g, std::string_view id, std::string_view type, int64_t 额外条目 = 0) const {
        const uint8_t c = category_of(type, "", false);
        if (分类计数[c] + 额外条目 < kCategoryCaps[c]) return false;
        // At the cap only 材料 and 功法 still accept an item, and only if one of its stacks has room.
        // With 40 material entries and a spirit stone stack below its limit, more spirit stones
        // are accepted but a new material is not.
        if (c != 分类_材料 && c != 分类_功法) return true;
        return 有余量(id, std::max<int64_t>(1, g.获取物品堆叠上限(id)), 0) < 0;
    }
};

GlobalData::背包索引& GlobalData::_同步背包索引() {
    // The bag operations that use the index start here. Positions taken from the result hold only
    // until entries are next added or removed.
    if (!_背包索引) _背包索引 = std::make_shared<背包索引>();
    _背包索引->同步(背包物品);
    return *_背包索引;
}

void GlobalData::背包索引失效() {
    // With no rows left, the next 同步 reads every entry again. Needed after editing an indexed
    // field inside an existing entry.
    if (_背包索引) _背包索引->清空();
}

void GlobalData::移除背包条目(std::span<const size_t> 位置) {
    // 位置 must be in ascending order, since next only moves forward. With positions 1 and 3 of a,
    // b, c, d, e, c moves to 1, e moves to 2, and the list is cut to 3.
    背包索引& ix = _同步背包索引();
    std::vector<Variant>& items = 背包物品.items();
    // One pass that keeps the other entries in their order.
    size_t next = 0;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        while (next < 位置.size() && 位置[next] < i) ++next;
        if (next < 位置.size() && 位置[next] == i) {
            // Row i has not been overwritten yet, because kept does not run ahead of i, so its
            // category is still the removed entry's.
            --ix.分类计数[ix.行表[i].分类];
            continue;
        }
        // An entry still in its place is skipped: moving it onto itself could empty it.
        if (kept != i) {
            items[kept] = std::move(items[i]);
            ix.行表[kept] = ix.行表[i];
            ix.身份[kept] = std::move(ix.身份[i]);
        }
        ++kept;
    }
    // All three lists are cut to the same length, so the index matches the bag without another
    // reading.
    items.resize(kept);
    ix.行表.resize(kept);
    ix.身份.resize(kept);
}

void GlobalData::_保存背包分片() {
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
}

// ---- equipment slots -------------------------------------------------------------------------

std::string GlobalData::装备部位(const Dictionary& 记录) {
    // The sources are tried from the most direct to the least: a stated slot, a weapon field, the
    // icon's folder. A stated text that names no slot is passed over.
    for (const char* key : {"slot", "部位"}) {
        if (std::string_view s = equipment_slot(text_of(记录.find(key))); !s.empty()) return std::string(s);
    }
    if (!text_of(记录.find("weapon_type")).empty() || !text_of(记录.find("攻击类型")).empty()) return "武器";
    // The icons lie in one folder per slot.
    const std::string_view icon = text_of(记录.find("icon"));
    constexpr std::string_view kFolder = "装备图标/";
    // For an icon ending in "装备图标/武器/a.png", rest is "武器/a.png" and the part before the slash
    // gives the slot.
    if (const size_t at = icon.find(kFolder); at != std::string_view::npos) {
        const std::string_view rest = icon.substr(at + kFolder.size());
        if (std::string_view s = equipment_slot(rest.substr(0, rest.find('/'))); !s.empty()) return std::string(s);
    }
    // Empty means unknown; callers then keep the slot they have or use a default.
    return {};
}

std::string GlobalData::背包条目部位(const Dictionary& 条目) {
    // The piece's own record is asked first, since the entry's "slot" may have been set wrongly
    // when the piece came back.
    if (const Variant* record = 条目.find("equip_data"); record != nullptr && record->is_dict()) {
        std::string own = 装备部位(record->dict_ref());
        if (!own.empty()) return own;
    }
    return 条目.get_string("slot");
}

int64_t GlobalData::修复错位装备() {
    int64_t mended = 0;
    std::string moved;
    auto note = [&moved](std::string_view what) {
        if (!moved.empty()) moved += "；";
        moved += what;
    };
    // Worn pieces first: a copy of the slot list, since a move changes it.
    const Dictionary worn = 已装备栏.duplicate(false);
    for (const auto& [slot, value] : worn) {
        // Empty slots are skipped, and so are slots outside the six for equipment.
        if (!value.is_dict() || value.dict_ref().empty() || equipment_slot(slot).empty()) continue;
        const Dictionary piece = value.dict_ref();
        const std::string own = 装备部位(piece);
        if (own.empty() || own == slot) continue;
        const std::string name = piece.get_string("name", "装备");
        // Read from the live slots, not the copy, so earlier moves count. If two pieces sit in
        // each other's slots, the first goes to the bag and empties its slot, and the second then
        // finds its own slot free.
        const Variant& there = 已装备栏.get(own);
        if (!there.is_dict() || there.dict_ref().empty()) {
            已装备栏.set(own, Variant(piece));
            已装备栏.set(slot, Variant(Dictionary()));
            note(engine::format("「%s」%s→%s", name, slot, own));
        } else if (_放入物品("equip_return", name, 1, "装备", piece.duplicate(false), Array(), "", 0, "", "白色",
                            "百分比", 0, "") == 1) {
            // Emptied only after the bag reported the piece placed; with a full bag it stays worn
            // and a warning is logged.
            已装备栏.set(slot, Variant(Dictionary()));
            note(engine::format("「%s」%s→背包", name, slot));
        } else {
            engine::Log::warning(engine::format("[装备修复] 「%s」穿在%s，%s已有装备且背包已满，暂不移动", name, slot, own));
            continue;
        }
        ++mended;
    }
    // Bag entries that took a wrong slot when they came back.
    for (Variant& v : 背包物品.items()) {
        if (!v.is_dict()) continue;
        Dictionary& e = v.dict_ref();
        const Variant* record = e.find("equip_data");
        if (record == nullptr || !record->is_dict()) continue;
        const std::string own = 装备部位(record->dict_ref());
        if (own.empty() || e.get_string("slot") == own) continue;
        note(engine::format("背包「%s」%s→%s", e.get_string("name"), e.get_string("slot"), own));
        // The index does not hold "slot", so it stays valid after this change.
        e.set("slot", Variant(own));
        ++mended;
    }
    if (mended > 0) engine::Log::print(engine::format("[装备修复] 修正 %d 处错位装备：%s", mended, moved));
    return mended;
}

// ---- categories ------------------------------------------------------------------------------

std::string_view GlobalData::类型分类(std::string_view 类型) { return kCategoryNames[category_of(类型, "", false)]; }

std::string_view GlobalData::_获取物品分类(const Dictionary& 物品) {
    return kCategoryNames[category_of(text_of(物品.find("type")), text_of(物品.find("category")), 物品.has("词条"))];
}

int64_t GlobalData::获取分类上限(std::string_view 分类) {
    for (size_t i = 0; i < 分类数; ++i) {
        if (kCategoryNames[i] == 分类) return kCategoryCaps[i];
    }
    // An unknown category name gets the cap of 材料.
    return kCategoryCaps[分类_材料];
}

int64_t GlobalData::获取分类物品数(std::string_view 分类) {
    const 背包索引& ix = _同步背包索引();
    for (size_t i = 0; i < 分类数; ++i) {
        if (kCategoryNames[i] == 分类) return ix.分类计数[i];
    }
    return 0;
}

bool GlobalData::背包是否已满(std::string_view 物品ID, std::string_view 物品类型) {
    return _同步背包索引().已满(*this, 物品ID, 物品类型);
}

// ---- adding ----------------------------------------------------------------------------------

bool GlobalData::添加物品(std::string_view 物品ID, std::string_view 物品名称, int64_t 数量, std::string_view 物品类型,
                          const Dictionary& 装备数据, const Array& 药剂词条, std::string_view 药剂效果类型,
                          int64_t 药剂恢复值, std::string_view 药剂图标, std::string_view 药剂品质,
                          std::string_view 药剂基础效果类型, int64_t 药剂基础效果值,
                          std::string_view 药剂基础效果名称) {
    // An amount of 0 or less still gives one unit, so a caller that means nothing must not call.
    const int64_t wanted = std::max<int64_t>(1, 数量);
    const int64_t placed = _放入物品(物品ID, 物品名称, wanted, 物品类型, 装备数据, 药剂词条, 药剂效果类型, 药剂恢复值,
                                     药剂图标, 药剂品质, 药剂基础效果类型, 药剂基础效果值, 药剂基础效果名称);
    // false can also mean that part was placed, and that part stays in the bag. For all or
    // nothing, ask 可全部放入 first.
    return placed == wanted;
}

int64_t GlobalData::_放入物品(std::string_view 物品ID, std::string_view 物品名称, int64_t 数量, std::string_view 物品类型,
                              const Dictionary& 装备数据, const Array& 药剂词条, std::string_view 药剂效果类型,
                              int64_t 药剂恢复值, std::string_view 药剂图标, std::string_view 药剂品质,
                              std::string_view 药剂基础效果类型, int64_t 药剂基础效果值,
                              std::string_view 药剂基础效果名称) {
    // Returns the units placed. Pieces with data of their own, potions, gems and relics take one
    // entry per unit; everything else fills stacks of its id and then opens new ones.
    背包索引& ix = _同步背包索引();
    const uint8_t category = category_of(物品类型, "", false);
    const bool potion = 物品类型 == "药剂";
    const bool gem = 物品类型 == "宝石";
    const bool relic = 物品类型 == "遗物";
    const bool unique = !装备数据.empty() || potion || gem || relic;

    // The full test, sharing its look-ups with the stack road below.
    const int64_t limit = unique ? 1 : std::max<int64_t>(1, 获取物品堆叠上限(物品ID));
    // -2 means not searched, -1 no stack with room, and 0 or more the position of one.
    int64_t first_room = -2;  // not looked for yet
    bool full = false;
    if (ix.分类计数[category] >= kCategoryCaps[category]) {
        full = true;
        if (category == 分类_材料 || category == 分类_功法) {
            const int64_t l = unique ? std::max<int64_t>(1, 获取物品堆叠上限(物品ID)) : limit;
            const int64_t room = ix.有余量(物品ID, l, 0);
            full = room < 0;
            // Kept for the first pass below, which then needs no second search.
            if (!unique) first_room = room;
        }
    }
    if (full) {
        engine::Log::print(engine::format("[背包] 已满！(%s: %d/%d) 物品=%s", kCategoryNames[category],
                                          ix.分类计数[category], kCategoryCaps[category], 物品名称));
        return 0;
    }

    int64_t placed = 0;

    if (unique) {
        std::string last_id;
        // A gem that comes back carries an instance id. Its suffix is removed first, so the new
        // one does not pile on top and the catalogue entry is found.
        const std::string_view catalogue_id = gem ? 宝石目录ID(物品ID) : 物品ID;
        const Dictionary gem_def = gem ? _查找宝石配置(catalogue_id) : Dictionary();
        for (; placed < 数量; ++placed) {
            // Tested for each piece, as each one adds an entry. Three potions put into a bag
            // holding 48 of 50 stop after two, and 2 is returned.
            if (ix.分类计数[category] >= kCategoryCaps[category]) break;

            std::string inst(catalogue_id);
            if (gem) {
                inst += '_';
                // Eight hex digits after an underscore are the form 宝石目录ID recognises and cuts off
                // again.
                inst += engine::Random::hex(8);
            } else {
                inst += "_inst_";
                inst += std::to_string(engine::Clock::unix_time_int());
                inst += '_';
                // The counter tells apart pieces made within the same second.
                inst += std::to_string(++装备唯一ID计数器);
            }

            auto from_record = [&](std::string_view key, const Variant& fallback) {
                // A field of the record wins over the argument or default, so a piece that was
                // worn keeps its look and its lock.
                const Variant* v = 装备数据.find(key);
                return v != nullptr ? *v : fallback;
            };
            Dictionary e;
            e.set("id", Variant(inst));
            e.set("_背包条目_id", Variant(inst));
            e.set("name", Variant(物品名称));
            e.set("count", Variant(1));
            e.set("type", Variant(物品类型));
            e.set("category", Variant(物品类型));
            // A deep copy: later changes to this entry must not reach the caller's record, nor
            // other pieces made in the same call.
            e.set("equip_data", Variant(装备数据.duplicate(true)));
            // The record's own slot where it tells one; the default only where nothing does.
            const std::string own = relic ? std::string() : 装备部位(装备数据);
            e.set("slot", !own.empty() ? Variant(own)
                                       : from_record("slot", Variant(relic ? "遗物" : potion ? "药剂" : "武器")));
            e.set("quality", from_record("quality", Variant(potion || relic ? 药剂品质 : std::string_view("白色"))));
            e.set("icon", from_record("icon", Variant(potion ? 药剂图标 : std::string_view())));
            e.set("color", from_record("color", Variant("#FFFFFF")));
            e.set("special_quality", from_record("special_quality", Variant("")));
            e.set("锁定", from_record("锁定", Variant(false)));

            if (gem) {
                e.set("编号", Variant(catalogue_id));
                if (!gem_def.empty()) {
                    // The catalogue's look replaces the values set above; a gem without a
                    // catalogue entry keeps those.
                    e.set("icon", gem_def.get("图标", Variant("")));
                    e.set("quality", gem_def.get("品质", Variant("橙色")));
                    e.set("color", gem_def.get("颜色代码", Variant("#e67e22")));
                    e.set("desc", gem_def.get("描述", Variant("")));
                    e.set("类型", gem_def.get("类型", Variant("")));
                    e.set("适用类型", gem_def.get("适用类型", Variant("all")));
                    e.set("效果", gem_def.get("效果", Variant(Dictionary())).duplicate(true));
                    e.set("最大等级", gem_def.get("最大等级", Variant(10)));
                    e.set("升级", gem_def.get("升级", Variant(Dictionary())).duplicate(true));
                }
            } else if (potion) {
                e.set("词条", Variant(药剂词条.duplicate(true)));
                e.set("效果类型", Variant(药剂效果类型));
                e.set("恢复值", Variant(药剂恢复值));
                e.set("基础效果类型", Variant(药剂基础效果类型));
                e.set("基础效果值", Variant(药剂基础效果值));
                e.set("基础效果名称", Variant(药剂基础效果名称));
            } else if (relic) {
                const Variant* affixes = 装备数据.find("词条");
                // A relic coming back brings its affixes in its record; when that field is missing
                // or not truthy, the 药剂词条 argument is used.
                const bool own = affixes != nullptr && affixes->truthy();
                e.set("词条", own ? affixes->duplicate(true) : Variant(药剂词条.duplicate(true)));
                e.set("效果类型", from_record("效果类型", Variant(药剂效果类型)));
                e.set("效果描述", from_record("效果描述", Variant("")));
                e.set("恢复值", from_record("恢复值", Variant(药剂恢复值)));
                e.set("基础效果类型", from_record("基础效果类型", Variant(药剂基础效果类型)));
                e.set("基础效果值", from_record("基础效果值", Variant(药剂基础效果值)));
                e.set("基础效果名称", from_record("基础效果名称", Variant(药剂基础效果名称)));
                const std::string quality = e.get_string("quality");
                // Follows the quality, so it replaces a colour the record may have given.
                e.set("color", Variant(quality == "蓝色遗物"   ? "#4A90D9"
                                       : quality == "黄色遗物" ? "#FFD700"
                                       : quality == "橙色遗物" ? "#FF8C00"
                                                               : "#CCCCCC"));
            }

            // The badge marks what is new to the bag, never what the hero just took off.
            if (is_return(物品ID)) e.set("已查看", true);
            背包物品.push_back(Variant(e));
            // Added to the index at once, so the cap test for the next piece already counts this
            // one.
            ix.追加(背包物品.back());
            last_id = std::move(inst);
            // This call only schedules a salvage for later; the bag does not shrink while the loop
            // and the index are in use.
            _检查并自动分解(e);
        }
        if (placed > 0) {
            // One event for the whole batch, carrying the id of the last entry made.
            emit("物品更新", Dictionary{{"id", last_id}, {"name", 物品名称}, {"type", 物品类型}});
        }
    } else {
        int64_t remaining = 数量;
        size_t from = 0;
        for (int pass = 0; pass < kMaxStackPasses && remaining > 0; ++pass) {
            // With a limit of 99, one stack of 90 and 120 units to add, the passes take 9 into
            // that stack, open a stack of 99 and then one of 12.
            const int64_t found = pass == 0 && first_room != -2 ? first_room : ix.有余量(物品ID, limit, from);
            if (found >= 0) {
                Dictionary& stack = 背包物品[static_cast<size_t>(found)].dict_ref();
                const int64_t held = entry_count(stack);
                const int64_t take = std::min(limit - held, remaining);
                set_entry_count(stack, held + take, false);
                remaining -= take;
                // The next search may start here, because earlier entries were already found to
                // have no room.
                from = static_cast<size_t>(found);
                continue;
            }
            const int64_t take = std::min(limit, remaining);
            Dictionary e{{"id", 物品ID}, {"name", 物品名称}, {"count", take}, {"type", 物品类型}};
            auto take_look = [&e](const Dictionary& def) {
                e.set("icon", def.get("图标", Variant("")));
                e.set("quality", def.get("品质", Variant("白色")));
                e.set("color", def.get("颜色代码", Variant("#FFFFFF")));
                e.set("desc", def.get("描述", Variant("")));
            };
            // The item tables decide the look; the icon and quality arguments count only when
            // neither table knows the id.
            Dictionary def = _查找材料配置(物品ID);
            if (def.empty()) def = _查找特殊物品配置(物品ID);
            if (!def.empty()) {
                take_look(def);
            } else if (!药剂图标.empty()) {
                e.set("icon", Variant(药剂图标));
                e.set("quality", Variant(药剂品质));
            }
            if (物品类型 == "换界石") {
                // For modifier stones their own list has the last word.
                if (const Dictionary stone = _查找换界石配置(物品ID); !stone.empty()) take_look(stone);
            }
            背包物品.push_back(Variant(e));
            ix.追加(背包物品.back());
            remaining -= take;
            // No entry of the bag has room any more, so later searches need not walk it again.
            from = 背包物品.size();
        }
        // Units are left over only when the passes run out.
        placed = 数量 - remaining;
        emit("物品更新", Dictionary{{"id", 物品ID}, {"name", 物品名称}, {"type", 物品类型}});
    }

    if (placed < 数量) {
        engine::Log::print(engine::format("[背包] 未能全部放入：%s 放入 %d/%d（%s: %d/%d）", 物品名称, placed, 数量,
                                          kCategoryNames[category], ix.分类计数[category],
                                          kCategoryCaps[category]));
    }
    return placed;
}

int64_t GlobalData::可放入数量(std::string_view id, std::string_view 类型, int64_t 请求, bool 独立条目) {
    // Fewer units never fit worse, so the answer is found by halving.
    int64_t lo = 0, hi = std::max<int64_t>(请求, 0);
    // The whole request is tried first, which makes hi an amount known not to fit in the loop
    // below.
    if (hi > 0 && 可全部放入({{id, 类型, hi, 独立条目}})) return hi;
    // lo fits and hi does not. With 10 asked and room for 6, mid 5 fits, 7 does not, 6 does; then
    // lo 6 and hi 7 are neighbours and 6 is returned.
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (可全部放入({{id, 类型, mid, 独立条目}})) lo = mid;
        else hi = mid;
    }
    return lo;
}

bool GlobalData::可全部放入(std::span<const 放入项> 项目) {
    // Plays the payouts through the rules of 添加物品, one call each, on a plan laid over the
    // bag: the counts the earlier payouts gave existing stacks, and the stacks they opened.
    const 背包索引& ix = _同步背包索引();
    // Entries the plan would open, per category, on top of those the index counts. The bag itself
    // is not changed.
    std::array<int64_t, 分类数> extra{};
    std::vector<std::pair<size_t, int64_t>> topped;  // row, planned count
    struct Opened {
        std::string_view id;
        int64_t count;
    };
    std::vector<Opened> opened;

    for (const 放入项& p : 项目) {
        // Payouts of 0 are skipped here, whereas 添加物品 would give one unit, so the paying code must
        // leave them out as well.
        if (p.数量 <= 0) continue;
        const uint8_t c = category_of(p.类型, "", false);
        const int64_t cap = kCategoryCaps[c];
        if (p.独立条目 || p.类型 == "药剂" || p.类型 == "宝石" || p.类型 == "遗物") {
            // One entry per piece, each while the category has room.
            if (ix.分类计数[c] + extra[c] + p.数量 > cap) return false;
            extra[c] += p.数量;
            continue;
        }
        const int64_t limit = std::max<int64_t>(1, 获取物品堆叠上限(p.id));
        const uint64_t h = key_hash(p.id);
        auto planned = [&](size_t row) {
            for (const auto& [r, n] : topped) {
                // The count an earlier payout planned for this row, or else the entry's present
                // one.
                if (r == row) return n;
            }
            return entry_count(ix.条目(row));
        };
        auto set_planned = [&](size_t row, int64_t n) {
            for (auto& [r, m] : topped) {
                if (r == row) {
                    m = n;
                    return;
                }
            }
            topped.emplace_back(row, n);
        };

        // As in the real call, the cap is tested once per payout. A full category still accepts an
        // item with a stack that has room.
        if (ix.分类计数[c] + extra[c] >= cap) {
            if (c != 分类_材料 && c != 分类_功法) return false;
            bool room = false;
            for (size_t i = 0; i < ix.数目() && !room; ++i) room = ix.id是(i, p.id, h) && planned(i) < limit;
            // Stacks opened earlier in the plan count too. With one place left and a limit of 99,
            // payouts of 50 and 30 of the same new material fit, the second joining the first
            // one's stack.
            for (const Opened& o : opened) room = room || (o.id == p.id && o.count < limit);
            if (!room) return false;
        }

        int64_t remaining = p.数量;
        int passes = 0;
        // Bag rows come before planned stacks, because real stacks are filled in list order and
        // new ones stand at the end.
        for (size_t i = 0; i < ix.数目() && remaining > 0 && passes < kMaxStackPasses; ++i) {
            if (!ix.id是(i, p.id, h)) continue;
            const int64_t held = planned(i);
            if (held >= limit) continue;
            const int64_t take = std::min(limit - held, remaining);
            set_planned(i, held + take);
            remaining -= take;
            ++passes;
        }
        for (Opened& o : opened) {
            if (remaining <= 0 || passes >= kMaxStackPasses) break;
            if (o.id != p.id || o.count >= limit) continue;
            const int64_t take = std::min(limit - o.count, remaining);
            o.count += take;
            remaining -= take;
            ++passes;
        }
        for (; remaining > 0 && passes < kMaxStackPasses; ++passes) {
            const int64_t take = std::min(limit, remaining);
            opened.push_back({p.id, take});
            ++extra[c];
            remaining -= take;
        }
        // The passes ran out before all units were placed, so the real call would leave a rest as
        // well.
        if (remaining > 0) return false;
    }
    return true;
}

// ---- counting and consuming ------------------------------------------------------------------

int64_t GlobalData::获取物品数量(std::string_view 物品标识) { return _同步背包索引().持有(物品标识); }

std::string GlobalData::获取物品名称(std::string_view 物品ID) {
    const 背包索引& ix = _同步背包索引();
    const uint64_t h = key_hash(物品ID);
    for (size_t i = 0; i < ix.行表.size(); ++i) {
        // An entry in the bag names the item before the catalogue does. The first match decides,
        // and if its name is missing the id is returned.
        if (!ix.id是(i, 物品ID, h)) continue;
        const std::string* name = entry_name(ix.条目(i));
        if (name != nullptr) return *name;
        const Variant* v = ix.条目(i).find("name");
        return v != nullptr && !v->is_nil() ? v->to_text() : std::string(物品ID);
    }
    return 物品名称表.get_string(物品ID);
}

bool GlobalData::消耗物品(std::string_view 物品标识, int64_t 数量) {
    if (数量 <= 0) return false;
    背包索引& ix = _同步背包索引();

    // One walk finds the matches; they give in order, by id first, then by name.
    const uint64_t h = key_hash(物品标识);
    // The scratch lists belong to the index and are overwritten by each call, so nothing may rely
    // on them afterwards.
    std::vector<size_t>& by_id = ix.暂存id;
    std::vector<size_t>& by_name = ix.暂存名称;
    by_id.clear();
    by_name.clear();
    int64_t held = 0;
    for (size_t i = 0; i < ix.数目(); ++i) {
        const bool id = ix.id是(i, 物品标识, h);
        const bool name = ix.名称是(i, 物品标识, h);
        if (!id && !name) continue;
        // Counted once even if the entry goes into both lists below.
        held += entry_count(ix.条目(i));
        if (id) by_id.push_back(i);
        if (name) by_name.push_back(i);
    }
    // Tested before anything is taken, so a refusal leaves the bag unchanged.
    if (held < 数量) return false;

    int64_t remaining = 数量;
    Dictionary first;
    std::vector<size_t> emptied;
    for (const std::vector<size_t>* list : {&by_id, &by_name}) {
        for (size_t i : *list) {
            if (remaining <= 0) break;
            Dictionary& e = 背包物品[i].dict_ref();
            const int64_t count = entry_count(e);
            // An entry that matched by id and by name is met twice; once emptied, it is passed
            // over the second time.
            if (count <= 0) continue;
            const int64_t take = std::min(count, remaining);
            set_entry_count(e, count - take, false);
            remaining -= take;
            // Remembered for the events, which are sent after the emptied entries have left the
            // bag.
            if (first.empty()) first = e;
            // Only noted here: removing at once would shift the positions still waiting in both
            // lists.
            if (count == take) emptied.push_back(i);
        }
    }
    // 移除背包条目 needs ascending positions, and matches by name can lie before matches by id.
    std::sort(emptied.begin(), emptied.end());
    emptied.erase(std::unique(emptied.begin(), emptied.end()), emptied.end());
    if (!emptied.empty()) 移除背包条目(emptied);

    const std::string* first_id = entry_id(first);
    const std::string* first_name = entry_name(first);
    const std::string name = first_name != nullptr ? *first_name : std::string(物品标识);
    // The first event reports the change as a negative count, the second the amount used as a
    // positive one.
    emit("物品更新", Dictionary{{"id", first_id != nullptr ? *first_id : std::string(物品标识)}, {"count", -数量}});
    emit("物品消耗", Dictionary{{"id", 物品标识}, {"名称", name}, {"数量", 数量}});
    累计本局消耗(name, 数量);
    return true;
}

int64_t GlobalData::_从后消耗(std::string_view id, std::string_view 名称, int64_t 数量) {
    // Takes from the last matching entry backwards and returns the full amount, or 0 when it is
    // not covered. With stacks of 5, 10 and 4 and 8 to take, the 4 is removed, the 10 becomes 6
    // and the 5 is untouched.
    背包索引& ix = _同步背包索引();
    const uint64_t hid = key_hash(id);
    const uint64_t hname = key_hash(名称);
    // An empty name switches the match by name off, leaving the id alone.
    auto matches = [&](size_t i) { return ix.id是(i, id, hid) || (!名称.empty() && ix.名称是(i, 名称, hname)); };

    int64_t available = 0;
    for (size_t i = 0; i < ix.行表.size(); ++i) {
        // A negative count adds nothing here, because the walk below could not take from it.
        if (matches(i)) available += std::max<int64_t>(0, entry_count(ix.条目(i)));
    }
    // Both what the counting reports and what the walk can take must cover the amount.
    if (available < 数量 || ix.持有(id) < 数量) return 0;

    int64_t remaining = 数量;
    // Walking downwards keeps the positions not yet visited valid when an entry is removed.
    for (size_t i = ix.行表.size(); i-- > 0 && remaining > 0;) {
        if (!matches(i)) continue;
        Dictionary& e = 背包物品[i].dict_ref();
        const int64_t held = entry_count(e);
        if (held <= 0) continue;
        if (held <= remaining) {
            remaining -= held;
            背包物品.remove_at(i);
            // Bag and index drop the same position together, so ix stays usable for the rest of
            // the walk.
            ix.移除(i);
        } else {
            set_entry_count(e, held - remaining, true);
            remaining = 0;
        }
    }
    return 数量 - remaining;
}

// ---- spirit and revive stones ----------------------------------------------------------------

int64_t GlobalData::_增加灵石(int64_t 数量) {
    if (数量 <= 0) return 0;
    const int64_t placed = _放入物品(kStoneId, "灵石", 数量, "材料", Dictionary(), Array(), "", 0, "", "白色", "百分比",
                                     0, "");
    // Only what was really placed counts as gained; units that found no room do not enter the
    // lifetime total.
    记入获得灵石(placed);
    return std::max<int64_t>(placed, 0);
}

void GlobalData::记入获得灵石(int64_t 数量) {
    if (数量 <= 0) return;
    // The saturating sum stops at the end of the range instead of overflowing.
    设置累计获得灵石(engine::num::add_sat(累计获得灵石(), 数量));  // a lifetime total from a file
    emit("灵石获得", Dictionary{{"amount", 数量}, {"source", "increase"}});
}

void GlobalData::增加灵石(int64_t 数量) { _增加灵石(数量); }

bool GlobalData::消耗灵石(int64_t 数量) {
    if (数量 <= 0) return false;
    // A smaller result is 0, meaning nothing was taken, so returning here leaves bag and totals as
    // they were.
    if (_从后消耗(kStoneId, "灵石", 数量) < 数量) return false;
    设置累计消耗灵石(engine::num::add_sat(累计消耗灵石(), 数量));
    emit("灵石消耗", Dictionary{{"amount", 数量}});
    累计本局消耗("灵石", 数量);
    return true;
}

bool GlobalData::消耗复活石(int64_t 数量) {
    if (数量 <= 0) return false;
    // Revive stones are matched by id only, and no lifetime total is kept for them here.
    if (_从后消耗(kReviveId, "", 数量) < 数量) return false;
    emit("物品消耗", Dictionary{{"id", kReviveId}, {"名称", "复活石"}, {"数量", 数量}});
    累计本局消耗("复活石", 数量);
    return true;
}

Dictionary GlobalData::消耗当前修饰器换界石() {
    int64_t consumed = 0;
    int64_t missing = 0;
    Array missing_at;
    // A copy: consuming must not disturb the walk should a listener change the list.
    const Array ids = 当前修饰器石头ID.duplicate(false);
    for (size_t i = 0; i < ids.size(); ++i) {
        const Variant& v = ids[i];
        const std::string id = v.is_string() ? v.as_string() : std::string();
        if (id.empty()) continue;
        // Counted anew for each position: with the same id listed twice and one stone in the bag,
        // the first is consumed and the second is reported missing at position 1.
        const int64_t before = 获取物品数量(id);
        if (before <= 0 || !消耗物品(id, 1)) {
            engine::Log::print(engine::format("[换界石消耗] 换界石 %s 背包数量不足（当前%d），无法消耗", id, before));
            ++missing;
            // The position in the full list, with empty places counted, so the caller can find the
            // slot.
            missing_at.push_back(Variant(int64_t(i)));
            continue;
        }
        engine::Log::print(engine::format("[换界石消耗] 消耗换界石 %s | 背包 %d → %d", id, before, 获取物品数量(id)));
        ++consumed;
    }
    // Saved once after the loop, and not at all when nothing was consumed.
    if (consumed > 0) _保存背包分片();
    return Dictionary{{"已消耗", consumed}, {"缺少", missing}, {"缺少位置", missing_at}};
}

// ---- relic salvage ---------------------------------------------------------------------------

int64_t GlobalData::遗物分解灵石数(std::string_view 品质) {
    if (品质 == "白色遗物") return 5000;
    if (品质 == "蓝色遗物") return 10000;
    if (品质 == "黄色遗物") return 20000;
    if (品质 == "橙色遗物") return 50000;
    return 1000;
}

int64_t GlobalData::批量分解遗物(const Array& 品质列表) {
    std::vector<size_t> picked;
    int64_t skipped = 0;
    int64_t stones = 0;
    const std::vector<Variant>& items = 背包物品.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_dict()) continue;
        const Dictionary& e = items[i].dict_ref();
        if (e.get_string("type") != "遗物") continue;
        const std::string quality = e.get_string("quality", "白色遗物");
        // An empty quality list means every quality.
        if (!品质列表.empty() && !list_has(品质列表, quality)) continue;
        // Locked relics are kept and counted only for the log.
        if (e.get_bool("锁定")) {
            ++skipped;
            continue;
        }
        picked.push_back(i);
        stones += 遗物分解灵石数(quality);
    }
    if (picked.empty()) {
        engine::Log::print(engine::format("[批量分解遗物] 没有可分解的遗物（跳过锁定 %d 件）", skipped));
        return 0;
    }
    // Asked before anything is removed, so a refusal costs no relic. Removing relics frees places
    // in 遗物 only, none for the stones in 材料, so the answer still holds afterwards.
    if (!可全部放入({{kStoneId, "材料", stones}})) {
        engine::Log::print(engine::format("[批量分解遗物] %d 灵石无法全部放入背包，已取消分解", stones));
        emit("提示信息", Dictionary{{"text", "背包空间不足，无法分解"}});
        return 0;
    }
    // picked was filled by a forward walk, so it has the ascending order this needs.
    移除背包条目(picked);
    _增加灵石(stones);
    // Saved after both steps, so the stored bag has the relics gone and the stones added.
    _保存背包分片();
    const int64_t n = static_cast<int64_t>(picked.size());
    emit("物品更新", Dictionary());
    emit("装备已分解", Dictionary{{"amount", n}});
    engine::Log::print(engine::format("[批量分解遗物] 分解 %d 件遗物，获得 %d 灵石（跳过锁定 %d 件）", n, stones, skipped));
    return n;
}

int64_t GlobalData::_自动分解新增遗物(std::string_view 品质, int64_t 单价) {
    std::vector<size_t> picked;
    const std::vector<Variant>& items = 背包物品.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_dict()) continue;
        const Dictionary& e = items[i].dict_ref();
        // The walk covers the whole bag, so older unlocked relics of this quality go too. When
        // several new relics each scheduled a run, the first takes them all and the next find
        // nothing.
        if (e.get_string("type") == "遗物" && e.get_string("quality") == 品质 && !e.get_bool("锁定")) picked.push_back(i);
    }
    if (picked.empty()) return 0;
    const int64_t n = static_cast<int64_t>(picked.size());
    // The same order as in the batch: the payout must fit before the relics go. Three relics at
    // 10000 ask for room for 30000 stones.
    if (!可全部放入({{kStoneId, "材料", n * 单价}})) {
        engine::Log::print(engine::format("[自动分解] %d 灵石无法全部放入背包，%s未分解", n * 单价, 品质));
        emit("提示信息", Dictionary{{"text", "背包空间不足，无法分解"}});
        return 0;
    }
    移除背包条目(picked);
    _增加灵石(n * 单价);
    _保存背包分片();
    emit("物品更新", Dictionary());
    emit("装备已分解", Dictionary{{"amount", n}});
    return n;
}

void GlobalData::_自动分解新增白色遗物() {
    // The price matches 遗物分解灵石数 for this quality and is repeated in the log line, so all three
    // must change together.
    const int64_t n = _自动分解新增遗物("白色遗物", 5000);
    if (n > 0) engine::Log::print(engine::format("[自动分解白色遗物] 分解 %d 个白色遗物，获得 %d 灵石", n, n * 5000));
}

void GlobalData::_自动分解新增蓝色遗物() {
    const int64_t n = _自动分解新增遗物("蓝色遗物", 10000);
    if (n > 0) engine::Log::print(engine::format("[自动分解蓝色遗物] 分解 %d 个蓝色遗物，获得 %d 灵石", n, n * 10000));
}

// ---- automatic salvage of new entries --------------------------------------------------------

bool GlobalData::_检查并自动分解(const Dictionary& 条目) {
    // Only schedules a salvage and tells whether it did. The rules are tried in order and the
    // first match ends the search, so an entry schedules at most one run.
    if (条目.get_bool("锁定")) return false;
    const std::string type = 条目.get_string("type");
    const std::string quality = 条目.get_string("quality");
    记录运行日志(engine::format("自动分解检查：类型=%s 品质=%s 锁定=%s", type, quality, "false"));

    auto equipment = [this](Array qualities) {
        // The list is captured by value, because the call runs after this function has returned.
        call_deferred([qualities] { 分解规则::批量分解装备(qualities); });
    };
    if (自动分解白蓝黄开关 && type == "装备" &&
        (quality == "白色" || quality == "蓝色" || quality == "黄色" || quality == "橙色")) {
        // One new piece of these qualities starts a run for all four, not only for its own.
        equipment(Array{"白色", "蓝色", "黄色", "橙色"});
        return true;
    }
    if (自动分解白色遗物开关 && type == "遗物" && quality == "白色遗物") {
        call_deferred([this] { _自动分解新增白色遗物(); });
        return true;
    }
    if (自动分解蓝色遗物开关 && type == "遗物" && quality == "蓝色遗物") {
        call_deferred([this] { _自动分解新增蓝色遗物(); });
        return true;
    }
    for (const 自动分解选项& opt : 自动分解规则) {
        // A rule applies only when its box is ticked and the type agrees; the quality is compared
        // below.
        if (!一键分解勾选状态.get_bool(opt.id) || type != opt.类型) continue;
        Array qualities;
        bool listed = false;
        for (size_t i = 0; i < opt.品质数; ++i) {
            qualities.push_back(Variant(opt.品质[i]));
            listed = listed || opt.品质[i] == quality;
        }
        // Past this point the list holds at least the entry's own quality, so 批量分解遗物 does not get
        // the empty list that would mean every quality.
        if (!listed) continue;
        if (type == "装备") {
            equipment(qualities);
        } else if (type == "药剂") {
            call_deferred([qualities] { 分解规则::批量分解药剂(qualities); });
        } else {
            call_deferred([this, qualities] { 批量分解遗物(qualities); });
        }
        return true;
    }
    return false;
}
