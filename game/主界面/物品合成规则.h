#pragma once
// The combining rules "数据/物品合成规则表.json": a list "合成规则" of rules, each with the
// ingredients "消耗材料" ({"编号", "数量"}) and the product "产出物品" ({"编号", "名称", "分类",
// "数量"}). Read afresh at every use, so a fetched copy takes effect at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

class 物品合成规则 {
public:
    static constexpr std::string_view 文件路径 = "数据/物品合成规则表.json";

    struct 规则 {
        bool 有 = false;
        int64_t 需要 = 1;  // units of the ingredient per batch
        std::string 产出编号;
        std::string 产出名称;
        std::string 产出分类;
        int64_t 产出数量 = 1;  // units of the product per batch
    };

    // The rules file, or an empty dictionary when it is missing or not a JSON object.
    static engine::Dictionary 读取();
    // The first rule, in file order, that lists the id among its ingredients (the first such
    // ingredient gives the need).
    static 规则 查找(const engine::Dictionary& 规则表, std::string_view 物品ID);
};
