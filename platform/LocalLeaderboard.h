#pragma once
// A local stand-in for the cloud-save add-on's leaderboard, started and left out with the
// cloud-save stand-in. It keeps, per account and region, the character's nickname, level and
// best clear in "cloud_local/leaderboard.json" of the per-user folder (written on the writer
// thread):
//
//   entries/<account id>@<region>: "账号", "用户名", "大区", "昵称", "等级", "通关次数",
//                                  "最佳通关" ({} or "难度", "难度名称", "地图", "地图名称", "关卡"),
//                                  "更新时间"
//
// The game tells it the standing through a source set at start-up, so this layer stays free of
// the game's own records. The board of a region ranks the best clear first (tier, then map, then
// stage), then the level.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "platform/LeaderboardManager.h"

namespace cloud {

class CloudSaveService;

class LocalLeaderboard : public LeaderboardManager {
public:
    static constexpr std::string_view 数据文件 = "cloud_local/leaderboard.json";
    static constexpr size_t 最多上榜 = 100;

    // The standing as the game knows it: "昵称", "等级", and the stage just won as "难度",
    // "难度名称", "地图", "地图名称", "关卡" ("关卡" missing or 0: no stage to count).
    using 成绩来源 = std::function<engine::Dictionary()>;

    LocalLeaderboard();
    ~LocalLeaderboard() override;
    std::string_view class_name() const override { return "LocalLeaderboard"; }

    void set_source(成绩来源 source) { source_ = std::move(source); }

    // ---- LeaderboardManager
    bool 是否可用() const override;
    void 打开排行榜() override;
    void 提交一次() override;
    void 提交通关分数() override;

    // The current region's entries, best first, at most 最多上榜, each with "名次" and "是我".
    engine::Array 榜单() const;
    // The shown name of the current region ("本地" without one).
    std::string 大区名称() const;
    // Whether clear a ranks above clear b; {} ranks below every clear.
    static bool 通关更好(const engine::Dictionary& a, const engine::Dictionary& b);
    // "困难 · 幽暗地穴 第3关", or "暂无通关" for {}.
    static std::string 通关描述(const engine::Dictionary& clear);

private:
    CloudSaveService* service() const;
    // "<account id>@<region>" of the logged-in account, "" when it cannot name an entry.
    std::string key() const;
    void load() const;
    void save() const;
    void submit(bool with_clear);

    成绩来源 source_;
    mutable engine::Dictionary entries_;
    mutable bool loaded_ = false;
};

}  // namespace cloud
