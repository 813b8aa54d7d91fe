/*
 * Loads the combining rules through RemoteConfig and looks an item id up among their ingredients.
 * Neither step keeps state: the caller passes the table from the first call into the second, and a
 * failed read or search comes back as an empty result, not as an error.
 */
#include "game/主界面/物品合成规则.h"

#include <algorithm>

#include "platform/RemoteConfig.h"

using engine::Dictionary;
using engine::Variant;

Dictionary 物品合成规则::读取() {
    RemoteConfig* rc = RemoteConfig::instance();
    if (rc == nullptr) return Dictionary();
    const Variant v = rc->读取JSON(文件路径);
    return v.is_dict() ? v.as_dict() : Dictionary();
}

物品合成规则::规则 物品合成规则::查找(const Dictionary& 规则表, std::string_view 物品ID) {
    规则 out;
    // An ingredient whose 编号 is an empty string would otherwise match an item without an id.
    if (物品ID.empty()) return out;
    for (const Variant& r : 规则表.get_array("合成规则")) {
        if (!r.is_dict()) continue;
        for (const Variant& m : r.dict_ref().get_array("消耗材料")) {
            if (!m.is_dict() || m.dict_ref().get_string("编号") != 物品ID) continue;
            const Dictionary product = r.dict_ref().get_dict("产出物品");
            out.有 = true;
            // A need below one would divide the held count by zero or hand out products for free.
            out.需要 = std::max<int64_t>(1, m.dict_ref().get_int("数量", 1));
            out.产出编号 = product.get_string("编号");
            out.产出名称 = product.get_string("名称");
            out.产出分类 = product.get_string("分类");
            out.产出数量 = product.get_int("数量", 1);
            return out;
        }
    }
    return out;
}
