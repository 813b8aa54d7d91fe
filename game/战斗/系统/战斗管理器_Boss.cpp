// Bosses in a fight: the level, the stats, the special fields of a configured boss, the boss
// name pool and the boss cell.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

namespace {

double number(const Dictionary& d, std::string_view key, double def) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_number() ? v->as_float() : def;
}
int64_t whole(const Dictionary& d, std::string_view key, int64_t def) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_number() ? static_cast<int64_t>(v->as_float()) : def;
}
std::string text(const Dictionary& d, std::string_view key, std::string_view def) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? v->as_string() : std::string(def);
}
const Variant& random_of(const Array& a) {
    return a[static_cast<size_t>(engine::Random::range_int(0, static_cast<int64_t>(a.size()) - 1))];
}

}  // namespace

int64_t 战斗管理器::_计算Boss等级() const {
    const GlobalData* gd = GlobalData::instance();
    if (gd != nullptr && gd->使用自定义等级) return 地图等级下限;
    const int64_t H = gd != nullptr ? gd->等级() : 1;
    const int64_t L = H + engine::Random::range_int(-2, 0);
    // The lower bound wins over a smaller upper one.
    return std::max(std::min(L, 地图等级上限), std::max<int64_t>(地图等级下限, 1));
}

const 战斗管理器::品质条目& 战斗管理器::_品质条目(std::string_view 品质) const {
    static const 品质条目 plain;
    auto it = 品质乘数表.find(std::string(品质));
    return it != 品质乘数表.end() ? it->second : plain;
}

void 战斗管理器::_设置Boss属性(怪物_boss* boss, const Dictionary& 模板, int64_t L, double M, double K,
                                 const 品质条目& q, const Dictionary&) const {
    if (boss == nullptr) return;
    GlobalData* gd = GlobalData::instance();
    const Dictionary d = gd != nullptr ? gd->获取难度Buff() : Dictionary();
    const double E = 1.0 + 0.05 * std::floor(static_cast<double>(L) / 100.0);
    const double life = q.生命 * 2.0 * E * number(d, "Boss生命倍率", 1.0);
    const double attack = _Boss攻击等级倍率(L) * q.攻击 * 1.2 * E * number(d, "Boss攻击倍率", 1.0);
    const double defence = M * K * q.防御 * 0.8 * E * number(d, "怪物防御倍率", 1.0);
    boss->最大生命 = static_cast<int64_t>(
        std::floor((number(模板, "基础生命", 150) + static_cast<double>(生命成长(L))) * life));
    boss->当前生命 = boss->最大生命;
    boss->攻击力最小值 = static_cast<int64_t>(std::floor(number(模板, "基础攻击最小值", 22) * attack));
    boss->攻击力最大值 = static_cast<int64_t>(std::floor(number(模板, "基础攻击最大值", 22) * attack));
    boss->防御力 = static_cast<int64_t>(
        std::floor((number(模板, "基础防御", 10) + static_cast<double>(L) / 3.0) * defence));
}

void 战斗管理器::_设置Boss特殊字段(怪物_boss* boss, const Dictionary& 模板, const Dictionary& 关卡配置) const {
    if (boss == nullptr) return;
    const int64_t b = _获取难度攻击范围加成();
    boss->移动速度 = number(模板, "速度", 2.5);
    int64_t range = whole(模板, "攻击范围", 1) + b;
    Dictionary chief;
    if (const Variant* v = 关卡配置.find("首领"); v != nullptr) {
        if (v->is_array() && !v->array_ref().empty()) {
            const Variant& e = random_of(v->array_ref());
            if (e.is_dict()) chief = e.dict_ref();
        } else if (v->is_dict()) {
            chief = v->dict_ref();
        }
    }
    boss->攻击类型 = text(chief, "攻击类型", text(模板, "攻击类型", "近战"));
    if (boss->攻击类型 == "远程" && range <= 1 + b) range = 3 + b;
    else if (boss->攻击类型 == "近战" && range > 1 + b) range = 1 + b;
    boss->攻击范围 = static_cast<int>(range);
}

Vec2i 战斗管理器::_找Boss生成格(const GridData& 网格) {
    const int W = 网格.网格宽度, H = 网格.网格高度;
    const Vec2i C(W / 2, H / 2);
    const int R = std::max(W, H) / 3;
    const int x0 = std::max(0, C.x - R), x1 = std::min(W, C.x + R) - 1;
    const int y0 = std::max(0, C.y - R), y1 = std::min(H, C.y + R) - 1;
    auto free = [&](Vec2i c) { return 网格.是否可通行(c) && !网格.是否被占用(c); };
    std::vector<Vec2i> right;
    for (int x = std::max(x0, C.x); x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (free({x, y})) right.push_back({x, y});
    if (!right.empty()) return right[static_cast<size_t>(engine::Random::range_int(0, int64_t(right.size()) - 1))];
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (free({x, y})) return {x, y};
    return {0, 0};
}

Dictionary 战斗管理器::_生成Boss名称(int64_t 等级, std::string_view, std::string_view) const {
    auto band = [&](std::string_view key) {
        const Variant* v = Boss名称列表.find(key);
        return v != nullptr && v->is_array() && !v->array_ref().empty() ? &v->array_ref() : nullptr;
    };
    const Array* list = band(_等级转名称段(等级));
    if (list == nullptr) list = band("1-10");
    Dictionary out{{"名称", "Boss"}, {"贴图", ""}};
    if (list == nullptr) return out;
    const Variant& e = random_of(*list);
    if (!e.is_dict()) return out;
    out.set("名称", text(e.dict_ref(), "名称", "Boss"));
    out.set("贴图", text(e.dict_ref(), "贴图", ""));
    return out;
}
