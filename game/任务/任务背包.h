#pragma once
// The quest rewards' road into the bag: spirit stones, items, and a room test that lets a
// claim refuse before it grants anything. One place, so that the rewards do not depend on
// how the bag files its entries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace 任务背包 {

struct 放入项 {
    std::string id;
    std::string 类型;
    int64_t 数量 = 0;
};

// Whether every unit of every item would be placed, in the given order, with the bag as it
// stands. Changes nothing.
bool 可全部放入(const std::vector<放入项>& 项目);
// GlobalData's 增加灵石: nothing for 0 or less.
void 增加灵石(int64_t 数量);
// GlobalData's 添加物品; answers whether every unit was placed.
bool 添加物品(std::string_view 物品ID, std::string_view 名称, int64_t 数量, std::string_view 类型);

}  // namespace 任务背包
