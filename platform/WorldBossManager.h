#pragma once
// The world-boss service's node "/root/WorldBossManager" of the cloud-save add-on. Absent in
// the offline mode; callers look it up and show their closed notice without it. Each request
// answers later through its signal, never from inside the call, so a caller subscribes once
// before it asks.
#include <cstdint>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/scene/Node.h"

class WorldBossManager : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "WorldBossManager";

    WorldBossManager() : engine::Node(节点名) {}
    std::string_view class_name() const override { return "WorldBossManager"; }

    // (成功: bool, 数据: Dictionary). One record for both readers:
    //  - the hub: "state" {"名称", "等级", "活动进行中"}, "我的伤害", "我的排名", "下次结算时间"
    //    (Unix seconds) and "最近奖励" [{"rank", "damage", "reward"}];
    //  - the fight: "开启", "活动进行中", "剩余秒数" and "boss" {"等级", "攻击最小", "攻击最大",
    //    "防御", "名称", "最大生命"} (a 0 keeps the fight's own value).
    engine::Signal 状态加载完成{this, "状态加载完成"};
    // (成功: bool, 数据: Dictionary {"剩余次数", "每日上限"}, 错误: String).
    engine::Signal 进入申请完成{this, "进入申请完成"};
    // (成功: bool, 数据: Dictionary); exactly one for each 上报伤害, success or not.
    engine::Signal 伤害上报完成{this, "伤害上报完成"};

    // Whether this player can take part now (false when no account is logged in).
    virtual bool 是否可用() const = 0;
    // The boss's state and this player's standing; answers through 状态加载完成.
    virtual void 拉取状态() = 0;
    // Asks to start a fight today; answers through 进入申请完成.
    virtual void 申请进入() = 0;
    // Damage dealt since the amount last sent; answers through 伤害上报完成.
    virtual void 上报伤害(int64_t 伤害) = 0;

    // The node in the tree of `any`, or nullptr.
    static WorldBossManager* 查找(const engine::Node& any);
};
