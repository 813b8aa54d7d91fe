#pragma once
// The leaderboard service's node "/root/LeaderboardManager", part of the cloud-save add-on and
// present exactly when it is; callers look it up and do nothing without it.
#include <string_view>

#include "engine/scene/Node.h"

class LeaderboardManager : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "LeaderboardManager";

    LeaderboardManager() : engine::Node(节点名) {}
    std::string_view class_name() const override { return "LeaderboardManager"; }

    // Whether submissions count now (an account is logged in).
    virtual bool 是否可用() const = 0;
    // Shows the leaderboard screen.
    virtual void 打开排行榜() = 0;
    // Sends the player's current standing once; no answer is awaited.
    virtual void 提交一次() = 0;
    // Sends the stage just won with the standing; no answer is awaited.
    virtual void 提交通关分数() = 0;

    // The node in the tree of `any`, or nullptr.
    static LeaderboardManager* 查找(const engine::Node& any);
};
