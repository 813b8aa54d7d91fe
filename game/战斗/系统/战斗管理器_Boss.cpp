// Bosses in a fight: the configured and the fallback roads, the level, the stats, the special
// fields of a configured boss, the boss name pool, the boss cell and the placement.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/系统/配置读取.h"
#include "game/自动加载/修为规则.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/音频管理.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

using 配置读取::number;
using 配置读取::whole;
using 配置读取::text;

namespace {

// The array must not be empty, or the draw would run from 0 to -1; callers check this first. The
// result refers into the array, so it must not outlive it.
const Variant& random_of(const Array& a) {
    return a[static_cast<size_t>(engine::Random::range_int(0, static_cast<int64_t>(a.size()) - 1))];
}

}  // namespace

int64_t 战斗管理器::_计算Boss等级() const {
    const GlobalData* gd = GlobalData::instance();
    if (gd != nullptr && gd->使用自定义等级) return 地图等级下限;
    const int64_t H = gd != nullptr ? gd->等级() : 1;
    // Both ends of the draw count: a level 50 hero gives 48, 49 or 50, and on a map of 30 to 40
    // all three end at 40. A level 1 hero can draw -1 or 0, which the lower bound lifts to at
    // least 1.
    const int64_t L = H + engine::Random::range_int(-2, 0);
    // The lower bound wins over a smaller upper one.
    return std::max(std::min(L, 地图等级上限), std::max<int64_t>(地图等级下限, 1));
}

const 战斗管理器::品质条目& 战斗管理器::_品质条目(std::string_view 品质) const {
    // Static, so the reference returned for an unknown quality stays valid after the call. A
    // reference into the table lasts only until the tables are replaced.
    static const 品质条目 plain;
    auto it = 品质乘数表.find(std::string(品质));
    return it != 品质乘数表.end() ? it->second : plain;
}

// M and K enter only the defence; life takes its level growth from 生命成长 and attack from
// _Boss攻击等级倍率. An empty template still gives a working boss through the defaults, and each stat is
// rounded down once, after all factors.
void 战斗管理器::_设置Boss属性(怪物_boss* boss, const Dictionary& 模板, int64_t L, double M, double K,
                                 const 品质条目& q, const Dictionary&) const {
    if (boss == nullptr) return;
    GlobalData* gd = GlobalData::instance();
    const Dictionary d = gd != nullptr ? gd->获取难度Buff() : Dictionary();
    // A step of 5% for each full hundred levels: level 99 gives 1.0, level 100 gives 1.05 and
    // level 250 gives 1.10.
    const double E = 1.0 + 0.05 * std::floor(static_cast<double>(L) / 100.0);
    const double life = q.生命 * 2.0 * E * number(d, "Boss生命倍率", 1.0);
    const double attack = _Boss攻击等级倍率(L) * q.攻击 * 1.2 * E * number(d, "Boss攻击倍率", 1.0);
    const double defence = M * K * q.防御 * 0.8 * E * number(d, "怪物防御倍率", 1.0);
    boss->最大生命 = static_cast<int64_t>(
        std::floor((number(模板, "基础生命", 150) + static_cast<double>(生命成长(L))) * life));
    boss->当前生命 = boss->最大生命;
    boss->攻击力最小值 = static_cast<int64_t>(std::floor(number(模板, "基础攻击最小值", 22) * attack));
    boss->攻击力最大值 = static_cast<int64_t>(std::floor(number(模板, "基础攻击最大值", 22) * attack));
    // The division is in floating point, so level 10 adds 3.33 to the base before the factors, not
    // 3.
    boss->防御力 = static_cast<int64_t>(
        std::floor((number(模板, "基础防御", 10) + static_cast<double>(L) / 3.0) * defence));
}

void 战斗管理器::_设置Boss特殊字段(怪物_boss* boss, const Dictionary& 模板, const Dictionary& 关卡配置) const {
    if (boss == nullptr) return;
    const int64_t b = _获取难度攻击范围加成();
    boss->移动速度 = number(模板, "速度", 2.5);
    int64_t range = whole(模板, "攻击范围", 1) + b;
    // Stays empty when the stage names no chief or the entry is not a dictionary; the attack kind
    // then comes from the template.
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
    // Both tests compare the template's own range with 1, as b is on both sides. With b = 2, a
    // ranged boss of template range 1 goes from 3 to 5, and a melee boss of template range 4 drops
    // from 6 to 3.
    if (boss->攻击类型 == "远程" && range <= 1 + b) range = 3 + b;
    else if (boss->攻击类型 == "近战" && range > 1 + b) range = 1 + b;
    boss->攻击范围 = static_cast<int>(range);
}

Vec2i 战斗管理器::_找Boss生成格() const { return 网格数据 ? _找Boss生成格(*网格数据) : Vec2i(0, 0); }

Vec2i 战斗管理器::_找Boss生成格(const GridData& 网格) {
    const int W = 网格.网格宽度, H = 网格.网格高度;
    const Vec2i C(W / 2, H / 2);
    // A third of the longer side, so the square is clipped on a narrow map. At 30 by 30 it covers
    // 5 to 24 on both axes; at 35 by 15 it covers columns 6 to 27 and every row.
    const int R = std::max(W, H) / 3;
    const int x0 = std::max(0, C.x - R), x1 = std::min(W, C.x + R) - 1;
    const int y0 = std::max(0, C.y - R), y1 = std::min(H, C.y + R) - 1;
    auto free = [&](Vec2i c) { return 网格.是否可通行(c) && !网格.是否被占用(c); };
    std::vector<Vec2i> right;
    for (int x = std::max(x0, C.x); x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (free({x, y})) right.push_back({x, y});
    if (!right.empty()) return right[static_cast<size_t>(engine::Random::range_int(0, int64_t(right.size()) - 1))];
    // Reached only when the centre column and everything right of it are taken, so a hit here lies
    // left of the centre.
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (free({x, y})) return {x, y};
    return {0, 0};
}

Dictionary 战斗管理器::_生成Boss名称(int64_t 等级, std::string_view, std::string_view) const {
    // A missing, non-array or empty band counts as null, which leads to the "1-10" band and then
    // to the plain name "Boss" without a texture.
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

// ---- The two roads and placement ----

bool 战斗管理器::_放置Boss(怪物_boss* boss) {
    // Takes ownership of the boss. On false it has been deleted, so the caller must not touch the
    // pointer again.
    const Vec2i cell = _找Boss生成格();
    if (!网格数据 || !网格数据->是否在范围内(cell)) {
        engine::Log::print("[Boss] 无法找到合适的 Boss 生成位置");
        delete boss;
        return false;
    }
    if (engine::Node* layer = _角色层()) layer->add_child(boss);
    else _无层单位.emplace_back(boss);
    boss->设置到格子(cell);
    _连接死亡信号(boss);
    怪物列表->添加(boss);
    if (AudioManager* audio = AudioManager::instance()) audio->播放音效(Boss生成音效);
    return true;
}

void 战斗管理器::_生成Boss(const Dictionary& 关卡配置) {
    if (Boss列表.empty()) {
        _生成Boss回退(关卡配置);
        return;
    }
    _显示信息(Boss关卡提示);
    const Variant& picked = random_of(Boss列表);
    const Dictionary entry = picked.is_dict() ? picked.dict_ref() : Dictionary();
    // An entry whose template is missing takes template "1", then the defaults.
    Dictionary tmpl;
    // An entry without a template number asks for "1". The id goes through 编号文本 so that numbers
    // and text reach the same key.
    auto t = Boss配置表.find(编号文本(entry.get("模板编号", Variant(1))));
    if (t == Boss配置表.end()) t = Boss配置表.find("1");
    if (t != Boss配置表.end()) tmpl = t->second;
    const std::string quality = "黄色";
    const int64_t L = _计算Boss等级();
    const double M = _等级乘数(L);
    // Linear growth from 1.0 at level 1; at a rate of 0.1, level 11 gives 2.0.
    const double K = 1.0 + static_cast<double>(L - 1) * 等级成长率;
    const 品质条目& q = _品质条目(quality);

    auto* boss = new 怪物_boss();
    Boss实例 = boss;
    boss->网格数据 = 网格数据;
    boss->单位名称 = text(entry, "名称", "Boss");
    boss->攻击冷却时间 = 0.8;
    boss->掉落池 = tmpl.get_array("掉落池");
    boss->寻敌范围 = static_cast<int>(whole(tmpl, "寻敌范围", 3));
    _设置Boss属性(boss, tmpl, L, M, K, q, 关卡配置);
    _设置Boss特殊字段(boss, tmpl, 关卡配置);
    boss->设置纹理(text(entry, "贴图", ""));
    boss->设置标记("quality", quality);
    boss->设置标记("level", L);
    boss->设置标记("is_boss", true);
    boss->设置标记("exp_value", 修为规则::计算怪物修为(whole(entry, "基础经验", 50), M, L, q.经验倍率));
    // The card background is set only after a successful placement, because a failed one has
    // already freed the boss.
    if (_放置Boss(boss)) boss->_设置卡片背景();
}

// Used when the configured boss list is empty. Unlike that road, it takes the base experience and
// skills from the template, and the name from the level's pool.
void 战斗管理器::_生成Boss回退(const Dictionary& 关卡配置) {
    // The stage's "boss", else the map's "首领" (or its "boss" when it has no "首领").
    Dictionary entry;
    bool named = false;
    if (const Variant* v = 关卡配置.find("boss"); v != nullptr && v->is_dict()) {
        entry = v->dict_ref();
        named = true;
    } else if (const GlobalData* gd = GlobalData::instance()) {
        const Dictionary& map = gd->当前战斗关卡;
        const Variant* chief = map.find("首领");
        // "boss" is read only when the map has no "首领" key at all; an empty "首领" list names no
        // boss.
        if (chief == nullptr) chief = map.find("boss");
        if (chief != nullptr && chief->is_array() && !chief->array_ref().empty()) {
            const Variant& e = random_of(chief->array_ref());
            if (e.is_dict()) {
                entry = e.dict_ref();
                named = true;
            }
        } else if (chief != nullptr && chief->is_dict()) {
            entry = chief->dict_ref();
            named = true;
        }
    }
    // A stage without a named boss is normal: no message is shown and nothing is made.
    if (!named) return;
    _显示信息(Boss关卡提示);
    const std::string id = 编号文本(entry.get("template_id", Variant(1)));
    const std::string quality = text(entry, "quality", "黄色");
    auto t = Boss配置表.find(id);
    if (t == Boss配置表.end()) {
        engine::Log::error(engine::format("[战斗管理器] 未找到 Boss 模板 ID: %s", id));
        // No substitute template is tried here, so an unknown id leaves the stage without this
        // boss.
        return;
    }
    const Dictionary& tmpl = t->second;
    const int64_t L = _计算Boss等级();
    const double M = _等级乘数(L);
    const double K = 1.0 + static_cast<double>(L - 1) * 等级成长率;
    const 品质条目& q = _品质条目(quality);
    Dictionary name = _生成Boss名称(L);
    // Replaces only the name; the texture stays the one drawn from the pool.
    if (const std::string over = text(entry, "name_override", ""); !over.empty()) name.set("名称", over);

    auto* boss = new 怪物_boss();
    Boss实例 = boss;
    boss->网格数据 = 网格数据;
    boss->单位名称 = text(name, "名称", "Boss");
    boss->寻敌范围 = static_cast<int>(whole(tmpl, "寻敌范围", 8));
    boss->攻击冷却时间 = 0.8;
    boss->掉落池 = tmpl.get_array("掉落池");
    boss->技能列表 = tmpl.get_array("技能");
    // _设置Boss特殊字段 is not called on this road, so speed, range and attack kind are set here, the
    // speed scaled by quality.
    boss->移动速度 = number(tmpl, "速度", 1.5) * q.速度;
    boss->攻击范围 = static_cast<int>(whole(tmpl, "攻击范围", 1));
    boss->攻击类型 = text(entry, "攻击类型", text(tmpl, "攻击类型", "近战"));
    _设置Boss属性(boss, tmpl, L, M, K, q, 关卡配置);
    boss->设置纹理(text(name, "贴图", ""));
    boss->设置标记("quality", quality);
    boss->设置标记("level", L);
    boss->设置标记("is_boss", true);
    boss->设置标记("exp_value", 修为规则::计算怪物修为(whole(tmpl, "基础经验", 50), M, L, q.经验倍率));
    // Must stay last, since the boss may no longer exist afterwards.
    _放置Boss(boss);
}
