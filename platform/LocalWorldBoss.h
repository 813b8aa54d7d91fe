#pragma once
// A local stand-in for the world-boss service of the cloud-save add-on, so that the hub's
// entry and the world-boss fight run without a server. It serves the account logged in with
// the cloud-save node beside it, and keeps each account's standing in
// "cloud_local/world_boss.json" of the per-user folder (atomic writes on the writer thread):
//
//   accounts/<account id>: "总伤害" (all reports), "本轮日期" + "本轮伤害" (today's round),
//                          "进入日期" + "进入次数" (today's admissions)
//
// The event is always open; a round ends at local midnight. Answers arrive after a short
// latency (game time unscaled), or at the end of the frame with a latency of 0.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "platform/ScriptedFailures.h"
#include "platform/WorldBossManager.h"

namespace cloud {

class CloudSaveService;

class LocalWorldBoss : public WorldBossManager {
public:
    static constexpr std::string_view 数据文件 = "cloud_local/world_boss.json";
    static constexpr int64_t 每日上限 = 3;
    static constexpr std::string_view 默认名称 = "远古巨兽";
    static constexpr int64_t 默认生命 = 999999999;

    LocalWorldBoss();
    ~LocalWorldBoss() override;
    std::string_view class_name() const override { return "LocalWorldBoss"; }

    // ---- Settings (tests and the run-mode set-up)
    void set_latency(double seconds) { latency_ = seconds < 0 ? 0 : seconds; }
    double latency() const { return latency_; }
    // The next call of the named operation ("拉取状态", "申请进入", "上报伤害") fails with message.
    void fail_next(std::string_view operation, std::string_view message = "网络异常，请稍后重试");
    // The event's switches as the status tells them.
    void set_event(bool open, bool running) {
        open_ = open;
        running_ = running;
    }
    // The boss's stats in the status; {} gives the built-in name and life.
    void set_boss(const engine::Dictionary& boss) { boss_ = boss; }

    // ---- WorldBossManager
    bool 是否可用() const override;
    void 拉取状态() override;
    void 申请进入() override;
    void 上报伤害(int64_t 伤害) override;

    // The logged-in account's record as kept ({} when there is none).
    engine::Dictionary 账号记录() const;
    // Seconds from the Unix time t to the next local midnight (1 to 86400).
    static int64_t 距本轮结束秒数(int64_t t);

private:
    template <class F>
    void answer(F f);
    bool take_failure(std::string_view operation, std::string& message);
    CloudSaveService* service() const;
    // The logged-in account's id when it can name a record, else "".
    std::string account() const;
    void load() const;
    void save() const;
    // The record of an account, with a finished round or admission day started anew.
    engine::Dictionary& record(const std::string& id);

    double latency_ = 0.25;
    bool open_ = true;
    bool running_ = true;
    engine::Dictionary boss_;
    ScriptedFailures failures_;
    mutable engine::Dictionary accounts_;
    mutable bool loaded_ = false;
};

}  // namespace cloud
