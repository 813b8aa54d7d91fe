/*
 * Serves the status, admission and damage requests of the world-boss fight from a per-account
 * dictionary that is read from disk on first use. Each request checks for a scripted failure
 * first, and admissions and damage reports then need a login. An accepted one changes the record
 * and queues a write before its result is sent. Results go out as signals through answer(), with
 * values fixed at the time of the request. Changes go through record(), which loads the file and
 * starts outdated daily counters anew.
 */
#include "platform/LocalWorldBoss.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/io/UserDir.h"
#include "platform/CloudSaveService.h"
#include "platform/LocalRecordFile.h"
#include "platform/LocalCloudSave.h"

namespace cloud {

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;

namespace {

constexpr std::string_view kNotLoggedIn = "尚未登录云存档账号";

}  // namespace

LocalWorldBoss::LocalWorldBoss() = default;
LocalWorldBoss::~LocalWorldBoss() = default;

// f runs after the request has returned, so the lambdas capture their data by value; a reference
// to a local of the request would dangle.
template <class F>
void LocalWorldBoss::answer(F f) {
    if (latency_ <= 0) call_deferred(std::move(f));
    else wait_seconds(latency_, std::move(f), true);
}

void LocalWorldBoss::fail_next(std::string_view operation, std::string_view message) {
    failures_.fail_next(operation, message);
}

bool LocalWorldBoss::take_failure(std::string_view operation, std::string& message) {
    return failures_.take(operation, message);
}

CloudSaveService* LocalWorldBoss::service() const { return find_service(*this); }

// "" covers a missing service, a logged-out account and an id that cannot name a record; the
// requests treat the three alike.
std::string LocalWorldBoss::account() const {
    const CloudSaveService* s = service();
    if (s == nullptr || !s->is_logged_in()) return {};
    std::string id = s->account_id();
    return LocalCloudSave::is_safe_id(id) ? id : std::string();
}

bool LocalWorldBoss::是否可用() const { return !account().empty(); }

// Subtracts the local time of day from 86400: 23:59:50 is 86390 seconds into the day and gives 10,
// while midnight itself gives the full 86400, not 0.
int64_t LocalWorldBoss::距本轮结束秒数(int64_t t) {
    const engine::DateTime d = engine::Clock::from_unix(t, true);
    const int64_t into_day = int64_t(d.hour) * 3600 + int64_t(d.minute) * 60 + d.second;
    return 86400 - into_day;
}

// ---------------------------------------------------------------------------------------------
// Records

void LocalWorldBoss::load() const {
    if (loaded_) return;
    // Set before the read, so a failed read is not tried again and the records start empty.
    loaded_ = true;
    engine::ReadStatus status;
    if (!LocalRecordFile::read_section(数据文件, "accounts", accounts_, status))
        Log::error(format("[世界Boss] 记录文件无法读取（%s），已另存，从头记录", engine::read_status_name(status)));
}

void LocalWorldBoss::save() const {
    const Dictionary file{{"version", 1}, {"accounts", accounts_}};
    // Reports come every half second of a fight: the disk is written off the frame.
    engine::UserDir::write_atomic_queued(数据文件, engine::Json::write_indented(file));
}

// Round damage and admissions carry their own dates and lapse on access, not by a timer: 500
// damage dated yesterday turns to 0 at the first call today, while the total stays. Any differing
// date resets, so a clock set back does too. A reset alone is not written; it reaches the disk
// with the next save(). The reference points into accounts_, so changes made through it are what
// save() writes.
Dictionary& LocalWorldBoss::record(const std::string& id) {
    load();
    Variant* v = accounts_.find(id);
    if (v == nullptr || !v->is_dict()) {
        accounts_.set(id, Dictionary{{"总伤害", 0}, {"本轮日期", ""}, {"本轮伤害", 0}, {"进入日期", ""}, {"进入次数", 0}});
        v = accounts_.find(id);
    }
    Dictionary& rec = v->dict_ref();
    const std::string today = engine::Clock::local_date_string();
    if (rec.get_string("本轮日期") != today) {
        rec.set("本轮日期", today);
        rec.set("本轮伤害", 0);
    }
    if (rec.get_string("进入日期") != today) {
        rec.set("进入日期", today);
        rec.set("进入次数", 0);
    }
    return rec;
}

// Bypasses record(), so looking neither creates a record nor resets old counters; the dates tell
// which day they belong to. The deep copy keeps the caller's changes out of accounts_.
Dictionary LocalWorldBoss::账号记录() const {
    const std::string id = account();
    if (id.empty()) return {};
    load();
    const Variant* v = accounts_.find(id);
    return v != nullptr && v->is_dict() ? v->dict_ref().duplicate(true) : Dictionary();
}

// ---------------------------------------------------------------------------------------------
// Requests

void LocalWorldBoss::拉取状态() {
    std::string message;
    if (take_failure("拉取状态", message)) {
        Log::print(format("[世界Boss] 状态拉取失败：%s", message));
        answer([this] { 状态加载完成.emit(false, Dictionary()); });
        return;
    }
    const int64_t now = engine::Clock::unix_time_int();
    const int64_t left = 距本轮结束秒数(now);
    int64_t mine = 0;
    // record() drops a round from an earlier day first, so this is today's damage. Logged out it
    // stays 0 and the status still succeeds.
    if (const std::string id = account(); !id.empty()) mine = record(id).get_int("本轮伤害", 0);
    const std::string name = boss_.has("名称") ? boss_.get_string("名称") : std::string(默认名称);
    Dictionary boss{{"等级", boss_.get_int("等级", 0)},     {"攻击最小", boss_.get_int("攻击最小", 0)},
                    {"攻击最大", boss_.get_int("攻击最大", 0)}, {"防御", boss_.get_int("防御", 0)},
                    {"名称", name},                         {"最大生命", boss_.get_int("最大生命", 默认生命)}};
    Dictionary state{{"名称", name}, {"活动进行中", running_}};
    if (boss_.get_int("等级", 0) > 0) state.set("等级", boss_.get_int("等级", 0));
    // The rank is 1 once the account has done damage this round, else 0. While the event is not
    // running the seconds left are 0, yet the settlement time still points at the coming midnight.
    const Dictionary data{{"开启", open_},
                          {"活动进行中", running_},
                          {"剩余秒数", running_ ? left : 0},
                          {"boss", boss},
                          {"state", state},
                          {"我的伤害", mine},
                          {"我的排名", mine > 0 ? 1 : 0},
                          {"下次结算时间", engine::num::add_sat(now, left)},
                          {"最近奖励", Array()}};
    answer([this, data] { 状态加载完成.emit(true, data); });
}

void LocalWorldBoss::申请进入() {
    std::string message;
    bool ok = false;
    int64_t left = 0;
    const std::string id = account();
    // The branch is empty because take_failure has already filled message and ok is still false.
    // Being first, a scripted failure is used up even when logged out.
    if (take_failure("申请进入", message)) {
    } else if (id.empty()) {
        message = std::string(kNotLoggedIn);
    } else if (!open_ || !running_) {
        message = "世界Boss活动未开放";
    } else {
        Dictionary& rec = record(id);
        const int64_t used = rec.get_int("进入次数", 0);
        if (used >= 每日上限) {
            message = "今日挑战次数已用完，明天再来吧";
        } else {
            // Counted before the answer goes out. With a limit of 3 and 2 used, the count becomes
            // 3 and 3 - 2 - 1 = 0 remain; the next request that day is refused.
            rec.set("进入次数", used + 1);
            save();
            ok = true;
            left = 每日上限 - used - 1;
        }
    }
    if (ok) Log::print(format("[世界Boss] 进入挑战：今日剩余 %d 次", left));
    else Log::print(format("[世界Boss] 进入申请失败：%s", message));
    const Dictionary data{{"剩余次数", left}, {"每日上限", 每日上限}};
    answer([this, ok, data, message] { 进入申请完成.emit(ok, data, message); });
}

void LocalWorldBoss::上报伤害(int64_t 伤害) {
    std::string message;
    bool ok = false;
    Dictionary data;
    const std::string id = account();
    if (take_failure("上报伤害", message)) {
    } else if (id.empty()) {
        message = std::string(kNotLoggedIn);
    } else if (伤害 <= 0) {
        message = "伤害数值无效";
    } else {
        Dictionary& rec = record(id);
        // Saturating sums stop at the int64_t limit instead of overflowing, which would be
        // undefined for signed numbers.
        const int64_t total = engine::num::add_sat(rec.get_int("总伤害", 0), 伤害);
        const int64_t round = engine::num::add_sat(rec.get_int("本轮伤害", 0), 伤害);
        rec.set("总伤害", total);
        rec.set("本轮伤害", round);
        save();
        ok = true;
        data = Dictionary{{"本次伤害", 伤害}, {"我的伤害", round}, {"总伤害", total}};
    }
    if (!ok) {
        // This signal has no message argument, unlike the one for admissions, so the reason
        // travels inside data.
        data = Dictionary{{"错误", message}};
        Log::print(format("[世界Boss] 伤害上报失败：%s", message));
    }
    answer([this, ok, data] { 伤害上报完成.emit(ok, data); });
}

}  // namespace cloud
