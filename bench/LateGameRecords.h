/*
 * Builds equipment dictionaries from an index alone, so the same index gives the same record on
 * every run. Remainders of differing length pick slot, quality and tier, which mixes their
 * combinations from one record to the next.
 */
#pragma once
// Records shaped like a late-game save, shared by the benchmarks that build one.
#include <cstdint>
#include <string>

#include "engine/core/Variant.h"

namespace late_game {

using engine::Array;
using engine::Dictionary;

// Text and a number; plain concatenation trips a false GCC 12 -Wrestrict warning.
inline std::string cat(const char* text, int64_t n) {
    std::string out(text);
    out += std::to_string(n);
    return out;
}

// equipment_record() writes the lengths of these two lists out as % 5 and % 6, so a changed list
// needs its remainder changed too.
inline const char* const kQualities[] = {"白色", "蓝色", "黄色", "橙色", "红色"};
inline const char* const kSlots[] = {"武器", "衣服", "鞋子", "饰品", "头盔", "护手"};

inline Dictionary equipment_record(int i) {
    Array affixes;
    for (int a = 0; a < 5; ++a) {
        affixes.push_back(Dictionary{{"id", cat("w_0", a)},
                                     {"名称", "攻击力"},
                                     {"T级", cat("T", a % 9)},
                                     {"数值", 12.5 + a + i % 7},
                                     {"final_stats", Dictionary{{"攻击力_百分比", 3.25 + a}}}});
    }
    // For i = 9 this gives level 89, slot 饰品, quality 红色, 远古, T0 and 强化等级 9. A negative i would
    // index before the lists.
    return Dictionary{{"name", cat("玄铁重剑·", i)},
                      {"等级", 80 + i % 20},
                      {"icon", "res://资源/图标/装备/剑.png"},
                      {"slot", kSlots[i % 6]},
                      {"quality", kQualities[i % 5]},
                      {"special_quality", i % 9 == 0 ? "远古" : ""},
                      {"T级", cat("T", i % 9)},
                      {"base_stats", Dictionary{{"攻击力", 1200 + i}, {"生命值", 8000 + i}, {"防御力", 300 + i}}},
                      {"词条", affixes},
                      {"color", "#FF8000"},
                      {"强化等级", i % 11},
                      {"weapon_type", "剑"},
                      {"攻击类型", "近战"}};
}

}  // namespace late_game
