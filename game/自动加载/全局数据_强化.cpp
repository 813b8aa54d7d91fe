// Enhancement paid from the bag: the attempt's four callbacks and the reset's refund.
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/自动加载/全局数据.h"
#include "game/装备强化.h"

using engine::Dictionary;

Dictionary GlobalData::背包执行强化(Dictionary 装备) {
    const std::string_view stone = 装备强化::强化石ID;
    // A level that costs nothing takes nothing: the consume operations refuse amounts of 0.
    return 装备强化::执行强化(
        装备, [this, stone](int64_t n) { return 获取物品数量(stone) >= n; },
        [this](int64_t n) { return 获取灵石() >= n; },
        [this, stone](int64_t n) { return n <= 0 || 消耗物品(stone, n); },
        [this](int64_t n) { return n <= 0 || 消耗灵石(n); },
        [this, stone](int64_t n) {
            if (n > 0 && !添加物品(stone, "强化石", n, "装备材料")) {
                engine::Log::warning(engine::format("[装备强化] 强化石未能全部退回（%d）", n));
            }
            return true;
        });
}

Dictionary GlobalData::背包重置强化(Dictionary 装备) {
    Dictionary result = 装备强化::重置强化(装备, [this](int64_t stones, int64_t spirit) {
        return 可全部放入({{"enhance_stone", "装备材料", stones}, {"stone_001", "材料", spirit}});
    });
    if (!result.get_bool("成功")) return result;
    const int64_t stones = result.get_int("返还强化石");
    const int64_t spirit = result.get_int("返还灵石");
    if (stones > 0) 添加物品(装备强化::强化石ID, "强化石", stones, "装备材料");
    if (spirit > 0) 增加灵石(spirit);
    return result;
}
