#pragma once
// The shard saves of the growth groups of GlobalData (skills, titles, rebirth, talents), through
// one place: SaveManager's current slot, with an optional observer.
#include <functional>
#include <string_view>

class 成长外部操作 {
public:
    // Saves one shard of the current slot ("player", "inventory", "skills").
    static void 保存分片(std::string_view 分片名);

    // Called with the shard name on every save request (tests count the writes with it);
    // empty removes it.
    using 保存监听 = std::function<void(std::string_view 分片名)>;
    static void 设置保存监听(保存监听 监听);
};
