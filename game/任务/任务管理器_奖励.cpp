// Claims of quests and chain stages, their rewards, the rows and counts of the quest list and
// the "quest" entry of the progress shard.
#include "game/任务/任务管理器.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Bag id under which a stone reward enters the room test of _奖励可放入; the grant itself goes through
// 增加灵石, which takes only an amount.
constexpr std::string_view kStoneId = "stone_001";

// Without a GlobalData the level reads as 0, so 获取任务列表 then hides the plain quests that have an
// unlock level above 0.
int64_t player_level() {
    GlobalData* g = GlobalData::instance();
    return g != nullptr ? g->等级() : 0;
}

// A missing, non-string or empty entry of the name table falls back to the id, so that a reward
// keeps a printable name in the bag and in the log.
std::string item_name(std::string_view id) {
    if (GlobalData* g = GlobalData::instance()) {
        const Variant* v = g->物品名称表.find(id);
        if (v != nullptr && v->is_string() && !v->as_string().empty()) return v->as_string();
    }
    return std::string(id);
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: it would match at every position and the loop
// would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

// Clears a flag when the scope ends, however it ends.
struct 标记 {
    // Held by reference, so the bool must outlive the guard; both claim paths pass the member
    // _领取中.
    bool& flag;
    explicit 标记(bool& f) : flag(f) { flag = true; }
    // Sets false instead of restoring the earlier value, so two guards on one flag must not nest.
    // 领取奖励 keeps this rule by refusing a nested claim before a second guard is made.
    ~标记() { flag = false; }
};

}  // namespace

// ---- claims ---------------------------------------------------------------------------------

bool QuestManager::领取奖励(std::string_view 任务ID) {
    // A listener that claims again while the rewards are still being granted would be paid twice.
    if (_领取中) return false;
    const 条目* e = _查找(任务ID);
    if (e == nullptr) return false;
    if (e->是轮询()) return _领取轮询任务(*e);
    // Plain quests pay once per entry in 已领取任务, so the claimed test and the completion test both
    // stand before any amount is drawn.
    if (_任务已领取(任务ID) || !_任务已完成(任务ID)) return false;

    std::vector<奖励项> plan;
    // The plan is local to this call: a claim refused for lack of room drops it, and the next try
    // draws its random amounts again.
    _准备奖励(e->记录.get_array("rewards"), plan);
    if (!_奖励可放入(plan, 任务ID)) return false;

    // Granting runs listeners; keep what the claim needs in hand.
    const std::string id = e->id;
    // The pointer e leads into _条目, which _设置任务表 rebuilds, so after the grants only the copied id
    // and this record are used.
    const Dictionary record = e->记录;
    {
        // The block ends the busy state before the signals below, so a listener of 任务领取成功 may
        // claim another quest from inside its handler.
        标记 busy(_领取中);
        for (const 奖励项& p : plan) _发放单个奖励(p);
    }
    // Recorded before the signals and the save, so that listeners already see the quest as claimed
    // and the shard contains it.
    已领取任务.push_back(Variant(id));
    任务领取成功.emit(record);
    任务进度更新.emit();
    _保存进度分片();
    return true;
}

// Pays the current stage and moves the chain on by one. The counter is kept between stages: with
// targets 3, 10 and 20 and a counter of 12, stage 0 can be claimed, then at once stage 1 (12 >=
// 10), while stage 2 waits for 20.
bool QuestManager::_领取轮询任务(const 条目& e) {
    const int64_t n = static_cast<int64_t>(e.阶段目标.size());
    // Also protects the modulo below from a division by zero.
    if (n == 0) return false;
    // A daily chain done for today stays done, even with a stage target of 0.
    if (_在轮询已完成(e.id)) return false;
    const bool growth = e.类别 == 种类::成长轮询;
    const int64_t index = _阶段索引(e.id);
    // A growth chain that is through has index n. Without this test the modulo would turn n into 0
    // and offer the first stage again.
    if (growth && index >= n) return false;
    // Brings an index beyond the table back into it, for example a loaded stage of 4 in a daily
    // chain that has 3 stages gives stage 1.
    const int64_t stage = index % n;
    // The claimed test is needed besides the threshold, because the counter stays above the target
    // of a stage that has been paid.
    if (_轮询累计(e.id) < e.阶段目标[static_cast<size_t>(stage)] || _阶段已领取(e, stage)) return false;

    const Dictionary stage_record = e.记录.get_array("stages").get(static_cast<size_t>(stage)).as_dict();
    std::vector<奖励项> plan;
    _准备奖励(stage_record.get_array("rewards"), plan);
    if (!_奖励可放入(plan, e.id)) return false;

    const std::string id = e.id;
    // Copying a Dictionary shares its contents, so the writes through this handle reach the
    // table's record, where 导出存档数据 looks for "_claimed_stages".
    Dictionary record = e.记录;
    {
        标记 busy(_领取中);
        for (const 奖励项& p : plan) _发放单个奖励(p);
    }

    // find answers a pointer to the stored value, so after a fresh array has been set the key is
    // looked up again before it is appended to.
    Variant* claimed = record.find("_claimed_stages");
    if (claimed == nullptr || !claimed->is_array()) {
        record.set("_claimed_stages", Array());
        claimed = record.find("_claimed_stages");
    }
    // The marker joins chain id and stage index: stage 2 of a chain "kill" is stored as "kill_2".
    claimed->array_ref().push_back(Variant(engine::format("%s_%d", id, stage)));
    // The chain's entry in the progress map is what the save walks.
    if (!轮询进度.has(id)) 轮询进度.set(id, Variant(0));

    int64_t next = 0;
    if (growth) {
        // The index of a growth chain does not wrap. After the last of 3 stages it becomes 3, the
        // value that the tests for index >= n read as finished; counter and markers are kept.
        next = stage + 1;
        if (next >= n) {
            _加入轮询已完成(id);
            engine::Log::print(engine::format("[任务管理器] 成长任务 %s 全部完成！", id));
        }
    } else {
        // A daily chain wraps: after stage 2 of 3, (2 + 1) % 3 gives 0, which means that the round
        // is complete.
        next = (stage + 1) % n;
        if (next == 0) {
            // Counter and markers are cleared for the next round, so from here on only the entry
            // in 轮询已完成 keeps the chain closed.
            轮询进度.set(id, Variant(0));
            record.set("_claimed_stages", Array());
            _加入轮询已完成(id);
            engine::Log::print(engine::format("[任务管理器] 轮询任务 %s 本轮全部完成！", id));
        }
    }
    // Must precede the signals and the save, since both the rows that listeners rebuild and the
    // exported "stage" are taken from this map.
    轮询阶段.set(id, Variant(next));
    engine::Log::print(engine::format("[任务管理器] 轮询任务 %s 领取阶段 %d (%s), 下一阶段 %d", id, stage,
                                      stage_record.get_string("name"), next));
    任务领取成功.emit(record);
    任务进度更新.emit();
    _保存进度分片();
    return true;
}

// Writes the progress shard of the current slot only. Without a SaveManager the claim still stands
// in memory.
void QuestManager::_保存进度分片() {
    if (SaveManager* s = SaveManager::instance()) s->保存分片(SaveManager::当前槽位, SaveManager::分片_进度);
}

// ---- rewards --------------------------------------------------------------------------------

std::string QuestManager::_推断物品类型(std::string_view 物品ID) {
    // Fallback for rewards without an "item_type": the id's prefix decides, and an id that matches
    // nothing is filed as 材料.
    if (物品ID.starts_with("hjs_")) return "换界石";
    if (物品ID == "revive_stone") return "材料";
    // Must come before the "gem_" prefix test, which "gem_essence" would also pass and so be filed
    // as 宝石.
    if (物品ID == "gem_essence") return "宝石材料";
    if (物品ID.starts_with("gem_")) return "宝石";
    if (物品ID.starts_with("skill_")) return "功法";
    if (物品ID.starts_with("equip_")) return "装备";
    return "材料";
}

// Appends in list order and skips elements that are not objects.
void QuestManager::_准备奖励(const Array& 奖励, std::vector<奖励项>& 计划) {
    for (const Variant& r : 奖励)
        if (r.is_dict()) _准备单个奖励(r.dict_ref(), 计划);
}

// Turns one reward record into one plan entry with a settled amount. An unknown "type" or an item
// without an id adds nothing, and the rest of the list is still paid.
void QuestManager::_准备单个奖励(const Dictionary& 奖励, std::vector<奖励项>& 计划) {
    const std::string type = 奖励.get_string("type");
    奖励项 p;
    if (type == "灵石") {
        p.灵石 = true;
        // A missing count means 0 for stones, whereas an item without a count is granted once.
        p.数量 = 奖励.get_int("count", 0);
    } else if (type == "灵石_随机") {
        p.灵石 = p.随机 = true;
        p.最小 = 奖励.get_int("min", 0);
        p.最大 = 奖励.get_int("max", 0);
        // Bounds in either order: a "min" above "max" draws between the two.
        p.数量 = engine::Random::range_int(p.最小, p.最大);
    } else if (type == "物品" || type == "物品_随机") {
        p.id = 奖励.get_string("item_id");
        if (p.id.empty()) return;
        p.名称 = item_name(p.id);
        p.类型 = 奖励.get_string("item_type");
        if (p.类型.empty()) p.类型 = _推断物品类型(p.id);
        if (type == "物品") {
            p.数量 = 奖励.get_int("count", 1);
        } else {
            p.随机 = true;
            // Both bounds default to 1, so a random item reward without bounds gives one unit.
            p.最小 = 奖励.get_int("min", 1);
            p.最大 = 奖励.get_int("max", 1);
            p.数量 = engine::Random::range_int(p.最小, p.最大);
        }
    } else {
        return;
    }
    计划.push_back(std::move(p));
}

bool QuestManager::_奖励可放入(const std::vector<奖励项>& 计划, std::string_view 任务ID) const {
    GlobalData* g = GlobalData::instance();
    // Refusing here keeps the claim open; _发放单个奖励 would grant nothing without GlobalData, yet the
    // quest would be marked as claimed.
    if (g == nullptr) return false;
    std::vector<GlobalData::放入项> items;
    items.reserve(计划.size());
    for (const 奖励项& p : 计划) {
        // Amounts of 0 or less need no room, and an item with such an amount is skipped by the
        // grant as well.
        if (p.数量 <= 0) continue;
        GlobalData::放入项 next{p.灵石 ? kStoneId : std::string_view(p.id), p.灵石 ? "材料" : std::string_view(p.类型),
                                p.数量};
        // One payout per item: the room test takes each payout on its own, so the same item
        // twice would be counted as two new entries.
        auto same = std::find_if(items.begin(), items.end(),
                                 [&](const GlobalData::放入项& o) { return o.id == next.id && o.类型 == next.类型; });
        // For example, 5 and 3 units of the same id and type are tested as one payout of 8. Only
        // the test merges them; the grant still walks the plan entry by entry.
        if (same != items.end()) same->数量 += next.数量;
        else items.push_back(next);
    }
    if (g->可全部放入(std::span<const GlobalData::放入项>(items))) return true;
    engine::Log::print(engine::format("[任务管理器] 背包空间不足，任务 %s 的奖励无法全部放入，暂不领取", 任务ID));
    if (EventBus* bus = EventBus::instance())
        bus->emit("提示信息", Dictionary{{"text", "背包空间不足，请整理背包后再领取"}});
    return false;
}

// Adds one plan entry to the bag and reports no failure, so the whole plan must have passed _奖励可放入
// first.
void QuestManager::_发放单个奖励(const 奖励项& 项) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    if (项.灵石) {
        g->增加灵石(项.数量);
        if (项.随机)
            engine::Log::print(engine::format("[任务管理器] 奖励灵石 ×%d (随机%d~%d)", 项.数量, 项.最小, 项.最大));
        else
            engine::Log::print(engine::format("[任务管理器] 奖励灵石 ×%d", 项.数量));
        return;
    }
    // A count of 0 or less grants nothing (the bag would still place one).
    if (项.数量 <= 0) return;
    g->添加物品(项.id, 项.名称, 项.数量, 项.类型);
    if (项.随机)
        engine::Log::print(
            engine::format("[任务管理器] 奖励物品 %s ×%d (随机%d~%d)", 项.名称, 项.数量, 项.最小, 项.最大));
    else
        engine::Log::print(engine::format("[任务管理器] 奖励物品 %s ×%d (类型: %s)", 项.名称, 项.数量, 项.类型));
}

// ---- list rows and counts -------------------------------------------------------------------

Dictionary QuestManager::_构建轮询任务条目(const 条目& e) const {
    // A deep copy is needed because the row overwrites name, target and rewards; on a shared
    // record these writes would change the quest table.
    Dictionary row = e.记录.duplicate(true);
    const int64_t n = static_cast<int64_t>(e.阶段目标.size());
    const int64_t index = _阶段索引(e.id);
    const bool growth = e.类别 == 种类::成长轮询;
    const std::string name = e.记录.get_string("name");
    row.set("is_loop", true);
    // A finished chain gets a fixed row of progress 1 of 1 with "claimed" true, so the list shows
    // it as complete but never sorts it as claimable.
    if (_在轮询已完成(e.id) || (growth && index >= n)) {
        row.set("name", engine::format("%s·已完成", name));
        row.set("desc", growth ? "所有阶段已完成" : "今日轮询已全部完成");
        row.set("target", 1);
        row.set("progress", 1);
        row.set("rewards", Array());
        row.set("claimed", true);
        row.set("loop_completed", true);
        return row;
    }
    const int64_t stage = index % n;
    const int64_t target = e.阶段目标[static_cast<size_t>(stage)];
    const Dictionary stage_record = e.记录.get_array("stages").get(static_cast<size_t>(stage)).as_dict();
    row.set("name", engine::format("%s·%s", name, stage_record.get_string("name")));
    // The description is a template shared by the stages: with a target of 50, "{target}" becomes
    // "50".
    row.set("desc", replace_all(e.记录.get_string("desc"), "{target}", std::to_string(target)));
    row.set("target", target);
    // Capped for display: a counter of 12 against a target of 10 shows 10 of 10, and the claimable
    // test on the row still holds.
    row.set("progress", std::min(_轮询累计(e.id), target));
    row.set("rewards", stage_record.get_array("rewards").duplicate(true));
    row.set("claimed", _阶段已领取(e, stage));
    row.set("loop_stage", stage);
    return row;
}

Array QuestManager::获取任务列表(std::string_view 页签) {
    struct 行 {
        Dictionary 条目;
        bool 可领取;
        int64_t 顺序;
    };
    std::vector<行> rows;
    const int64_t level = player_level();
    for (const 条目& e : _条目) {
        Dictionary row;
        if (e.是轮询()) {
            // A chain without stages can never move or pay; it has no row.
            if (e.阶段目标.empty()) continue;
            // The tab of a chain follows from its kind, not from the record's "type"; plain quests
            // below are matched by that string.
            if (页签 != (e.类别 == 种类::成长轮询 ? "growth" : "daily")) continue;
            row = _构建轮询任务条目(e);
        } else {
            const Variant* type = e.记录.find("type");
            if (type == nullptr || !type->is_string() || type->as_string() != 页签) continue;
            // The growth tab holds chains only, so a plain record whose "type" reads "growth" gets
            // no row.
            if (页签 != "daily" && 页签 != "achievement") continue;
            // A quest with a predecessor stays hidden until that one has been claimed; completing
            // it is not enough.
            if (!e.前置.empty() && !_任务已领取(e.前置)) continue;
            if (e.解锁等级 > 0 && e.解锁等级 > level) continue;
            row = e.记录.duplicate(true);
            row.set("progress", std::min(_获取进度(e.id), e.目标));
            row.set("claimed", _任务已领取(e.id));
        }
        // Reads the finished row, so chains and plain quests share one test. A missing target
        // counts as 1.
        const bool claimable = row.get_int("progress", 0) >= row.get_int("target", 1) && !row.get_bool("claimed");
        rows.push_back({row, claimable, row.get_int("order", 999)});
    }
    // Rows with (claimable, order) of (no, 1), (yes, 5), (yes, 2) come out as 2, 5, 1. The stable
    // sort keeps table order among equals, such as rows without an "order", which share 999.
    std::stable_sort(rows.begin(), rows.end(), [](const 行& a, const 行& b) {
        if (a.可领取 != b.可领取) return a.可领取;
        return a.顺序 < b.顺序;
    });
    Array out;
    out.reserve(rows.size());
    for (行& r : rows) out.push_back(Variant(std::move(r.条目)));
    return out;
}

int64_t QuestManager::获取可领取数量(std::string_view 页签) {
    int64_t n = 0;
    for (const 条目& e : _条目) {
        bool in_tab = false;
        if (页签 == "daily") in_tab = e.类别 == 种类::每日任务 || e.类别 == 种类::每日轮询;
        else if (页签 == "growth") in_tab = e.类别 == 种类::成长轮询;
        else if (页签 == "achievement") in_tab = e.记录.get("type") == Variant("achievement");
        if (!in_tab || (e.是轮询() && e.阶段目标.empty())) continue;
        // A chain adds one at most, however many of its stages the counter already covers.
        if (!_在轮询已完成(e.id) && !_任务已领取(e.id) && _任务已完成(e.id)) ++n;
    }
    return n;
}

// Walks the whole table without a tab test, so it also counts plain quests whose "type" names none
// of the three tabs.
int64_t QuestManager::可领取数量() {
    int64_t n = 0;
    for (const 条目& e : _条目) {
        if (e.是轮询() && e.阶段目标.empty()) continue;
        if (!_在轮询已完成(e.id) && !_任务已领取(e.id) && _任务已完成(e.id)) ++n;
    }
    return n;
}

// ---- saved state ----------------------------------------------------------------------------

Dictionary QuestManager::导出存档数据() const {
    Dictionary loops;
    for (const auto& [id, progress] : 轮询进度) {
        // Progress of an id that the present table does not know is left out of the save.
        const 条目* e = _查找(id);
        if (e == nullptr) continue;
        // Claimed stages live in the table's record, not in a state member, so they are gathered
        // here for each chain.
        const Variant* claimed = e->记录.find("_claimed_stages");
        loops.set(id, Dictionary{
                          {"progress", progress.as_int(0)},
                          {"stage", 轮询阶段.get_int(id, 0)},
                          {"claimed_stages", claimed != nullptr && claimed->is_array() ? claimed->array_ref().duplicate(true)
                                                                                      : Array()},
                      });
    }
    // The containers are copied deeply, so that progress made after the export cannot change the
    // data handed out.
    return Dictionary{
        {"quest_progress", 任务进度.duplicate(true)},
        {"quest_claimed", 已领取任务.duplicate(true)},
        {"daily_progress", 每日进度.duplicate(true)},
        {"daily_reset_time", 上次每日重置},
        {"loop_tasks", loops},
        {"loop_completed", 轮询已完成.duplicate(true)},
    };
}

// Replaces the whole state. Each member is emptied before its key is looked up, so a missing or
// mistyped entry leaves it empty instead of keeping values of an earlier load. The quest table
// must be set beforehand, because claimed stages are written into its records.
void QuestManager::导入存档数据(const Dictionary& 数据) {
    using engine::Log;
    constexpr size_t kPreview = 120;

    任务进度 = Dictionary();
    if (const Variant* v = 数据.find("quest_progress")) {
        if (v->is_dict()) 任务进度 = v->dict_ref().duplicate(true);
        else
            Log::warning(engine::format("[TaskMgr] quest_progress 非 Dictionary，重置为空（类型=%s 预览=%s）",
                                        v->type_name(), v->preview(kPreview)));
    }
    已领取任务 = Array();
    if (const Variant* v = 数据.find("quest_claimed")) {
        if (v->is_array()) 已领取任务 = v->array_ref().duplicate(true);
        else
            Log::warning(engine::format("[TaskMgr] quest_claimed 非 Array，重置为空（类型=%s 预览=%s）",
                                        v->type_name(), v->preview(kPreview)));
    }
    每日进度 = Dictionary();
    if (const Variant* v = 数据.find("daily_progress")) {
        if (v->is_dict()) 每日进度 = v->dict_ref().duplicate(true);
        else
            Log::warning(engine::format("[TaskMgr] daily_progress 非 Dictionary，重置为空（类型=%s 预览=%s）",
                                        v->type_name(), v->preview(kPreview)));
    }
    上次每日重置 = 数据.get_int("daily_reset_time", 0);

    轮询进度 = Dictionary();
    轮询阶段 = Dictionary();
    if (const Variant* v = 数据.find("loop_tasks")) {
        if (v->is_dict()) {
            for (const auto& [id, entry] : v->dict_ref()) {
                if (!entry.is_dict()) {
                    Log::warning(engine::format("[TaskMgr] loop_tasks[%s] 非 Dictionary，跳过（类型=%s）", id,
                                                entry.type_name()));
                    continue;
                }
                const Dictionary& t = entry.dict_ref();
                // Set even when the table lacks the id; such an entry stays in memory, and 导出存档数据
                // drops it.
                轮询进度.set(id, Variant(t.get_int("progress", 0)));
                轮询阶段.set(id, Variant(t.get_int("stage", 0)));
                if (const 条目* e = _查找(id)) {
                    const Variant* claimed = t.find("claimed_stages");
                    Dictionary record = e->记录;
                    // Writes through the shared record into the table. A missing list becomes an
                    // empty one, which removes the markers this chain carried before the load.
                    record.set("_claimed_stages",
                               claimed != nullptr && claimed->is_array() ? claimed->array_ref().duplicate(true) : Array());
                }
            }
        } else {
            Log::warning(engine::format("[TaskMgr] loop_tasks 非 Dictionary，跳过（类型=%s 预览=%s）", v->type_name(),
                                        v->preview(kPreview)));
        }
    }
    轮询已完成 = Array();
    if (const Variant* v = 数据.find("loop_completed")) {
        if (v->is_array()) 轮询已完成 = v->array_ref().duplicate(true);
        else
            Log::warning(engine::format("[TaskMgr] loop_completed 非 Array，重置为空（类型=%s 预览=%s）",
                                        v->type_name(), v->preview(kPreview)));
    }

    // Runs last, so that the daily reset works on the loaded progress and reset time; the signal
    // follows it, so that listeners read the state after a possible reset.
    _检查每日重置();
    任务进度更新.emit();
}
