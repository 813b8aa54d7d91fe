#pragma once
// Reward records ({"type", "count", "item_id", "name", "item_type", "equip_data",
// "relic_data"}) granted into GlobalData: the rules of the redeem-code dialog and of the daily
// sign-in, which read different fields with different defaults.
//
// A reward is granted whole or not at all: callers first test that every item of it fits in
// the bag (a full category would otherwise swallow it while the code or the day still counts).
#include <cstdint>
#include <string>

#include "engine/core/Variant.h"

class 奖励发放 {
public:
    enum class 规则 : uint8_t {
        兑换码,  // "灵石", "经验", "装备", "物品", "遗物"; a log line per grant
        签到,    // "灵石" and "物品"
    };

    // What a reward adds to the bag. False for a reward that adds nothing there (experience, a
    // type the rule does not grant, an item without id, no spirit stones).
    struct 放入需求 {
        std::string id;
        std::string 类型;
        int64_t 数量 = 0;
        bool 独立条目 = false;
    };
    static bool 所需放入(const engine::Dictionary& 奖励, 规则 r, 放入需求& 需求);

    // Whether every reward of the list fits into the bag as it stands, granted in order.
    static bool 全部可放入(const engine::Array& 奖励列表, 规则 r);
    static bool 可放入(const engine::Dictionary& 奖励, 规则 r);

    // Grants one reward without testing the bag. Answers whether it changed the player's
    // experience or level (the player shard then needs saving).
    static bool 发放(const engine::Dictionary& 奖励, 规则 r);

    struct 结果 {
        bool 经验变化 = false;
        engine::Array 未发放;  // the rewards that did not fit, in order
    };
    // Grants, in order, every reward that fits with the bag as the earlier ones left it.
    static 结果 发放可放入部分(const engine::Array& 奖励列表, 规则 r);

    // "灵石 ×1000", "初级功法 ×20", "经验 ×500": for telling the player what was not granted.
    static std::string 描述(const engine::Dictionary& 奖励, 规则 r);
    static std::string 描述列表(const engine::Array& 奖励列表, 规则 r);

    // Experience onto the player, with the level-ups it pays for; answers the levels gained.
    static int64_t 增加经验(int64_t 数量);
};
