#pragma once
// SaveManager: keeps the game state of GlobalData on disk as seven shards, one JSON object
// each. Six lie in the slot folder "save_%d"; the account shard is "account.json" directly in
// the per-user folder, shared by all slots. It also keeps the device id and runs the
// auto-save on game time.
//
// Every file is written atomically (temp file, flush, rename), so a crash or a full disk
// never leaves a truncated shard and the previous file stays. The shards are serialised on the
// main thread and written by the one writer thread (engine::WriterThread), so no frame waits
// on the disk; reading, exporting or deleting a slot waits for its pending writes first. A
// failed write is logged when its outcome comes back (the next frame, or the wait of a caller
// that waits for its own write). A file that exists but does not
// hold a JSON object is moved aside as "<name>.bad" with an error before anything can
// overwrite it; the game then goes on with what it has in memory.
//
// Source files by concern:
//   存档管理器.cpp        files, slot, meta shard, save and load sequences, auto-save, start-up
//   存档管理器_账号.cpp   device id and account data
//   存档管理器_分片.cpp   the gatherer and applier of the player, progress and settings shards
//   存档管理器_分片_背包.cpp, 存档管理器_分片_功法.cpp   the inventory and skills shards
//   存档管理器_校验.cpp   the sanity check before a full save and the checks after a full load
//   存档管理器_导出.cpp   the whole-save export
//   存档管理器_导入.cpp   whole-save import, single-shard export and import, shard-name checks
//   存档管理器_签名.cpp   the save signature and its signing text
//
// The singleton exists with its defaults as soon as it is constructed, before its start-up
// step runs: GlobalData's newbie start (an earlier step) already saves through it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <map>
#include <set>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/io/WriterThread.h"
#include "engine/scene/Node.h"

namespace engine {
class JsonWriter;
}

class SaveManager : public engine::Node {
public:
    // The name under the tree root ("/root/SaveManager").
    static constexpr std::string_view 节点名 = "SaveManager";

    // Shard names, in the order used wherever all shards are listed.
    static constexpr std::string_view 分片_元信息 = "meta";
    static constexpr std::string_view 分片_账号 = "account";
    static constexpr std::string_view 分片_角色 = "player";
    static constexpr std::string_view 分片_背包 = "inventory";
    static constexpr std::string_view 分片_功法 = "skills";
    static constexpr std::string_view 分片_进度 = "progress";
    static constexpr std::string_view 分片_设置 = "settings";

    static constexpr int64_t 存档版本 = 1;
    static constexpr double 自动保存间隔 = 60.0;
    // Only slot 0 is used; nothing changes it.
    static constexpr int64_t 当前槽位 = 0;
    // 列出所有存档 looks at slots 0 .. 最大槽位数 - 1.
    static constexpr int64_t 最大槽位数 = 10;
    static constexpr std::string_view 默认角色名 = "无名修士";

    static constexpr std::string_view 账号文件路径 = "account.json";
    static constexpr std::string_view 设备UUID文件 = "device_uuid.txt";

    SaveManager();
    ~SaveManager() override;
    std::string_view class_name() const override { return "SaveManager"; }

    // The live singleton, or nullptr.
    static SaveManager* instance();

    // Start-up step 6: device id, then the account data and the login day.
    void _ready() override;
    // The auto-save, on the scaled (game-time) step.
    void _process(double delta) override;
    // On the tree's quit: the slot in play (loaded by the main screen) is saved whole, waited
    // for, so what changed since the last auto-save is not lost. Nothing before the slot is
    // loaded (the privacy, login and region pages) nor after the wipe.
    void _退出前保存();

    // One ticket per file handed to the writer thread; 0 when nothing was handed over.
    using 写入票 = engine::WriterThread::Ticket;
    // How a save reaches the disk. 后台: the bytes go to the writer thread and the caller goes
    // on (the auto-save, the fight, the screens). 等待: the caller waits for this save's own
    // writes and gets their answer (an import, a redeemed code, the newbie marker).
    enum class 写入 { 后台, 等待 };

    // (槽位 int, 成功 bool): a 保存全部 has finished writing, after its completion line.
    engine::Signal 全部保存完成{this, "全部保存完成"};

    // Seconds of game time since the last auto-save.
    double _自动保存计时器 = 0.0;
    std::string 设备UUID;

    // ---- Save and load (the two saves are virtual so that a test double can record them)
    // Sanity check, then meta, account, player, inventory, skills, progress, settings. When the
    // writes have finished: the run-log line and "[SaveManager] 槽位 %d 全部保存完成", or the
    // failure lines naming the shards not written; then 全部保存完成. 后台 answers true once
    // handed over; 等待 answers false when any shard could not be written.
    virtual bool 保存全部(int64_t 槽位, 写入 方式 = 写入::后台);
    // Player, inventory, skills, progress, settings; then the MP cap and the post-load check.
    void 加载全部(int64_t 槽位);
    // Writes one shard, then refreshes "updated_at" (also for an unknown name). False when
    // the name is unknown, or (with 等待) when a write failed.
    virtual bool 保存分片(int64_t 槽位, std::string_view 分片名, 写入 方式 = 写入::后台);
    // Waits for every write handed over so far; their outcomes are logged meanwhile.
    void 等待写入();
    // One of the five slot shards, alone (no MP cap, no post-load check).
    void 加载分片(int64_t 槽位, std::string_view 分片名);

    // ---- Slots
    bool 存档是否存在(int64_t 槽位) const;
    engine::Dictionary 获取元信息(int64_t 槽位) const;
    int64_t 获取存档修改时间(int64_t 槽位) const;
    // One description per existing slot among 0 .. 9: its meta plus "player_name" and "slot".
    engine::Array 列出所有存档() const;
    // A fresh meta shard ("created_at" set anew) and the five slot shards of a first-level
    // character with the starting skills.
    void 创建新档(int64_t 槽位, std::string_view 角色名 = 默认角色名);
    void 删除存档(int64_t 槽位);
    static engine::Array 获取所有分片名();

    // ---- The wipe before a quit. Once closed, every write into a slot folder is refused until
    // the process ends (each refused save, shard save, new slot or import logs one line and
    // answers false), so a deleted slot folder is not created again by a late save. The account
    // file outside the slot folders is not a slot write. Nothing opens it again: a new process
    // starts with it open.
    void 关闭槽位写入();
    bool 槽位写入已关闭() const { return _槽位写入关闭; }

    // ---- Writes held until the privacy agreement. While held nothing is written to the
    // per-user folder: every save answers false without a write (one line says why, once),
    // and the start-up steps that write wait for 许可写入 and 完成启动写入.
    void 暂缓写入();
    bool 写入已暂缓() const { return _写入暂缓; }
    // Ends the hold (the start-up steps held back are 完成启动写入's).
    void 许可写入();
    // The start-up steps that write, once per process and not while held: the check that the
    // user folder can be written, the temp-file cleanup, the device id and the account data.
    void 完成启动写入();

    // ---- Whether saves can land: the start-up check writes a small temp file into the user
    // folder, renames it and removes it. On failure: one error line naming the folder, and
    // the first screen tells the player (用户目录不可写提示).
    bool _检查用户目录可写();
    bool 用户目录可写() const { return _用户目录可写; }
    const std::string& 用户目录错误() const { return _用户目录错误; }
    // The player has been told this process (the message shows once).
    bool 不可写提示已显示 = false;

    // ---- Whole-save export (存档管理器_导出.cpp)
    // The seven shards as read from the slot folder, keyed by name ({} for a file that is
    // missing or unreadable). "account" is the slot folder's own file, not the device's.
    engine::Dictionary 导出存档(int64_t 槽位) const;

    // ---- Import, single shards and signature (存档管理器_导入.cpp, 存档管理器_签名.cpp)
    // Writes each entry as a shard file of the slot folder, then refreshes "updated_at", and
    // waits for those writes. Skips "_signature", names that are not plain file names and
    // values that are not objects (with a warning naming the type). False when a file could
    // not be written.
    bool 导入存档(int64_t 槽位, const engine::Dictionary& 导出);
    // The file of that name in the slot folder ({} when missing, or for a refused name).
    engine::Dictionary 导出分片(int64_t 槽位, std::string_view 分片名) const;
    // Writes one shard file and refreshes "updated_at", and waits; a refused name writes nothing.
    bool 导入分片(int64_t 槽位, std::string_view 分片名, const engine::Dictionary& 内容);
    // Compact JSON of 导出分片 ("{}" for a missing file).
    std::string 导出分片JSON(int64_t 槽位, std::string_view 分片名) const;
    // Parses and imports; false when the text is not a JSON object or nothing was written.
    bool 导入分片JSON(int64_t 槽位, std::string_view 分片名, std::string_view 文本);
    // A plain file name: not empty, not "." or "..", no "/", "\\", ":" or control character.
    static bool 是合法分片名(std::string_view 分片名);

    // 129 characters: SHA-256 of the canonical text of the export without its top-level
    // "_signature", "_", SHA-256 of the signing text.
    static std::string 生成存档签名(const engine::Dictionary& 导出);
    // True without a signature (missing or empty); otherwise whether it matches exactly.
    static bool 验证存档签名(const engine::Dictionary& 导出);
    // The signing text: 19 ASCII characters, the same on every device that exchanges saves.
    // A setting: $ZELVORAN_SIGNING_TEXT, or 设置签名密钥, else the built-in default. Never logged.
    static const std::string& 签名密钥();
    // Overrides the setting; false (and no change) unless it is 19 printable ASCII characters.
    static bool 设置签名密钥(std::string_view 文本);
    // Forgets the override so the environment decides again.
    static void 重置签名密钥();

    // ---- Paths (relative to the per-user folder)
    static std::string 槽位目录(int64_t 槽位);
    static std::string 分片路径(int64_t 槽位, std::string_view 分片名);

    // ---- Files
    // The object in the file; {} when it is missing, unreadable, empty or not an object.
    // A damaged file is moved aside as ".bad" with an error first.
    static engine::Dictionary _读取JSON(std::string_view 路径);
    // Tab-indented text made now, written atomically by the writer thread. When a write
    // fails: "[SaveManager] 无法写入文件: <path>" as its outcome comes back. 0 for a refused path.
    static 写入票 _写入JSON(std::string_view 路径, const engine::Dictionary& 数据);
    // The same with the text streamed by 写出 (one JSON value), for a shard written straight
    // from the state without a dictionary of it.
    static 写入票 _写入JSON(std::string_view 路径, const std::function<void(engine::JsonWriter&)>& 写出);
    // Waits for every ticket; false when any is 0 or failed.
    static bool _等待(std::initializer_list<写入票> 票);
    bool _确保槽位目录(int64_t 槽位);

    // ---- Meta shard. The meta last handed over is kept per slot, so a save never reads the
    // meta file back (which would wait for its pending write).
    写入票 _更新元信息时间戳(int64_t 槽位);
    // Writes all six fields, keeping an existing "created_at" when asked.
    写入票 _保存_元信息(int64_t 槽位, bool 保留创建时间 = true);

    // ---- Slot shards: each writer gathers its dictionary and writes it; each reader reads the
    // file and, unless it is empty, hands it to the applier. Neither refreshes "updated_at".
    写入票 _保存_角色(int64_t 槽位);
    写入票 _保存_背包(int64_t 槽位);
    写入票 _保存_功法(int64_t 槽位);
    写入票 _保存_进度(int64_t 槽位);
    写入票 _保存_设置(int64_t 槽位);
    void _加载_角色(int64_t 槽位);
    void _加载_背包(int64_t 槽位);
    void _加载_功法(int64_t 槽位);
    void _加载_进度(int64_t 槽位);
    void _加载_设置(int64_t 槽位);
    // Gatherers (state -> shard) and appliers (non-empty shard -> state), 存档管理器_分片.cpp.
    engine::Dictionary _收集_角色();
    engine::Dictionary _收集_背包();
    // The inventory shard's text, byte for byte that of _收集_背包(), with no dictionary built.
    void _写出_背包(engine::JsonWriter& w);
    engine::Dictionary _收集_功法();
    engine::Dictionary _收集_进度();
    engine::Dictionary _收集_设置();
    void _应用_角色(const engine::Dictionary& 分片);
    void _应用_背包(const engine::Dictionary& 分片);
    void _应用_功法(const engine::Dictionary& 分片);
    void _应用_进度(const engine::Dictionary& 分片);
    void _应用_设置(const engine::Dictionary& 分片);
    // Sets the record's "词条" to a list of its object affixes: other elements are dropped
    // with a warning, a single object becomes a list of one, anything else an empty list.
    static void _清洗词条字段(engine::Dictionary& 记录);
    // The list of the inventory shard a bag entry is written in, as its index: a load brings
    // the bag back list by list, in this order.
    static size_t 背包分类序号(const engine::Dictionary& 物品);

    // ---- Checks (存档管理器_校验.cpp)
    void _执行数据合理性校验();
    void 执行加载后校验();
    void _兼容合并整理材料堆叠();
    void _兼容移除已删除物品();
    void _兼容转化已禁用残卷();
    // The last steps of reading the inventory shard, and of reading the skills shard.
    void _清理异常背包数据();
    void _迁移分解石为灵石();
    void _迁移旧存档功法();
    void _迁移光环等级();

    // ---- Device id and account data (存档管理器_账号.cpp)
    void _初始化UUID();
    void _初始化账号信息();
    // A non-empty object from the file replaces GlobalData's 账号数据 whole.
    void _加载_账号();
    // A deep copy of 账号数据 with "last_login" set to now; the slot is ignored. 后台 answers
    // true once handed over.
    bool _保存_账号(int64_t 槽位 = 0, 写入 方式 = 写入::后台);
    // The account write alone; 0 without GlobalData (nothing to write).
    写入票 _提交_账号();
    // The record of a new account.
    engine::Dictionary _新建账号数据() const;
    // The first account of a device: the new record's identity and login keys over what
    // 账号数据 already holds, so what was counted before (the newbie start's spirit stones)
    // stays.
    void _创建首个账号();
    // "<unix time as a real>_<random u32>".
    static std::string _生成设备UUID();

private:
    bool _槽位写入关闭 = false;
    bool _写入暂缓 = false;
    mutable bool _暂缓已记录 = false;
    bool _启动写入已完成 = false;
    bool _用户目录可写 = true;
    std::string _用户目录错误;
    // The files (by name: "player.json" of any slot is one kind) whose last write failed.
    // Each failing kind is logged once, and once more when it lands again.
    std::set<std::string, std::less<>> _写入失败文件;
    // The failed-shard list last reported by a 保存全部, so an auto-save failing the same way
    // every minute does not repeat it.
    std::string _上次保存失败;
    void _记录写入结果(const std::string& 绝对路径, const engine::WriterThread::Outcome& 结果);
    // True (after its one line) when the switch above refuses the operation.
    bool _拒绝槽位写入(int64_t 槽位, std::string_view 操作) const;
    // Whether the current slot's meta file exists, known without a file look-up every frame.
    // Reset by every operation that may create or remove it.
    enum class 已知 : uint8_t { 未知, 是, 否 };
    已知 _当前槽位存在 = 已知::未知;
    void _槽位已变(int64_t 槽位);
    // The skills shard as read while the skill table was empty: rebuilding from an empty table
    // would lose every learned skill, so it is written back unchanged until a table is there.
    engine::Dictionary _保留功法分片;
    bool _功法分片保留中 = false;
    std::map<int64_t, engine::Dictionary> _元信息缓存;
    engine::Dictionary _当前元信息(int64_t 槽位);
    void _写入元信息(int64_t 槽位, engine::Dictionary meta, 写入票& 票);
    // The end of a 保存全部: its lines and the signal.
    void _完成保存全部(int64_t 槽位, const std::string& 失败分片, bool 自动);
    bool _下次为自动保存 = false;
    // Removes the temp files of writes cut short by a killed process.
    void _清理残留临时文件();

    static SaveManager* instance_;
};
