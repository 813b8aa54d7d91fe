/*
 * Holds the affix, tier, quality and grade tables and turns a level into rolled stat values. The
 * rows are compile-time constants. Draws go through pools of pointers to them, while the tables by
 * name are dictionaries made from the same rows on first use. Built-in rows and affixes given as
 * dictionaries are both reduced to a 属性视图, so one function, 计算属性值, decides every affix value. Enum
 * values serve as table indexes throughout, so the order of the enums and of the tables must
 * change together.
 */
#include "game/词条数据.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;

namespace {

using 行 = 词条数据::词条行;
using 属 = 词条数据::属性行;
using 段 = 词条数据::等级段;
using 类 = 词条数据::属性类型;

// Leaves the band count at 0, which is how 视图() later knows that the base range applies.
constexpr 属 attr(std::string_view 名称, 类 类型, int64_t lo, int64_t hi) {
    属 a;
    a.名称 = 名称;
    a.类型 = 类型;
    a.基础 = {lo, hi};
    return a;
}

// The bands go into a fixed array in the row. The tables are evaluated at compile time, so too
// many bands stop the build instead of writing past the end.
constexpr 属 attr(std::string_view 名称, 类 类型, std::initializer_list<段> bands) {
    属 a;
    a.名称 = 名称;
    a.类型 = 类型;
    for (const 段& b : bands) a.段[a.段数++] = b;
    return a;
}

// The prefix decides how values are rolled, not just how an affix is labelled: a percent stat of a
// special affix keeps its rolled value and ignores the tier. "t_01" is regular, "ts_01" is
// special.
constexpr bool special_id(std::string_view id) {
    return id.starts_with("sw_") || id.starts_with("gs_") || id.starts_with("ts_");
}

// The special flag is derived from the id, so renaming a row can change its values. A minimum
// level of 0 means no limit.
constexpr 行 row(std::string_view id, std::string_view 名称, std::string_view 描述, 属 a, int64_t 最低 = 0) {
    行 r;
    r.编号 = id;
    r.名称 = 名称;
    r.描述 = 描述;
    r.最低等级 = 最低;
    r.属性数 = 1;
    r.属性[0] = a;
    r.特殊 = special_id(id);
    return r;
}

// For affixes with two stats; it has no minimum level, so such rows can be drawn from level 1.
constexpr 行 row(std::string_view id, std::string_view 名称, std::string_view 描述, 属 a, 属 b) {
    行 r = row(id, 名称, 描述, a);
    r.属性数 = 2;
    r.属性[1] = b;
    return r;
}

constexpr 类 固定 = 类::固定;
constexpr 类 百分比 = 类::百分比;
constexpr 类 特殊 = 类::特殊;

// Level bands shared by most range-like special affixes.
constexpr std::initializer_list<段> 段K = {{1, 99, {1, 1}}, {100, 199, {1, 2}}, {200, 999, {1, 3}}};

// 锋利 at level 10 ranges from 16 ((2 + 3 × 10) × 0.5, tier T8) to 30 ((4 + 4 × 10) × 0.7 = 30.8,
// tier T6).
constexpr 行 武器词条行[] = {
    row("w_01", "锋利", "刀刃经过精心打磨", attr("攻击力", 固定, 2, 4).成长(3, 4)),
    row("w_02", "强化", "结构强化，威力倍增", attr("攻击力", 百分比, {{1, 49, {10, 30}}, {50, 999, {30, 50}}})),
    row("w_03", "迅捷", "出手更快一步",
        attr("攻击速度", 百分比, {{1, 49, {10, 30}}, {50, 99, {30, 70}}, {100, 999, {50, 70}}})),
    row("w_04", "致命", "招招命中要害", attr("暴击率", 百分比, {{1, 49, {5, 15}}, {50, 999, {15, 40}}})),
    row("w_05", "暴怒", "暴击时伤害更加致命", attr("暴击伤害", 百分比, {{1, 49, {10, 30}}, {50, 999, {20, 50}}})),
    row("w_06", "嗜血", "造成伤害时恢复生命", attr("生命偷取", 百分比, 5, 9), 50),
    row("w_07", "破甲", "无视目标部分防御",
        attr("破甲", 百分比, {{1, 49, {5, 10}}, {50, 99, {10, 20}}, {100, 999, {20, 30}}})),
};

// Shared by clothes, shoes, helmet and gloves. A change here reaches all four slots.
constexpr 行 护甲词条行[] = {
    row("a_01", "坚韧", "材质坚不可摧", attr("防御力", 固定, 4, 4).成长(12, 12)),
    row("a_02", "铁壁", "身披重甲，刀枪不入",
        attr("防御力", 百分比, {{1, 49, {5, 10}}, {50, 99, {10, 20}}, {100, 9999, {20, 30}}})),
    row("a_09", "灵巧", "身法灵动，闪避如风", attr("闪避值", 固定, 4, 4).成长(12, 12)),
    row("a_10", "飘忽", "步伐飘忽，难以捉摸",
        attr("闪避值", 百分比, {{1, 49, {5, 10}}, {50, 99, {10, 20}}, {100, 9999, {20, 30}}})),
    row("a_03", "厚实", "极大提升生命上限", attr("生命值", 固定, 18, 22).成长(5, 6)),
    row("a_04", "生机", "生机盎然，持续恢复", attr("生命恢复", 固定, 2, 4).成长(3, 4)),
    row("a_07", "强韧", "体魄强健，生命上限大幅提升",
        attr("生命值", 百分比, {{1, 49, {5, 10}}, {50, 99, {10, 20}}, {100, 9999, {20, 40}}})),
};

// 生命恢复 as a percent is one of the stats that always store 5, so the range 1 to 5 does not show in
// the result.
constexpr 行 衣服独有词条行[] = {
    row("a_06", "血息", "每秒恢复最大生命的一定比例", attr("生命恢复", 百分比, 1, 5)),
};

// 移动速度 has no lower limit of its own, so a roll of 5 at tier T8 is stored as 2 (5 × 0.5, cut
// down).
constexpr 行 鞋子独有词条行[] = {
    row("a_05", "轻盈", "身轻如燕", attr("移动速度", 百分比, 5, 30)),
};

constexpr 行 护手独有词条行[] = {
    row("g_01", "铁拳", "攻击力提升",
        attr("攻击力", 百分比, {{1, 49, {5, 20}}, {50, 99, {20, 30}}, {100, 999, {30, 50}}})),
    row("g_02", "疾风", "攻击速度提升",
        attr("攻击速度", 百分比, {{1, 49, {5, 20}}, {50, 99, {20, 30}}, {100, 999, {30, 50}}})),
};

// 回灵 combines bands, growth and a cap. At level 20 it gives at least 15 ((10 + 20) × 0.5), while
// the best roll of 42 ((20 + 40) × 0.7) is cut to 30.
constexpr 行 饰品词条行[] = {
    row("t_01", "聚灵", "灵力源源不绝", attr("最大灵力", 固定, 3, 5).成长(2, 3).封顶(220)),
    row("t_02", "回灵", "战斗时灵力持续恢复",
        attr("灵力恢复", 固定, {{1, 19, {5, 10}}, {20, 99, {10, 20}}}).成长(1, 2).封顶(30)),
    row("t_05", "精准", "命中要害的几率提升", attr("暴击率", 百分比, 2, 5)),
    row("t_06", "灵息", "每秒恢复最大灵力的一定比例", attr("灵力恢复", 百分比, 1, 5)),
    row("t_07", "凝神", "技能冷却时间缩短", attr("冷却缩减", 百分比, 5, 15)),
    row("t_08", "锐锋", "灵力注入，攻击力提升", attr("攻击力", 固定, 4, 6).成长(3, 4)),
    row("t_09", "疾风", "身法灵动，攻击速度提升",
        attr("攻击速度", 百分比, {{1, 49, {10, 30}}, {50, 99, {30, 70}}, {100, 999, {50, 70}}})),
    row("t_10", "强韧", "体魄强健，生命值提升", attr("最大生命", 固定, 4, 6).成长(5, 6)),
};

// Percent stats on special ids: the rolled number is stored as it is, whatever the tier.
constexpr 行 通用特殊词条行[] = {
    row("gs_01", "活力", "最大生命值额外提升", attr("生命值", 百分比, 10, 30)),
    row("gs_02", "聚能", "最大灵力值额外提升", attr("灵力值", 百分比, 10, 30)),
    row("gs_03", "坚甲", "防御力额外提升", attr("防御力", 百分比, 10, 30)),
    row("gs_04", "持久", "药剂Buff持续时间延长", attr("Buff持续时间", 百分比, 20, 50)),
};

// The minimum level keeps both rows out of the draw below level 500; until then armour pieces draw
// from the four general rows.
constexpr 行 护甲特殊词条行[] = {
    row("gs_05", "近战庇护", "受到近战敌人伤害降低（500级后出现）", attr("近战减伤", 百分比, 10, 20), 500),
    row("gs_06", "远程庇护", "受到远程敌人伤害降低（500级后出现）", attr("远程减伤", 百分比, 10, 20), 500),
};

constexpr 行 饰品特殊词条行[] = {
    row("ts_01", "悟道", "击杀怪物时额外获得经验", attr("经验获取", 百分比, 10, 30)),
};

// These values skip tier multiplier and lower limit and are stored under the bare stat name.
// Levels beyond the last band reuse the highest one, so 分身援助 at level 600 still rolls 1 to 2.
constexpr 行 特殊词条行[] = {
    row("sw_01", "飓风", "旋风斩范围扩大", attr("旋风斩范围", 特殊, 段K)),
    row("sw_02", "连珠", "火球术命中更多目标", attr("火球术目标数", 特殊, 1, 3)),
    row("sw_03", "山崩", "崩山击溅射范围扩大", attr("崩山击范围", 特殊, 段K)),
    row("sw_04", "旋风增伤", "旋风斩伤害提升", attr("旋风斩伤害", 特殊, 10, 30)),
    row("sw_05", "崩山增伤", "崩山击伤害提升", attr("崩山击伤害", 特殊, 10, 30)),
    row("sw_06", "火球增伤", "火球术伤害提升", attr("火球术伤害", 特殊, 10, 30)),
    row("sw_09", "焰墙", "火墙范围扩大", attr("火墙范围", 特殊, 段K)),
    row("sw_10", "烈焰增伤", "火墙伤害提升", attr("火墙伤害", 特殊, 10, 30)),
    row("sw_07", "烈火溅射", "烈火刀法攻击目标增加", attr("烈火刀法目标数", 特殊, 1, 3)),
    row("sw_08", "烈火专注", "烈火刀法特殊效果概率提升", attr("烈火刀法概率", 特殊, 10, 30)),
    row("sw_27", "雷霆溅射", "雷霆刀法攻击目标增加", attr("雷霆刀法目标数", 特殊, 1, 3)),
    row("sw_28", "雷霆专注", "雷霆刀法特殊效果概率提升", attr("雷霆刀法概率", 特殊, 10, 30)),
    row("sw_11", "长臂", "普通攻击距离增加", attr("普攻距离", 特殊, 段K)),
    row("sw_12", "双焰", "火墙数量额外+1,火墙伤害-50%", attr("火墙数量", 特殊, 2, 2), attr("火墙伤害", 特殊, -50, -50)),
    row("sw_13", "分身数量", "分身攻击目标数量增加", attr("分身攻击目标数", 特殊, 段K)),
    row("sw_14", "分身专注", "分身攻击特殊效果概率提升", attr("分身攻击概率", 特殊, 10, 30)),
    row("sw_15", "连击强化", "分身攻击额外攻击1-2段", attr("分身攻击段数", 特殊, 1, 2)),
    row("sw_16", "发飙伤害", "我发飙了伤害提升10-30%", attr("我发飙了伤害", 特殊, 10, 30)),
    row("sw_17", "残影之舞", "我发飙了残影数量增加", attr("我发飙了残影", 特殊, 段K)),
    row("sw_18", "分身援助", "快来帮忙分身数量增加", attr("快来帮忙分身数", 特殊, {{1, 49, {1, 1}}, {50, 500, {1, 2}}})),
    row("sw_19", "持久协作", "快来帮忙分身持续时间延长", attr("快来帮忙时长", 特殊, {{1, 49, {1, 2}}, {50, 500, {2, 3}}})),
    row("sw_20", "强力分身", "快来帮忙分身伤害提升", attr("快来帮忙伤害", 特殊, {{1, 49, {10, 20}}, {50, 500, {20, 30}}})),
    row("sw_21", "闪电连锁", "闪电链连锁数增加", attr("闪电链连锁数", 特殊, 1, 3)),
    row("sw_22", "闪电增伤", "闪电链伤害提升", attr("闪电链伤害", 特殊, 10, 30)),
    row("sw_23", "闪电范围", "闪电链连锁范围扩大", attr("闪电链范围", 特殊, 段K)),
    row("sw_24", "远射", "开枪攻击距离增加", attr("开枪范围", 特殊, 段K)),
    row("sw_25", "弹幕", "开枪子弹数量增加", attr("开枪子弹", 特殊, 段K)),
    row("sw_26", "枪械增伤", "开枪伤害提升", attr("开枪伤害", 特殊, {{1, 49, {10, 20}}, {50, 999, {20, 30}}})),
    row("sw_29", "神罚增伤", "神罚伤害提升10-30%", attr("神罚伤害", 特殊, 10, 30)),
    row("sw_30", "神罚连锁", "神罚目标数量增加",
        attr("神罚目标数", 特殊, {{1, 99, {1, 1}}, {100, 199, {1, 2}}, {200, 299, {2, 3}}, {300, 499, {3, 3}}, {500, 999, {3, 5}}})),
};

// Ordered from worst to best, so a larger index is a better tier. The multipliers below share the
// index: T8 is 0.5, T3 is 1.0, T0 is 1.3.
constexpr std::string_view T级名表[词条数据::T级数] = {"T8", "T7", "T6", "T5", "T4", "T3", "T2", "T1", "T0"};
constexpr double T级倍率表[词条数据::T级数] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3};

// The draws take their bound from the table's size, so a new row joins them without further
// changes.
constexpr 词条数据::武器类型行 武器类型表[] = {
    {"blade", "刀", "资源/装备图标/刀.png", "近战", 23},
};

// 解析品质 casts the position in this list to 品质, and the count and colour tables below are read with
// the same index.
constexpr std::string_view 品质名表[] = {"白色", "蓝色", "黄色", "橙色", "红色"};
constexpr 词条数据::区间 品质词条数表[] = {{1, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
constexpr std::string_view 品质色表[] = {"#FFFFFF", "#3498db", "#f1c40f", "#e67e22", "#e74c3c"};
// Not part of 品质: these names parse as 其他 and matter only for colours.
constexpr std::string_view 遗物品质名表[] = {"白色遗物", "蓝色遗物", "黄色遗物", "橙色遗物"};
constexpr std::string_view 遗物品质色表[] = {"#CCCCCC", "#4A90D9", "#FFD700", "#FF8C00"};

// Entry 0 stands for no grade and keeps the index equal to 特殊品质. Loops that look up or export
// names start at 1 so that the empty text never counts as a grade.
constexpr std::string_view 特殊品质名表[] = {"", "先祖", "远古", "太古"};
constexpr 词条数据::区间 特殊品质词条数表[] = {{0, 0}, {5, 5}, {5, 6}, {6, 6}};
constexpr double 特殊品质属性倍率表[] = {1.0, 1.2, 1.4, 1.6};
// Differs from the table above only for 太古, 1.5 instead of 1.6.
constexpr double 特殊品质上限属性倍率表[] = {1.0, 1.2, 1.4, 1.5};
constexpr std::string_view 特殊品质色表[] = {"", "#ff69b4", "#9b59b6", "#ffd700"};

// Stats that always store 5, that store the rolled value, and that take a floor of 5.
constexpr std::string_view 固定五属性[] = {"生命恢复", "灵力恢复"};
// These lists are consulted only after flat and special stats have returned. The flat 闪避值 of 灵巧 is
// therefore still scaled by the tier, while the percent one of 飘忽 is stored as rolled.
constexpr std::string_view 原值属性[] = {"生命偷取", "破甲", "闪避值", "近战减伤", "远程减伤"};
constexpr std::string_view 下限五属性[] = {"攻击速度", "暴击率", "暴击伤害", "冷却缩减", "伤害减免"};

template <size_t N>
bool one_of(std::string_view s, const std::string_view (&list)[N]) {
    for (std::string_view x : list)
        if (s == x) return true;
    return false;
}

// Stores addresses of the constant rows, which live as long as the program, so no row is copied.
template <size_t N>
std::vector<const 行*> pointers(const 行 (&rows)[N]) {
    std::vector<const 行*> out;
    for (const 行& r : rows) out.push_back(&r);
    return out;
}

template <size_t N>
void append(std::vector<const 行*>& out, const 行 (&rows)[N]) {
    for (const 行& r : rows) out.push_back(&r);
}

// One pool per slot, indexed by 部位 and filled once in the constructor. Draws pick by position, so
// the order of appending is part of the result for a given random sequence.
struct 池集合 {
    std::vector<const 行*> 常规[6];
    std::vector<const 行*> 特殊[6];
    池集合() {
        using P = 词条数据::部位;
        auto idx = [](P p) { return static_cast<size_t>(p); };
        常规[idx(P::武器)] = pointers(武器词条行);
        // The four armour slots start from the same rows; clothes, shoes and gloves then add their
        // own, while the helmet has no extras.
        for (P p : {P::衣服, P::鞋子, P::头盔, P::护手}) append(常规[idx(p)], 护甲词条行);
        append(常规[idx(P::衣服)], 衣服独有词条行);
        append(常规[idx(P::鞋子)], 鞋子独有词条行);
        append(常规[idx(P::护手)], 护手独有词条行);
        常规[idx(P::饰品)] = pointers(饰品词条行);

        // Weapons draw only from their own special rows; the general ones go to the other five
        // slots.
        特殊[idx(P::武器)] = pointers(特殊词条行);
        for (P p : {P::衣服, P::鞋子, P::头盔, P::护手}) {
            append(特殊[idx(p)], 通用特殊词条行);
            // The clothes-only special table is empty.
            append(特殊[idx(p)], 护甲特殊词条行);
        }
        append(特殊[idx(P::饰品)], 通用特殊词条行);
        append(特殊[idx(P::饰品)], 饰品特殊词条行);
    }
};

// Built on first use and never changed afterwards, which keeps the spans handed out by 常规池行 and
// 特殊池行 valid.
const 池集合& pools() {
    static const 池集合 p;
    return p;
}

Array range_array(int64_t lo, int64_t hi) { return Array{Variant(lo), Variant(hi)}; }

template <size_t N>
Array table_array(const 行 (&rows)[N]) {
    Array a;
    a.reserve(N);
    for (const 行& r : rows) a.push_back(词条数据::行转字典(r));
    return a;
}

// Reads [min, max] from a list of at least two numbers.
bool read_range(const Variant& v, 词条数据::区间& out) {
    // On failure out keeps its old content, so the caller must go by the result. Entries after the
    // second are ignored.
    if (!v.is_array()) return false;
    const Array& a = v.array_ref();
    if (a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return false;
    out = {a[0].as_int(), a[1].as_int()};
    return true;
}

// A band key "lo-hi": exactly two parts, each a whole number.
bool parse_band_key(std::string_view key, int64_t& lo, int64_t& hi) {
    // "1-49" and "1 - 49" are both accepted, "1-49-99" is not. lo may already be written when the
    // second part fails, so use both outputs only after true.
    std::vector<std::string> parts = engine::str::split(key, "-");
    if (parts.size() != 2) return false;
    return engine::str::parse_int(engine::str::trim(parts[0]), lo) &&
           engine::str::parse_int(engine::str::trim(parts[1]), hi);
}

// Range of one attribute at a level.
词条数据::区间 level_range(const 词条数据::属性视图& a, int64_t 等级) {
    // The first source present wins: stepwise growth, then bands, then the base range, then the
    // default value.
    if (a.成长) {
        const 词条数据::成长配置& g = *a.成长;
        // A step of 0 or less would divide by zero; one level per step is the sound reading.
        double step = g.步长 > 0 ? g.步长 : 1.0;
        // With base level 10 and step 5, level 23 has completed floor(13 / 5) = 2 steps. Levels
        // below the base level would count negative and are held at 0.
        double steps = std::floor((static_cast<double>(等级) - g.基础等级) / step);
        if (steps < 0) steps = 0;
        double lo = g.最小值基础 + steps * g.每步最小值增量;
        double hi = g.最大值基础 + steps * g.每步最大值增量;
        // Only the upper end has a limit; once it is cut, the lower end may stand above it and is
        // pulled down, so the range never turns around.
        if (hi > g.最大值上限) hi = g.最大值上限;
        if (lo > hi) lo = hi;
        return {engine::num::trunc_to_int(lo), engine::num::trunc_to_int(hi)};
    }
    if (!a.段表.empty()) {
        // Remembers the band that ends highest. It serves every level no band covers, not only
        // levels above the last band but also gaps between bands.
        const 段* top = nullptr;
        for (const 段& b : a.段表) {
            if (b.低 <= 等级 && 等级 <= b.高) return b.范围;
            if (!top || b.高 > top->高) top = &b;
        }
        return top->范围;
    }
    if (a.有基础) return a.基础;
    return {a.默认值, a.默认值};
}

int64_t weighted_roll(int64_t lo, int64_t hi) {
    int64_t width = hi - lo + 1;
    // Weighting applies only to ranges of at most five values that reach 4 or more. Below 4 all
    // weights would be equal, so a plain even draw gives the same odds.
    if (width > 5 || hi < 4 || width <= 0) return Random::range_int(lo, hi);
    int64_t total = 0;
    // Values under 4 weigh 3, the others 1. For 3 to 5 the total is 5, so 3 comes up in 60 % of
    // rolls, 4 and 5 in 20 % each.
    for (int64_t v = lo; v <= hi; ++v) total += v < 4 ? 3 : 1;
    int64_t p = Random::range_int(1, total);
    int64_t sum = 0;
    // Returns the first value whose running sum reaches p. For 3 to 5 and p = 4, the sum is 3
    // after 3 and 4 after 4, so the result is 4.
    for (int64_t v = lo; v <= hi; ++v) {
        sum += v < 4 ? 3 : 1;
        if (sum >= p) return v;
    }
    return hi;
}

std::string_view type_text(类 t) {
    switch (t) {
        case 类::固定: return "固定";
        case 类::百分比: return "百分比";
        case 类::特殊: return "特殊";
        case 类::其他: break;
    }
    return "";
}

// Unknown text becomes 其他, which is calculated along the percent path but stored without a suffix.
类 parse_type(std::string_view s) {
    if (s == "固定") return 类::固定;
    if (s == "百分比") return 类::百分比;
    if (s == "特殊") return 类::特殊;
    return 类::其他;
}

// Both the row path and the dictionary path build their keys here, so equal affixes end up under
// equal names.
void add_stat(Dictionary& out, std::string_view name, 类 t, int64_t v) {
    std::string_view suffix = 词条数据::键后缀(t);
    if (suffix.empty()) {
        out.set(name, Variant(v));
        return;
    }
    std::string key;
    key.reserve(name.size() + suffix.size());
    key.append(name).append(suffix);
    out.set(key, Variant(v));
}

}  // namespace

// ---- typed form ---------------------------------------------------------------------------

词条数据::属性视图 词条数据::属性行::视图() const {
    // The view borrows the name and the bands from this row and must not outlive it. Rows have no
    // stepwise growth, so that field keeps its default.
    属性视图 v;
    v.名称 = 名称;
    v.类型 = 类型;
    v.段表 = std::span<const 等级段>(段.data(), 段数);
    // A row has either bands or a base range; no bands means the base range counts.
    v.有基础 = 段数 == 0;
    v.基础 = 基础;
    v.有每级成长 = 有每级成长;
    v.每级成长 = 每级成长;
    v.有上限 = 有上限;
    v.上限 = 上限;
    return v;
}

// Unknown text gives 部位::无, for which the pool functions return nothing.
词条数据::部位 词条数据::解析部位(std::string_view s) {
    if (s == "武器") return 部位::武器;
    if (s == "衣服") return 部位::衣服;
    if (s == "鞋子") return 部位::鞋子;
    if (s == "头盔") return 部位::头盔;
    if (s == "护手") return 部位::护手;
    if (s == "饰品") return 部位::饰品;
    return 部位::无;
}

std::string_view 词条数据::部位名(部位 p) {
    switch (p) {
        case 部位::武器: return "武器";
        case 部位::衣服: return "衣服";
        case 部位::鞋子: return "鞋子";
        case 部位::头盔: return "头盔";
        case 部位::护手: return "护手";
        case 部位::饰品: return "饰品";
        case 部位::无: break;
    }
    return "";
}

std::span<const 词条数据::词条行* const> 词条数据::常规池行(部位 p) {
    // The check must come before the cast, since 无 has no pool to index.
    if (p == 部位::无) return {};
    return pools().常规[static_cast<size_t>(p)];
}

std::span<const 词条数据::词条行* const> 词条数据::特殊池行(部位 p) {
    if (p == 部位::无) return {};
    return pools().特殊[static_cast<size_t>(p)];
}

std::string_view 词条数据::T级名(int i) { return i >= 0 && i < T级数 ? T级名表[i] : std::string_view("T6"); }

// Returns -1 for an unknown name, which T级倍率值 turns into a neutral 1.0.
int 词条数据::T级序号(std::string_view t) {
    for (int i = 0; i < T级数; ++i)
        if (T级名表[i] == t) return i;
    return -1;
}

double 词条数据::T级倍率值(int i) { return i >= 0 && i < T级数 ? T级倍率表[i] : 1.0; }

int 词条数据::候选起点(int64_t 等级) {
    // The level spans grow by 10 each time: levels 1-50 start at index 0, 51-110 at 1, 111-180 at
    // 2, and so on until level 451 reaches the last start, 6.
    int64_t start = 1;
    int64_t width = 50;
    int index = 0;
    // Stops three short of the end, so the start plus two more tiers stays inside the table.
    while (等级 >= start + width && index < T级数 - 3) {
        start += width;
        width += 10;
        ++index;
    }
    return index;
}

int 词条数据::随机T级序号(int64_t 等级) {
    // One of three neighbouring tiers with equal chance: level 120 starts at index 2 and gives T6,
    // T5 or T4.
    return 候选起点(等级) + static_cast<int>(Random::range_int(0, 2));
}

// Whoever reads the stats has to use the same suffixes; special and unknown types have none.
std::string_view 词条数据::键后缀(属性类型 t) {
    switch (t) {
        case 属性类型::固定: return "_固定";
        case 属性类型::百分比: return "_百分比";
        default: return "";
    }
}

bool 词条数据::是特殊编号(std::string_view id) { return special_id(id); }

int64_t 词条数据::计算属性值(const 属性视图& a, int64_t 等级, double m, bool 特殊词条) {
    区间 R = level_range(a, 等级);
    int64_t r = Random::range_int(R.最小, R.最大);
    switch (a.类型) {
        case 属性类型::特殊:
            // Special values are counts, ranges or fixed bonuses, so neither the tier multiplier
            // nor the lower limit of 5 touches them.
            return weighted_roll(R.最小, R.最大);
        case 属性类型::固定: {
            // With a growth range a whole number per level is rolled, otherwise 0.2 per level is
            // added. 坚韧 at level 30 and tier T8 gives (4 + 30 × 12) × 0.5 = 182.
            double g = a.有每级成长 ? static_cast<double>(Random::range_int(a.每级成长.最小, a.每级成长.最大)) : 0.2;
            int64_t v = engine::num::floor_to_int((static_cast<double>(r) + static_cast<double>(等级) * g) * m);
            // The lower limit comes first and the cap second, so a cap under 5 would win.
            if (v < 5) v = 5;
            if (a.有上限 && v > a.上限) v = a.上限;
            return v;
        }
        default:
            break;
    }
    // The order matters: fixed stats first, then those stored as rolled, and only the rest is
    // scaled by the tier. The lower limit of 5 holds just for listed stats: 暴击率 rolled at 5 with
    // tier T8 drops to 2 and is raised to 5, while 防御力 stays at 2.
    if (one_of(a.名称, 固定五属性)) return 5;
    if (one_of(a.名称, 原值属性) || 特殊词条) return r;
    int64_t v = engine::num::floor_to_int(static_cast<double>(r) * m);
    if (v < 5 && one_of(a.名称, 下限五属性)) v = 5;
    return v;
}

void 词条数据::计算行属性(const 词条行& row, int64_t 等级, double m, Dictionary& out) {
    // Adds to out without clearing it, so what the caller already put there under other keys
    // remains.
    for (uint8_t i = 0; i < row.属性数; ++i) {
        const 属性行& a = row.属性[i];
        add_stat(out, a.名称, a.类型, 计算属性值(a.视图(), 等级, m, row.特殊));
    }
}

// Produces the same form that 计算词条最终属性 reads, so key names and the "lo-hi" band keys must match
// the parsing there. Optional keys appear only when the row sets them.
Dictionary 词条数据::行转字典(const 词条行& r) {
    Array attrs;
    for (uint8_t i = 0; i < r.属性数; ++i) {
        const 属性行& a = r.属性[i];
        Dictionary d{{"名称", Variant(a.名称)}, {"类型", Variant(type_text(a.类型))}};
        if (a.段数 > 0) {
            Dictionary bands;
            for (uint8_t k = 0; k < a.段数; ++k) {
                const 等级段& b = a.段[k];
                bands.set(engine::format("%d-%d", b.低, b.高), range_array(b.范围.最小, b.范围.最大));
            }
            d.set("等级数值范围", bands);
        } else {
            d.set("基础数值范围", range_array(a.基础.最小, a.基础.最大));
        }
        if (a.有每级成长) d.set("每级成长范围", range_array(a.每级成长.最小, a.每级成长.最大));
        if (a.有上限) d.set("最大值上限", Variant(a.上限));
        attrs.push_back(d);
    }
    Dictionary d{{"编号", Variant(r.编号)}, {"名称", Variant(r.名称)}, {"描述", Variant(r.描述)}};
    if (r.最低等级 > 0) d.set("最低等级", Variant(r.最低等级));
    d.set("属性列表", attrs);
    return d;
}

// ---- operations ---------------------------------------------------------------------------

Array 词条数据::获取等级T级候选(int64_t 等级) {
    int s = 候选起点(等级);
    return Array{Variant(T级名(s)), Variant(T级名(s + 1)), Variant(T级名(s + 2))};
}

std::string 词条数据::随机T级(int64_t 等级) { return std::string(T级名(随机T级序号(等级))); }

// An unknown tier name leaves values unscaled (1.0).
double 词条数据::获取T级倍率(std::string_view t) { return T级倍率值(T级序号(t)); }

// Four points per level on top of the weapon's base, so 23 at level 100 gives 423. The third
// argument has no influence.
int64_t 词条数据::获取武器基础攻击(int64_t 武器基础值, int64_t 等级, std::string_view) {
    return engine::num::floor_to_int(4.0 * static_cast<double>(等级) + static_cast<double>(武器基础值));
}

Dictionary 词条数据::计算词条最终属性(const Dictionary& D, int64_t 等级, std::string_view T级) {
    double m = 获取T级倍率(T级);
    // "id" takes precedence over "编号". If the chosen value is not text, the affix counts as
    // regular and its percent stats are scaled by the tier.
    const Variant& idv = D.has("id") ? D.get("id") : D.get("编号");
    bool special = idv.is_string() && special_id(idv.as_string());

    Dictionary out;
    const Variant& list = D.get("属性列表");
    if (!list.is_array()) return out;
    for (const Variant& item : list.array_ref()) {
        if (!item.is_dict()) continue;
        const Dictionary& ad = item.dict_ref();
        // Kept as a string of its own because the view below only points at the text.
        std::string name = ad.get_string("名称");
        属性视图 v;
        v.名称 = name;
        // A missing type means flat, while an unrecognised one becomes 其他; the two follow
        // different calculations.
        v.类型 = ad.has("类型") ? parse_type(ad.get_string("类型")) : 属性类型::固定;
        v.默认值 = ad.get_int("默认值", 0);

        // Declared outside the branch because the view keeps its address until the value is
        // calculated at the end of the round.
        成长配置 growth;
        const Variant& gv = ad.get("等级成长配置");
        if (gv.is_dict()) {
            const Dictionary& g = gv.dict_ref();
            // Fields left out fall back to a start at level 10, steps of 5 levels and an upper
            // limit of 999.
            growth.基础等级 = g.get_float("基础等级", 10);
            growth.步长 = g.get_float("步长", 5);
            growth.最小值基础 = g.get_float("最小值基础", 0);
            growth.最大值基础 = g.get_float("最大值基础", 0);
            growth.每步最小值增量 = g.get_float("每步最小值增量", 0);
            growth.每步最大值增量 = g.get_float("每步最大值增量", 0);
            growth.最大值上限 = g.get_float("最大值上限", 999);
            v.成长 = &growth;
        }

        std::vector<等级段> bands;
        const Variant& bv = ad.get("等级数值范围");
        if (bv.is_dict()) {
            for (const auto& [key, val] : bv.dict_ref()) {
                等级段 b;
                // A malformed band is skipped while the others still count; if none is left, the
                // base range applies.
                if (!parse_band_key(key, b.低, b.高) || !read_range(val, b.范围)) continue;
                bands.push_back(b);
            }
        }
        // Assigned only once the list is complete, since adding to the vector could move its
        // storage and leave the span dangling.
        v.段表 = bands;
        v.有基础 = read_range(ad.get("基础数值范围"), v.基础);
        v.有每级成长 = read_range(ad.get("每级成长范围"), v.每级成长);
        // Same key name as inside the growth settings but a different limit: that one bounds the
        // range before the roll, this one bounds the finished value and acts on flat stats only.
        const Variant& cap = ad.get("最大值上限");
        if (cap.is_number()) {
            v.有上限 = true;
            v.上限 = cap.as_int();
        }
        add_stat(out, v.名称, v.类型, 计算属性值(v, 等级, m, special));
    }
    return out;
}

词条数据::品质 词条数据::解析品质(std::string_view q) {
    for (size_t i = 0; i < std::size(品质名表); ++i)
        if (品质名表[i] == q) return static_cast<品质>(i);
    return 品质::其他;
}

// An empty or unknown text gives 无.
词条数据::特殊品质 词条数据::解析特殊品质(std::string_view g) {
    for (size_t i = 1; i < std::size(特殊品质名表); ++i)
        if (特殊品质名表[i] == g) return static_cast<特殊品质>(i);
    return 特殊品质::无;
}

std::string_view 词条数据::特殊品质名(特殊品质 g) { return 特殊品质名表[static_cast<size_t>(g)]; }

// 其他 has no row in the table, so it is answered with exactly one affix before the index is used.
词条数据::区间 词条数据::品质词条数区间(品质 q) {
    return q == 品质::其他 ? 区间{1, 1} : 品质词条数表[static_cast<size_t>(q)];
}

词条数据::区间 词条数据::特殊品质词条数区间(特殊品质 g) { return 特殊品质词条数表[static_cast<size_t>(g)]; }

double 词条数据::特殊品质倍率值(特殊品质 g, bool 上限属性) {
    size_t i = static_cast<size_t>(g);
    return 上限属性 ? 特殊品质上限属性倍率表[i] : 特殊品质属性倍率表[i];
}

// Tries the rarest grade first, each with its own roll. From level 300 a red piece becomes 太古 with
// 5 %, 远古 with 7.6 % (0.95 × 0.08), 先祖 with about 13.1 % (0.95 × 0.92 × 0.15) and stays plain in
// the remaining 74 %.
词条数据::特殊品质 词条数据::随机特殊品质(品质 q, int64_t 等级) {
    if (q != 品质::红色) return 特殊品质::无;
    if (等级 >= 300 && Random::real() < 0.05) return 特殊品质::太古;
    if (等级 >= 200 && Random::real() < 0.08) return 特殊品质::远古;
    if (等级 >= 100 && Random::real() < 0.15) return 特殊品质::先祖;
    return 特殊品质::无;
}

// A recognised grade decides the colour, an unknown one falls through to the quality. Then come
// the relic names, and white is the answer for everything else.
std::string_view 词条数据::品质色(std::string_view quality, std::string_view special_quality) {
    if (!special_quality.empty()) {
        特殊品质 g = 解析特殊品质(special_quality);
        if (g != 特殊品质::无) return 特殊品质色表[static_cast<size_t>(g)];
    }
    品质 q = 解析品质(quality);
    if (q != 品质::其他) return 品质色表[static_cast<size_t>(q)];
    for (size_t i = 0; i < std::size(遗物品质名表); ++i)
        if (遗物品质名表[i] == quality) return 遗物品质色表[i];
    return "#FFFFFF";
}

// Rolls anew on each call, so keep the number if it is needed twice.
int64_t 词条数据::获取品质词条数(std::string_view q) {
    区间 r = 品质词条数区间(解析品质(q));
    return Random::range_int(r.最小, r.最大);
}

// Gives [min, max], such as [5, 6] for 远古; an empty array means there is no such grade, so check
// the size before reading it.
Array 词条数据::获取特殊品质词条范围(std::string_view g) {
    特殊品质 s = 解析特殊品质(g);
    if (s == 特殊品质::无) return Array();
    区间 r = 特殊品质词条数区间(s);
    return range_array(r.最小, r.最大);
}

// An unknown grade gives 1.0 for any stat, since it maps to the first entry of both multiplier
// tables.
double 词条数据::获取特殊品质倍率(std::string_view g, std::string_view 属性名) {
    bool capped = false;
    for (const Variant& s : 上限属性列表())
        if (s.as_string() == 属性名) capped = true;
    return 特殊品质倍率值(解析特殊品质(g), capped);
}

std::string 词条数据::尝试生成特殊品质(std::string_view quality, int64_t 等级) {
    return std::string(特殊品质名(随机特殊品质(解析品质(quality), 等级)));
}

std::string 词条数据::获取品质显示色(std::string_view quality, std::string_view special_quality) {
    return std::string(品质色(quality, special_quality));
}

std::span<const 词条数据::武器类型行> 词条数据::武器类型行表() { return 武器类型表; }

const 词条数据::武器类型行& 词条数据::随机武器类型行() {
    return 武器类型表[Random::range_int(0, static_cast<int64_t>(std::size(武器类型表)) - 1)];
}

Dictionary 词条数据::随机武器类型() {
    const Array& types = 武器类型();
    return types[static_cast<size_t>(Random::range_int(0, static_cast<int64_t>(types.size()) - 1))].as_dict();
}

Array 词条数据::获取词条池(std::string_view s) {
    switch (解析部位(s)) {
        case 部位::武器: return 武器词条();
        case 部位::头盔: return 护甲词条();
        case 部位::饰品: return 饰品词条();
        case 部位::衣服: {
            // Duplicates first, because the extra rows would otherwise risk being appended to the
            // static table that later calls read.
            Array a = 护甲词条().duplicate(false);
            a.append_array(衣服独有词条());
            return a;
        }
        case 部位::鞋子: {
            Array a = 护甲词条().duplicate(false);
            a.append_array(鞋子独有词条());
            return a;
        }
        case 部位::护手: {
            Array a = 护甲词条().duplicate(false);
            a.append_array(护手独有词条());
            return a;
        }
        case 部位::无: break;
    }
    return Array();
}

// Dictionary counterpart of 特殊池行. The rows and their order should stay the same as in 池集合, so
// change both together.
Array 词条数据::获取特殊词条池(std::string_view s) {
    部位 p = 解析部位(s);
    if (p == 部位::武器) return 特殊词条();
    if (p == 部位::无) return Array();
    Array a = 通用特殊词条().duplicate(false);
    if (p == 部位::饰品) {
        a.append_array(饰品特殊词条());
        return a;
    }
    if (p == 部位::衣服) a.append_array(衣服特殊词条());
    a.append_array(护甲特殊词条());
    return a;
}

// ---- tables by name ---------------------------------------------------------------------------

const Array& 词条数据::_T级序列() {
    static const Array t = [] {
        Array a;
        for (std::string_view n : T级名表) a.push_back(Variant(n));
        return a;
    }();
    return t;
}

const Dictionary& 词条数据::T级倍率() {
    static const Dictionary t = [] {
        Dictionary d;
        for (int i = 0; i < T级数; ++i) d.set(T级名表[i], Variant(T级倍率表[i]));
        return d;
    }();
    return t;
}

const Dictionary& 词条数据::品质词条数() {
    static const Dictionary t = [] {
        Dictionary d;
        for (size_t i = 0; i < std::size(品质名表); ++i)
            d.set(品质名表[i], range_array(品质词条数表[i].最小, 品质词条数表[i].最大));
        return d;
    }();
    return t;
}

const Dictionary& 词条数据::特殊品质词条数() {
    static const Dictionary t = [] {
        // Starts at 1, so the exported table has no entry for the empty grade name.
        Dictionary d;
        for (size_t i = 1; i < std::size(特殊品质名表); ++i)
            d.set(特殊品质名表[i], range_array(特殊品质词条数表[i].最小, 特殊品质词条数表[i].最大));
        return d;
    }();
    return t;
}

const Dictionary& 词条数据::特殊品质属性倍率() {
    static const Dictionary t = [] {
        Dictionary d;
        for (size_t i = 1; i < std::size(特殊品质名表); ++i) d.set(特殊品质名表[i], Variant(特殊品质属性倍率表[i]));
        return d;
    }();
    return t;
}

const Dictionary& 词条数据::特殊品质上限属性倍率() {
    static const Dictionary t = [] {
        Dictionary d;
        for (size_t i = 1; i < std::size(特殊品质名表); ++i) d.set(特殊品质名表[i], Variant(特殊品质上限属性倍率表[i]));
        return d;
    }();
    return t;
}

const Array& 词条数据::上限属性列表() {
    // Names the stats for which 获取特殊品质倍率 picks the second multiplier table.
    static const Array t{Variant("最大灵力")};
    return t;
}

const Dictionary& 词条数据::品质色值() {
    static const Dictionary t = [] {
        Dictionary d;
        for (size_t i = 0; i < std::size(品质名表); ++i) d.set(品质名表[i], Variant(品质色表[i]));
        // Relic colours are put in the same dictionary, so one lookup by name covers both kinds of
        // quality.
        for (size_t i = 0; i < std::size(遗物品质名表); ++i) d.set(遗物品质名表[i], Variant(遗物品质色表[i]));
        return d;
    }();
    return t;
}

const Dictionary& 词条数据::特殊品质色值() {
    static const Dictionary t = [] {
        Dictionary d;
        for (size_t i = 1; i < std::size(特殊品质名表); ++i) d.set(特殊品质名表[i], Variant(特殊品质色表[i]));
        return d;
    }();
    return t;
}

const Array& 词条数据::武器类型() {
    static const Array t = [] {
        Array a;
        for (const 武器类型行& w : 武器类型表)
            a.push_back(Dictionary{{"编号", Variant(w.编号)},
                                   {"名称", Variant(w.名称)},
                                   {"图标", Variant(w.图标)},
                                   {"攻击类型", Variant(w.攻击类型)},
                                   {"基础攻击力", Variant(w.基础攻击力)}});
        return a;
    }();
    return t;
}

// Each use defines one accessor with its own static array, converted from its rows on the first
// call; the row count is deduced by table_array.
#define ZV_TABLE(NAME, ROWS)                         \
    const Array& 词条数据::NAME() {                  \
        static const Array t = table_array(ROWS);    \
        return t;                                    \
    }

ZV_TABLE(武器词条, 武器词条行)
ZV_TABLE(护甲词条, 护甲词条行)
ZV_TABLE(衣服独有词条, 衣服独有词条行)
ZV_TABLE(鞋子独有词条, 鞋子独有词条行)
ZV_TABLE(护手独有词条, 护手独有词条行)
ZV_TABLE(饰品词条, 饰品词条行)
ZV_TABLE(通用特殊词条, 通用特殊词条行)
ZV_TABLE(护甲特殊词条, 护甲特殊词条行)
ZV_TABLE(饰品特殊词条, 饰品特殊词条行)
ZV_TABLE(特殊词条, 特殊词条行)

#undef ZV_TABLE

const Array& 词条数据::衣服特殊词条() {
    // Stays empty, so 获取特殊词条池 adds nothing for clothes. 池集合 has no step for this table, so entries
    // placed only here would show up in the dictionary pool but never be drawn for a piece.
    static const Array t;
    return t;
}
