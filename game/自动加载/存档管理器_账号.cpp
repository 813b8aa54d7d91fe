// The device id and the account data: read or created once at start-up, where a new local
// date counts one login day.
#include <cstdint>
#include <random>
#include <string>

#include "engine/app/DeviceInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/分片字段.h"
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;
using engine::Log;
using engine::UserDir;
using engine::Variant;
using engine::format;

namespace {

// "YYYY-MM-DD" with digits where they belong (dates in this form order as text).
bool 是日期文本(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

// Days since 1970-01-01 of a date text that 是日期文本 accepts (proleptic Gregorian).
int64_t 日序(const std::string& s) {
    const int64_t y0 = std::stoll(s.substr(0, 4)), m = std::stoll(s.substr(5, 2)), d = std::stoll(s.substr(8, 2));
    const int64_t y = m <= 2 ? y0 - 1 : y0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::string SaveManager::_生成设备UUID() {
    std::string t = engine::str::double_to_text(engine::Clock::unix_time());
    if (t.find_first_of(".eE") == std::string::npos) t += ".0";
    // From the OS, not the game's seeded generator: a fixed --seed must not give every
    // device the same id, nor shift the game's own draws.
    std::random_device rd;
    const uint32_t r = static_cast<uint32_t>(rd());
    return t + "_" + std::to_string(r);
}

void SaveManager::_初始化UUID() {
    std::string text;
    UserDir::read_text(设备UUID文件, text);
    设备UUID = engine::str::trim(text);
    if (!设备UUID.empty()) return;
    设备UUID = _生成设备UUID();
    // A failed write still leaves the id for this process; a folder known to refuse writes
    // has been reported already.
    if (_用户目录可写) UserDir::write_atomic(设备UUID文件, 设备UUID);
}

Dictionary SaveManager::_新建账号数据() const {
    const int64_t now = engine::Clock::unix_time_int();
    return Dictionary{
        {"uuid", 设备UUID},
        {"device_id", engine::DeviceInfo::unique_id()},
        {"platform", engine::DeviceInfo::os_name()},
        {"last_login", now},
        {"login_days", 1},
        {"consecutive_login_days", 1},
        {"last_login_date", engine::Clock::local_date_string()},
        {"create_time", now},
        {"total_play_time", 0.0},
        {"total_kills", 0},
        {"total_deaths", 0},
        {"total_clears", 0},
        {"total_gem_spent", 0},
        {"highest_level", 0},
        {"level_records", Dictionary()},
        {"redeem_codes_used", engine::Array()},
    };
}

void SaveManager::_加载_账号() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    Dictionary d = _读取JSON(账号文件路径);
    if (d.empty()) return;
    // The lifetime counters, held to what sums over them can take.
    static constexpr std::string_view kCounters[] = {
        "login_days",         "consecutive_login_days", "highest_level",     "total_kills",
        "total_deaths",       "total_clears",           "total_normal_kills", "total_elite_kills",
        "total_rare_kills",   "total_boss_kills",       "total_chest_kills",  "total_gem_monster_kills",
        "total_gem_spent",    "total_gem_gained",       "total_revives",      "total_decomposes",
        "total_potions_used",
    };
    {
        分片字段::越界记录 clamped(账号文件路径);
        for (std::string_view key : kCounters) 分片字段::限制字段(d, key, 0, 分片字段::计数上限, key);
    }
    gd->账号数据 = d;
}

SaveManager::写入票 SaveManager::_提交_账号() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return 0;
    // The record as it is with the login time of now, streamed: no copy of it is needed.
    const Dictionary& account = gd->账号数据;
    const int64_t now = engine::Clock::unix_time_int();
    return _写入JSON(账号文件路径, [&account, now](engine::JsonWriter& w) {
        w.begin_object();
        bool stamped = false;
        for (const auto& [key, value] : account) {
            w.key(key);
            if (key == "last_login") {
                w.value(now);
                stamped = true;
            } else {
                w.value(value);
            }
        }
        if (!stamped) {
            w.key("last_login");
            w.value(now);
        }
        w.end_object();
    });
}

bool SaveManager::_保存_账号(int64_t /*槽位*/, 写入 方式) {
    if (GlobalData::instance() == nullptr) return true;
    const 写入票 t = _提交_账号();
    return 方式 == 写入::等待 ? _等待({t}) : t != 0;
}

void SaveManager::_创建首个账号() {
    GlobalData* gd = GlobalData::instance();
    Dictionary merged = gd->账号数据.duplicate(true);
    // Identity and login come from the new record; every counter keeps what it holds.
    static constexpr std::string_view kNew[] = {"uuid",           "device_id",      "platform",
                                                "last_login",     "login_days",     "consecutive_login_days",
                                                "last_login_date", "create_time"};
    const Dictionary fresh = _新建账号数据();
    for (const auto& [key, value] : fresh) {
        bool identity = false;
        for (std::string_view k : kNew) identity = identity || key == k;
        if (identity || !merged.has(key)) merged.set(key, value);
    }
    gd->账号数据 = merged;
}

void SaveManager::_初始化账号信息() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    if (!UserDir::exists(账号文件路径)) {
        _创建首个账号();
        _保存_账号();
        Log::print(format("[账号] 首次创建账号: uuid=%s", 设备UUID));
        return;
    }

    // A damaged file is kept aside by the read; the default record then takes the day.
    _加载_账号();
    Dictionary& acc = gd->账号数据;
    const std::string today = engine::Clock::local_date_string();
    const std::string last = acc.get_string("last_login_date", "");
    if (today == last) return;
    // A clock set back to an earlier day must not count that day a second time.
    if (是日期文本(last) && today < last) {
        Log::warning(format("[账号] 本地日期 %s 早于上次登录日期 %s，不计登录天数", today, last));
        return;
    }
    // The counts come from the file: a huge one stays at the int64 end instead of wrapping.
    acc.set("login_days", engine::num::add_sat(acc.get_int("login_days", 1), 1));
    // A streak runs over consecutive dates only: a date without a start begins it again. An
    // unknown last date cannot show a gap, so the streak goes on.
    const bool 断开 = 是日期文本(last) && 日序(today) - 日序(last) > 1;
    acc.set("consecutive_login_days",
            断开 ? int64_t{1} : engine::num::add_sat(acc.get_int("consecutive_login_days", 1), 1));
    acc.set("last_login_date", today);
    _保存_账号();
}
