#pragma once
// The bag and save operations that the growth groups of GlobalData (skills, titles, rebirth,
// talents) call, gathered in one place: materials and spirit stones go through the bag's own
// operations, shards through SaveManager.
#include <cstdint>
#include <functional>
#include <string_view>

class GlobalData;

class 成长外部操作 {
public:
    // Pieces held of an item id (or name).
    static int64_t 物品数量(GlobalData& gd, std::string_view 物品标识);
    // Takes pieces of an item; false, changing nothing, when too few are held.
    static bool 移除物品(GlobalData& gd, std::string_view 物品标识, int64_t 数量);
    static int64_t 获取灵石(GlobalData& gd);
    static bool 消耗灵石(GlobalData& gd, int64_t 数量);
    static void 增加灵石(GlobalData& gd, int64_t 数量);
    // Saves one shard of the current slot ("player", "inventory", "skills").
    static void 保存分片(std::string_view 分片名);

    // Called with the shard name on every save request (tests count the writes with it);
    // empty removes it.
    using 保存监听 = std::function<void(std::string_view 分片名)>;
    static void 设置保存监听(保存监听 监听);
};
