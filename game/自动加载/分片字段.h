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

    // The ranges the game holds, for values read from a file. Each is far above what play
    // reaches, so a real save keeps its values, and every sum over them stays in range.
    //
    // Lifetime counters and talent points: any non-negative integer, as every sum over them saturates
    // (a cap below the int64 end would not survive the game's own counting past it).
    static constexpr int64_t 计数上限 = INT64_MAX;
    static constexpr int64_t 转生次数上限 = 1000000;
    static constexpr int64_t 等级上限 = 100000;        // talent, skill and gem levels
    static constexpr int64_t 效果值上限 = 1000;        // a pet's effect value in percent, either sign (shipped: up to 40)
    // One bag entry: a hundred full stacks, above any real bag (its categories hold 40 to 100
    // entries), so a stack an earlier version wrote past the count cap is split, not cut, and a
    // damaged count costs at most a hundred entries.
    static constexpr int64_t 物品数量上限 = int64_t{99999999} * 100;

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
    // An integer held to [最小, 最大]: a value outside takes the nearest end and is told in the
    // file's one out-of-range line (see 越界记录). 名 names the value in that line.
    static int64_t 范围整数(const engine::Dictionary& d, std::string_view 键, int64_t 默认, int64_t 最小,
                            int64_t 最大, std::string_view 位置);
    static int64_t 限制(const engine::Variant& 值, int64_t 最小, int64_t 最大, std::string_view 名);
    // d[键] held in place when it is a number out of range (a value in range is left as it is).
    static void 限制字段(engine::Dictionary& d, std::string_view 键, int64_t 最小, int64_t 最大,
                         std::string_view 名);

    // While one lives, the values clamped above are gathered for its file and logged in one
    // line when it goes: "[SaveManager] <file> 有 <n> 个数值超出可用范围，已限制：<name> <was>→<now>, …".
    // Outside of one, each clamp logs its own line.
    class 越界记录 {
    public:
        explicit 越界记录(std::string_view 文件);
        ~越界记录();
        越界记录(const 越界记录&) = delete;
        越界记录& operator=(const 越界记录&) = delete;
        void 记下(std::string_view 名, const engine::Variant& 原值, const engine::Variant& 新值);
        static 越界记录* 当前();

    private:
        std::string 文件_;
        std::string 明细_;
        int64_t 个数_ = 0;
        越界记录* 上一个_ = nullptr;
    };

    // Deep copies, so that the state never shares containers with the shard it came from.
    static engine::Dictionary 字典(const engine::Dictionary& d, std::string_view 键, std::string_view 位置);
    static engine::Array 列表(const engine::Dictionary& d, std::string_view 键, std::string_view 位置);
};
