#pragma once
// The cloud-save add-on's battle-log reporter: it sends the drop statistics of a cleared map
// run. The fight looks for the node "/root/战斗日志上报", else makes one from the scene
// "addons/云存档插件/战斗日志上报" when the registry offers it; no run mode offers one yet, and
// without it nothing is reported.
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class BattleLogReporter : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "战斗日志上报";
    static constexpr std::string_view 场景路径 = "addons/云存档插件/战斗日志上报";

    BattleLogReporter() : engine::Node(节点名) {}
    std::string_view class_name() const override { return "BattleLogReporter"; }

    // The run's drop counters, the map, the clear time in seconds and the run's consumption
    // (item name to amount used). Fire and forget.
    virtual void 上报战斗日志(const engine::Dictionary& 掉落统计, std::string_view 地图名称, double 用时秒,
                              const engine::Dictionary& 消耗统计) = 0;
};
