#pragma once
// CloudSaveManager: keeps a save slot as a cloud archive of the store SDK (TapSdk, Android
// only), for a player logged in to the store. An upload stages the slot's signed whole-save
// export as a file and hands its path to the SDK with metadata; an upload is skipped when the
// key shards have not changed since the last upload of this process; archive data that arrives
// outside a comparison is restored into a slot once its signature checks out.
//
// One pending operation at a time: the SDK's answers carry no request id, so each answer is
// taken for the operation pending when it arrives, and a new request replaces a running one.
//
// Start-up step 9. The SDK's signals are connected when its node exists.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class TapSdk;

class CloudSaveManager : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "CloudSaveManager";
    static constexpr double 自动上传间隔 = 50.0;

    CloudSaveManager();
    ~CloudSaveManager() override;
    std::string_view class_name() const override { return "CloudSaveManager"; }

    static CloudSaveManager* instance();

    void _ready() override;
    // Counts the auto-upload cooldown down on game time.
    void _process(double delta) override;

    // ---- Signals
    engine::Signal 上传完成{this, "上传完成"};        // (成功 bool, 信息 text)
    engine::Signal 下载完成{this, "下载完成"};        // (成功 bool, 信息 text)
    engine::Signal 列表加载完成{this, "列表加载完成"};  // (存档列表 list)

    // ---- Requests; a slot of -1 means SaveManager's current slot
    // On Android, with the SDK's node under the root, reporting a login.
    bool 是否可用();
    // Compares with the known archive first; without one, asks the list (update or create).
    void 上传存档(int64_t 槽位 = -1);
    void 更新云端存档(std::string_view 存档UUID, int64_t 槽位 = -1);
    void 下载存档(std::string_view 存档UUID, std::string_view 文件ID, int64_t 目标槽位 = -1);
    void 获取存档列表();
    // As 上传存档, silently and at most once per 自动上传间隔 seconds of game time.
    void 尝试自动上传(int64_t 槽位 = -1);

    // ---- State (in memory only; empty at every start)
    // "", "upload", "download", "list", "upload_list", "manual_compare", "auto_list", "auto_compare".
    std::string _当前操作;
    // "槽位"; for an upload also "存档文件路径" and the "关键数据hash" of what was staged.
    engine::Dictionary _操作参数;
    std::string _云端存档UUID;
    std::string _云端存档FileId;
    double _自动上传冷却 = 0.0;
    std::string _上次上传数据hash;

    // ---- Helpers, public for tests
    // SHA-256 of the compact JSON of the slot's "player", "inventory", "skills", "progress".
    static std::string 计算关键数据hash(int64_t 槽位);
    // "slot", "name" "save_%d_lv%d", "summary" "槽位%d | %s Lv.%d", "playtime".
    static engine::Dictionary 构建元数据(int64_t 槽位);
    // "等级", "经验", "灵石", "背包物品数", "最高关卡" of a whole-save export.
    static engine::Dictionary 数据摘要(const engine::Dictionary& 导出);
    // "cloud_upload_%d.json" in the per-user folder.
    static std::string 暂存文件路径(int64_t 槽位);

    // ---- SDK answers (connected to the SDK's signals)
    void _on_archive_created(const std::string& 文本);
    void _on_archive_updated(const std::string& 文本);
    void _on_archive_list(const std::string& 文本);
    void _on_archive_data(const std::string& base64);
    void _on_error(int64_t 代码, const std::string& 信息);
    void _on_login_result(int64_t 代码, const std::string& 文本);

private:
    TapSdk* _sdk();
    void _连接SDK(TapSdk* sdk);
    static int64_t _解析槽位(int64_t 槽位);
    int64_t _参数槽位() const;
    void _设为空闲();
    // Writes the signed export; false (nothing staged) when the file cannot be written.
    bool _暂存(int64_t 槽位, std::string& 绝对路径, std::string& 数据hash);
    void _删除暂存文件();
    void _创建云端存档(int64_t 槽位);
    void _请求比较或列表(int64_t 槽位, bool 自动);
    void _记录上传结果();
    void _输出变化日志(const engine::Dictionary& 云端数据, int64_t 槽位);

    static CloudSaveManager* instance_;
};
