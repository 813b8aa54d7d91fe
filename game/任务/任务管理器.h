#pragma once
// QuestManager: the quest table, the player's quest state, the progress that game events make,
// the daily reset, claims with their rewards, the rows of the quest list and the "quest" entry
// of the progress shard. It also keeps four lifetime counters of GlobalData (clears, salvaged
// equipment, potions used, kills), which nothing else raises.
//
// Four kinds of quest: daily quests ("type" "daily"), daily chains ("loop", "reset_daily" true
// or missing), growth chains ("loop", "reset_daily" false) and achievements (any other type).
// A chain has stages and one cumulative counter; each stage target is a threshold on it.
//
// The members below are the state as the save and the quest list see it. The table is also
// held typed (one entry per object of the table, in order), so that a kill or a bag change
// walks plain structs instead of looking keys up in records.
//
// Source files: 任务管理器.cpp (table, progress, events, daily reset), 任务管理器_奖励.cpp
// (claims, rewards, list rows, counts, saved state).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class QuestManager : public engine::Node {
public:
    // The name under the tree root ("/root/QuestManager").
    static constexpr std::string_view 节点名 = "QuestManager";
    static constexpr std::string_view 默认配置路径 = "数据/任务配置.json";

    QuestManager();
    ~QuestManager() override;
    std::string_view class_name() const override { return "QuestManager"; }

    // The live singleton, or nullptr.
    static QuestManager* instance();

    // Start-up step 8: table, listeners, daily-reset test, growth seeding.
    void _ready() override;

    // ---- Signals of the quest list
    engine::Signal 任务进度更新{this, "任务进度更新"};  // no arguments
    engine::Signal 任务可领取{this, "任务可领取"};      // 任务ID (string)
    engine::Signal 任务领取成功{this, "任务领取成功"};  // 任务 (the quest record)

    // ---- Table
    std::string 配置路径{默认配置路径};
    // The file's array, taken whole; elements that are not objects are skipped everywhere.
    engine::Array 全部任务;

    // ---- State
    engine::Dictionary 任务进度;  // id -> progress of achievements
    engine::Dictionary 每日进度;  // id -> today's progress of daily quests
    engine::Array 已领取任务;     // claimed quests that are not chains
    int64_t 上次每日重置 = 0;     // Unix seconds of the last daily-reset test
    engine::Dictionary 轮询进度;  // id -> cumulative progress of a chain
    engine::Dictionary 轮询阶段;  // id -> index of the chain's current stage
    engine::Array 轮询已完成;     // completed chains

    // ---- Outward operations
    // Called by the battle manager once per counted death.
    void 记录击杀();
    // Claims a quest, or the current stage of a chain. False when nothing was claimed.
    bool 领取奖励(std::string_view 任务ID);
    // Rows of one tab ("daily", "growth", "achievement"), claimable first, then by "order".
    engine::Array 获取任务列表(std::string_view 页签);
    int64_t 获取可领取数量(std::string_view 页签);
    int64_t 可领取数量();
    // The "quest" entry of the progress shard, and back.
    engine::Dictionary 导出存档数据() const;
    void 导入存档数据(const engine::Dictionary& 数据);

    // ---- Inner operations
    void _加载任务配置();
    // Replaces the table and rebuilds the indexes; the state stays as it is.
    void _设置任务表(const engine::Array& 表);
    void _绑定事件();
    void _检查每日重置();
    void _重置每日任务();
    void _初始化成长任务进度();
    int64_t _获取进度(std::string_view 任务ID) const;
    void _设置进度(std::string_view 任务ID, int64_t 值);
    bool _任务已领取(std::string_view 任务ID) const;
    bool _任务已完成(std::string_view 任务ID) const;
    // Advances the quests of a progress event ("击杀怪物", "获得灵石", ...) by the increment.
    void _推进任务(std::string_view 事件, int64_t 增量);
    void _检查装备收集任务();
    static std::string _推断物品类型(std::string_view 物品ID);

    // ---- Listeners
    void _on_战斗结束(const engine::Variant& 数据);
    void _on_灵石获得(const engine::Variant& 数据);
    void _on_等级提升(const engine::Variant& 数据);
    void _on_功法解锁(const engine::Variant& 数据);
    void _on_功法操作(const engine::Variant& 数据);
    void _on_装备分解(const engine::Variant& 数据);
    void _on_药剂使用(const engine::Variant& 数据);
    void _on_灵石消耗(const engine::Variant& 数据);
    void _on_物品更新(const engine::Variant& 数据);

private:
    enum class 事件 : uint8_t {
        战斗通关,
        获得灵石,
        角色等级,
        学习功法,
        功法操作,
        分解装备,
        使用药剂,
        消耗灵石,
        击杀怪物,
        装备收集,
        其他,  // empty or unknown: never advances
    };
    static constexpr size_t 事件数 = static_cast<size_t>(事件::其他);
    enum class 种类 : uint8_t { 每日任务, 每日轮询, 成长轮询, 成就 };

    struct 条目 {
        engine::Dictionary 记录;  // the table's record itself (it carries "_claimed_stages")
        std::string id;
        std::string 前置;
        事件 事件类型 = 事件::其他;
        种类 类别 = 种类::成就;
        int64_t 目标 = 1;
        int64_t 解锁等级 = 0;
        bool 每日保留领取 = false;  // a daily quest whose claim survives the reset
        bool 只计橙色 = false;      // a collection quest that counts orange entries only
        bool 读取数值 = false;      // progress read from the level or the skill count
        std::vector<int64_t> 阶段目标;
        bool 是轮询() const { return 类别 == 种类::每日轮询 || 类别 == 种类::成长轮询; }
    };

    struct 名称哈希 {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    static 事件 _事件类型(std::string_view 名称);
    const 条目* _查找(std::string_view 任务ID) const;
    bool _已开放(const 条目& e) const;
    int64_t _阶段索引(std::string_view 任务ID) const;
    int64_t _轮询累计(std::string_view 任务ID) const;
    bool _阶段已领取(const 条目& e, int64_t 阶段) const;
    bool _在轮询已完成(std::string_view 任务ID) const;
    void _加入轮询已完成(std::string_view 任务ID);
    int64_t _成长读数(事件 类型) const;
    // Moves a growth chain's index past the stages that the value meets and that are claimed.
    int64_t _越过已领阶段(const 条目& e, int64_t 索引, int64_t 值) const;
    void _推进(事件 类型, int64_t 增量);
    void _推进轮询任务(const 条目& e, int64_t 增量);
    void _按事件推进(const engine::Variant& 数据, 事件 类型, bool 计入累计);

    // Claims and rewards (任务管理器_奖励.cpp). A reward list is drawn first (random amounts),
    // then tested against the bag, then granted, so that a claim never grants part of it.
    struct 奖励项 {
        bool 灵石 = false;
        bool 随机 = false;
        std::string id, 名称, 类型;
        int64_t 数量 = 0, 最小 = 0, 最大 = 0;
    };
    bool _领取轮询任务(const 条目& e);
    static void _准备奖励(const engine::Array& 奖励, std::vector<奖励项>& 计划);
    static void _准备单个奖励(const engine::Dictionary& 奖励, std::vector<奖励项>& 计划);
    // False, with a message, when the bag cannot take every item of the plan.
    bool _奖励可放入(const std::vector<奖励项>& 计划, std::string_view 任务ID) const;
    static void _发放单个奖励(const 奖励项& 项);
    void _保存进度分片();
    engine::Dictionary _构建轮询任务条目(const 条目& e) const;

    std::vector<条目> _条目;
    // id -> index in _条目 of its record (a later record with the same id wins).
    std::unordered_map<std::string, size_t, 名称哈希, std::equal_to<>> _按ID索引;
    // Per event, the entries of its quests in table order, each id once.
    std::array<std::vector<size_t>, 事件数> _按事件分组;
    bool _已绑定 = false;
    bool _领取中 = false;  // rewards of a claim are being granted

    static QuestManager* instance_;
};
