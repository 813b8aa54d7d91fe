// The skill numbers: effects at a level, mana cost, cooldown and the support gems' values.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "game/宝石规则.h"
#include "game/战斗/战斗技能.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

double 实数(const Variant* v) {
    if (v == nullptr) return 0.0;
    if (v->is_number()) return v->as_float();
    if (v->is_bool()) return v->as_bool() ? 1.0 : 0.0;
    return 0.0;
}

void 加到(Dictionary& d, std::string_view key, double add) {
    Variant& slot = d[key];
    slot = 实数(&slot) + add;
}

// A key written as a level in decimal ("5", not "05"), or -1.
int64_t 里程碑等级(std::string_view key) {
    int64_t lv = 0;
    if (!engine::str::parse_int(key, lv) || std::to_string(lv) != key) return -1;
    return lv;
}

// A text field without a copy ("" when absent or not a text).
std::string_view 文本(const Dictionary& d, std::string_view key) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? std::string_view(v->as_string()) : std::string_view();
}

bool 用宝石(const Dictionary& 功法) { return 功法.get_bool("can_use_gem", true); }

// The socket list when the sockets count, else nullptr.
const Array* 宝石槽(const Dictionary& 功法) {
    if (!用宝石(功法)) return nullptr;
    const Variant* gems = 功法.find("gems");
    return gems != nullptr && gems->is_array() ? &gems->array_ref() : nullptr;
}

bool 有宝石(const Variant& socket) { return socket.is_dict() && !socket.dict_ref().empty(); }

}  // namespace

Dictionary 战斗技能::_获取升级后效果(const Dictionary& 功法) {
    const int64_t level = 功法.get_int("level", 1);
    key_.clear();
    key_ += 文本(功法, "id");
    key_ += '|';
    key_ += std::to_string(level);
    if (auto it = _升级效果缓存.find(key_); it != _升级效果缓存.end()) return it->second.duplicate(false);

    Dictionary effects = 功法.get_dict("effects").duplicate(true);
    if (level > 1) {
        const Dictionary upgrade = 功法.get_dict("upgrade");
        const double steps = static_cast<double>(level - 1);
        for (const auto& [k, inc] : upgrade.get_dict("per_level")) 加到(effects, k, 实数(&inc) * steps);
        // Milestones count once each, from their level on, lowest level first.
        std::vector<std::pair<int64_t, Dictionary>> reached;
        for (const auto& [k, bonus] : upgrade.get_dict("milestones")) {
            const int64_t lv = 里程碑等级(k);
            if (lv >= 2 && lv <= level && bonus.is_dict()) reached.emplace_back(lv, bonus.dict_ref());
        }
        std::stable_sort(reached.begin(), reached.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [lv, bonus] : reached)
            for (const auto& [k, v] : bonus) 加到(effects, k, 实数(&v));
    }

    if (_升级效果缓存.size() >= _效果缓存上限) _升级效果缓存.clear();
    _升级效果缓存.emplace(key_, effects);
    return effects.duplicate(false);
}

int64_t 战斗技能::获取功法灵力消耗(const Dictionary& 功法) {
    Dictionary cost = 功法.get_dict("cost");
    if (cost.empty()) {
        const Variant indexed = _从功法索引查字段(文本(功法, "id"), "cost");
        if (indexed.is_dict()) cost = indexed.dict_ref();
    }
    if (cost.empty() || cost.get_string("type", "none") == "none") return 0;

    const int64_t level = 功法.get_int("level", 1);
    const Dictionary upgrade = 功法.get_dict("upgrade");
    int64_t base = cost.get_int("value", 0);
    const Dictionary per = upgrade.get_dict("per_level");
    if (level > 1 && per.has("cost"))
        base = engine::num::add_sat(base, engine::num::mul_sat(per.get_int("cost", 0), level - 1));
    const Variant* cap = upgrade.find("max_cost");
    if (cap != nullptr && cap->is_number() && cap->as_float() > 0 && static_cast<double>(base) > cap->as_float())
        base = cap->as_int();

    if (const Array* sockets = 宝石槽(功法)) {
        for (const Variant& socket : *sockets) {
            if (!有宝石(socket)) continue;
            const double r = 获取宝石实际加成(socket.dict_ref(), "灵力消耗降低");
            // Each gem cuts the value the one before it left, the fraction dropped every time.
            if (r > 0) base = engine::num::trunc_to_int(static_cast<double>(base) * (1.0 - r));
        }
    }
    return std::max<int64_t>(0, base);
}

double 战斗技能::获取功法冷却(const Dictionary& 功法) {
    double cd = 0.0;
    const Variant* own = 功法.find("cooldown");
    if (own != nullptr && own->is_number() && own->as_float() >= 0) {
        cd = own->as_float();
    } else {
        const Variant indexed = _从功法索引查字段(文本(功法, "id"), "cooldown");
        cd = 实数(&indexed);
    }

    const int64_t level = 功法.get_int("level", 1);
    if (level > 1) {
        const Dictionary per = 功法.get_dict("upgrade").get_dict("per_level");
        const double p = per.get_float("cooldown", 0.0);
        const double last = per.get_float("最大冷却减少等级", 999.0);
        cd += p * std::min(static_cast<double>(level - 1), last - 1.0);
    }
    cd = std::max(0.0, cd);

    const GlobalData* gd = GlobalData::instance();
    const double c = gd != nullptr ? std::min(gd->玩家.获取冷却缩减(), 80.0) : 0.0;
    if (c > 0 && cd > 0) cd *= 1.0 - c / 100.0;

    if (const Array* sockets = 宝石槽(功法)) {
        for (const Variant& socket : *sockets) {
            if (!有宝石(socket)) continue;
            const double r = 获取宝石实际加成(socket.dict_ref(), "冷却降低");
            if (r > 0) cd *= 1.0 - r;
        }
    }
    return std::max(cd, 功法.get_float("min_cooldown", 0.0));
}

double 战斗技能::获取宝石实际加成(const Dictionary& 宝石, std::string_view 键) {
    if (宝石.empty()) return 0.0;
    const int64_t level = 宝石规则::等级(宝石);

    // Keyed per gem: by its instance id, else its catalogue id. A gem with neither has no key
    // of its own and is computed every time rather than take another gem's value.
    std::string_view gem_id = 文本(宝石, "id");
    if (gem_id.empty()) gem_id = 文本(宝石, "编号");
    const bool cached = !gem_id.empty();
    if (cached) {
        key_.clear();
        key_ += gem_id;
        key_ += '|';
        key_ += std::to_string(level);
        key_ += '|';
        key_ += 键;
        if (auto it = _宝石加成缓存.find(key_); it != _宝石加成缓存.end()) return it->second;
    }

    double value = 0.0;
    if (宝石规则::缺失或空(宝石.find("升级")) || 宝石规则::缺失或空(宝石.find("效果"))) {
        // A socket restored from the gem memory may lack its growth: take it from the gem table
        // so that the gem counts at its own level.
        Dictionary full = 宝石.duplicate(false);
        if (GlobalData* gd = GlobalData::instance()) 宝石规则::补全(full, gd->_查找宝石配置(宝石规则::目录ID(宝石)));
        value = 实数(宝石规则::实际效果(full).find(键));
    } else {
        value = 实数(宝石规则::实际效果(宝石).find(键));
    }

    if (cached) {
        if (_宝石加成缓存.size() >= _宝石缓存上限) _宝石加成缓存.clear();
        _宝石加成缓存.emplace(key_, value);
    }
    return value;
}

double 战斗技能::_获取宝石总加成(const Dictionary& 功法, std::string_view 键) {
    const Array* sockets = 宝石槽(功法);
    if (sockets == nullptr) return 0.0;
    double sum = 0.0;
    for (const Variant& socket : *sockets)
        if (有宝石(socket)) sum += 获取宝石实际加成(socket.dict_ref(), 键);
    return sum;
}
