// Files, slot, meta shard, the save and load sequences, the auto-save and the start-up.
#include "game/自动加载/存档管理器.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "engine/scene/SceneTree.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/分片字段.h"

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
    SaveManager::写入票 (SaveManager::*保存)(int64_t);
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

// A path inside a slot folder ("save_<n>/...").
bool 是槽位路径(std::string_view 路径) {
    if (路径.rfind("save_", 0) != 0) return false;
    const size_t slash = 路径.find('/');
    return slash != std::string_view::npos && slash > 5;
}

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

SaveManager::写入票 SaveManager::_写入JSON(std::string_view 路径, const Dictionary& 数据) {
    const Variant value(数据);
    return _写入JSON(路径, [&value](engine::JsonWriter& w) { w.value(value); });
}

SaveManager::写入票 SaveManager::_写入JSON(std::string_view 路径,
                                           const std::function<void(engine::JsonWriter&)>& 写出) {
    // The last guard of a wiped slot: the public operations have refused (and logged) already.
    if (instance_ != nullptr && instance_->_槽位写入关闭 && 是槽位路径(路径)) return 0;
    // Nothing reaches the user folder before the privacy agreement.
    if (instance_ != nullptr && instance_->_写入暂缓) return 0;
    // The text goes to the writer thread, so each save needs a buffer of its own: one the
    // thread has written already, sized from the file's last text (a megabyte bag shard grows
    // it no more).
    static std::unordered_map<std::string, size_t> 上次大小;
    size_t& last = 上次大小[std::string(路径)];
    std::string text = engine::WriterThread::take_buffer(last + last / 8);
    {
        engine::JsonWriter w(text);
        写出(w);
    }
    last = text.size();
    std::string abs = UserDir::absolute_path(路径);
    // The failure is ours to report (once per kind of file), not the folder layer's as well.
    return UserDir::write_atomic_queued(
        路径, std::move(text),
        [abs](const engine::WriterThread::Outcome& o) {
            if (instance_ != nullptr) instance_->_记录写入结果(abs, o);
            else if (!o.ok) Log::error("[SaveManager] 无法写入文件: " + abs);
        },
        UserDir::FailureLog::QUIET);
}

void SaveManager::_记录写入结果(const std::string& 绝对路径, const engine::WriterThread::Outcome& 结果) {
    const size_t slash = 绝对路径.find_last_of('/');
    const std::string_view kind = std::string_view(绝对路径).substr(slash == std::string::npos ? 0 : slash + 1);
    auto it = _写入失败文件.find(kind);
    if (!结果.ok) {
        if (it != _写入失败文件.end()) return;  // told already; it is tried again at every save
        _写入失败文件.emplace(kind);
        Log::error(format("[SaveManager] 无法写入文件: %s（%s）；此类文件恢复写入前不再重复提示", 绝对路径,
                          结果.error.empty() ? std::string("未知原因") : 结果.error));
        return;
    }
    if (it == _写入失败文件.end()) return;
    _写入失败文件.erase(it);
    Log::print("[SaveManager] 文件已恢复写入: " + 绝对路径);
}

bool SaveManager::_等待(std::initializer_list<写入票> 票) {
    bool ok = true;
    for (写入票 t : 票) {
        if (!engine::WriterThread::wait(t)) ok = false;
    }
    return ok;
}

void SaveManager::等待写入() { engine::WriterThread::flush(); }

bool SaveManager::_确保槽位目录(int64_t 槽位) {
    if (_槽位写入关闭 || _写入暂缓) return false;
    return UserDir::make_dir(槽位目录(槽位));
}

void SaveManager::关闭槽位写入() {
    if (_槽位写入关闭) return;
    _槽位写入关闭 = true;
    Log::print("[SaveManager] 存档已清理，退出前不再写入任何槽位");
}

bool SaveManager::_拒绝槽位写入(int64_t 槽位, std::string_view 操作) const {
    if (_写入暂缓) {
        if (!_暂缓已记录) {
            _暂缓已记录 = true;
            Log::print(format("[SaveManager] 隐私政策同意前不写入用户目录（槽位 %d，%s）", 槽位, std::string(操作)));
        }
        return true;
    }
    if (!_槽位写入关闭) return false;
    Log::warning(format("[SaveManager] 存档已清理，拒绝写入槽位 %d（%s）", 槽位, std::string(操作)));
    return true;
}

void SaveManager::_槽位已变(int64_t 槽位) {
    if (槽位 == 当前槽位) _当前槽位存在 = 已知::未知;
}

// ---------------------------------------------------------------------------------------------
// Meta shard

Dictionary SaveManager::_当前元信息(int64_t 槽位) {
    auto it = _元信息缓存.find(槽位);
    if (it != _元信息缓存.end()) return it->second.duplicate(true);
    return _读取JSON(分片路径(槽位, 分片_元信息));
}

void SaveManager::_写入元信息(int64_t 槽位, Dictionary meta, 写入票& 票) {
    票 = _写入JSON(分片路径(槽位, 分片_元信息), meta);
    _元信息缓存[槽位] = std::move(meta);
    // Known without looking: a look would wait for this very write.
    if (票 != 0 && 槽位 == 当前槽位) _当前槽位存在 = 已知::是;
}

SaveManager::写入票 SaveManager::_更新元信息时间戳(int64_t 槽位) {
    Dictionary meta = _当前元信息(槽位);
    meta.set("updated_at", 当前Unix秒());
    写入票 t = 0;
    _写入元信息(槽位, std::move(meta), t);
    return t;
}

SaveManager::写入票 SaveManager::_保存_元信息(int64_t 槽位, bool 保留创建时间) {
    const int64_t now = 当前Unix秒();
    int64_t created = now;
    if (保留创建时间) {
        Dictionary old = _当前元信息(槽位);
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
    写入票 t = 0;
    _写入元信息(槽位, std::move(meta), t);
    return t;
}

// ---------------------------------------------------------------------------------------------
// Slot shards: the generic writer and reader

namespace {

SaveManager::写入票 写入槽位分片(int64_t 槽位, std::string_view 名称, const Dictionary& 内容) {
    return SaveManager::_写入JSON(SaveManager::分片路径(槽位, 名称), 内容);
}

}  // namespace

SaveManager::写入票 SaveManager::_保存_角色(int64_t 槽位) { return 写入槽位分片(槽位, 分片_角色, _收集_角色()); }
// Streamed: the bag is most of a late-game save, and a dictionary of it would be built only to be written.
SaveManager::写入票 SaveManager::_保存_背包(int64_t 槽位) {
    return _写入JSON(分片路径(槽位, 分片_背包), [this](engine::JsonWriter& w) { _写出_背包(w); });
}
SaveManager::写入票 SaveManager::_保存_功法(int64_t 槽位) { return 写入槽位分片(槽位, 分片_功法, _收集_功法()); }
SaveManager::写入票 SaveManager::_保存_进度(int64_t 槽位) { return 写入槽位分片(槽位, 分片_进度, _收集_进度()); }
SaveManager::写入票 SaveManager::_保存_设置(int64_t 槽位) { return 写入槽位分片(槽位, 分片_设置, _收集_设置()); }

#define ZELVORAN_分片读取(后缀, 常量)                                    \
    void SaveManager::_加载_##后缀(int64_t 槽位) {                         \
        const std::string path = 分片路径(槽位, 常量);                     \
        Dictionary d = _读取JSON(path);                                    \
        if (d.empty()) return;                                             \
        分片字段::越界记录 clamped(path); /* one line for the file */      \
        _应用_##后缀(d);                                                   \
    }

ZELVORAN_分片读取(角色, 分片_角色)
ZELVORAN_分片读取(背包, 分片_背包)
ZELVORAN_分片读取(功法, 分片_功法)
ZELVORAN_分片读取(进度, 分片_进度)
ZELVORAN_分片读取(设置, 分片_设置)

#undef ZELVORAN_分片读取

// ---------------------------------------------------------------------------------------------
// Save and load sequences

bool SaveManager::保存分片(int64_t 槽位, std::string_view 分片名, 写入 方式) {
    if (_拒绝槽位写入(槽位, 分片名)) return false;
    _确保槽位目录(槽位);
    写入票 t = 0;
    bool known = true;
    if (分片名 == 分片_元信息) {
        t = _保存_元信息(槽位);
    } else if (分片名 == 分片_账号) {
        if (GlobalData::instance() == nullptr) {
            // No account in memory: nothing to write, and nothing failed.
            const 写入票 stamp = _更新元信息时间戳(槽位);
            return 方式 == 写入::等待 ? _等待({stamp}) : stamp != 0;
        }
        t = _提交_账号();
    } else if (const 槽位分片* s = 查找槽位分片(分片名)) {
        t = (this->*s->保存)(槽位);
    } else {
        Log::error("[SaveManager] 未知分片名: " + std::string(分片名));
        known = false;
    }
    // Every call marks the slot as touched, an unknown name included.
    const 写入票 stamp = _更新元信息时间戳(槽位);
    if (!known) {
        if (方式 == 写入::等待) _等待({stamp});
        return false;
    }
    if (方式 == 写入::等待) return _等待({t, stamp});
    return t != 0 && stamp != 0;
}

namespace {

// The shards of one 保存全部 still being written, and those that failed.
struct 全部保存进度 {
    int64_t 剩余 = 0;
    std::string 失败;
    bool 自动 = false;
};

}  // namespace

bool SaveManager::保存全部(int64_t 槽位, 写入 方式) {
    if (_拒绝槽位写入(槽位, "全部")) {
        _下次为自动保存 = false;
        全部保存完成.emit(槽位, false);
        return false;
    }
    _确保槽位目录(槽位);
    _执行数据合理性校验();

    auto progress = std::make_shared<全部保存进度>();
    progress->自动 = std::exchange(_下次为自动保存, false);
    engine::Weak<SaveManager> self(this);
    std::vector<写入票> tickets;
    auto hand_over = [&](写入票 t, std::string_view name) {
        ++progress->剩余;
        tickets.push_back(t);
        auto finish_one = [self, progress, 槽位, name = std::string(name)](bool ok) {
            if (!ok) {
                if (!progress->失败.empty()) progress->失败 += ", ";
                progress->失败 += name;
            }
            if (--progress->剩余 > 0) return;
            if (SaveManager* sm = self.get()) sm->_完成保存全部(槽位, progress->失败, progress->自动);
        };
        if (t == 0) {
            finish_one(false);
            return;
        }
        // Told after the write's own failure line.
        engine::WriterThread::tell(t, [finish_one](const engine::WriterThread::Outcome& o) { finish_one(o.ok); });
    };
    hand_over(_保存_元信息(槽位), 分片_元信息);  // sets "updated_at" too
    if (GlobalData::instance() != nullptr) hand_over(_提交_账号(), 分片_账号);
    for (const 槽位分片& s : 槽位分片表()) hand_over((this->*s.保存)(槽位), s.名称);

    if (方式 == 写入::后台) return true;
    bool ok = true;
    for (写入票 t : tickets) {
        if (!engine::WriterThread::wait(t)) ok = false;
    }
    return ok;
}

void SaveManager::_完成保存全部(int64_t 槽位, const std::string& 失败分片, bool 自动) {
    GlobalData* gd = GlobalData::instance();
    const bool ok = 失败分片.empty();
    if (!ok) {
        if (gd) gd->记录运行日志(format("完整存档失败：槽位%d（%s）", 槽位, 失败分片));
        // The same failure at every auto-save is said once; each file's own line came before.
        if (std::exchange(_上次保存失败, 失败分片) != 失败分片) {
            Log::error(format("[SaveManager] 槽位 %d 保存失败，未写入的分片: %s", 槽位, 失败分片));
        }
    } else {
        _上次保存失败.clear();
        if (gd) gd->记录运行日志(format("完整存档：槽位%d", 槽位));
        Log::print(format("[SaveManager] 槽位 %d 全部保存完成", 槽位));
        if (自动) Log::print(format("[SaveManager] 自动保存完成（槽位%d）", 槽位));
    }
    全部保存完成.emit(槽位, ok);
}

void SaveManager::加载全部(int64_t 槽位) {
    for (const 槽位分片& s : 槽位分片表()) (this->*s.加载)(槽位);

    if (GlobalData* gd = GlobalData::instance()) {
        PlayerData& p = gd->玩家;
        const int64_t cap = p.获取灵力上限();
        if (p.当前灵力() > cap) p.设置当前灵力(cap);
    }
    执行加载后校验();
    if (GlobalData* gd = GlobalData::instance()) gd->修复错位装备();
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
    if (_拒绝槽位写入(槽位, "新存档")) return;
    _确保槽位目录(槽位);
    std::string failed;
    auto note = [&failed](bool ok, std::string_view name) {
        if (ok) return;
        if (!failed.empty()) failed += ", ";
        failed += name;
    };
    note(_等待({_保存_元信息(槽位, false)}), 分片_元信息);

    if (GlobalData* gd = GlobalData::instance()) {
        PlayerData& p = gd->玩家;
        p.玩家名称 = std::string(角色名);
        p.设置等级(1);
        p.当前经验 = 0;
        p.当前生命值 = p.获取最大生命();

        // The starting skills, as a new hero on first start has them.
        gd->学习初始功法();
    }

    for (const 槽位分片& s : 槽位分片表()) note(_等待({(this->*s.保存)(槽位)}), s.名称);
    if (!failed.empty()) {
        Log::error(format("[SaveManager] 槽位 %d 新存档创建失败，未写入的分片: %s", 槽位, failed));
        return;
    }
    Log::print(format("[SaveManager] 槽位 %d 新存档创建完成，角色: %s", 槽位, std::string(角色名)));
}

void SaveManager::删除存档(int64_t 槽位) {
    // UserDir waits for the slot's pending writes before it looks or removes.
    _槽位已变(槽位);
    _元信息缓存.erase(槽位);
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

void SaveManager::_清理残留临时文件() {
    int removed = UserDir::remove_stale_temp_files();
    for (const std::string& dir : UserDir::list_dirs()) {
        if (dir.rfind("save_", 0) == 0) removed += UserDir::remove_stale_temp_files(dir);
    }
    if (removed > 0) Log::print(format("[SaveManager] 已清理中断写入留下的临时文件 %d 个", removed));
}

void SaveManager::_ready() {
    Log::print("[启动流程] 6-SaveManager 开始：初始化存档系统");
    if (engine::SceneTree* t = tree())
        t->quitting.connect(engine::Callable(this, "_退出前保存", [this] { _退出前保存(); }));
    if (_写入暂缓) {
        Log::print("[启动流程] 6-SaveManager：等待隐私政策同意后再初始化设备与账号");
        return;
    }
    完成启动写入();
}

void SaveManager::暂缓写入() { _写入暂缓 = true; }

void SaveManager::许可写入() {
    if (!_写入暂缓) return;
    _写入暂缓 = false;
    Log::print("[SaveManager] 隐私政策已同意，开始写入用户目录");
}

void SaveManager::完成启动写入() {
    if (_写入暂缓 || _启动写入已完成) return;
    _启动写入已完成 = true;
    _检查用户目录可写();
    _清理残留临时文件();
    _初始化UUID();
    _初始化账号信息();
    Log::print(format("[启动流程] 6-SaveManager 初始化完成：设备UUID=%s", 设备UUID));
}

bool SaveManager::_检查用户目录可写() {
    const std::string& root = UserDir::root();
    std::string why;
    // The same road as every save: a temp file beside the target, then the rename.
    const std::string probe = engine::FileSystem::join(root, ".写入检查");
    bool ok = engine::FileSystem::make_dirs(root);
    if (!ok) why = "无法创建文件夹";
    else ok = engine::FileSystem::write_atomic(probe, "ok", &why);
    if (ok) engine::FileSystem::remove_file(probe);
    _用户目录可写 = ok;
    _用户目录错误 = ok ? std::string() : why;
    if (!ok) Log::error(format("[SaveManager] 用户目录无法写入，本次进度将无法保存：%s（%s）", root, why));
    return ok;
}

void SaveManager::_退出前保存() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || !gd->_已初始化 || _槽位写入关闭 || _写入暂缓) return;
    Log::print(format("[SaveManager] 退出游戏，保存槽位 %d", 当前槽位));
    保存全部(当前槽位, 写入::等待);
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
    // Not waited for: the writes run beside the frames; the line comes when they have landed.
    _下次为自动保存 = true;
    保存全部(当前槽位);
}
