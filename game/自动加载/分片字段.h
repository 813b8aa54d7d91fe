#pragma once
// Typed reads of save-shard fields. A missing key takes its default silently; a value of the
// wrong type takes the default too, with a warning that names the type in capitals and shows
// a preview of the value, so that one bad field never stops the rest of a shard from loading.
//
// Numbers may come back from JSON as reals: an integer field takes the value cut toward zero.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

class 分片字段 {
public:
    static constexpr size_t 预览字符数 = 120;

    // The text form of a value, cut to at most n whole characters.
    static std::string 预览(const engine::Variant& 值, size_t n = 预览字符数);

    // "[SaveManager] <where> <key> 类型异常：<TYPE>，已使用默认值（值预览=<preview>）".
    static void 警告类型(std::string_view 位置, std::string_view 键, const engine::Variant& 值);

    // Each reads d[键]; 位置 names the record in the warning ("角色分片", "背包物品 <id>").
    static int64_t 整数(const engine::Dictionary& d, std::string_view 键, int64_t 默认, std::string_view 位置);
    static double 实数(const engine::Dictionary& d, std::string_view 键, double 默认, std::string_view 位置);
    // Numbers count as switches too (non-zero is on), as older files may hold 0 and 1.
    static bool 布尔(const engine::Dictionary& d, std::string_view 键, bool 默认, std::string_view 位置);
    static std::string 文本(const engine::Dictionary& d, std::string_view 键, std::string_view 默认,
                            std::string_view 位置);
    // A number kept as it came (INT or FLOAT), for values that may be either.
    static engine::Variant 数值(const engine::Dictionary& d, std::string_view 键, const engine::Variant& 默认,
                                std::string_view 位置);
    // Deep copies, so that the state never shares containers with the shard it came from.
    static engine::Dictionary 字典(const engine::Dictionary& d, std::string_view 键, std::string_view 位置);
    static engine::Array 列表(const engine::Dictionary& d, std::string_view 键, std::string_view 位置);
};
