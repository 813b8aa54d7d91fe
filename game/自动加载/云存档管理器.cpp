/*
 * Turns upload, download and list requests into SDK calls and finishes them in the answer
 * handlers. An upload first fetches the known archive, or the archive list when none is known;
 * that answer then leads to staging a file and sending it as an update or a new archive. The
 * pending operation and its parameters are the link between a request and its answer, so they are
 * set before the SDK is called and read before they are cleared. Outcomes reach callers through
 * the three signals, not through return values.
 */
#include "game/自动加载/云存档管理器.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Crypto.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/TapSdk.h"

using engine::Array;
using engine::Callable;
using engine::Dictionary;
using engine::Log;
using engine::UserDir;
using engine::Variant;
using engine::format;

CloudSaveManager* CloudSaveManager::instance_ = nullptr;

namespace {

// These values decide how a list, data or error answer is handled. The manual and automatic
// variants take the same path on success but differ when the SDK reports an error for a list
// request.
constexpr std::string_view 操作_上传 = "upload";
constexpr std::string_view 操作_下载 = "download";
constexpr std::string_view 操作_列表 = "list";
constexpr std::string_view 操作_上传列表 = "upload_list";
constexpr std::string_view 操作_手动比较 = "manual_compare";
constexpr std::string_view 操作_自动列表 = "auto_list";
constexpr std::string_view 操作_自动比较 = "auto_compare";

constexpr std::string_view 参数_槽位 = "槽位";
constexpr std::string_view 参数_文件路径 = "存档文件路径";
constexpr std::string_view 参数_数据hash = "关键数据hash";

// The shards whose change makes an upload worth it.
constexpr std::string_view 关键分片[] = {"player", "inventory", "skills", "progress"};
// The bag lists of the inventory shard.
constexpr std::string_view 背包分类[] = {"equipment", "material", "gongfa", "gem", "potion", "hjs", "relic"};

bool 是比较(std::string_view op) { return op == 操作_手动比较 || op == 操作_自动比较; }

// An id from an answer: text as it is, a number in its decimal form.
std::string 标识(const Variant* v) {
    if (v == nullptr) return {};
    if (v->is_string()) return v->as_string();
    if (v->is_int()) return v->to_text();
    return {};
}

std::string 文件ID(const Dictionary& d, const std::string& 缺省) {
    // A key that is present wins even when its value is neither text nor an integer; the result is
    // then empty, not the fallback.
    if (d.has("fileId")) return 标识(d.find("fileId"));
    if (d.has("file_id")) return 标识(d.find("file_id"));
    return 缺省;
}

// Shards are added in the fixed order of 关键分片 and missing ones are left out. Changes elsewhere in
// the export, the signature included, do not alter the hash.
std::string 关键数据hash(const Dictionary& 导出) {
    Dictionary key;
    for (std::string_view name : 关键分片) {
        if (const Variant* v = 导出.find(name)) key.set(name, *v);
    }
    return engine::Crypto::sha256_hex(engine::Json::write_compact(Variant(key)));
}

}  // namespace

CloudSaveManager::CloudSaveManager() : Node(节点名) {
    if (instance_ == nullptr) instance_ = this;
    set_process(true);
}

CloudSaveManager::~CloudSaveManager() {
    if (instance_ == this) instance_ = nullptr;
}

CloudSaveManager* CloudSaveManager::instance() { return instance_; }

// ---------------------------------------------------------------------------------------------
// Start-up, the SDK node and the per-frame cooldown

void CloudSaveManager::_ready() {
    TapSdk* sdk = _sdk();
    Log::print(format("[启动流程] 9-CloudSaveManager 初始化完成：TapTap SDK=%s", sdk ? "已连接" : "不存在"));
}

void CloudSaveManager::_process(double delta) {
    // Stops at exactly zero: with 0.01 left and a delta of 0.016 the result is 0.0, not -0.006.
    if (_自动上传冷却 > 0.0) _自动上传冷却 = _自动上传冷却 > delta ? _自动上传冷却 - delta : 0.0;
}

// Looks the node up afresh on each call and holds no pointer between calls, so callers must handle
// nullptr.
TapSdk* CloudSaveManager::_sdk() {
    if (!is_inside_tree()) return nullptr;
    TapSdk* sdk = get_node_as<TapSdk>("/root/" + std::string(TapSdk::节点名));
    // Connecting again is harmless; a node that came after the start-up is heard too.
    if (sdk) _连接SDK(sdk);
    return sdk;
}

void CloudSaveManager::_连接SDK(TapSdk* sdk) {
    sdk->onCloudSaveArchiveCreated.connect(
        Callable(this, "_on_archive_created", [this](std::string t) { _on_archive_created(t); }));
    sdk->onCloudSaveArchiveUpdated.connect(
        Callable(this, "_on_archive_updated", [this](std::string t) { _on_archive_updated(t); }));
    sdk->onCloudSaveArchiveList.connect(
        Callable(this, "_on_archive_list", [this](std::string t) { _on_archive_list(t); }));
    sdk->onCloudSaveArchiveData.connect(
        Callable(this, "_on_archive_data", [this](std::string t) { _on_archive_data(t); }));
    sdk->onCloudSaveError.connect(
        Callable(this, "_on_error", [this](int64_t code, std::string msg) { _on_error(code, msg); }));
    sdk->onLoginResult.connect(
        Callable(this, "_on_login_result", [this](int64_t code, std::string t) { _on_login_result(code, t); }));
}

bool CloudSaveManager::是否可用() {
    if (!TapSdk::平台支持()) return false;
    TapSdk* sdk = _sdk();
    return sdk != nullptr && sdk->isLogin();
}

// ---------------------------------------------------------------------------------------------
// Helpers

int64_t CloudSaveManager::_解析槽位(int64_t 槽位) { return 槽位 < 0 ? SaveManager::当前槽位 : 槽位; }

// Falls back to the current slot when the parameters are empty, for instance when archive data
// arrives with nothing pending.
int64_t CloudSaveManager::_参数槽位() const { return _操作参数.get_int(参数_槽位, SaveManager::当前槽位); }

// Wipes the slot, the staged path and the hash together. Anything a handler still needs from them
// must be read before this call.
void CloudSaveManager::_设为空闲() {
    _当前操作.clear();
    _操作参数 = Dictionary();
}

std::string CloudSaveManager::暂存文件路径(int64_t 槽位) { return format("cloud_upload_%d.json", 槽位); }

std::string CloudSaveManager::计算关键数据hash(int64_t 槽位) {
    SaveManager* sm = SaveManager::instance();
    return 关键数据hash(sm ? sm->导出存档(槽位) : Dictionary());
}

// Slot 2 at level 15 gives the name "save_2_lv15". Without a SaveManager the default name and
// level 1 are used, and without GlobalData the playtime is 0.
Dictionary CloudSaveManager::构建元数据(int64_t 槽位) {
    Dictionary player;
    if (SaveManager* sm = SaveManager::instance()) player = sm->导出分片(槽位, SaveManager::分片_角色);
    const std::string name = player.get_string("name", SaveManager::默认角色名);
    const int64_t level = player.get_int("level", 1);
    GlobalData* gd = GlobalData::instance();
    return Dictionary{
        {"slot", 槽位},
        {"name", format("save_%d_lv%d", 槽位, level)},
        {"summary", format("槽位%d | %s Lv.%d", 槽位, name, level)},
        {"playtime", gd ? gd->累计游戏时间() : 0.0},
    };
}

Dictionary CloudSaveManager::数据摘要(const Dictionary& 导出) {
    const Dictionary player = 导出.get_dict("player");
    const Dictionary inventory = 导出.get_dict("inventory");
    const Dictionary progress = 导出.get_dict("progress");

    // Lifetime stones gained sit inside "total_stats"; older shards kept them at the top.
    const Dictionary stats = progress.get_dict("total_stats");
    const int64_t stones =
        stats.has("total_gem_gained") ? stats.get_int("total_gem_gained", 0) : progress.get_int("total_gem_gained", 0);

    // The bag is kept in per-category lists; a flat "items" list counts when present.
    int64_t entries = 0;
    // A flat list replaces the category count even when it is empty. Otherwise the list lengths
    // are added up: 3 equipment entries and 2 potion entries give 5, whatever amounts the entries
    // themselves hold.
    if (const Variant* items = inventory.find("items"); items && items->is_array()) {
        entries = static_cast<int64_t>(items->array_ref().size());
    } else {
        for (std::string_view list : 背包分类) entries += static_cast<int64_t>(inventory.get_array(list).size());
    }

    return Dictionary{
        {"等级", player.get_int("level", 0)},
        {"经验", player.get_int("exp", 0)},
        {"灵石", stones},
        {"背包物品数", entries},
        {"最高关卡", progress.get_int("highest_cleared_level", 0)},
    };
}

// Serves the log alone: it compares the five summary values and prints cloud → local, such as "等级:
// 10 → 12". Whether an upload follows is decided by the hash check in _on_archive_data.
void CloudSaveManager::_输出变化日志(const Dictionary& 云端数据, int64_t 槽位) {
    SaveManager* sm = SaveManager::instance();
    const Dictionary cloud = 数据摘要(云端数据);
    const Dictionary local = 数据摘要(sm ? sm->导出存档(槽位) : Dictionary());
    std::string changes;
    for (const auto& [key, value] : cloud) {
        const Variant& mine = local.get(key);
        if (value == mine) continue;
        if (!changes.empty()) changes += ", ";
        changes += format("%s: %s → %s", key, value, mine);
    }
    if (changes.empty()) {
        Log::print("[TapTap云存档] 数据无变化，跳过上传");
    } else {
        Log::print(format("[TapTap云存档] 数据变化: %s", changes));
    }
}

bool CloudSaveManager::_暂存(int64_t 槽位, std::string& 绝对路径, std::string& 数据hash) {
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr) return false;
    Dictionary exp = sm->导出存档(槽位);
    // The hash of what goes up, not of what the slot holds when the answer comes.
    数据hash = 关键数据hash(exp);
    // The signature is computed while the export does not yet contain the "_signature" key, and is
    // then stored beside the data it covers.
    exp.set("_signature", SaveManager::生成存档签名(exp));
    const std::string path = 暂存文件路径(槽位);
    绝对路径 = UserDir::absolute_path(path);
    // Two forms of the path are in use: UserDir writes by the relative name, while the SDK is
    // given the absolute one. An empty absolute path counts as a failure before anything is
    // written.
    if (绝对路径.empty() || !UserDir::write_atomic(path, engine::Json::write_compact(Variant(exp)))) {
        Log::error("[TapTap云存档] 无法写入上传暂存文件: " + (绝对路径.empty() ? path : 绝对路径));
        return false;
    }
    return true;
}

// Finds the file through the pending parameters, so it must run before they are cleared or
// replaced. With no path stored, or the file already gone, it does nothing.
void CloudSaveManager::_删除暂存文件() {
    const std::string path = _操作参数.get_string(参数_文件路径, "");
    if (!path.empty() && UserDir::exists(path)) UserDir::remove_file(path);
}

void CloudSaveManager::_记录上传结果() {
    std::string hash = _操作参数.get_string(参数_数据hash, "");
    // Without a staged hash the slot's present contents are hashed instead, so the next comparison
    // still has a value to check against.
    if (hash.empty()) hash = 计算关键数据hash(_参数槽位());
    _上次上传数据hash = hash;
}

// ---------------------------------------------------------------------------------------------
// Requests

void CloudSaveManager::上传存档(int64_t 槽位) {
    const int64_t slot = _解析槽位(槽位);
    SaveManager* sm = SaveManager::instance();
    // An empty slot is reported before a missing login, so that message wins when both apply.
    if (sm == nullptr || !sm->存档是否存在(slot)) {
        上传完成.emit(false, format("槽位 %d 没有存档", slot));
        return;
    }
    if (!是否可用()) {
        上传完成.emit(false, std::string("请先登录TapTap"));
        return;
    }
    _请求比较或列表(slot, false);
}

void CloudSaveManager::_请求比较或列表(int64_t 槽位, bool 自动) {
    TapSdk* sdk = _sdk();
    if (sdk == nullptr) return;
    _操作参数 = Dictionary{{参数_槽位, 槽位}};
    // The id is known once a create or list answer in this process has supplied it. Until then the
    // list is asked for, which finds an existing archive before a new one is made.
    if (!_云端存档UUID.empty()) {
        _当前操作 = 自动 ? 操作_自动比较 : 操作_手动比较;
        sdk->get_cloud_archive_data(_云端存档UUID, _云端存档FileId);
    } else {
        _当前操作 = 自动 ? 操作_自动列表 : 操作_上传列表;
        sdk->get_cloud_archive_list();
    }
}

// Sends the slot without any comparison. It is also the second half of an upload, called by the
// list, data and error handlers, so it repeats the slot and login checks: either may have changed
// while the answer was on its way.
void CloudSaveManager::更新云端存档(std::string_view 存档UUID, int64_t 槽位) {
    const int64_t slot = _解析槽位(槽位);
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr || !sm->存档是否存在(slot)) {
        上传完成.emit(false, format("槽位 %d 没有存档", slot));
        return;
    }
    if (!是否可用()) {
        上传完成.emit(false, std::string("请先登录TapTap"));
        return;
    }
    std::string abs, hash;
    if (!_暂存(slot, abs, hash)) {
        // The SDK would store nothing or an older file; the upload has failed.
        _设为空闲();
        上传完成.emit(false, std::string("无法写入上传暂存文件"));
        return;
    }
    // Set after staging has succeeded and before the SDK call. The answer handlers need the path
    // to delete the file and the hash to remember what was sent.
    _当前操作 = 操作_上传;
    _操作参数 = Dictionary{{参数_槽位, slot}, {参数_文件路径, 暂存文件路径(slot)}, {参数_数据hash, hash}};
    Log::print(format("[TapTap云存档] 更新云端存档: uuid=%s, 绝对路径: %s", std::string(存档UUID), abs));
    _sdk()->update_cloud_archive(存档UUID, 构建元数据(slot), abs);
}

// Reached when the list answer holds no archive. The new archive's id is not known here;
// _on_archive_created takes it from the answer.
void CloudSaveManager::_创建云端存档(int64_t 槽位) {
    TapSdk* sdk = _sdk();
    if (sdk == nullptr) {
        _设为空闲();
        上传完成.emit(false, std::string("请先登录TapTap"));
        return;
    }
    std::string abs, hash;
    if (!_暂存(槽位, abs, hash)) {
        _设为空闲();
        上传完成.emit(false, std::string("无法写入上传暂存文件"));
        return;
    }
    const Dictionary meta = 构建元数据(槽位);
    _当前操作 = 操作_上传;
    _操作参数 = Dictionary{{参数_槽位, 槽位}, {参数_文件路径, 暂存文件路径(槽位)}, {参数_数据hash, hash}};
    Log::print(format("[TapTap云存档] 上传: %s", meta.get_string("name", "")));
    sdk->create_cloud_archive(meta, abs);
}

void CloudSaveManager::下载存档(std::string_view 存档UUID, std::string_view 文件ID, int64_t 目标槽位) {
    if (!是否可用()) {
        下载完成.emit(false, std::string("请先登录TapTap"));
        return;
    }
    const int64_t slot = _解析槽位(目标槽位);
    // The remembered archive id stays as it is, so downloading another archive does not change
    // which one later uploads update.
    _当前操作 = 操作_下载;
    _操作参数 = Dictionary{{参数_槽位, slot}};
    Log::print(format("[TapTap云存档] 下载: uuid=%s → 槽位=%d", std::string(存档UUID), slot));
    _sdk()->get_cloud_archive_data(存档UUID, 文件ID);
}

void CloudSaveManager::获取存档列表() {
    if (!是否可用()) {
        列表加载完成.emit(Array());
        return;
    }
    _当前操作 = 操作_列表;
    _操作参数 = Dictionary();
    Log::print("[TapTap云存档] 获取存档列表...");
    _sdk()->get_cloud_archive_list();
}

void CloudSaveManager::尝试自动上传(int64_t 槽位) {
    // The early returns emit no signal and leave the cooldown untouched, so an attempt without a
    // login or a save does not use up the interval. After a real attempt, one made 30 seconds
    // later finds 20 left and is dropped.
    if (!是否可用()) return;
    const int64_t slot = _解析槽位(槽位);
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr || !sm->存档是否存在(slot)) return;
    if (_自动上传冷却 > 0.0) return;
    // The cooldown holds whatever the attempt's outcome.
    _自动上传冷却 = 自动上传间隔;
    _请求比较或列表(slot, true);
}

// ---------------------------------------------------------------------------------------------
// SDK answers

void CloudSaveManager::_on_archive_created(const std::string& 文本) {
    Log::print(format("[TapTap云存档] 创建成功: %s", 文本));
    // Both this and _记录上传结果 depend on the parameters of the upload, so they run before 上传完成, whose
    // receivers may start another request.
    _删除暂存文件();
    const Variant v = engine::Json::parse_or_nil(文本);
    if (v.is_dict()) {
        const Dictionary& d = v.dict_ref();
        // An answer without "uuid" leaves the id empty, which sends the next upload through the
        // list again. An answer that is not a dictionary changes neither id, and the upload still
        // counts as done.
        _云端存档UUID = 标识(d.find("uuid"));
        _云端存档FileId = 文件ID(d, "");
    }
    _记录上传结果();
    上传完成.emit(true, std::string("上传成功"));
}

void CloudSaveManager::_on_archive_updated(const std::string& 文本) {
    Log::print(format("[TapTap云存档] 更新成功: %s", 文本));
    _删除暂存文件();
    const Variant v = engine::Json::parse_or_nil(文本);
    // The file id known so far is the fallback, so an answer that names none does not erase it.
    if (v.is_dict()) _云端存档FileId = 文件ID(v.dict_ref(), _云端存档FileId);
    _记录上传结果();
    上传完成.emit(true, std::string("更新成功"));
}

void CloudSaveManager::_on_archive_list(const std::string& 文本) {
    Log::print(format("[TapTap云存档] 列表回调, 操作=%s", _当前操作));
    Array list;
    const Variant v = engine::Json::parse_or_nil(文本);
    // Accepts a bare array or a dictionary holding one under "archives"; anything else counts as
    // an empty list.
    if (v.is_array()) {
        list = v.array_ref();
    } else if (v.is_dict()) {
        if (const Variant* a = v.dict_ref().find("archives"); a && a->is_array()) list = a->array_ref();
    }

    // Unless an upload is waiting for the list, it goes to the listeners as it is and the
    // remembered ids are not touched.
    if (_当前操作 != 操作_自动列表 && _当前操作 != 操作_上传列表) {
        列表加载完成.emit(list);
        return;
    }
    // The slot must be read before the clearing, otherwise the fallback to the current slot would
    // apply.
    const int64_t slot = _参数槽位();
    _设为空闲();
    if (list.empty()) {
        _创建云端存档(slot);
        return;
    }
    // The first entry becomes the archive to update and its ids are remembered, so the next upload
    // can skip the list. Later entries are not looked at.
    const Dictionary first = list[0].as_dict();
    _云端存档UUID = 标识(first.find("uuid"));
    _云端存档FileId = 文件ID(first, "");
    更新云端存档(_云端存档UUID, slot);
}

void CloudSaveManager::_on_archive_data(const std::string& base64) {
    Log::print(format("[TapTap云存档] 数据回调, 长度=%d", static_cast<int64_t>(base64.size())));
    std::string text;
    // Failed decoding and unreadable JSON both end as a nil value, so the one dictionary check
    // below covers them.
    const Variant v = engine::Crypto::base64_decode(base64, text) ? engine::Json::parse_or_nil(text) : Variant();
    const bool compare = 是比较(_当前操作);

    if (!v.is_dict()) {
        下载完成.emit(false, std::string("数据格式错误"));
        // A comparison that cannot read the cloud copy still uploads, as a failed download does.
        if (compare) {
            Log::print("[TapTap云存档] 云端存档下载失败，直接上传");
            const int64_t slot = _参数槽位();
            _设为空闲();
            更新云端存档(_云端存档UUID, slot);
        }
        return;
    }
    const Dictionary& data = v.dict_ref();

    if (compare) {
        const int64_t slot = _参数槽位();
        _输出变化日志(data, slot);
        // The slot is compared with what this process last uploaded, not with the cloud data,
        // which feeds the log only. Before the first upload the stored hash is empty and cannot
        // equal a SHA-256 text, so the upload goes ahead.
        const bool unchanged = 计算关键数据hash(slot) == _上次上传数据hash;
        _设为空闲();
        if (unchanged) {
            上传完成.emit(true, std::string("数据无变化，无需上传"));
        } else {
            更新云端存档(_云端存档UUID, slot);
        }
        return;
    }

    // A restore: nothing reaches the slot unless the signature holds.
    if (!SaveManager::验证存档签名(data)) {
        Log::warning("[TapTap云存档] 签名校验失败，拒绝加载被篡改的存档");
        下载完成.emit(false, std::string("存档签名校验失败，可能存在数据篡改"));
        return;
    }
    SaveManager* sm = SaveManager::instance();
    const int64_t slot = _参数槽位();
    if (sm == nullptr || !sm->导入存档(slot, data)) {
        // Loading a half-written slot would mix two saves; the state in memory stays, and the
        // next save writes it back whole.
        Log::error(format("[TapTap云存档] 存档写入失败，未重新加载（槽位 %d）", slot));
        下载完成.emit(false, format("存档写入失败，未恢复到槽位 %d", slot));
        return;
    }
    sm->加载全部(slot);
    Log::print(format("[TapTap云存档] 已恢复到槽位 %d 并重新加载", slot));
    下载完成.emit(true, format("下载成功，已恢复到槽位 %d", slot));
}

void CloudSaveManager::_on_error(int64_t 代码, const std::string& 信息) {
    Log::error(format("[TapTap云存档] 错误: code=%d msg=%s 操作=%s", 代码, 信息, _当前操作));
    // Copied because clearing the state empties the original, while the branches below still need
    // to know what failed.
    const std::string op = _当前操作;
    if (是比较(op)) {
        Log::print("[TapTap云存档] 云端存档下载失败，直接上传");
        const int64_t slot = _参数槽位();
        _设为空闲();
        // The pending operation becomes "upload" once the file is staged, so an error of that
        // upload takes the path below instead of coming back here.
        更新云端存档(_云端存档UUID, slot);
        return;
    }
    // Must come before the clearing, which drops the path of the staged file.
    if (op == 操作_上传) _删除暂存文件();
    _设为空闲();
    // A failed "auto_list" matches none of these branches, so it ends with the log entry and no
    // signal.
    if (op == 操作_上传 || op == 操作_上传列表) {
        上传完成.emit(false, 信息);
    } else if (op == 操作_下载) {
        下载完成.emit(false, 信息);
    } else if (op == 操作_列表) {
        列表加载完成.emit(Array());
    }
}

// Changes no state: 是否可用 asks the SDK about the login each time, so nothing here has to remember
// the result.
void CloudSaveManager::_on_login_result(int64_t 代码, const std::string& /*文本*/) {
    if (代码 == 0) Log::print("[TapTap云存档] TapTap登录成功");
}
