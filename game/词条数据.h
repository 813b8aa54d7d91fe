#pragma once
// Equipment affix tables: tiers, quality tables, the affix pools of every slot and the rules
// that turn an affix definition into the values stored on a piece.
//
// The pools exist twice: as typed rows (what the generator draws from, with no allocation and
// no dictionary look-ups) and as the shared dictionaries that screens read. Both come from the
// same rows, and both go through the same value rules.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

class 词条数据 {
public:
    // ---- typed form -------------------------------------------------------------------
    struct 区间 {
        int64_t 最小 = 0;
        int64_t 最大 = 0;
    };
    struct 等级段 {
        int64_t 低 = 0;
        int64_t 高 = 0;
        区间 范围;
    };
    enum class 属性类型 : uint8_t { 固定, 百分比, 特殊, 其他 };
    // The stepped range; defaults as the tables define them.
    struct 成长配置 {
        double 基础等级 = 10;
        double 步长 = 5;
        double 最小值基础 = 0;
        double 最大值基础 = 0;
        double 每步最小值增量 = 0;
        double 每步最大值增量 = 0;
        double 最大值上限 = 999;
    };
    // One attribute as the value rules see it, whatever it was read from.
    struct 属性视图 {
        std::string_view 名称;
        属性类型 类型 = 属性类型::固定;
        int64_t 默认值 = 0;
        const 成长配置* 成长 = nullptr;
        std::span<const 等级段> 段表;
        bool 有基础 = false;
        区间 基础;
        bool 有每级成长 = false;
        区间 每级成长;
        bool 有上限 = false;
        int64_t 上限 = 0;
    };

    // A built-in attribute row (at most five level bands).
    struct 属性行 {
        std::string_view 名称;
        属性类型 类型 = 属性类型::固定;
        区间 基础;
        uint8_t 段数 = 0;
        std::array<等级段, 5> 段{};
        bool 有每级成长 = false;
        区间 每级成长;
        bool 有上限 = false;
        int64_t 上限 = 0;

        constexpr 属性行 成长(int64_t lo, int64_t hi) const {
            属性行 c = *this;
            c.有每级成长 = true;
            c.每级成长 = {lo, hi};
            return c;
        }
        constexpr 属性行 封顶(int64_t cap) const {
            属性行 c = *this;
            c.有上限 = true;
            c.上限 = cap;
            return c;
        }
        属性视图 视图() const;
    };
    // A built-in affix row.
    struct 词条行 {
        std::string_view 编号;
        std::string_view 名称;
        std::string_view 描述;
        int64_t 最低等级 = 0;  // 0: not given (counts as 1)
        uint8_t 属性数 = 0;
        std::array<属性行, 2> 属性{};
        bool 特殊 = false;  // id begins with one of the special prefixes
    };

    enum class 部位 : uint8_t { 武器, 衣服, 鞋子, 头盔, 护手, 饰品, 无 };
    static 部位 解析部位(std::string_view 部位名);
    static std::string_view 部位名(部位 p);

    // Rows of a slot's pools, in pool order.
    static std::span<const 词条行* const> 常规池行(部位 p);
    static std::span<const 词条行* const> 特殊池行(部位 p);

    // Tier index 0 ("T8", worst) .. 8 ("T0", best).
    static constexpr int T级数 = 9;
    static std::string_view T级名(int 序号);
    static int T级序号(std::string_view T级);  // -1 when not a tier name
    static double T级倍率值(int 序号);
    // Index of the first of the level's three candidate tiers.
    static int 候选起点(int64_t 等级);
    static int 随机T级序号(int64_t 等级);

    // Values of one built-in row at a level and tier multiplier, added to 输出.
    static void 计算行属性(const 词条行& 行, int64_t 等级, double 倍率, engine::Dictionary& 输出);
    // The value of one attribute (the shared rule of every front end).
    static int64_t 计算属性值(const 属性视图& 属性, int64_t 等级, double 倍率, bool 特殊词条);
    // "_固定", "_百分比" or "" by kind.
    static std::string_view 键后缀(属性类型 t);
    static bool 是特殊编号(std::string_view 编号);

    // Dictionary form of a built-in row (a new dictionary).
    static engine::Dictionary 行转字典(const 词条行& 行);

    // ---- operations ---------------------------------------------------------------------
    static engine::Array 获取等级T级候选(int64_t 等级);
    static std::string 随机T级(int64_t 等级);
    static double 获取T级倍率(std::string_view T级);
    static int64_t 获取武器基础攻击(int64_t 武器基础值, int64_t 等级, std::string_view T级 = "T6");
    static engine::Dictionary 计算词条最终属性(const engine::Dictionary& 词条, int64_t 等级,
                                              std::string_view T级 = "T6");
    static int64_t 获取品质词条数(std::string_view 品质);
    static engine::Array 获取特殊品质词条范围(std::string_view special_quality);
    static double 获取特殊品质倍率(std::string_view special_quality, std::string_view 属性名 = "");
    static std::string 尝试生成特殊品质(std::string_view quality, int64_t 等级);
    static std::string 获取品质显示色(std::string_view quality, std::string_view special_quality = "");
    static engine::Dictionary 随机武器类型();
    static engine::Array 获取词条池(std::string_view 部位名);
    static engine::Array 获取特殊词条池(std::string_view 部位名);

    static constexpr double 基础攻击速度 = 1.5;

    // ---- tables by name (shared, never to be changed by a caller) -----------------------
    static const engine::Array& _T级序列();
    static const engine::Dictionary& T级倍率();
    static const engine::Dictionary& 品质词条数();
    static const engine::Dictionary& 特殊品质词条数();
    static const engine::Dictionary& 特殊品质属性倍率();
    static const engine::Dictionary& 特殊品质上限属性倍率();
    static const engine::Array& 上限属性列表();
    static const engine::Dictionary& 品质色值();
    static const engine::Dictionary& 特殊品质色值();
    static const engine::Array& 武器类型();

    static const engine::Array& 武器词条();
    static const engine::Array& 护甲词条();
    static const engine::Array& 衣服独有词条();
    static const engine::Array& 鞋子独有词条();
    static const engine::Array& 护手独有词条();
    static const engine::Array& 饰品词条();
    static const engine::Array& 通用特殊词条();
    static const engine::Array& 护甲特殊词条();
    static const engine::Array& 衣服特殊词条();
    static const engine::Array& 饰品特殊词条();
    static const engine::Array& 特殊词条();

    // ---- typed quality helpers for the generator ----------------------------------------
    enum class 品质 : uint8_t { 白色, 蓝色, 黄色, 橙色, 红色, 其他 };
    enum class 特殊品质 : uint8_t { 无, 先祖, 远古, 太古 };
    static 品质 解析品质(std::string_view q);
    static 特殊品质 解析特殊品质(std::string_view g);  // 无 for "" and any unknown text
    static std::string_view 特殊品质名(特殊品质 g);
    static 区间 品质词条数区间(品质 q);          // {1, 1} for 其他
    static 区间 特殊品质词条数区间(特殊品质 g);  // {0, 0} for 无
    static double 特殊品质倍率值(特殊品质 g, bool 上限属性);
    static 特殊品质 随机特殊品质(品质 q, int64_t 等级);
    static std::string_view 品质色(std::string_view quality, std::string_view special_quality);

    struct 武器类型行 {
        std::string_view 编号;
        std::string_view 名称;
        std::string_view 图标;
        std::string_view 攻击类型;
        int64_t 基础攻击力;
    };
    static std::span<const 武器类型行> 武器类型行表();
    static const 武器类型行& 随机武器类型行();
};
