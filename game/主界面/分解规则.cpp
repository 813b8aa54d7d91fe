/*
 * Turns equipment and potions from the bag into materials, and moves relics between the bag and
 * the worn slot. A salvage values the pieces first, asks GlobalData whether the whole payout fits,
 * and only then removes the entries, pays, saves and announces the result. The valuing helpers
 * combine colour quality, special grade and enhancement cost into one Yield, which the single and
 * the batch salvage both use. Bag entries are handled by index, so a lookup or a scan has to be
 * followed by its removal before anything else changes the bag.
 */
#include "game/主界面/分解规则.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/装备强化.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

// Both flags are static, so they hold for the whole program. They stay set while finish() emits
// its events, so a listener that starts the same kind of batch again returns at once.
bool 分解规则::_装备批量分解中 = false;
bool 分解规则::_药剂批量分解中 = false;

namespace {

void emit(std::string_view event, const Variant& payload) {
    // Without an event bus the event is dropped silently; the salvage itself still goes through.
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

bool list_has(const Array& list, std::string_view word) {
    for (const Variant& v : list) {
        if (v.is_string() && v.as_string() == word) return true;
    }
    return false;
}

// Clears a batch flag however the batch ends.
struct BatchFlag {
    // A reference to the static flag, so the destructor clears the real one, on the early return
    // for a full bag as well.
    bool& flag;
    explicit BatchFlag(bool& f) : flag(f) { flag = true; }
    ~BatchFlag() { flag = false; }
};

std::string special_grade(const Dictionary& item) {
    std::string g = item.get_string("special_quality");
    if (g.empty()) g = item.get_dict("equip_data").get_string("special_quality");
    return g;
}

// What one piece pays.
struct Yield {
    int64_t stones = 0;
    int64_t enhance = 0;
    int64_t refine = 0;
};

// Works out the payout without touching the bag. An orange piece with its own "special_quality" of
// "远古" gives (5 + 10) * 20 = 300 spirit stones and 3 refining stones, plus half of its enhancement
// cost.
Yield yield_of(const Dictionary& item) {
    Yield y;
    y.stones = (分解规则::分解石数量(分解规则::提取装备品质(item)) + 分解规则::特殊品质分解石加成(special_grade(item))) *
               分解规则::每单位灵石;
    y.enhance = 分解规则::计算强化石返还(item);
    y.refine = 分解规则::_获取洗练石数量(item);
    return y;
}

// Asks for the three materials in one call, since each could fit alone while all of them together
// do not. The salvaged pieces are still in the bag at this point.
bool fits(GlobalData& g, const Yield& y) {
    return g.可全部放入({{"stone_001", "材料", y.stones},
                         {"enhance_stone", "装备材料", y.enhance},
                         {"refine_stone", "装备材料", y.refine}});
}

// Amounts of zero are skipped, so no empty entry is requested. Call it only after fits() has
// agreed: the results of the calls are not looked at here.
void pay(GlobalData& g, const Yield& y) {
    if (y.stones > 0) g.增加灵石(y.stones);
    if (y.enhance > 0) g.添加物品("enhance_stone", "强化石", y.enhance, "装备材料");
    if (y.refine > 0) g.添加物品("refine_stone", "洗练石", y.refine, "装备材料");
}

void refuse(std::string_view what, int64_t pieces) {
    engine::Log::print(engine::format("[分解] %s的分解所得无法全部放入背包，已取消分解（%d 件）", what, pieces));
    emit("提示信息", Dictionary{{"text", "背包空间不足，无法分解"}});
}

// The common end of a salvage. The bag is saved before the events go out, so listeners run after
// the removal, the payout and the save call.
void finish(GlobalData& g, int64_t removed) {
    g._保存背包分片();
    emit("物品更新", Dictionary());
    emit("装备已分解", Dictionary{{"amount", removed}});
}

}  // namespace

std::string 分解规则::提取装备品质(const Dictionary& 物品) {
    std::string q = 物品.get_string("quality");
    // The "白色" default covers a missing key only; the next check covers a key that is present but
    // empty.
    if (q.empty()) q = 物品.get_dict("equip_data").get_string("quality", "白色");
    if (q.empty()) q = "白色";
    if (engine::str::ends_with(q, "遗物")) q = engine::str::replace_all(q, "遗物", "");
    return q;
}

int64_t 分解规则::分解石数量(std::string_view 品质) {
    if (品质 == "蓝色") return 2;
    if (品质 == "黄色") return 3;
    if (品质 == "橙色") return 5;
    if (品质 == "红色") return 8;
    // White and any unknown quality pay one unit, so a piece is worth at least 20 spirit stones.
    return 1;
}

int64_t 分解规则::特殊品质分解石加成(std::string_view 特殊品质) {
    if (特殊品质 == "先祖") return 5;
    if (特殊品质 == "远古") return 10;
    if (特殊品质 == "太古") return 20;
    return 0;
}

int64_t 分解规则::计算强化石返还(const Dictionary& 物品) {
    const Dictionary data = 物品.get_dict("equip_data");
    // Equipment may carry its data nested in "equip_data" or directly on the item; the nested
    // record wins when it is not empty.
    const Dictionary& record = data.empty() ? 物品 : data;
    if (装备强化::获取强化等级(record) <= 0) return 0;
    const int64_t spent = 装备强化::获取累计强化石消耗(record);
    // Whole-number division: 7 stones spent give 3 back, and 1 gives none.
    return spent > 0 ? spent / 2 : 0;
}

// The special grade is tested before the colour, so a white "太古" piece ranks 0, ahead of a plain
// red one at 3. _获取洗练石数量 takes its amounts from these ranks, so changing a number here changes
// what a salvage pays.
int64_t 分解规则::_获取装备排序值(const Dictionary& 物品) {
    const std::string grade = 物品.get_string("special_quality");
    if (grade == "太古") return 0;
    if (grade == "远古") return 1;
    if (grade == "先祖") return 2;
    const std::string q = 提取装备品质(物品);
    if (q == "红色") return 3;
    if (q == "橙色") return 4;
    if (q == "黄色") return 5;
    if (q == "蓝色") return 6;
    if (q == "白色") return 7;
    return 99;
}

int64_t 分解规则::_获取洗练石数量(const Dictionary& 物品) {
    switch (_获取装备排序值(物品)) {
        case 0: return 4;
        case 1: return 3;
        case 2: return 2;
        case 3: return 1;
        // Ranks from orange (4) downwards, and the unknown rank 99, give no refining stones.
        default: return 0;
    }
}

namespace {

// Position of the bag entry that stands for the item, or -1.
int64_t find_entry(GlobalData& g, const Dictionary& item) {
    const std::string bag_id = item.get_string("_背包条目_id");
    const std::string_view key = bag_id.empty() ? std::string_view() : std::string_view(bag_id);
    const std::string id = item.get_string("id");
    const std::vector<Variant>& items = g.背包物品.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_dict()) continue;
        const Dictionary& e = items[i].dict_ref();
        // When the item has a bag entry id, that alone decides: a stale one gives -1 and does not
        // fall back to "id". Entries that share an "id" resolve to the first of them.
        if (!key.empty() ? e.get_string("_背包条目_id") == key : e.get_string("id") == id) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

}  // namespace

bool 分解规则::移除装备条目(const Dictionary& 物品) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return false;
    const int64_t at = find_entry(*g, 物品);
    if (at < 0) return false;
    const size_t pos = static_cast<size_t>(at);
    g->移除背包条目(std::span<const size_t>(&pos, 1));
    return true;
}

int64_t 分解规则::单件分解装备(const Dictionary& 物品) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || 物品.get_bool("锁定")) return -1;
    const Yield y = yield_of(物品);
    // Looked up before the space check, so a piece that has left the bag ends quietly instead of
    // raising the message about a full bag.
    if (find_entry(*g, 物品) < 0) return -1;
    if (!fits(*g, y)) {
        refuse(物品.get_string("name", "装备"), 1);
        return -1;
    }
    移除装备条目(物品);
    pay(*g, y);
    finish(*g, 1);
    // At least 20, so a payout cannot be mistaken for the -1 of a refusal.
    return y.stones;
}

void 分解规则::批量分解装备(const Array& 品质列表) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || _装备批量分解中) return;
    BatchFlag running(_装备批量分解中);

    // Indexes are gathered in ascending order and removed in one call after the scan; removing
    // inside the loop would shift the entries behind and spoil the later indexes.
    std::vector<size_t> picked;
    Yield total;
    const std::vector<Variant>& items = g->背包物品.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_dict()) continue;
        const Dictionary& e = items[i].dict_ref();
        if (e.get_string("type") != "装备") continue;
        if (!品质列表.empty() && !list_has(品质列表, 提取装备品质(e))) continue;
        if (e.get_bool("锁定")) continue;
        const Yield y = yield_of(e);
        // Payouts are summed so that the batch succeeds or fails as a whole. A plain blue and a
        // plain orange piece add up to 40 + 100 = 140 spirit stones.
        total.stones += y.stones;
        total.enhance += y.enhance;
        total.refine += y.refine;
        picked.push_back(i);
    }
    if (!fits(*g, total)) {
        refuse("装备", static_cast<int64_t>(picked.size()));
        return;
    }
    g->移除背包条目(picked);
    pay(*g, total);
    finish(*g, static_cast<int64_t>(picked.size()));
}

int64_t 分解规则::药剂分解宝石精华数(std::string_view 品质) {
    if (品质 == "蓝色") return 2;
    if (品质 == "黄色") return 3;
    if (品质 == "橙色") return 5;
    return 1;
}

// Follows the same steps as the equipment batch under its own flag, so one kind of batch does not
// block the other. The only payout is gem essence.
void 分解规则::批量分解药剂(const Array& 品质列表) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || _药剂批量分解中) return;
    BatchFlag running(_药剂批量分解中);

    std::vector<size_t> picked;
    int64_t essence = 0;
    const std::vector<Variant>& items = g->背包物品.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_dict()) continue;
        const Dictionary& e = items[i].dict_ref();
        if (e.get_string("type") != "药剂") continue;
        const std::string quality = e.get_string("quality", "白色");
        if (!品质列表.empty() && !list_has(品质列表, quality)) continue;
        essence += 药剂分解宝石精华数(quality);
        picked.push_back(i);
    }
    if (!g->可全部放入({{"gem_essence", "宝石材料", essence}})) {
        refuse("药剂", static_cast<int64_t>(picked.size()));
        return;
    }
    g->移除背包条目(picked);
    if (essence > 0) g->添加物品("gem_essence", "宝石精华", essence, "宝石材料");
    finish(*g, static_cast<int64_t>(picked.size()));
}

// Only adds the bag entry; clearing the worn slot and saving are left to the caller. A relic also
// passes its whole record along, while a potion passes an empty dictionary there.
bool 分解规则::归还穿戴物品(const Dictionary& 记录, bool 遗物) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return false;
    const std::string_view type = 遗物 ? "遗物" : "药剂";
    return g->添加物品(遗物 ? "relic_return" : "pot_return", 记录.get_string("name", 遗物 ? "遗物" : "药剂"), 1, type,
                       遗物 ? 记录 : Dictionary(), 记录.get_array("词条"), 记录.get_string("效果类型"),
                       记录.get_int("恢复值"), 记录.get_string("icon"),
                       记录.get_string("quality", 遗物 ? "白色遗物" : "白色"), 记录.get_string("基础效果类型", "百分比"),
                       记录.get_int("基础效果值"), 记录.get_string("基础效果名称"));
}

namespace {

std::string join_qualities() {
    std::vector<std::string> all(std::begin(分解规则::有效遗物品质), std::end(分解规则::有效遗物品质));
    std::string text = "[";
    text += engine::str::join(all, ", ");
    return text + "]";
}

}  // namespace

bool 分解规则::装备遗物(const Dictionary& 遗物) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return false;
    const std::string name = 遗物.get_string("name");
    const std::string quality = 遗物.get_string("quality", "白色遗物");
    engine::Log::print(engine::format("[修炼面板] 装备遗物: 名称=%s, 品质=%s", name, quality));
    // Checked before anything moves, so a refused quality leaves bag and slot as they were.
    if (std::find(std::begin(有效遗物品质), std::end(有效遗物品质), quality) == std::end(有效遗物品质)) {
        engine::Log::print(engine::format("[修炼面板] 遗物品质无效: %s, 必须是: %s", quality, join_qualities()));
        return false;
    }
    // The new relic leaves the bag first, so the worn one always has a place to go back to;
    // a relic not in the bag is refused, so none is worn and kept at once.
    const int64_t at = find_entry(*g, 遗物);
    if (at < 0) {
        engine::Log::print(engine::format("[修炼面板] 装备遗物失败：背包中找不到「%s」", name));
        return false;
    }
    // Both records are deep copied before the bag and the slot change. The argument may refer to
    // the very bag entry removed below, so it is not read after that removal.
    const Dictionary worn = g->已装备栏.get_dict("遗物").duplicate(true);
    const Dictionary wearing = 遗物.duplicate(true);
    const size_t pos = static_cast<size_t>(at);
    g->移除背包条目(std::span<const size_t>(&pos, 1));
    if (!worn.empty()) 归还穿戴物品(worn, true);
    g->已装备栏.set("遗物", Variant(wearing));
    if (!worn.empty()) {
        g->记录操作("遗物切换", engine::format("切换遗物：「%s」→「%s」", worn.get_string("name", "?"), name));
    } else {
        g->记录操作("遗物装备", engine::format("装备遗物「%s」", name));
    }
    g->_保存背包分片();
    emit("物品更新", Dictionary());
    return true;
}

bool 分解规则::卸下遗物() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return false;
    const Dictionary worn = g->已装备栏.get_dict("遗物").duplicate(true);
    if (worn.empty()) return false;
    // Space is checked while the relic is still in its slot, so a refusal needs no undoing.
    if (!g->可全部放入({{"relic_return", "遗物", 1}})) {
        engine::Log::print(engine::format("[修炼面板] 卸下遗物失败：遗物背包已满，「%s」留在遗物槽", worn.get_string("name", "?")));
        emit("提示信息", Dictionary{{"text", "遗物背包已满，无法卸下遗物"}});
        return false;
    }
    归还穿戴物品(worn, true);
    // Cleared after the relic is back in the bag; worn is a deep copy, so its name is still there
    // for the record below.
    g->已装备栏.set("遗物", Variant(Dictionary()));
    g->记录操作("遗物卸下", engine::format("卸下遗物「%s」", worn.get_string("name", "?")));
    g->_保存背包分片();
    emit("物品更新", Dictionary());
    return true;
}
