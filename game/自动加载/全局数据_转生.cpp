// Rebirth: the configuration, the bonus per count, rebirth, repeated rebirth, reset, the level
// display.
#include <cstdint>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/io/Resources.h"
#include "game/字典加成收集器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/成长外部操作.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr std::string_view kRebirthFile = "数据/转生配置.json";
// Used when the configuration names no step or one below 1.
constexpr int64_t kDefaultStep = 100;
// Upper bound on the rebirths done by one call of 执行连续转生.
constexpr int64_t kMaxRepeated = 10000;

// Without a bus the event is dropped and the caller carries on.
void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

// Multiplies and holds an overflow at the end of the range that has the sign of the true product:
// INT64_MAX times 2 gives INT64_MAX, times -2 gives INT64_MIN.
int64_t mul_sat(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return r;
}

// Answers a shared empty dictionary for a missing or mistyped entry, so callers can walk the
// result without a null test. The reference otherwise points into d and must not outlive it.
const Dictionary& dict_at(const Dictionary& d, std::string_view key) {
    static const Dictionary none;
    const Variant* v = d.find(key);
    return v != nullptr && v->is_dict() ? v->dict_ref() : none;
}

const Array& array_at(const Dictionary& d, std::string_view key) {
    static const Array none;
    const Variant* v = d.find(key);
    return v != nullptr && v->is_array() ? v->array_ref() : none;
}

// Whether a percentage stat is unlocked at count n: listed by a "解锁配置" row with "次数" <= n.
bool unlocked_at(const Array& rows, int64_t n, std::string_view stat) {
    for (const Variant& row : rows) {
        // A row without "次数" counts as 0 and so qualifies at every positive count. Skipping
        // instead of stopping means the rows need no order.
        if (!row.is_dict() || row.dict_ref().get_int("次数", 0) > n) continue;
        for (const Variant& s : array_at(row.dict_ref(), "解锁")) {
            if (s.is_string() && s.as_string() == stat) return true;
        }
    }
    return false;
}

// Whether the stat was listed already by an earlier qualifying row, or earlier in this row.
bool listed_before(const Array& rows, int64_t n, size_t row_index, size_t item_index, std::string_view stat) {
    for (size_t r = 0; r <= row_index && r < rows.size(); ++r) {
        const Variant& row = rows[r];
        if (!row.is_dict() || row.dict_ref().get_int("次数", 0) > n) continue;
        const Array& list = array_at(row.dict_ref(), "解锁");
        // Earlier rows are searched whole, the current one only up to the item itself. With rows
        // [A, B] and [B, C], B in the second row is found in the first, while C is new.
        const size_t end = r == row_index ? item_index : list.size();
        for (size_t i = 0; i < end && i < list.size(); ++i) {
            if (list[i].is_string() && list[i].as_string() == stat) return true;
        }
    }
    return false;
}

// The legacy row of count n, or nullptr.
const Dictionary* legacy_row(const Array& table, int64_t n) {
    // An exact count wins. Past the table the last row by position serves, so it should hold the
    // highest count: with rows 1, 2 and 5, count 7 takes row 5 and count 3 gets nullptr.
    for (const Variant& row : table) {
        if (row.is_dict() && row.dict_ref().get_int("转生次数", -1) == n) return &row.dict_ref();
    }
    // Must come before the size() - 1 below, which would wrap around on an empty table.
    if (table.empty()) return nullptr;
    const Variant& last = table[table.size() - 1];
    if (last.is_dict() && last.dict_ref().get_int("转生次数", 999999) <= n) return &last.dict_ref();
    return nullptr;
}

}  // namespace

// Each early return leaves the table and the step as they were, so a failed read never
// half-replaces the configuration.
void GlobalData::_加载转生配置() {
    const engine::JsonReadResult r = engine::Resources::read_json(kRebirthFile);
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::warning(engine::format("[GlobalData] 转生配置 JSON 不存在，使用默认值: %s", kRebirthFile));
            return;
        case engine::ReadStatus::CANNOT_OPEN:
            return;
        case engine::ReadStatus::INVALID:
            engine::Log::warning("[GlobalData] 转生配置 JSON 解析失败");
            return;
        case engine::ReadStatus::OK:
            break;
    }
    if (!r.value.is_dict()) return;
    转生配置表 = r.value.dict_ref();
    int64_t step = 转生配置表.get_int("转生需求等级", kDefaultStep);
    // A step below 1 would make every level rebirth without end.
    if (step < 1) {
        engine::Log::warning(engine::format("[GlobalData] 转生需求等级无效（%d），使用默认值 %d", step, kDefaultStep));
        step = kDefaultStep;
    }
    // Only this member gets the corrected step; the table keeps the value from the file.
    转生所需等级 = step;
}

// Tests the member again, so the required level is always computed from a step of at least 1.
int64_t GlobalData::有效转生所需等级() const { return 转生所需等级 >= 1 ? 转生所需等级 : kDefaultStep; }

// One walk serves the dictionary and the player's typed getters. A key that the percentage
// step or the legacy row sets replaces the flat value of the same key, so the flat walk leaves
// such keys out.
void GlobalData::累加指定转生次数加成(int64_t 次数, 加成收集器& 收集) {
    const int64_t n = 次数;
    if (n <= 0) return;
    const Dictionary& cfg = 转生配置表;
    const Dictionary& flat = dict_at(cfg, "固定属性基础值");
    const Dictionary& percent = dict_at(cfg, "百分比基础表");
    const Array& unlocks = array_at(cfg, "解锁配置");
    // The legacy table is consulted only when there is no percentage table; the two layouts are
    // never mixed.
    const Dictionary* row = percent.empty() ? legacy_row(array_at(cfg, "转生属性加成表"), n) : nullptr;

    for (const auto& [key, value] : flat) {
        if (!percent.empty()) {
            // A percentage stat that is still locked keeps its flat bonus; once unlocked, the
            // second walk supplies it.
            if (percent.has(key) && unlocked_at(unlocks, n, key)) continue;
        } else if (row != nullptr && key != "转生次数" && row->has(key)) {
            continue;
        }
        // Flat bonuses grow linearly with the count: a base of 5 at count 3 adds 15.
        收集.加(key, mul_sat(value.as_int(0), n));
    }

    if (!percent.empty()) {
        for (size_t r = 0; r < unlocks.size(); ++r) {
            const Variant& rv = unlocks[r];
            if (!rv.is_dict() || rv.dict_ref().get_int("次数", 0) > n) continue;
            const Array& list = array_at(rv.dict_ref(), "解锁");
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_string()) continue;
                const std::string& stat = list[i].as_string();
                // A stat may be listed by several rows, but its value already depends on n, so it
                // must be added once and not once per row.
                if (listed_before(unlocks, n, r, i, stat)) continue;
                const Variant* entry = percent.find(stat);
                if (entry == nullptr || !entry->is_dict()) continue;
                const Dictionary& e = entry->dict_ref();
                // With base 10, growth 2 and n = 5 this gives 20, and a "最大值" of 15 would hold it
                // to 15. A negative maximum means no cap, and a missing one means 9999.
                double v = e.get_float("基础值", 0.0) + e.get_float("每转增长", 0.0) * static_cast<double>(n);
                const double cap = e.get_float("最大值", 9999.0);
                if (cap >= 0.0 && v > cap) v = cap;
                收集.加(stat, engine::num::trunc_to_int(v));
            }
        }
        // Ends here so that nothing from the legacy row is added on top.
        return;
    }

    if (row == nullptr) return;
    for (const auto& [key, value] : *row) {
        // This entry is the row's own count, not a bonus.
        if (key == "转生次数") continue;
        // Integers and reals are passed on in their own type; other values are skipped.
        if (value.is_int()) {
            收集.加(key, value.as_int());
        } else if (value.is_float()) {
            收集.加(key, value.as_float());
        }
    }
}

engine::Dictionary GlobalData::获取指定转生次数加成(int64_t 次数) {
    字典加成收集器 c;
    累加指定转生次数加成(次数, c);
    return c.结果;
}

void GlobalData::累加转生属性加成(加成收集器& 收集) { 累加指定转生次数加成(转生次数(), 收集); }

engine::Dictionary GlobalData::获取转生属性加成() {
    字典加成收集器 c;
    累加转生属性加成(c);
    return c.结果;
}

// The level for the next rebirth: at count 2 with a step of 100 it is 300. Both operations
// saturate, so a huge count cannot wrap to a low requirement.
int64_t GlobalData::转生需求等级() const { return mul_sat(engine::num::add_sat(转生次数(), 1), 有效转生所需等级()); }

bool GlobalData::可以转生() const { return 玩家.等级() >= 转生需求等级(); }

namespace {

// Call this after the rebirth count has changed, so that life and mana are filled to the maxima
// that go with the new count.
void refill(PlayerData& p) {
    p.当前生命值 = p.获取最大生命();
    p.设置当前灵力(p.获取灵力上限());
}

}  // namespace

// The steps of one rebirth; the shard save is left to the caller, so that a repeated rebirth
// writes the player shard once.
int64_t GlobalData::_转生一次(bool& 天赋奖励) {
    设置转生次数(engine::num::add_sat(转生次数(), 1));
    const int64_t count = 转生次数();
    refill(玩家);
    // The reward check comes after the new count is stored. The out parameter is written on every
    // call, whatever it held before.
    天赋奖励 = !检查天赋奖励().empty();
    if (天赋奖励) engine::Log::print("[转生] 🎁 触发天赋奖励！");
    return count;
}

// Announces a finished step by event, operation record and log. It changes no count and saves
// nothing.
void GlobalData::_转生完成(int64_t 次数, bool 天赋奖励) {
    const int64_t level = 玩家.等级();
    emit("转生完成", Dictionary{{"reborn_count", 次数}, {"talent_reward", 天赋奖励}});
    记录操作("转生", engine::format("转生至第%d转（等级保留%d）", 次数, level));
    engine::Log::print(engine::format("[转生] 转生成功！当前转生次数：%d（等级保留为 %d）", 次数, level));
}

// Does not ask 可以转生, so the caller must check the level first. The shard is saved before the event
// goes out.
int64_t GlobalData::执行转生() {
    bool rewarded = false;
    const int64_t count = _转生一次(rewarded);
    成长外部操作::保存分片("player");
    _转生完成(count, rewarded);
    return count;
}

int64_t GlobalData::执行连续转生() {
    const int64_t start = 转生次数();
    int64_t done = 0;
    // The level is kept while the requirement climbs by one step each time, which ends the loop:
    // level 350 with a step of 100 and count 0 passes 100, 200 and 300, then stops at 400 after
    // three rebirths.
    while (done < kMaxRepeated && 可以转生()) {
        bool rewarded = false;
        const int64_t count = _转生一次(rewarded);
        ++done;
        _转生完成(count, rewarded);
    }
    // Nothing changed, so the save is skipped.
    if (done == 0) {
        engine::Log::print("[转生] 连续转生：当前等级不足以继续转生");
        return 0;
    }
    // The state on disk is the same as after a save per step.
    成长外部操作::保存分片("player");
    engine::Log::print(engine::format("[转生] 连续转生完成！%d → %d 转（新增 %d 转）", start, 转生次数(), done));
    return done;
}

void GlobalData::重置转生() {
    const int64_t old = 转生次数();
    if (old <= 0) {
        engine::Log::print("[转生] 无需重置（当前未转生）");
        return;
    }
    // The count is cleared before the refill below. The talent entries, including the mark of the
    // last rewarded rebirth, go back to zero with it.
    设置转生次数(0);
    玩家天赋数据.set("人物天赋点", 0);
    玩家天赋数据.set("地图天赋点", 0);
    玩家天赋数据.set("已获取人物天赋点", 0);
    玩家天赋数据.set("已获取地图天赋点", 0);
    玩家天赋数据.set("天赋等级", Dictionary());
    玩家天赋数据.set("上次天赋奖励转生", 0);
    refill(玩家);
    成长外部操作::保存分片("player");
    // The same event as a rebirth, but with count 0 and no "talent_reward" key; listeners must
    // cope with its absence.
    emit("转生完成", Dictionary{{"reborn_count", 0}});
    engine::Log::print(engine::format("[转生] 已重置转生！转生次数 %d → 0（等级保留为 %d，天赋点已清零）", old, 玩家.等级()));
}

std::string GlobalData::格式化等级显示(int64_t 绝对等级) {
    const int64_t level = 绝对等级 < 1 ? 1 : 绝对等级;
    // Subtracting 1 keeps level 100 in the first block: 100 shows as 100级, 101 as 1转01级, 200 as
    // 1转100级 and 250 as 2转50级. The block is 100 levels whatever step is configured, and the stored
    // rebirth count plays no part.
    const int64_t rebirths = (level - 1) / 100;
    const int64_t within = (level - 1) % 100 + 1;
    if (rebirths <= 0) return engine::format("%d级", level);
    return engine::format("%d转%02d级", rebirths, within);
}
