// Files, slot, meta shard, the save and load sequences, the auto-save and the start-up.
#include "game/自动加载/存档管理器.h"

#include <array>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::UserDir;
using engine::Variant;
using engine::format;

SaveManager* SaveManager::instance_ = nullptr;

namespace {

// The five slot shards, in their save and load order.
struct 槽位分片 {
    std::string_view 名称;
    bool (SaveManager::*保存)(int64_t);
    void (SaveManager::*加载)(int64_t);
};

const std::array<槽位分片, 5>& 槽位分片表() {
    static const std::array<槽位分片, 5> 表 = {{
        {SaveManager::分片_角色, &SaveManager::_保存_角色, &SaveManager::_加载_角色},
        {SaveManager::分片_背包, &SaveManager::_保存_背包, &SaveManager::_加载_背包},
        {SaveManager::分片_功法, &SaveManager::_保存_功法, &SaveManager::_加载_功法},
        {SaveManager::分片_进度, &SaveManager::_保存_进度, &SaveManager::_加载_进度},
        {SaveManager::分片_设置, &SaveManager::_保存_设置, &SaveManager::_加载_设置},
    }};
    return 表;
}

const 槽位分片* 查找槽位分片(std::string_view 名称) {
    for (const 槽位分片& s : 槽位分片表()) {
        if (s.名称 == 名称) return &s;
    }
    return nullptr;
}

int64_t 当前Unix秒() { return engine::Clock::unix_time_int(); }

}  // namespace

SaveManager::SaveManager() : Node(节点名) {
    if (instance_ == nullptr) instance_ = this;
    set_process(true);
}

SaveManager::~SaveManager() {
    if (instance_ == this) instance_ = nullptr;
}

SaveManager* SaveManager::instance() { return instance_; }

// ---------------------------------------------------------------------------------------------
// Paths and files

std::string SaveManager::槽位目录(int64_t 槽位) { return format("save_%d", 槽位); }

std::string SaveManager::分片路径(int64_t 槽位, std::string_view 分片名) {
    std::string p = 槽位目录(槽位);
    p += '/';
    p += 分片名;
    p += ".json";
    return p;
}

Dictionary SaveManager::_读取JSON(std::string_view 路径) {
    engine::JsonReadResult r = UserDir::read_json(路径);  // a damaged file is kept aside and logged
    if (!r.ok()) return Dictionary();
    if (!r.value.is_dict()) {
        // Valid JSON but no object: nothing of ours. Keep it before a save replaces it.
        std::string aside = UserDir::keep_aside(路径);
        Log::error(format("[SaveManager] 文件内容不是 JSON 对象（类型=%s）: %s%s", r.value.type_name(),
                          std::string(路径), aside.empty() ? std::string() : "，已另存为 " + aside));
        return Dictionary();
    }
    return r.value.dict_ref();
}

bool SaveManager::_写入JSON(std::string_view 路径, const Dictionary& 数据) {
    // One buffer for every write: a late-game bag shard runs to a megabyte or more, and a kept
    // buffer spares it the growth and the fresh pages each time.
    static std::string 缓冲;
    engine::Json::write_indented_into(Variant(数据), 缓冲);
    if (UserDir::write_atomic(路径, 缓冲)) return true;
    Log::error("[SaveManager] 无法写入文件: " + UserDir::absolute_path(路径));
    return false;
}

bool SaveManager::_确保槽位目录(int64_t 槽位) { return UserDir::make_dir(槽位目录(槽位)); }

void SaveManager::_槽位已变(int64_t 槽位) {
    if (槽位 == 当前槽位) _当前槽位存在 = 已知::未知;
}

// ---------------------------------------------------------------------------------------------
// Meta shard

bool SaveManager::_更新元信息时间戳(int64_t 槽位) {
    _槽位已变(槽位);
    const std::string path = 分片路径(槽位, 分片_元信息);
    Dictionary meta = _读取JSON(path);
    meta.set("updated_at", 当前Unix秒());
    return _写入JSON(path, meta);
}

bool SaveManager::_保存_元信息(int64_t 槽位, bool 保留创建时间) {
    _槽位已变(槽位);
    const std::string path = 分片路径(槽位, 分片_元信息);
    const int64_t now = 当前Unix秒();
    int64_t created = now;
    if (保留创建时间) {
        Dictionary old = _读取JSON(path);
        if (const Variant* c = old.find("created_at"); c && c->is_number()) created = c->as_int();
    }
    Dictionary meta{
        {"version", 存档版本},
        {"slot", 槽位},
        {"created_at", created},
        {"updated_at", now},
        {"game_version", GlobalData::游戏版本号},
        {"game_version_code", GlobalData::游戏版本代码},
    };
    return _写入JSON(path, meta);
}

// ---------------------------------------------------------------------------------------------
// Slot shards: the generic writer and reader

namespace {

bool 写入槽位分片(int64_t 槽位, std::string_view 名称, const Dictionary& 内容) {
    return SaveManager::_写入JSON(SaveManager::分片路径(槽位, 名称), 内容);
}

}  // namespace

bool SaveManager::_保存_角色(int64_t 槽位) { return 写入槽位分片(槽位, 分片_角色, _收集_角色()); }
bool SaveManager::_保存_背包(int64_t 槽位) { return 写入槽位分片(槽位, 分片_背包, _收集_背包()); }
bool SaveManager::_保存_功法(int64_t 槽位) { return 写入槽位分片(槽位, 分片_功法, _收集_功法()); }
bool SaveManager::_保存_进度(int64_t 槽位) { return 写入槽位分片(槽位, 分片_进度, _收集_进度()); }
bool SaveManager::_保存_设置(int64_t 槽位) { return 写入槽位分片(槽位, 分片_设置, _收集_设置()); }

#define ZELVORAN_分片读取(后缀, 常量)                                    \
    void SaveManager::_加载_##后缀(int64_t 槽位) {                         \
        Dictionary d = _读取JSON(分片路径(槽位, 常量));                    \
        if (!d.empty()) _应用_##后缀(d);                                   \
    }

ZELVORAN_分片读取(角色, 分片_角色)
ZELVORAN_分片读取(背包, 分片_背包)
ZELVORAN_分片读取(功法, 分片_功法)
ZELVORAN_分片读取(进度, 分片_进度)
ZELVORAN_分片读取(设置, 分片_设置)

#undef ZELVORAN_分片读取

// ---------------------------------------------------------------------------------------------
// Save and load sequences

bool SaveManager::保存分片(int64_t 槽位, std::string_view 分片名) {
    _确保槽位目录(槽位);
    bool ok;
    if (分片名 == 分片_元信息) {
        ok = _保存_元信息(槽位);
    } else if (分片名 == 分片_账号) {
        ok = _保存_账号(槽位);
    } else if (const 槽位分片* s = 查找槽位分片(分片名)) {
        ok = (this->*s->保存)(槽位);
    } else {
        Log::error("[SaveManager] 未知分片名: " + std::string(分片名));
        ok = false;
    }
    // Every call marks the slot as touched, an unknown name included.
    const bool stamped = _更新元信息时间戳(槽位);
    return ok && stamped;
}

bool SaveManager::保存全部(int64_t 槽位) {
    _确保槽位目录(槽位);
    _执行数据合理性校验();

    std::string failed;
    auto note = [&failed](bool ok, std::string_view name) {
        if (ok) return;
        if (!failed.empty()) failed += ", ";
        failed += name;
    };
    note(_保存_元信息(槽位), 分片_元信息);  // sets "updated_at" too
    note(_保存_账号(槽位), 分片_账号);
    for (const 槽位分片& s : 槽位分片表()) note((this->*s.保存)(槽位), s.名称);

    GlobalData* gd = GlobalData::instance();
    if (!failed.empty()) {
        if (gd) gd->记录运行日志(format("完整存档失败：槽位%d（%s）", 槽位, failed));
        Log::error(format("[SaveManager] 槽位 %d 保存失败，未写入的分片: %s", 槽位, failed));
        return false;
    }
    if (gd) gd->记录运行日志(format("完整存档：槽位%d", 槽位));
    Log::print(format("[SaveManager] 槽位 %d 全部保存完成", 槽位));
    return true;
}

void SaveManager::加载全部(int64_t 槽位) {
    for (const 槽位分片& s : 槽位分片表()) (this->*s.加载)(槽位);

    if (GlobalData* gd = GlobalData::instance()) {
        PlayerData& p = gd->玩家;
        const int64_t cap = p.获取灵力上限();
        if (p.当前灵力() > cap) p.设置当前灵力(cap);
    }
    执行加载后校验();
    Log::print(format("[SaveManager] 槽位 %d 全部加载完成", 槽位));
}

void SaveManager::加载分片(int64_t 槽位, std::string_view 分片名) {
    if (const 槽位分片* s = 查找槽位分片(分片名)) {
        (this->*s->加载)(槽位);
        return;
    }
    Log::error("[SaveManager] 未知分片名: " + std::string(分片名));
}

// ---------------------------------------------------------------------------------------------
// Slots

bool SaveManager::存档是否存在(int64_t 槽位) const { return UserDir::is_file(分片路径(槽位, 分片_元信息)); }

Dictionary SaveManager::获取元信息(int64_t 槽位) const { return _读取JSON(分片路径(槽位, 分片_元信息)); }

int64_t SaveManager::获取存档修改时间(int64_t 槽位) const {
    return 获取元信息(槽位).get_int("updated_at", 0);
}

Array SaveManager::列出所有存档() const {
    Array out;
    for (int64_t slot = 0; slot < 最大槽位数; ++slot) {
        if (!存档是否存在(slot)) continue;
        Dictionary info = 获取元信息(slot);
        Dictionary player = _读取JSON(分片路径(slot, 分片_角色));
        const Variant& name = player.get("name");
        info.set("player_name", name.is_nil() ? Variant("???") : name);
        info.set("slot", slot);
        out.push_back(info);
    }
    return out;
}

void SaveManager::创建新档(int64_t 槽位, std::string_view 角色名) {
    _确保槽位目录(槽位);
    std::string failed;
    auto note = [&failed](bool ok, std::string_view name) {
        if (ok) return;
        if (!failed.empty()) failed += ", ";
        failed += name;
    };
    note(_保存_元信息(槽位, false), 分片_元信息);

    if (GlobalData* gd = GlobalData::instance()) {
        PlayerData& p = gd->玩家;
        p.玩家名称 = std::string(角色名);
        p.设置等级(1);
        p.当前经验 = 0;
        p.当前生命值 = p.获取最大生命();

        // The starting skills: every enabled skill that needs no more than level 1.
        gd->已学习功法.clear();
        gd->已解锁功法ID.clear();
        for (const Variant& v : gd->全部功法数据) {
            if (!v.is_dict()) continue;
            const Dictionary& skill = v.dict_ref();
            const std::string id = skill.get_string("id", "");
            if (id.empty()) continue;
            if (!skill.get_bool("enabled", true)) continue;
            if (skill.get_int("req_level", 1) > 1) continue;
            gd->已学习功法.push_back(Variant(skill.duplicate(true)));
            gd->已解锁功法ID.set(id, true);
        }
    }

    for (const 槽位分片& s : 槽位分片表()) note((this->*s.保存)(槽位), s.名称);
    if (!failed.empty()) {
        Log::error(format("[SaveManager] 槽位 %d 新存档创建失败，未写入的分片: %s", 槽位, failed));
        return;
    }
    Log::print(format("[SaveManager] 槽位 %d 新存档创建完成，角色: %s", 槽位, std::string(角色名)));
}

void SaveManager::删除存档(int64_t 槽位) {
    _槽位已变(槽位);
    const std::string dir = 槽位目录(槽位);
    if (UserDir::exists(dir) && !UserDir::remove_dir(dir)) {
        Log::error("[SaveManager] 无法打开目录: " + UserDir::absolute_path(dir));
        return;
    }
    Log::print(format("[SaveManager] 槽位 %d 存档已删除", 槽位));
}

Array SaveManager::获取所有分片名() {
    return Array{分片_元信息, 分片_账号, 分片_角色, 分片_背包, 分片_功法, 分片_进度, 分片_设置};
}

// ---------------------------------------------------------------------------------------------
// Start-up and auto-save

void SaveManager::_ready() {
    Log::print("[启动流程] 6-SaveManager 开始：初始化存档系统");
    _初始化UUID();
    _初始化账号信息();
    Log::print(format("[启动流程] 6-SaveManager 初始化完成：设备UUID=%s", 设备UUID));
}

void SaveManager::_process(double delta) {
    // Nothing counts before the main screen has loaded the slot (privacy, login and region
    // pages), nor while the slot has no save.
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || !gd->_已初始化) return;
    if (_当前槽位存在 == 已知::未知) _当前槽位存在 = 存档是否存在(当前槽位) ? 已知::是 : 已知::否;
    if (_当前槽位存在 != 已知::是) return;

    _自动保存计时器 += delta;
    if (_自动保存计时器 < 自动保存间隔) return;
    _自动保存计时器 = 0.0;
    if (保存全部(当前槽位)) Log::print(format("[SaveManager] 自动保存完成（槽位%d）", 当前槽位));
}
