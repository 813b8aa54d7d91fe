/*
 * Plays the part of a cloud-save service on the local device, keeping accounts, saves and mail in
 * files of the user directory. A request does its work at once, then hands the result to answer(),
 * which emits the matching signal later. Logging in sets user_key_, through which current_record()
 * finds the account's record in accounts_; select_region() must follow before saves can be moved.
 * Changes to a record reach the disk through save_accounts(), and several requests undo the change
 * in memory when that write fails.
 */
#include "platform/LocalCloudSave.h"

#include <random>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/Crypto.h"
#include "engine/io/UserDir.h"
#include "platform/CloudLoginPage.h"
#include "platform/SoftKeyboard.h"
#include "platform/LocalRecordFile.h"

namespace cloud {

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;

namespace {

constexpr std::string_view kNotLoggedIn = "尚未登录云存档账号";
constexpr std::string_view kNoRegion = "尚未选择大区";

Dictionary stones(int64_t n) { return Dictionary{{"type", "灵石"}, {"count", n}}; }

Dictionary item(std::string_view id, std::string_view name, int64_t n, std::string_view type) {
    return Dictionary{{"type", "物品"}, {"item_id", id}, {"name", name}, {"count", n}, {"item_type", type}};
}

}  // namespace

LocalCloudSave::LocalCloudSave() = default;
LocalCloudSave::~LocalCloudSave() = default;

void LocalCloudSave::register_scenes(engine::SceneRegistry& registry) {
    registry.add(登录页场景, [] { return new CloudLoginPage(); });
    registry.add(软键盘场景, [] { return new SoftKeyboard(); });
}

// ---------------------------------------------------------------------------------------------
// Built-in lists

Array LocalCloudSave::builtin_regions() {
    // The ids become directory names in save_path, so they have to pass is_safe_id; changing one
    // would leave its existing saves under the old name.
    return Array{
        Dictionary{{"id", "qingyun"}, {"名称", "青云一区"}, {"说明", "新手推荐 · 人数适中"}, {"状态", "开放"}},
        Dictionary{{"id", "zixiao"}, {"名称", "紫霄二区"}, {"说明", "老玩家聚集 · 竞争激烈"}, {"状态", "开放"}},
        Dictionary{{"id", "taixu"}, {"名称", "太虚三区"}, {"说明", "停机维护中，预计今日恢复"}, {"状态", "维护"}},
        Dictionary{{"id", "permanent"}, {"名称", "永久区"}, {"说明", "测试专用，数据不定期清理"}, {"状态", "开放"}},
    };
}

// Keys are upper case because redeem_code turns the typed text to upper case before looking it up.
Dictionary LocalCloudSave::builtin_redeem_codes() {
    return Dictionary{
        {"ZELVORAN", Dictionary{{"name", "云端新手礼包"},
                                {"rewards", Array{stones(20000), item("revive_stone", "复活石", 3, "材料")}}}},
        {"XIANYUAN2025",
         Dictionary{{"name", "仙缘礼包"},
                    {"rewards", Array{stones(50000), item("enhance_stone", "强化石", 10, "装备材料")}}}},
    };
}

// Puts day d at index d - 1, where claim_signin reads it. Stones grow by 200 a day; even days add
// d / 2 enhance stones, and odd days after the first add d gem essences. Day 4 thus gives 800
// stones and 2 enhance stones, day 5 gives 1000 stones and 5 gem essences.
Array LocalCloudSave::builtin_signin_days() {
    // The cycle length must not exceed the seven names here, as names[d - 1] would read past the
    // table.
    static const char* names[] = {"第一天", "第二天", "第三天", "第四天", "第五天", "第六天", "第七天"};
    Array days;
    for (int64_t d = 1; d <= 签到周期天数; ++d) {
        Array rewards{stones(200 * d)};
        if (d % 2 == 0) rewards.push_back(item("enhance_stone", "强化石", d / 2, "装备材料"));
        if (d % 2 == 1 && d > 1) rewards.push_back(item("gem_essence", "宝石精华", d, "宝石材料"));
        if (d == 签到周期天数) rewards.push_back(item("revive_stone", "复活石", 2, "材料"));
        days.push_back(Dictionary{{"day", d}, {"name", names[d - 1]}, {"rewards", rewards}});
    }
    return days;
}

// Tries three sources in order: regions_override_, the region file, the built-in list. Entries of
// the file that are not dictionaries are dropped; if the file is unusable or nothing remains, a
// warning is logged. A missing file falls through without one.
Array LocalCloudSave::regions() const {
    if (!regions_override_.empty()) return regions_override_.duplicate(true);
    if (engine::UserDir::exists(大区文件)) {
        engine::JsonReadResult r = engine::UserDir::read_json(大区文件);
        if (r.ok() && r.value.is_array()) {
            Array list;
            for (const Variant& v : r.value.array_ref())
                if (v.is_dict()) list.push_back(v);
            if (!list.empty()) return list;
        }
        Log::warning("[云存档] 大区配置文件无效，使用内置大区列表");
    }
    return builtin_regions();
}

// Ids serve as path segments, so just ASCII letters, digits, '_' and '-' pass, 1 to 32 of them.
// Refusing dots and slashes keeps an id from naming another directory.
bool LocalCloudSave::is_safe_id(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string LocalCloudSave::check_username(std::string_view user) {
    if (user.size() < 3 || user.size() > 16) return "账号需为3-16位字母、数字或下划线";
    for (char c : user) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return "账号需为3-16位字母、数字或下划线";
    }
    return {};
}

// Returns an empty string for an acceptable password, otherwise the text to show. The range 0x21
// to 0x7E is printable ASCII without the space. Registration applies this; login just asks for a
// non-empty password.
std::string LocalCloudSave::check_password(std::string_view password) {
    if (password.size() < 6 || password.size() > 32) return "密码需为6-32位";
    for (char c : password)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
            return "密码只能包含字母、数字和常用符号";
    return {};
}

// ---------------------------------------------------------------------------------------------
// Plumbing

template <class F>
void LocalCloudSave::answer(F f) {
    // Both branches deliver after the request has returned, so callers see the same order with or
    // without latency. Because the callbacks run late, they capture their results by value.
    if (latency_ <= 0) call_deferred(std::move(f));
    else wait_seconds(latency_, std::move(f), true);
}

void LocalCloudSave::fail_next(std::string_view operation, std::string_view message) {
    failures_.fail_next(operation, message);
}

// Returns true and fills message when a failure is waiting for this operation. The requests test
// it first; where that branch is empty, ok simply stays false.
bool LocalCloudSave::take_failure(std::string_view operation, std::string& message) {
    return failures_.take(operation, message);
}

// Reads the file at most once, on first need. The flag is set before the read, so a failed read is
// not tried again.
void LocalCloudSave::load_accounts() const {
    if (accounts_loaded_) return;
    accounts_loaded_ = true;
    engine::ReadStatus status;
    if (!LocalRecordFile::read_section(账号文件, "accounts", accounts_, status))
        Log::error(format("[云存档] 账号文件无法读取（%s），已另存，账号列表为空", engine::read_status_name(status)));
}

bool LocalCloudSave::save_accounts() const {
    Dictionary file{{"version", 1}, {"accounts", accounts_}};
    if (engine::UserDir::write_atomic(账号文件, engine::Json::write_indented(file))) return true;
    Log::error("[云存档] 账号文件写入失败");
    return false;
}

// The pointer leads into accounts_, so edits through it change the cached record but reach the
// disk only with save_accounts(). It is nullptr when logged out or when the entry is missing or
// not a dictionary. Use it within the request; do not keep it.
Dictionary* LocalCloudSave::current_record() {
    if (user_key_.empty()) return nullptr;
    load_accounts();
    Variant* v = accounts_.find(user_key_);
    return v && v->is_dict() ? &v->dict_ref() : nullptr;
}

std::string LocalCloudSave::random_hex(size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::random_device rd;
    std::string out;
    out.reserve(bytes * 2);
    for (size_t i = 0; i < bytes; ++i) {
        unsigned v = rd() & 0xFFu;
        out.push_back(digits[v >> 4]);
        out.push_back(digits[v & 0xF]);
    }
    return out;
}

// Hashes once over salt, ':' and password, then rounds - 1 times over the salt and the previous
// hash. With rounds at 3 the loop runs twice; 1 or less leaves the first hash. Changing this
// sequence would make stored hashes stop matching.
std::string LocalCloudSave::stretch(std::string_view salt, std::string_view password, int64_t rounds) {
    std::string h = engine::Crypto::sha256_hex(std::string(salt) + ":" + std::string(password));
    std::string buf;
    for (int64_t i = 1; i < rounds; ++i) {
        buf.assign(salt);
        buf += h;
        h = engine::Crypto::sha256_hex(buf);
    }
    return h;
}

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not show where two texts of equal length differ.
bool LocalCloudSave::same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// ---------------------------------------------------------------------------------------------
// Account

bool LocalCloudSave::has_remembered_login() const {
    engine::ConfigFile cfg;
    if (cfg.load(登录文件) != engine::ReadStatus::OK) return false;
    const std::string name = cfg.get_string("login", "username");
    // The entry called password holds a random token, not the user's password. The account keeps
    // the token's SHA-256, so the token is hashed before it is compared.
    const std::string token = cfg.get_string("login", "password");
    if (name.empty() || token.empty()) return false;
    load_accounts();
    const Variant* v = accounts_.find(engine::str::to_lower_ascii(name));
    if (v == nullptr || !v->is_dict()) return false;
    const std::string hashed = engine::Crypto::sha256_hex(token);
    for (const Variant& t : v->dict_ref().get_array("tokens"))
        if (t.is_string() && same_text(t.as_string(), hashed)) return true;
    return false;
}

std::string LocalCloudSave::remembered_username() const {
    engine::ConfigFile cfg;
    if (cfg.load(登录文件) != engine::ReadStatus::OK) return {};
    return cfg.get_string("login", "username");
}

// Puts the hash of a new token in the record and the plain token in the login file. The record is
// not saved here; become_logged_in does that afterwards.
void LocalCloudSave::remember_login(Dictionary& record, const std::string& name) {
    const std::string token = random_hex(32);
    Array tokens = record.get_array("tokens");
    // New hashes go to the back, so trimming from the front drops the oldest, and a login
    // remembered with that one no longer works.
    tokens.push_back(engine::Crypto::sha256_hex(token));
    while (static_cast<int64_t>(tokens.size()) > 最多记住令牌) tokens.pop_front();
    record.set("tokens", tokens);
    engine::ConfigFile cfg;
    // The result is ignored since the file may not exist yet. Loading first lets other sections of
    // the file survive the save.
    cfg.load(登录文件);
    cfg.erase_section("login");
    cfg.set("login", "username", name);
    cfg.set("login", "password", token);
    if (!cfg.save(登录文件)) Log::warning("[云存档] 无法写入 login.cfg，下次需要重新登录");
}

// Completes a login the caller has already checked. The region is cleared, so it has to be
// selected again after each login.
void LocalCloudSave::become_logged_in(const std::string& key, const Dictionary& record, Remember remember) {
    user_key_ = key;
    user_name_ = record.get_string("name", key);
    account_id_ = record.get_string("id");
    region_.clear();
    if (remember == Remember::NEW_TOKEN) {
        // user_key_ must be set before this, since current_record() looks the record up by it.
        if (Dictionary* r = current_record()) remember_login(*r, user_name_);
    } else if (remember == Remember::FORGET) {
        forget_login();
    }
    save_accounts();
    Log::print(format("[云存档] 登录成功：%s（%s）", user_name_, account_id_));
}

// An unknown name and a wrong password give the same message, so the answer does not tell whether
// an account exists.
void LocalCloudSave::login(std::string_view user, std::string_view password, bool remember) {
    std::string message;
    bool ok = false;
    if (take_failure("login", message)) {
    } else if (std::string bad = check_username(user); !bad.empty()) {
        message = bad;
    } else if (password.empty()) {
        message = "请输入密码";
    } else {
        load_accounts();
        const std::string key = engine::str::to_lower_ascii(user);
        const Variant* v = accounts_.find(key);
        if (v != nullptr && v->is_dict()) {
            const Dictionary& rec = v->dict_ref();
            // The round count comes from the record, so accounts made with another count still
            // verify; the default covers records without one.
            const std::string hashed = stretch(rec.get_string("salt"), password, rec.get_int("rounds", 默认哈希轮数));
            ok = same_text(hashed, rec.get_string("hash"));
            if (ok) become_logged_in(key, rec, remember ? Remember::NEW_TOKEN : Remember::FORGET);
        }
        message = ok ? "登录成功" : "账号或密码错误";
        if (!ok) Log::print("[云存档] 登录失败：账号或密码错误");
    }
    answer([this, ok, message] { login_completed.emit(ok, message); });
}

// Stores the account first and logs in only when the write succeeded; otherwise the entry is taken
// out again. The name keeps its typed case while its lower-case form is the key, so Player1 and
// PLAYER1 are one account.
void LocalCloudSave::register_account(std::string_view user, std::string_view password, bool remember) {
    std::string message;
    bool ok = false;
    if (take_failure("register_account", message)) {
    } else if (std::string bad = check_username(user); !bad.empty()) {
        message = bad;
    } else if (std::string weak = check_password(password); !weak.empty()) {
        message = weak;
    } else {
        load_accounts();
        const std::string key = engine::str::to_lower_ascii(user);
        if (accounts_.has(key)) {
            message = "该账号已被注册";
        } else {
            const std::string salt = random_hex(16);
            // The id is 'u' and 12 hex digits, which passes is_safe_id and names the directory of
            // the account's saves.
            Dictionary rec{{"name", user},
                           {"id", "u" + random_hex(6)},
                           {"salt", salt},
                           {"rounds", hash_rounds_},
                           {"hash", stretch(salt, password, hash_rounds_)},
                           {"created_at", engine::Clock::unix_time_int()},
                           {"tokens", Array()},
                           {"fields", Dictionary{{"灵宠", Array()}, {"翅膀", Array()}, {"特殊称号", Array()},
                                                 {"特殊称号加成", Dictionary()}, {"当前佩戴特殊称号", ""}}},
                           {"redeemed", Array()},
                           {"signin", Dictionary()}};
            accounts_.set(key, rec);
            if (save_accounts()) {
                ok = true;
                message = "注册成功";
                Log::print(format("[云存档] 新账号已注册：%s", std::string(user)));
                become_logged_in(key, rec, remember ? Remember::NEW_TOKEN : Remember::FORGET);
            } else {
                accounts_.erase(key);
                message = "账号保存失败，请检查存储空间";
            }
        }
    }
    answer([this, ok, message] { login_completed.emit(ok, message); });
}

void LocalCloudSave::login_remembered() {
    std::string message;
    bool ok = false;
    if (take_failure("login_remembered", message)) {
    } else if (has_remembered_login()) {
        const std::string name = remembered_username();
        const std::string key = engine::str::to_lower_ascii(name);
        // has_remembered_login() has just found this entry and seen that it is a dictionary, so v
        // is used without a check.
        const Variant* v = accounts_.find(key);
        // The token stays valid: logging in with it keeps the remembered login.
        become_logged_in(key, v->dict_ref(), Remember::KEEP);
        ok = true;
        message = "登录成功";
    } else {
        message = "登录已失效，请重新输入密码";
        forget_login();
    }
    answer([this, ok, message] { login_completed.emit(ok, message); });
}

// Name and token are read before the section is erased, because they are needed to find the hash
// in the account. Without a login section nothing happens.
void LocalCloudSave::forget_login() {
    engine::ConfigFile cfg;
    if (cfg.load(登录文件) != engine::ReadStatus::OK) return;
    if (!cfg.has_section("login")) return;
    // The token is dropped from the account too, so a copy of the old file is worthless.
    const std::string name = cfg.get_string("login", "username");
    const std::string token = cfg.get_string("login", "password");
    load_accounts();
    if (Variant* v = accounts_.find(engine::str::to_lower_ascii(name)); v && v->is_dict() && !token.empty()) {
        Array tokens = v->dict_ref().get_array("tokens");
        if (tokens.erase(Variant(engine::Crypto::sha256_hex(token)))) {
            v->dict_ref().set("tokens", tokens);
            save_accounts();
        }
    }
    cfg.erase_section("login");
    cfg.save(登录文件);
}

// Ends the session in memory only. The login file and its token stay, so login_remembered() can
// still work afterwards; forget_login() is the call that drops them.
void LocalCloudSave::logout() {
    if (!is_logged_in()) return;
    Log::print(format("[云存档] 已退出登录：%s", user_name_));
    user_key_.clear();
    user_name_.clear();
    account_id_.clear();
    region_.clear();
    answer([this] { logged_out.emit(); });
}

// Answers with a deep copy of the account's fields. id and username are set last, so they replace
// fields of the same name.
void LocalCloudSave::refresh_account() {
    std::string message;
    bool ok = false;
    Dictionary account;
    if (take_failure("refresh_account", message)) {
    } else if (Dictionary* rec = current_record()) {
        account = rec->get_dict("fields").duplicate(true);
        account.set("id", account_id_);
        account.set("username", user_name_);
        ok = true;
        message = "账号数据已刷新";
    } else {
        message = std::string(kNotLoggedIn);
    }
    answer([this, ok, message, account] { account_refresh_completed.emit(ok, message, account); });
}

// Has no completion signal: a logged-out call is logged, and a field name that is empty or over 64
// bytes is dropped silently. The deep copy keeps later changes by the caller out of the record.
void LocalCloudSave::update_account_field(std::string_view field, const Variant& value) {
    Dictionary* rec = current_record();
    if (rec == nullptr) {
        Log::print(format("[云存档] 未登录，账号字段 %s 未同步", std::string(field)));
        return;
    }
    if (field.empty() || field.size() > 64) return;
    Dictionary fields = rec->get_dict("fields");
    fields.set(field, value.duplicate(true));
    rec->set("fields", fields);
    save_accounts();
}

// ---------------------------------------------------------------------------------------------
// Regions and saves

void LocalCloudSave::get_region_list() {
    std::string message;
    bool ok = !take_failure("get_region_list", message);
    Array list = ok ? regions() : Array();
    if (ok) message = "ok";
    answer([this, ok, message, list] { region_list_completed.emit(ok, message, list); });
}

// An invalid id clears the current choice, so later saves are refused rather than written to the
// former region. The check covers the form of the id, not whether the region is listed or open.
void LocalCloudSave::select_region(std::string_view region_id) {
    if (!is_safe_id(region_id)) {
        Log::warning(format("[云存档] 大区ID无效，未切换：%s", std::string(region_id)));
        region_.clear();
        return;
    }
    region_ = region_id;
}

// Empty when logged out, without a region, for a slot outside 0 to 99 or for an account id unfit
// for a path. Slot 3 in qingyun gives qingyun/save_3.json below the account's directory.
std::string LocalCloudSave::save_path(int64_t slot) const {
    if (!is_logged_in() || region_.empty() || slot < 0 || slot > 99 || !is_safe_id(account_id_)) return {};
    return format("%s/%s/%s/save_%d.json", 存档目录, account_id_, region_, slot);
}

// A region without a save counts as success with empty data, so listeners tell that case by the
// data and not by ok. The signal carries no message, so the reason for a failure goes to the log.
void LocalCloudSave::download_save(int64_t slot) {
    std::string message;
    bool ok = false;
    Dictionary data;
    if (take_failure("download_save", message)) {
    } else if (!is_logged_in()) {
        message = std::string(kNotLoggedIn);
    } else if (region_.empty()) {
        message = std::string(kNoRegion);
    } else if (const std::string path = save_path(slot); path.empty()) {
        message = "存档槽位无效";
    } else if (!engine::UserDir::exists(path)) {
        ok = true;  // the region holds no save for this account yet
    } else {
        engine::JsonReadResult r = engine::UserDir::read_json(path);
        if (r.ok() && r.value.is_dict()) {
            data = r.value.as_dict();
            ok = true;
        } else {
            message = "云端存档已损坏";
            Log::error(format("[云存档] 云端存档无法读取：%s（%s）", path, engine::read_status_name(r.status)));
        }
    }
    if (ok) Log::print(format("[云存档] 下载存档：大区=%s 槽位=%d%s", region_, slot, data.empty() ? "（无存档）" : ""));
    else Log::print(format("[云存档] 下载存档失败：%s", message));
    answer([this, ok, slot, data] { download_completed.emit(ok, slot, data); });
}

void LocalCloudSave::upload_save(int64_t slot, const Dictionary& data) {
    std::string message;
    bool ok = false;
    if (take_failure("upload_save", message)) {
    } else if (!is_logged_in()) {
        message = std::string(kNotLoggedIn);
    } else if (region_.empty()) {
        message = std::string(kNoRegion);
    } else if (const std::string path = save_path(slot); path.empty()) {
        message = "存档槽位无效";
    } else if (data.empty()) {
        // Refused before the write, so an empty save cannot replace a stored one.
        message = "存档为空，未上传";
    } else if (!engine::UserDir::write_atomic(path, engine::Json::write_indented(data))) {
        message = "云端存档写入失败";
    } else {
        ok = true;
        message = "上传成功";
        Log::print(format("[云存档] 上传存档：大区=%s 槽位=%d", region_, slot));
        // Upload times sit in the account under region/slot, such as qingyun/0, the key
        // get_save_info reads. The save itself is already written, so failing to store the time
        // does not turn the answer into a failure.
        if (Dictionary* rec = current_record()) {
            Dictionary uploads = rec->get_dict("uploads");
            uploads.set(format("%s/%d", region_, slot), engine::Clock::unix_time_int());
            rec->set("uploads", uploads);
            save_accounts();
        }
    }
    answer([this, ok, slot, message] { upload_completed.emit(ok, slot, message); });
}

// ---------------------------------------------------------------------------------------------
// Gift codes and sign-in

void LocalCloudSave::redeem_code(std::string_view typed) {
    std::string message, gift;
    bool ok = false;
    Array rewards;
    // Trimming and upper-casing let a code be typed loosely; codes in the file must therefore be
    // upper case to be found.
    const std::string code = engine::str::to_upper_ascii(engine::str::trim(typed));
    if (take_failure("redeem_code", message)) {
    } else if (Dictionary* rec = current_record(); rec == nullptr) {
        message = std::string(kNotLoggedIn);
    } else if (code.empty()) {
        message = "请输入兑换码";
    } else {
        // A valid file replaces the built-in table as a whole, without merging; an unreadable one
        // leaves the built-in table in use.
        Dictionary table = builtin_redeem_codes();
        if (engine::UserDir::exists(兑换码文件)) {
            engine::JsonReadResult r = engine::UserDir::read_json(兑换码文件);
            if (r.ok() && r.value.is_dict()) table = r.value.as_dict();
        }
        const Dictionary entry = table.get_dict(code);
        Array used = rec->get_array("redeemed");
        if (entry.empty()) {
            message = "兑换码无效";
        } else if (used.has(Variant(code))) {
            message = "该兑换码已使用";
        } else {
            // Copied before the push, so that the rollback below has the list without the new
            // code.
            const Array before = used.duplicate(false);
            used.push_back(code);
            rec->set("redeemed", used);
            // The code is stored as used before rewards are handed out, so a failed write cannot
            // lead to a second grant.
            if (save_accounts()) {
                ok = true;
                gift = entry.get_string("name", code);
                rewards = entry.get_array("rewards").duplicate(true);
                message = "兑换成功";
                // The dialog grants the rewards itself: the mail only tells of them.
                send_mail(format("礼包兑换：%s", gift),
                          format("兑换码 %s 已兑换成功，礼包奖励已直接发放到背包。", code), rewards, true);
            } else {
                rec->set("redeemed", before);
                message = "兑换失败，请稍后重试";
            }
        }
    }
    answer([this, ok, message, gift, rewards] { redeem_completed.emit(ok, message, gift, rewards); });
}

// Works out today's state from the last claim date and day. With day 3 claimed on an earlier date,
// next is 4 and can be claimed; with day 3 claimed today, next is 4 but can_claim is false.
// Skipped dates do not reset the count. A cycle finished today gives next 0.
Dictionary LocalCloudSave::signin_status(Dictionary& record) const {
    Dictionary s = record.get_dict("signin");
    const std::string today = engine::Clock::local_date_string();
    const bool claimed_today = s.get_string("last_claim_date") == today;
    int64_t day = s.get_int("current_day", 0);
    Array claimed = s.get_array("claimed_days");
    if (day >= 签到周期天数 && !claimed_today) {
        // A finished cycle starts again on the next date.
        day = 0;
        claimed = Array();
        s.set("current_day", 0);
        s.set("claimed_days", claimed);
        // The restart is made in memory; a later save_accounts() writes it, and until then it can
        // be worked out again from the old data.
        record.set("signin", s);
    }
    const int64_t next = day < 签到周期天数 ? day + 1 : 0;
    return Dictionary{{"today_claimed", claimed_today},
                      {"can_claim", !claimed_today && next > 0},
                      {"next_day", next},
                      {"current_day", day},
                      {"consecutive_days", day},
                      {"claimed_days", claimed.duplicate(false)},
                      {"last_claim_date", s.get_string("last_claim_date")}};
}

void LocalCloudSave::get_signin_config() {
    std::string message;
    bool ok = false;
    Dictionary config, status;
    if (take_failure("get_signin_config", message)) {
    } else if (Dictionary* rec = current_record()) {
        ok = true;
        message = "ok";
        config = Dictionary{{"total_days", 签到周期天数}, {"rewards", builtin_signin_days()}};
        status = signin_status(*rec);
    } else {
        message = std::string(kNotLoggedIn);
    }
    answer([this, ok, message, config, status] { signin_config_completed.emit(ok, message, config, status); });
}

void LocalCloudSave::claim_signin() {
    std::string message;
    bool ok = false;
    int64_t day = 0;
    Array rewards;
    if (take_failure("claim_signin", message)) {
    } else if (Dictionary* rec = current_record(); rec == nullptr) {
        message = std::string(kNotLoggedIn);
    } else if (Dictionary status = signin_status(*rec); !status.get_bool("can_claim")) {
        message = status.get_bool("today_claimed") ? "今日已签到" : "本轮签到已全部领取";
    } else {
        day = status.get_int("next_day");
        // Taken after signin_status, so a rollback keeps a cycle restart made there.
        const Dictionary before = rec->get_dict("signin").duplicate(true);
        Dictionary s = before.duplicate(true);
        Array claimed = status.get_array("claimed_days");
        claimed.push_back(day);
        s.set("current_day", day);
        s.set("claimed_days", claimed);
        s.set("last_claim_date", engine::Clock::local_date_string());
        rec->set("signin", s);
        if (save_accounts()) {
            ok = true;
            message = "签到成功";
            const Array days = builtin_signin_days();
            rewards = days[static_cast<size_t>(day - 1)].dict_ref().get_array("rewards").duplicate(true);
            // The cycle bonus travels by mail and is not part of the rewards in the signal.
            if (day == 签到周期天数)
                send_mail("七日签到达成", "恭喜道友完成本轮七日签到！额外奖励已随本邮件附上，请查收。",
                          signin_cycle_bonus());
        } else {
            rec->set("signin", before);
            message = "签到失败，请稍后重试";
            day = 0;
        }
    }
    answer([this, ok, message, day, rewards] { signin_claim_completed.emit(ok, message, day, rewards); });
}

// ---------------------------------------------------------------------------------------------
// Mail and save details

Dictionary LocalCloudSave::welcome_mail() {
    return Dictionary{{"title", "欢迎来到云端"},
                      {"body", "道友你好！云存档账号已开通，存档可在各大区间同步。随信附上一份见面礼，祝仙途顺遂。"},
                      {"rewards", Array{stones(5000), item("revive_stone", "复活石", 2, "材料")}}};
}

Array LocalCloudSave::signin_cycle_bonus() {
    return Array{stones(10000), item("enhance_stone", "强化石", 5, "装备材料")};
}

// Searches the same list get_region_list offers and gives an empty dictionary for an unknown id.
Dictionary LocalCloudSave::region_info(std::string_view region_id) const {
    for (const Variant& v : regions())
        if (v.is_dict() && v.dict_ref().get_string("id") == region_id) return v.dict_ref().duplicate(true);
    return {};
}

// Numbers the mail, fills in a missing sender or claimed flag, and appends it. The counter in the
// record only grows, so an id such as m4 is not reused after its mail is deleted. Entries already
// in the box must be dictionaries, which mailbox() sees to beforehand.
void LocalCloudSave::add_mail(Dictionary& record, Dictionary mail) {
    Array box = record.get_array("mail");
    const int64_t seq = record.get_int("mail_seq", 0) + 1;
    record.set("mail_seq", seq);
    mail.set("id", format("m%d", seq));
    if (!mail.has("from")) mail.set("from", "云端系统");
    mail.set("sent_at", engine::Clock::unix_time_int());
    if (!mail.has("claimed")) mail.set("claimed", false);
    box.push_back(mail);
    // Past the limit the oldest settled mails go; one still holding rewards is never dropped.
    for (size_t i = 0; static_cast<int64_t>(box.size()) > 邮箱上限 && i < box.size();) {
        const Dictionary& m = box[i].dict_ref();
        // Removal moves the next mail to index i, so i advances only past mails that are kept.
        // With the limit passed by one and the oldest still unclaimed, the second is tried next.
        // If none is settled, the box stays over the limit.
        const bool settled = m.get_bool("claimed") || m.get_array("rewards").empty();
        if (settled) box.remove_at(i);
        else ++i;
    }
    record.set("mail", box);
}

// Gives the record's mails, oldest first. The test is for the key, not for an empty box, so the
// welcome mail does not return when the player has deleted everything.
Array LocalCloudSave::mailbox(Dictionary& record) {
    if (!record.has("mail")) {
        record.set("mail", Array());
        add_mail(record, welcome_mail());
        save_accounts();
    }
    Array box = record.get_array("mail");
    // Only records: a hand-edited file may hold anything.
    Array clean;
    for (const Variant& v : box)
        if (v.is_dict() && !v.dict_ref().get_string("id").empty()) clean.push_back(v);
    if (clean.size() == box.size()) return box;
    record.set("mail", clean);
    return clean;
}

// Returns false when logged out or when the write fails; in the latter case the mail stays in
// memory.
bool LocalCloudSave::send_mail(std::string_view title, std::string_view body, const Array& rewards, bool claimed) {
    Dictionary* rec = current_record();
    if (rec == nullptr) return false;
    // Called for its effect: it creates the box with the welcome mail and drops unusable entries.
    // If add_mail came first, the key would exist and the welcome mail would be skipped for good.
    mailbox(*rec);
    add_mail(*rec, Dictionary{{"title", title}, {"body", body}, {"rewards", rewards.duplicate(true)}, {"claimed", claimed}});
    return save_accounts();
}

void LocalCloudSave::get_mail_list() {
    std::string message;
    bool ok = false;
    Array list;
    if (take_failure("get_mail_list", message)) {
    } else if (Dictionary* rec = current_record()) {
        const Array box = mailbox(*rec);
        // Walks backwards so the newest mail comes first; deep copies keep listeners from changing
        // the stored mails.
        for (size_t i = box.size(); i > 0; --i) list.push_back(box[i - 1].duplicate(true));
        ok = true;
        message = "ok";
    } else {
        message = std::string(kNotLoggedIn);
    }
    answer([this, ok, message, list] { mail_list_completed.emit(ok, message, list); });
}

void LocalCloudSave::claim_mail(std::string_view id) {
    std::string message;
    bool ok = false;
    Array rewards;
    // The answer runs later, when the text behind the string_view may be gone, so the id is
    // copied.
    const std::string key(id);
    if (take_failure("claim_mail", message)) {
    } else if (Dictionary* rec = current_record(); rec == nullptr) {
        message = std::string(kNotLoggedIn);
    } else {
        Array box = mailbox(*rec);
        Dictionary* mail = nullptr;
        for (Variant& v : box)
            if (v.dict_ref().get_string("id") == key) mail = &v.dict_ref();
        if (mail == nullptr) {
            message = "邮件不存在或已删除";
        } else if (mail->get_array("rewards").empty()) {
            message = "该邮件没有可领取的附件";
        } else if (mail->get_bool("claimed")) {
            message = "该邮件附件已领取";
        } else {
            // The flag is saved before the rewards are reported; a failed write takes it back, so
            // nothing is granted and the player can try again.
            mail->set("claimed", true);
            if (save_accounts()) {
                ok = true;
                message = "领取成功";
                rewards = mail->get_array("rewards").duplicate(true);
                Log::print(format("[云存档] 邮件附件已领取：%s", mail->get_string("title")));
            } else {
                mail->set("claimed", false);
                message = "领取失败，请稍后重试";
            }
        }
    }
    answer([this, ok, message, key, rewards] { mail_claim_completed.emit(ok, message, key, rewards); });
}

void LocalCloudSave::delete_mail(std::string_view id) {
    std::string message;
    bool ok = false;
    const std::string key(id);
    if (take_failure("delete_mail", message)) {
    } else if (Dictionary* rec = current_record(); rec == nullptr) {
        message = std::string(kNotLoggedIn);
    } else {
        Array box = mailbox(*rec);
        int64_t at = -1;
        for (size_t i = 0; i < box.size(); ++i)
            if (box[i].dict_ref().get_string("id") == key) at = static_cast<int64_t>(i);
        if (at < 0) {
            message = "邮件不存在或已删除";
        } else if (const Dictionary& m = box[static_cast<size_t>(at)].dict_ref();
                   !m.get_bool("claimed") && !m.get_array("rewards").empty()) {
            // Unclaimed rewards block deletion; a mail without rewards can go even though its
            // claimed flag is false.
            message = "请先领取附件再删除";
        } else {
            // Kept so that a failed write can put the mail back at its old position.
            const Variant gone = box[static_cast<size_t>(at)];
            box.remove_at(static_cast<size_t>(at));
            if (save_accounts()) {
                ok = true;
                message = "邮件已删除";
            } else {
                box.insert(static_cast<size_t>(at), gone);
                message = "删除失败，请稍后重试";
            }
        }
    }
    answer([this, ok, message, key] { mail_delete_completed.emit(ok, message, key); });
}

// Without a login, region or valid slot the answer is ok false with empty info. A slot without a
// save is still ok, with exists false, and uploaded_at is 0 when no upload time is recorded.
void LocalCloudSave::get_save_info(int64_t slot) {
    std::string message;
    bool ok = false;
    Dictionary info;
    if (take_failure("get_save_info", message)) {
    } else if (Dictionary* rec = current_record(); rec == nullptr || region_.empty()) {
    } else if (const std::string path = save_path(slot); !path.empty()) {
        ok = true;
        info = Dictionary{{"exists", engine::UserDir::exists(path)},
                          {"uploaded_at", rec->get_dict("uploads").get_int(format("%s/%d", region_, slot), 0)}};
    }
    answer([this, ok, slot, info] { save_info_completed.emit(ok, slot, info); });
}

}  // namespace cloud
