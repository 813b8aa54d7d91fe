#pragma once
// Every affix a relic can carry: six general affixes (a plain stat by percent) and thirty skill
// affixes (special values that the fight's skills look up by name). Built in; never changed.
#include <string_view>

#include "engine/core/Variant.h"

class 遗物词条数据 {
public:
    // Fresh lists whose elements are the tables' own dictionaries: copy an entry before changing it.
    static engine::Array 获取通用词条池();
    static engine::Array 获取技能词条池();
    // A deep copy of the first entry with that id (general table first); empty when none.
    static engine::Dictionary 获取词条ById(std::string_view 编号);
    static engine::Array 获取所有词条();

    // The tables by name (shared, never to be changed by a caller).
    static const engine::Array& 通用遗物词条();
    static const engine::Array& 技能遗物词条();
};
