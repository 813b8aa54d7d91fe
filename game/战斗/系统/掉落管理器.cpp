/*
 * Reads item, gem and level-rule data into flat tables and answers each drop request with random
 * rolls over them. Loading appends the definitions, digests the rules and then builds index lists
 * that hold positions in _材料列表, so those lists are valid only until that table changes. The node
 * overloads read the monster's tags and pass them to the tag overloads, which do the rolling.
 * Random numbers go through _实数 and _整数, which lets an installed source decide them. The rolls
 * share scratch buffers and _当前特殊品质 as members, so one instance cannot run two rolls at once.
 */
#include "game/战斗/系统/掉落管理器.h"

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr const char* 掉落配置路径 = "数据/掉落配置.json";
constexpr const char* 掉落物品路径 = "数据/掉落物品.json";
constexpr const char* 换界石列表路径 = "数据/换界石列表.json";
constexpr const char* 宝石配置路径 = "数据/技能辅助宝石.json";
constexpr const char* 等级规则路径 = "数据/等级掉落规则.json";

constexpr std::string_view 段名表[3] = {"1-10", "11-20", "21-30"};

// Equipment qualities in the order of the weight rows.
constexpr std::string_view 装备品质[4] = {"白色", "蓝色", "黄色", "橙色"};
using 权重行 = std::array<double, 4>;

struct 装备品质规则 {
    std::string_view 怪物品质;
    double 掉落率;
    权重行 权重;
};
constexpr 装备品质规则 装备规则表[] = {
    {"白色", 0.03, {0.4, 0.4, 0.2, 0.0}},
    {"蓝色", 0.05, {0.25, 0.35, 0.35, 0.05}},
    {"黄色", 0.1, {0.12, 0.3, 0.5, 0.08}},
    {"红色", 0.08, {0.1, 0.25, 0.45, 0.2}},
};
constexpr double 其他品质装备掉落率 = 0.1;
constexpr 权重行 其他品质权重 = {1.0, 0.0, 0.0, 0.0};
constexpr double Boss装备掉落率 = 0.15;
// This row adds up to 0.9, which is fine because the draw scales by the sum: blue and orange come
// out at 0.2 / 0.9, about 22% each, and yellow at about 56%.
constexpr 权重行 Boss权重 = {0.0, 0.2, 0.5, 0.2};
constexpr double Boss直接红色概率 = 0.1;
constexpr double Boss橙色升阶概率 = 0.01;

struct 特殊品质规则 {
    std::string_view 名称;
    int64_t 等级;
    double 概率;
};
// Tried best first.
constexpr 特殊品质规则 Boss特殊品质配置[] = {
    {"太古", 300, 0.05},
    {"远古", 200, 0.08},
    {"先祖", 100, 0.15},
};

struct 品质概率 {
    std::string_view 品质;
    double 概率;
};
constexpr 品质概率 功法残卷掉落概率表[] = {{"白色", 0.005}, {"蓝色", 0.008}, {"黄色", 0.05}};
// The 品质 field holds an item id in this table, not a quality. _追加定义 matches it against 编号 and
// stores the share in the definition.
constexpr 品质概率 功法残卷分布[] = {
    {"scroll_001", 0.6}, {"scroll_002", 0.25}, {"scroll_003", 0.1}, {"scroll_004", 0.05}};
// Share given to a definition whose id is not in the table above.
constexpr double 其他残卷份额 = 0.05;

// Readers that take a value only when it has the expected kind.
int64_t 整数值(const Variant& v, int64_t 缺省) { return v.is_number() ? v.as_int(缺省) : 缺省; }
double 实数值(const Variant& v, double 缺省) { return v.is_number() ? v.as_float(缺省) : 缺省; }
std::string 文本值(const Variant& v, std::string_view 缺省) {
    return v.is_string() ? v.as_string() : std::string(缺省);
}
const Variant& 取(const Dictionary& d, std::string_view 键) { return d.get(键); }

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit applies.
int64_t 饱和加(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}
// An overflowing product has no zero operand, so comparing the two signs is enough to choose the
// limit.
int64_t 饱和乘(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return (a > 0) == (b > 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// Folds several categories into one type for the drop record; a category not named here is its own
// type. The raw category is kept beside it, since the index and the gem roll test that one.
std::string 标准类型(const std::string& 分类) {
    if (分类 == "灵石" || 分类 == "宝石材料") return "材料";
    if (分类 == "功法" || 分类 == "功法残卷") return "功法";
    return 分类;
}

double 查表(const std::vector<std::pair<std::string, double>>& 表, std::string_view 键, double 缺省) {
    for (const auto& [k, v] : 表)
        if (k == 键) return v;
    return 缺省;
}

// Engine generator behind the drop rolls when no source is installed.
double 引擎实数() { return engine::Random::real(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

掉落管理器::掉落管理器() : engine::Node("掉落管理器") {
    _候选.reserve(64);
    _宝石池.reserve(16);
}

// Only the pointer is kept, so the source has to outlive its use. Null brings back the engine
// generator.
void 掉落管理器::设置随机源(随机源* 源) { s_随机源 = 源; }

// An installed reader replaces both the remote and the packaged path. It loads nothing by itself:
// the tables change at the next _加载.
void 掉落管理器::设置数据读取(数据读取函数 读取) { _数据读取 = std::move(读取); }

double 掉落管理器::_实数() { return s_随机源 ? s_随机源->实数() : 引擎实数(); }

// Both ends belong to the range; callers pass size - 1 as the upper end when they draw an index.
int64_t 掉落管理器::_整数(int64_t 低, int64_t 高) {
    return s_随机源 ? s_随机源->整数(低, 高) : engine::Random::range_int(低, 高);
}

// A null monster yields the default tags. A level that is not a number becomes 1, and a quality
// that is not text leaves the default in place.
掉落管理器::怪物标签 掉落管理器::读取怪物标签(const engine::Node* 怪物) {
    怪物标签 标签;
    if (!怪物) return 标签;
    标签.等级 = 整数值(怪物->get_meta("level", Variant(1)), 1);
    Variant 品质 = 怪物->get_meta("quality", Variant("白色"));
    if (品质.is_string()) 标签.品质 = 品质.as_string();
    标签.是Boss = 怪物->get_meta("is_boss", Variant(false)).as_bool(false);
    return 标签;
}

void 掉落管理器::_ready() { _加载(); }

// Clearing has to come first, because _加载 appends to the material list and would otherwise double
// every item. The old data is gone by then, so a source that fails now leaves its part empty
// instead of keeping the earlier content.
void 掉落管理器::重新加载配置() {
    _清空();
    _加载();
    engine::Log::print("[掉落管理器] 配置已重新加载（远程刷新生效）");
}

// ---------------------------------------------------------------------------------------------
// Loading

void 掉落管理器::_清空() {
    _材料列表.clear();
    _灵石定义 = -1;
    _普通定义.clear();
    _宝石怪物定义.clear();
    _宝石材料 = -1;
    _残卷定义.clear();
    _宝石配置表.clear();
    _等级掉落规则 = Dictionary();
    // With the rules emptied this puts the derived values back to their built-in defaults.
    _整理规则();
}

// Turns one record into a definition and appends it. A field of the wrong kind falls back to its
// default instead of rejecting the record.
void 掉落管理器::_追加定义(const Variant& 元素) {
    if (!元素.is_dict()) {
        // A record that is not an object cannot be read; it is dropped rather than guessed at.
        engine::Log::warning(engine::format("[掉落管理器] 忽略非对象的物品定义（%s）: %s", 元素.type_name(),
                                            元素.preview(120)));
        return;
    }
    const Dictionary& d = 元素.dict_ref();
    物品定义 定义;
    定义.编号 = 文本值(取(d, "编号"), "");
    定义.名称 = 文本值(取(d, "名称"), "");
    定义.分类 = 文本值(取(d, "分类"), "");
    定义.类型 = 标准类型(定义.分类);
    定义.品质 = 文本值(取(d, "品质"), "白色");
    定义.颜色 = 文本值(取(d, "颜色代码"), "#FFFFFF");
    // Presence is noted apart from the text: the spirit stone record uses its built-in icon only
    // when the key is absent, so an icon given as empty text stays empty.
    if (const Variant* v = d.find("图标")) {
        定义.有图标 = true;
        定义.图标 = 文本值(*v, "");
    }
    定义.描述 = 文本值(取(d, "描述"), "");

    const Variant& 等级范围 = 取(d, "掉落等级范围");
    // A list with fewer than two entries counts as no level range.
    if (等级范围.is_array() && 等级范围.array_ref().size() >= 2) {
        定义.有等级范围 = true;
        定义.等级下限 = 整数值(等级范围.array_ref()[0], 0);
        定义.等级上限 = 整数值(等级范围.array_ref()[1], 0);
    }
    // The number of usable entries is stored as well, because the rolls treat a missing end
    // differently from a zero. [2, 5, 9] keeps 2 and 5.
    if (const Variant* v = d.find("掉落数量范围")) {
        定义.有数量范围 = true;
        if (v->is_array()) {
            const Array& a = v->array_ref();
            定义.数量元素 = static_cast<uint8_t>(std::min<size_t>(a.size(), 2));
            if (a.size() >= 1) 定义.数量0 = 整数值(a[0], 0);
            if (a.size() >= 2) 定义.数量1 = 整数值(a[1], 0);
        }
    }
    // A number holds for every quality, an object gives a chance per quality, and a value of
    // another kind means the item cannot be won by chance.
    if (const Variant* v = d.find("掉落概率")) {
        if (v->is_number()) {
            定义.概率 = v->as_float();
        } else if (v->is_dict()) {
            定义.概率形式 = 物品定义::概率种类::按品质;
            for (const auto& [k, p] : v->dict_ref()) 定义.品质概率.emplace_back(k, 实数值(p, 0.0));
            const Dictionary& pd = v->dict_ref();
            // Bosses have their own chance and borrow the yellow one when none is given: {"黄色":
            // 0.2} gives a boss 0.2, while adding "boss": 0.5 gives 0.5.
            if (pd.has("boss"))
                定义.Boss概率 = 实数值(pd.get("boss"), 0.0);
            else if (pd.has("黄色"))
                定义.Boss概率 = 实数值(pd.get("黄色"), 0.0);
        } else {
            定义.概率形式 = 物品定义::概率种类::无;
            定义.概率 = 0.0;
        }
    }
    if (const Variant* v = d.find("仅特殊事件")) {
        定义.有特殊事件 = true;
        定义.特殊事件 = 文本值(*v, "");
    }
    定义.启用 = d.get("启用", Variant(true)).as_bool(true);
    定义.权重 = 整数值(取(d, "权重"), 1);
    定义.残卷份额 = 其他残卷份额;
    for (const auto& s : 功法残卷分布)
        if (s.品质 == 定义.编号) 定义.残卷份额 = s.概率;
    _材料列表.push_back(std::move(定义));
}

// The order of the sources fixes the positions in _材料列表, and for a repeated "stone_001" the later
// entry wins in the index. A source that cannot be read does not stop the ones after it.
void 掉落管理器::_加载() {
    // 1. Drop configuration: its item list starts the material list.
    Variant 配置 = _读取数据(掉落配置路径, true);
    if (配置.is_nil()) {
        engine::Log::error("[掉落管理器] 掉落配置读取失败（远程+本地均不可用）");
    } else if (!配置.is_dict()) {
        engine::Log::error("[掉落管理器] 掉落配置格式错误");
    } else {
        const Variant& 列表 = 配置.dict_ref().get("物品列表");
        if (列表.is_array()) {
            for (const Variant& e : 列表.array_ref()) _追加定义(e);
        } else if (!列表.is_nil()) {
            engine::Log::warning(engine::format("[掉落管理器] 掉落配置的物品列表不是列表（%s）", 列表.type_name()));
        }
    }

    // 2. Drop items.
    Variant 物品 = _读取数据(掉落物品路径, true);
    if (物品.is_nil()) {
        engine::Log::error(engine::format("[掉落管理器] 掉落物品读取失败（远程+本地均不可用）: %s", 掉落物品路径));
    } else if (物品.is_array()) {
        for (const Variant& e : 物品.array_ref()) _追加定义(e);
    }

    // 3. World-changing stones, packaged copy only; silent on failure.
    Variant 换界石 = _读取数据(换界石列表路径, false);
    if (换界石.is_array())
        for (const Variant& e : 换界石.array_ref()) _追加定义(e);

    // 4. Support gems, packaged copy only; silent on failure.
    Variant 宝石 = _读取数据(宝石配置路径, false);
    if (宝石.is_dict()) {
        const Variant& 列表 = 宝石.dict_ref().get("宝石列表");
        if (列表.is_array()) {
            for (const Variant& e : 列表.array_ref()) {
                if (!e.is_dict()) continue;
                const Dictionary& g = e.dict_ref();
                宝石定义 定义;
                定义.编号 = 文本值(g.get("编号"), "");
                // Items find their gem data by id, so a gem without one could not be told apart
                // from an item without one.
                if (定义.编号.empty()) continue;
                定义.类型 = 文本值(g.get("类型"), "");
                定义.适用技能 = 文本值(g.get("适用技能"), "");
                定义.效果 = g.get("效果", Variant(Dictionary()));
                定义.最大等级 = 整数值(g.get("最大等级"), 10);
                定义.升级 = g.get("升级", Variant(Dictionary()));
                // Keyed by id: a later gem with the same id replaces the earlier one.
                auto same = std::find_if(_宝石配置表.begin(), _宝石配置表.end(),
                                         [&](const 宝石定义& x) { return x.编号 == 定义.编号; });
                if (same != _宝石配置表.end())
                    *same = std::move(定义);
                else
                    _宝石配置表.push_back(std::move(定义));
            }
        }
    }

    // 5. Level rules, held whole.
    Variant 规则 = _读取数据(等级规则路径, true);
    if (规则.is_nil()) {
        engine::Log::error("[掉落管理器] 等级掉落规则读取失败（远程+本地均不可用）");
    } else if (!规则.is_dict()) {
        engine::Log::error("[掉落管理器] 等级掉落规则格式错误");
    } else {
        _等级掉落规则 = 规则.dict_ref();
    }
    // Runs even when the rules could not be read, so that the segment rules hold usable defaults.
    _整理规则();

    // 6. Index and the typed subsets the rolls walk.
    _建立索引();
}

// Digests the rule dictionary into plain fields, so the rolls need no lookups by key in it. Called
// with an empty dictionary it yields the defaults.
void 掉落管理器::_整理规则() {
    const Dictionary& r = _等级掉落规则;
    Dictionary 全局 = r.get("global").as_dict();
    const double 缺省概率 = 实数值(全局.get("default_drop_rate"), 0.35);
    const int64_t 缺省数量 = 整数值(全局.get("default_max_drop"), 2);
    Dictionary 段表 = r.get("levels").as_dict();
    for (int i = 0; i < 3; ++i) {
        Variant 段 = 段表.get(段名表[i]);
        // Fallback goes from the segment to "默认", then key by key to the global values and last to
        // 0.35 and 2. If "11-20" is missing and "默认" holds only a base rate of 0.5, the segment
        // gets 0.5 and the global maximum.
        if (!段.is_dict()) 段 = 段表.get("默认");
        Dictionary 段字典 = 段.as_dict();
        _段规则[i].基础概率 = 实数值(段字典.get("base_drop_rate"), 缺省概率);
        _段规则[i].最大数量 = 整数值(段字典.get("max_drop_count"), 缺省数量);
    }

    _品质倍率.clear();
    for (const auto& [k, v] : r.get("quality_drop_mult").as_dict()) _品质倍率.emplace_back(k, 实数值(v, 1.0));

    const Variant& 灵石 = r.get("ling_shi");
    // An empty object counts as no rules at all.
    _有灵石规则 = 灵石.is_dict() && !灵石.dict_ref().empty();
    _灵石品质.clear();
    // The defaults are set before the early return, so a reload without stone rules does not keep
    // numbers from the previous load.
    _灵石间隔 = 10;
    _灵石段上限 = 999999;
    _Boss灵石基础 = 500;
    _每段灵石 = 2;
    _Boss每段灵石 = 50;
    if (!_有灵石规则) return;
    const Dictionary& ls = 灵石.dict_ref();
    _灵石间隔 = 整数值(ls.get("interval"), 10);
    _灵石段上限 = 整数值(ls.get("max_segment"), 999999);
    Dictionary 基础 = ls.get("base").as_dict();
    for (const auto& [k, v] : 基础) {
        // The boss entry has a fixed count instead of a rate and a range, so it is read separately
        // below.
        if (k == "boss") continue;
        Dictionary q = v.as_dict();
        灵石品质规则 行;
        行.品质 = k;
        行.概率 = 实数值(q.get("rate"), 0.5);
        行.最少 = 整数值(q.get("count_min"), 5);
        行.最多 = 整数值(q.get("count_max"), 10);
        _灵石品质.push_back(std::move(行));
    }
    _Boss灵石基础 = 整数值(基础.get("boss").as_dict().get("count"), 500);
    Dictionary 增量 = ls.get("increment").as_dict();
    _每段灵石 = 整数值(增量.get("count_per_interval"), 2);
    _Boss每段灵石 = 整数值(增量.get("boss_per_interval"), 50);
}

// Rebuilds every index list from the finished tables. It must run after all items and gems are
// loaded, since the lists store positions and each item is linked to its gem here.
void 掉落管理器::_建立索引() {
    _灵石定义 = -1;
    _普通定义.clear();
    _宝石怪物定义.clear();
    _宝石材料 = -1;
    _残卷定义.clear();
    for (uint32_t i = 0; i < _材料列表.size(); ++i) {
        物品定义& d = _材料列表[i];
        if (d.编号 == "stone_001") _灵石定义 = static_cast<int32_t>(i);  // the last one wins
        d.宝石序号 = -1;
        for (size_t g = 0; g < _宝石配置表.size(); ++g)
            if (_宝石配置表[g].编号 == d.编号) d.宝石序号 = static_cast<int32_t>(g);
        // Each item lands in one list at most. One with a special event other than the two tested
        // here lands in none, so the rolls that walk these lists pass over it.
        if (!d.有特殊事件) {
            _普通定义.push_back(i);
        } else if (d.特殊事件 == "gem_monster") {
            _宝石怪物定义.push_back(i);
            // The first gem material wins, unlike the spirit stone above.
            if (_宝石材料 < 0 && d.分类 == "宝石材料") _宝石材料 = static_cast<int32_t>(i);
        } else if (d.特殊事件 == "rare_monster" && d.启用) {
            _残卷定义.push_back(i);
        }
    }
    // Candidates are drawn from _普通定义 alone, so with this much room the buffer does not grow
    // during a roll. The gem pool is sized on the same principle.
    _候选.reserve(_普通定义.size());
    size_t 宝石数 = 0;
    for (uint32_t i : _宝石怪物定义)
        if (_材料列表[i].分类 == "宝石") ++宝石数;
    _宝石池.reserve(宝石数);
}

// ---------------------------------------------------------------------------------------------
// Rules

int 掉落管理器::等级转段(int64_t 等级) {
    // Levels outside 1 to 30 fall into the nearest segment: 0 and 10 give 0, 11 gives 1, 21 and
    // 500 give 2.
    if (等级 <= 10) return 0;
    if (等级 <= 20) return 1;
    return 2;
}

std::string_view 掉落管理器::段名(int 段) { return 段名表[段 < 0 ? 0 : 段 > 2 ? 2 : 段]; }

// A quality without an entry leaves the base chance unchanged.
double 掉落管理器::品质倍率(std::string_view 品质) const { return 查表(_品质倍率, 品质, 1.0); }

// With a chance per quality, a boss uses its own value and its quality text is ignored. A normal
// monster whose quality is not listed gets 0.
double 掉落管理器::计算材料掉落概率(const 物品定义& 定义, std::string_view 品质, bool 是Boss) const {
    switch (定义.概率形式) {
        case 物品定义::概率种类::数值: return 定义.概率;
        case 物品定义::概率种类::按品质: return 是Boss ? 定义.Boss概率 : 查表(定义.品质概率, 品质, 0.0);
        case 物品定义::概率种类::无: break;
    }
    return 0.0;
}

// Works out chance and amount without rolling, so the random drop, the guaranteed drop and the
// boss amount share the same arithmetic.
掉落管理器::灵石参数 掉落管理器::计算灵石掉落参数(int64_t 等级, std::string_view 品质) const {
    灵石参数 p;
    if (!_有灵石规则) return p;
    // An interval of 0 or less is not valid data; every level then stays in the first segment.
    int64_t 段 = 0;
    // Levels are counted from 1, so with an interval of 10 levels 1 to 10 are segment 0, level 11
    // starts segment 1 and level 25 is in segment 2.
    if (_灵石间隔 > 0 && 等级 > 1) 段 = (等级 - 1) / _灵石间隔;
    段 = std::min(段, _灵石段上限);
    // Also catches a negative segment limit from the data.
    if (段 < 0) 段 = 0;
    if (品质 == "boss") {
        // With the defaults, level 25 gives 500 + 2 * 50 = 600. Both ends are set to it, so the
        // amount is fixed.
        const int64_t 数 = 饱和加(_Boss灵石基础, 饱和乘(段, _Boss每段灵石));
        p.概率 = 1.0;
        p.最少 = 数;
        p.最多 = 数;
        return p;
    }
    // A quality without a row in the rules keeps the defaults of this struct.
    灵石品质规则 行;
    for (const 灵石品质规则& r : _灵石品质)
        if (r.品质 == 品质) {
            行.概率 = r.概率;
            行.最少 = r.最少;
            行.最多 = r.最多;
            break;
        }
    // The same increase goes on both ends, so the range moves up without widening: 5 to 10 becomes
    // 9 to 14 in segment 2 at 2 per segment.
    const int64_t 增 = 饱和乘(段, _每段灵石);
    p.概率 = 行.概率;
    p.最少 = 饱和加(行.最少, 增);
    p.最多 = 饱和加(行.最多, 增);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Drop records

Dictionary 掉落管理器::_构建掉落条目(const 物品定义& 定义, int64_t 数量) const {
    return Dictionary{{"id", 定义.编号},       {"name", 定义.名称},    {"count", 数量},
                      {"quality", 定义.品质},  {"category", 定义.分类}, {"type", 定义.类型},
                      {"color", 定义.颜色},    {"icon", 定义.图标},    {"desc", 定义.描述}};
}

// Name, category and type are fixed so that stones can be given even if no item defines them. A
// loaded "stone_001" changes only quality, colour, icon and description.
Array 掉落管理器::_构建灵石掉落列表(int64_t 数量) const {
    std::string_view 品质 = "白色", 颜色 = "#FFFFFF", 图标 = "资源/掉落物/灵石.png",
                     描述 = "天地灵气凝聚的结晶，修炼通用货币与材料";
    if (_灵石定义 >= 0) {
        const 物品定义& d = _材料列表[static_cast<size_t>(_灵石定义)];
        品质 = d.品质;
        颜色 = d.颜色;
        if (d.有图标) 图标 = d.图标;
        描述 = d.描述;
    }
    return Array{Variant(Dictionary{{"id", "stone_001"},
                                    {"name", "灵石"},
                                    {"count", 数量},
                                    {"quality", 品质},
                                    {"category", "灵石"},
                                    {"type", "材料"},
                                    {"color", 颜色},
                                    {"icon", 图标},
                                    {"desc", 描述}})};
}

// ---------------------------------------------------------------------------------------------
// Rolls

Array 掉落管理器::生成掉落(const engine::Node* 怪物) { return 生成掉落(读取怪物标签(怪物)); }

// Three stages: one roll decides whether anything drops, a second draws how many items are tried,
// and each tried item then rolls its own chance. The result can therefore be empty after the first
// roll succeeds.
Array 掉落管理器::生成掉落(const 怪物标签& 怪物) {
    if (GlobalData::instance())
        _写运行日志(engine::format("生成掉落：怪物等级=%d 品质=%s Boss=%s", 怪物.等级, 怪物.品质,
                                   怪物.是Boss ? "true" : "false"));
    Array 结果;
    const 段规则& 段 = 段规则表(等级转段(怪物.等级));
    // A multiplier can push the product past 1: 0.35 * 3 = 1.05 becomes a certain drop.
    const double 概率 = std::clamp(段.基础概率 * 品质倍率(怪物.品质), 0.0, 1.0);
    if (_实数() > 概率) return 结果;

    _候选.clear();
    for (uint32_t i : _普通定义)
        if (_材料列表[i].等级符合(怪物.等级)) _候选.push_back(i);
    if (_候选.empty()) return 结果;

    // A maximum below 1 means no drop at all, not "between 1 and 0".
    const int64_t 最多 = 段.最大数量;
    const int64_t 抽取 = 最多 >= 1 ? _整数(1, 最多) : 0;
    // Shuffles the candidates from the back, so the first 取数 entries are a random choice in which
    // no position comes up twice.
    for (size_t j = _候选.size(); j-- > 1;) {
        const size_t k = static_cast<size_t>(_整数(0, static_cast<int64_t>(j)));
        std::swap(_候选[j], _候选[k]);
    }
    // Drawing 3 with only 2 candidates tries both once.
    const size_t 取数 = static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(抽取, 0),
                                                            static_cast<int64_t>(_候选.size())));
    for (size_t n = 0; n < 取数; ++n) {
        const 物品定义& d = _材料列表[_候选[n]];
        // An item without an id uses up its try; no other candidate takes its place.
        if (d.编号.empty()) continue;
        if (_实数() <= 计算材料掉落概率(d, 怪物.品质, 怪物.是Boss)) {
            int64_t 低 = 1, 高 = 1;
            // The range counts only with both ends present and a lower end above 0. [2, 5] draws 2
            // to 5, while [3] or [0, 4] drops a single item.
            if (d.数量元素 >= 2 && d.数量0 > 0) {
                低 = d.数量0;
                高 = d.数量1;
            }
            const int64_t 数量 = _整数(低, 高);
            // A range such as [2, -1] could draw a count below 1; that drops nothing.
            if (数量 < 1) continue;
            结果.push_back(_构建掉落条目(d, 数量));
        }
    }
    return 结果;
}

// Shared end of both stone drops. With 掷概率 false the chance is neither rolled nor looked at, and
// only the amount is drawn.
Array 掉落管理器::_灵石掉落(const 灵石参数& 参数, bool 掷概率) {
    if (掷概率 && _实数() > 参数.概率) return Array();
    const int64_t 数量 = _整数(参数.最少, 参数.最多);
    // Rules that work out at no stones (or fewer) drop nothing rather than an empty heap.
    if (数量 <= 0) return Array();
    return _构建灵石掉落列表(数量);
}

Array 掉落管理器::生成灵石掉落(const engine::Node* 怪物) { return 生成灵石掉落(读取怪物标签(怪物)); }

Array 掉落管理器::生成灵石掉落(const 怪物标签& 怪物) { return _灵石掉落(计算灵石掉落参数(怪物.等级, 怪物.品质), true); }

// For callers that know level and quality but have no monster. The chance is skipped, so stones
// drop whenever the drawn amount is above 0.
Array 掉落管理器::生成灵石掉落_静态(int64_t 等级, std::string_view 品质) {
    return _灵石掉落(计算灵石掉落参数(等级, 品质), false);
}

int64_t 掉落管理器::获取Boss灵石数量(int64_t 等级) const {
    // Never a negative amount, whatever the rules say.
    return std::max<int64_t>(0, 计算灵石掉落参数(等级, "boss").最少);
}

// Gives the gem material without a chance roll, then one gem in about a tenth of the cases. The
// two parts are independent: a failed gem roll still returns the material.
Array 掉落管理器::生成宝石怪物掉落(int64_t 等级) {
    Array 结果;
    if (_宝石怪物定义.empty()) return 结果;
    if (_宝石材料 >= 0) {
        const 物品定义& d = _材料列表[static_cast<size_t>(_宝石材料)];
        int64_t 低 = 1, 高 = 2;
        if (d.有数量范围) {
            低 = d.数量元素 >= 1 ? d.数量0 : 1;
            高 = d.数量元素 >= 2 ? d.数量1 : 2;
        }
        const int64_t 数量 = _整数(低, 高);
        // A negative heap would take items out of the bag; such data drops nothing here.
        if (数量 >= 0) 结果.push_back(_构建掉落条目(d, 数量));
    }
    if (_实数() > 0.1) return 结果;

    _宝石池.clear();
    for (uint32_t i : _宝石怪物定义) {
        const 物品定义& d = _材料列表[i];
        if (d.分类 == "宝石" && d.等级符合(等级)) _宝石池.push_back(i);
    }
    if (_宝石池.empty()) return 结果;

    int64_t 总 = 0;
    // The sum saturates, so huge weights cannot wrap it into a negative total.
    for (uint32_t i : _宝石池) 总 = 饱和加(总, _材料列表[i].权重);
    uint32_t 选中 = _宝石池.back();
    // Without any usable weight each gem in the pool is equally likely.
    if (总 <= 0) {
        选中 = _宝石池[static_cast<size_t>(_整数(0, static_cast<int64_t>(_宝石池.size()) - 1))];
    } else {
        // Subtracts weights until the draw falls below zero. With weights 3, 1 and 6 the draw is 0
        // to 9: 0 to 2 picks the first gem, 3 the second and 4 to 9 the third.
        int64_t r = _整数(0, 总 - 1);
        for (uint32_t i : _宝石池) {
            r -= _材料列表[i].权重;
            if (r < 0) {
                选中 = i;
                break;
            }
        }
    }
    const 物品定义& d = _材料列表[选中];
    Dictionary 条目 = _构建掉落条目(d, 1);
    条目.set("level", 1);
    // A gem item without an entry in the gem table is still dropped, just without these fields.
    if (d.宝石序号 >= 0) {
        const 宝石定义& g = _宝石配置表[static_cast<size_t>(d.宝石序号)];
        条目.set("类型", g.类型);
        条目.set("适用技能", g.适用技能);
        // Duplicated so that later changes to the dropped gem do not reach the entry in _宝石配置表;
        // the same goes for 升级 below.
        条目.set("效果", g.效果.duplicate(true));
        条目.set("最大等级", g.最大等级);
        条目.set("升级", g.升级.duplicate(true));
        条目.set("锁定", false);
    }
    结果.push_back(条目);
    return 结果;
}

Array 掉落管理器::生成功法残卷掉落(std::string_view 品质) {
    // A quality missing from the table stays at 0 and returns before any random number is used.
    double 概率 = 0.0;
    for (const auto& q : 功法残卷掉落概率表)
        if (q.品质 == 品质) 概率 = q.概率;
    if (概率 <= 0.0) return Array();
    if (_实数() > 概率) return Array();
    if (_残卷定义.empty()) return Array();

    // Walks the running sum of the shares. With 0.6 and 0.25 first, a draw of 0.7 passes the first
    // scroll and stops at the second, where the sum is 0.85. If those two were the only scrolls
    // loaded, a draw of 0.9 would give nothing, because the shares are not scaled to their sum.
    const double r = _实数();
    double 累计 = 0.0;
    for (uint32_t i : _残卷定义) {
        const 物品定义& d = _材料列表[i];
        累计 += d.残卷份额;
        if (累计 >= r) {
            const int64_t 低 = d.数量元素 >= 1 ? d.数量0 : 1;
            const int64_t 高 = d.数量元素 >= 2 ? d.数量1 : 1;
            const int64_t 数量 = _整数(低, 高);
            if (数量 < 0) return Array();  // see the gem heap
            return Array{Variant(_构建掉落条目(d, 数量))};
        }
    }
    return Array();
}

// ---------------------------------------------------------------------------------------------
// Equipment

std::string_view 掉落管理器::获取Boss红色特殊品质(int64_t 等级) {
    // The level is tested first, so a grade out of reach uses no random number. Each grade is
    // rolled only after the better ones failed: at level 300 that makes 5%, then 0.95 * 0.08 =
    // 7.6%, then about 13.1%, and roughly 74% end without a grade.
    for (const auto& g : Boss特殊品质配置)
        if (等级 >= g.等级 && _实数() < g.概率) return g.名称;
    return "";
}

std::string_view 掉落管理器::_处理Boss红色升级(std::string_view 品质, int64_t 等级, bool 是Boss) {
    // Reset on every call, also for normal monsters; otherwise the grade of an earlier boss drop
    // would show up on the next item.
    _当前特殊品质 = "";
    if (!是Boss) return 品质;
    // This roll ignores the quality already drawn, so even a blue result can turn red.
    if (_实数() < Boss直接红色概率) {
        _当前特殊品质 = 获取Boss红色特殊品质(等级);
        if (_当前特殊品质.empty())
            engine::Log::print(engine::format("[掉落] Boss直接掉落红色装备（等级%d）", 等级));
        else
            engine::Log::print(engine::format("[掉落] Boss直接掉落%s红色装备（等级%d）", _当前特殊品质, 等级));
        return "红色";
    }
    // Reached only after the direct roll failed, and only orange can rise.
    if (品质 == "橙色" && _实数() < Boss橙色升阶概率) {
        _当前特殊品质 = 获取Boss红色特殊品质(等级);
        if (_当前特殊品质.empty())
            engine::Log::print(engine::format("[掉落] Boss橙色升阶为红色装备（等级%d）", 等级));
        else
            engine::Log::print(engine::format("[掉落] Boss橙色升阶为%s红色装备（等级%d）", _当前特殊品质, 等级));
        return "红色";
    }
    return 品质;
}

// Decides in a fixed order: whether equipment drops, its base quality by weight, then the boss
// upgrade. A failed first roll returns at once and leaves _当前特殊品质 untouched.
掉落管理器::装备决定 掉落管理器::决定装备掉落(int64_t 等级, std::string_view 品质, bool 是Boss) {
    double 掉落率 = 其他品质装备掉落率;
    const 权重行* 权重 = &其他品质权重;
    if (是Boss) {
        掉落率 = Boss装备掉落率;
        权重 = &Boss权重;
    } else {
        for (const auto& r : 装备规则表)
            if (r.怪物品质 == 品质) {
                掉落率 = r.掉落率;
                权重 = &r.权重;
                break;
            }
    }
    装备决定 结果;
    if (_实数() >= 掉落率) return 结果;

    double 总 = 0.0;
    for (double w : *权重) 总 += w;
    std::string_view 选中 = 装备品质[0];
    if (总 > 0.0) {
        // The draw is scaled to the sum of the weights. For a boss, 0.5 * 0.9 = 0.45 passes white
        // (0) and blue (0.2) and stops at yellow (0.7). The strict comparison keeps a weight of 0
        // from being chosen in the loop.
        const double r = _实数() * 总;
        double 累计 = 0.0;
        选中 = 装备品质[3];
        for (size_t i = 0; i < 4; ++i) {
            累计 += (*权重)[i];
            if (累计 > r) {
                选中 = 装备品质[i];
                break;
            }
        }
    }
    结果.掉落 = true;
    // Has to run before the special grade is copied below, because this call is what sets it.
    结果.品质 = _处理Boss红色升级(选中, 等级, 是Boss);
    结果.等级 = 等级;
    结果.特殊品质 = _当前特殊品质;
    return 结果;
}

Dictionary 掉落管理器::尝试生成装备掉落(const engine::Node* 怪物) { return 尝试生成装备掉落(读取怪物标签(怪物)); }

Dictionary 掉落管理器::尝试生成装备掉落(const 怪物标签& 怪物) {
    const 装备决定 d = 决定装备掉落(怪物.等级, 怪物.品质, 怪物.是Boss);
    // An empty dictionary tells the caller that no equipment dropped.
    if (!d.掉落) return Dictionary();
    return Dictionary{{"quality", d.品质}, {"level", d.等级}, {"special_quality", d.特殊品质}};
}

// ---------------------------------------------------------------------------------------------
// Outside services

Variant 掉落管理器::_读取数据(const std::string& 路径, bool 经远程) const {
    // The installed reader also receives the remote flag, so it can tell the two kinds of source
    // apart.
    if (_数据读取) return _数据读取(路径, 经远程);
    return 经远程 ? _远程读取JSON(路径) : _本地读取JSON(路径);
}

// A failed read becomes a nil value, which _加载 tests for; the error details are not passed on.
Variant 掉落管理器::_本地读取JSON(const std::string& 路径) {
    engine::JsonReadResult r = engine::Resources::read_json(路径);
    return r.ok() ? r.value : Variant();
}

Variant 掉落管理器::_远程读取JSON(const std::string& 路径) {
    if (RemoteConfig* rc = RemoteConfig::instance()) return rc->读取JSON(路径);
    // Before the add-on node exists (a bare test tree) the packaged file is what it would answer.
    return _本地读取JSON(路径);
}

// Does nothing without a GlobalData instance. 生成掉落 checks for one itself beforehand, which spares
// it formatting the text for nothing.
void 掉落管理器::_写运行日志(std::string_view 内容) const {
    if (GlobalData* gd = GlobalData::instance()) gd->记录运行日志(内容);
}
