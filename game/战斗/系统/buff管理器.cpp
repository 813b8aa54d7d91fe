/*
 * Keeps the list of active buffs, each living in an icon node that holds its own remaining time.
 * Every way of adding one builds or finds a record and goes through add_or_refresh, which either
 * restarts a running buff or creates an icon. Removal by expiry, by id, by lack of room or by
 * clearing goes through end. The list holds weak references only: an icon belongs to the bar, or
 * to unshown_ when there is no bar.
 */
#include "game/战斗/系统/buff管理器.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/战斗/UI/buff显示.h"

using engine::Dictionary;
using engine::Variant;

namespace {

// A factor of an effect: the long key, else the short one, else 1.
double factor(const Dictionary& e, std::string_view long_key, std::string_view short_key) {
    if (const Variant* v = e.find(long_key); v != nullptr && v->is_number()) return v->as_float();
    if (!short_key.empty())
        if (const Variant* v = e.find(short_key); v != nullptr && v->is_number()) return v->as_float();
    return 1.0;
}

}  // namespace

buff管理器::buff管理器() : Node("buff管理器") {}

// Defined here because the header only declares buff显示, and the unique_ptr members need the full
// type to delete it.
buff管理器::~buff管理器() = default;

void buff管理器::_ready() {
    _加载配置();
    // Looked up once and held weakly. If the bar is missing, buffs still count down and add to the
    // totals, but their icons go to unshown_.
    bar_ = get_node(buff栏路径);
}

void buff管理器::_加载配置() {
    const engine::JsonReadResult file = engine::Resources::read_json(buff配置路径);
    if (file.status == engine::ReadStatus::INVALID) {
        engine::Log::error("[buff管理器] 配置解析失败");
        return;
    }
    if (!file.ok()) {
        engine::Log::error("[buff管理器] 配置文件不存在");
        return;
    }
    if (!file.value.is_dict()) return;
    for (const Variant& v : file.value.dict_ref().get_array("buffs"))
        if (v.is_dict()) buff配置表.set(v.dict_ref().get_string("id", ""), v.dict_ref());
}

std::vector<buff显示*> buff管理器::当前buff列表() const {
    std::vector<buff显示*> out;
    for (const auto& w : list_)
        if (buff显示* b = w.get()) out.push_back(b);
    return out;
}

void buff管理器::添加buff(std::string_view buff_id) {
    const Variant* rec = buff配置表.find(buff_id);
    if (rec == nullptr || !rec->is_dict()) return;
    // The time is passed separately for the refresh; a new icon is given only the record, so the
    // record must carry "duration" too.
    add_or_refresh(rec->dict_ref(), rec->dict_ref().get_float("duration", 0.0));
}

void buff管理器::添加动态buff(std::string_view 属性名, std::string_view, double 值, double 持续,
                              std::string_view buff_id, std::string_view 图标路径) {
    std::string id(buff_id);
    if (id.empty()) {
        // Without an id, buffs on one attribute share a derived id such as "dynamic_攻击力". A second
        // one then only restarts the time and keeps the first one's value.
        id = "dynamic_" + std::string(属性名);
        std::replace(id.begin(), id.end(), ' ', '_');
    }
    Dictionary effect;
    // The value is in percent: 20 becomes a factor of 1.2 and -20 one of 0.8. Crit chance is
    // added, not multiplied, so 5 becomes 0.05. Any other attribute leaves the effect empty.
    if (属性名 == "攻击力") effect.set("atk_multiplier", 1 + 值 / 100);
    else if (属性名 == "防御力") effect.set("def_multiplier", 1 + 值 / 100);
    else if (属性名 == "攻击速度") effect.set("atk_speed_multiplier", 1 + 值 / 100);
    else if (属性名 == "移动速度") effect.set("speed_multiplier", 1 + 值 / 100);
    else if (属性名 == "暴击率") effect.set("crit_chance_add", 值 / 100);
    const Dictionary rec{{"id", id},
                         {"name", std::string(属性名)},
                         {"icon", std::string(图标路径)},
                         {"color", "#FFFFFF"},
                         {"duration", 持续},
                         {"type", "passive"},
                         {"category", "buff"},
                         {"effect", effect},
                         {"desc", engine::format("%s %s%.0f%%", 属性名, 值 > 0 ? "+" : "", 值)}};
    // Only decides whether to log, so refreshing a running buff does not repeat the message. It
    // must look before the call below adds the buff.
    const bool fresh = std::none_of(list_.begin(), list_.end(), [&](const engine::Weak<buff显示>& w) {
        return w.get() != nullptr && w.get()->buff_id == id;
    });
    if (fresh) engine::Log::print(engine::format("[Buff] 添加: %s 图标=%s 值=%.0f 持续=%.0fs", 属性名, 图标路径, 值, 持续));
    add_or_refresh(rec, 持续);
}

void buff管理器::添加寒冰Buff(double 攻击力加成百分比, double 持续) {
    const Dictionary rec{{"id", "buff_寒冰攻击"},
                         {"name", "霜寒之力"},
                         {"icon", "资源/功法/寒冰剑法.png"},
                         {"color", "#5cb874"},
                         {"duration", 持续},
                         {"type", "passive"},
                         {"category", "buff"},
                         {"effect", Dictionary{{"atk_multiplier", 1 + 攻击力加成百分比 / 100}}},
                         {"desc", engine::format("攻击力 +%.0f%%", 攻击力加成百分比)}};
    add_or_refresh(rec, 持续);
}

void buff管理器::add_or_refresh(const Dictionary& 记录, double 持续) {
    const std::string id = 记录.get_string("id", "");
    for (const auto& w : list_) {
        buff显示* b = w.get();
        if (b != nullptr && b->buff_id == id) {
            // Nothing stacks: the time restarts, the rest stays as first added.
            b->持续时间 = 持续;
            b->总持续时间 = 持续;
            return;
        }
    }
    _创建buff实例(记录);
}

void buff管理器::_创建buff实例(const Dictionary& 记录) {
    if (engine::Node* bar = buff栏()) {
        // The oldest icons of the bar make room; an ending icon leaves the bar at once, so the
        // count always falls and the loop ends.
        while (bar->child_count() >= 最大显示数) {
            engine::Node* oldest = bar->child(0);
            auto it = std::find_if(list_.begin(), list_.end(),
                                   [&](const engine::Weak<buff显示>& w) { return w.get() == oldest; });
            if (it != list_.end()) {
                end(static_cast<size_t>(it - list_.begin()));
            } else {
                // A child that no list entry points to is not a known buff, so it is taken off the
                // bar directly. Without this branch the loop would never get below the limit.
                bar->remove_child(oldest);
                oldest->queue_free();
            }
        }
    }
    auto* icon = new buff显示();
    icon->设置buff(记录);
    list_.emplace_back(icon);
    if (engine::Node* bar = buff栏()) bar->add_child(icon);
    else unshown_.emplace_back(icon);
}

void buff管理器::end(size_t index) {
    // The pointer is read before the erase, which destroys the weak reference. An entry whose icon
    // is already gone is simply dropped.
    buff显示* icon = list_[index].get();
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
    if (icon == nullptr) return;
    auto owned = std::find_if(unshown_.begin(), unshown_.end(), [&](const auto& p) { return p.get() == icon; });
    if (owned != unshown_.end()) {
        // Ownership is given up before the erase; otherwise the unique_ptr would delete the icon
        // and queue_free below would act on a dead object.
        owned->release();
        unshown_.erase(owned);
    } else if (engine::Node* parent = icon->parent()) {
        // Leaving the parent now, not at the deferred deletion, lets the bar's child count fall at
        // once for the loop in _创建buff实例.
        parent->remove_child(icon);
    }
    icon->queue_free();
}

void buff管理器::更新buff(double delta) {
    // Goes backwards because entries are erased on the way: only positions already visited shift.
    for (size_t i = list_.size(); i-- > 0;) {
        buff显示* b = list_[i].get();
        if (b == nullptr) {
            list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        b->倒计时(delta);
        // A total time of zero or less marks a lasting buff, which never expires here.
        if (b->持续时间 <= 0 && b->总持续时间 > 0) end(i);
    }
}

Dictionary buff管理器::计算总加成() const {
    Dictionary out;
    计算总加成(out);
    return out;
}

void buff管理器::计算总加成(Dictionary& 出) const {
    double atk = 1, speed = 1, def = 1, atk_speed = 1, crit = 0;
    for (const auto& w : list_) {
        const buff显示* b = w.get();
        if (b == nullptr) continue;
        // The icon's own effect comes first, and the table is asked only when that is empty. A
        // buff with neither changes nothing, since every factor then falls back to 1.
        Dictionary effect = b->动态效果;
        if (effect.empty()) {
            const Variant* rec = buff配置表.find(b->buff_id);
            if (rec != nullptr && rec->is_dict()) effect = rec->dict_ref().get_dict("effect");
        }
        // Factors multiply across buffs: 1.2 and 1.1 on attack give 1.32. Crit chance adds up from
        // 0.
        atk *= factor(effect, "atk_multiplier", "atk_mult");
        speed *= factor(effect, "speed_multiplier", "speed_mult");
        def *= factor(effect, "def_multiplier", "def_mult");
        atk_speed *= factor(effect, "atk_speed_multiplier", "");
        if (const Variant* v = effect.find("crit_chance_add"); v != nullptr && v->is_number()) crit += v->as_float();
    }
    // All five keys are written each time, even with no buffs, so a reused dictionary keeps no
    // totals from an earlier frame.
    出.set("atk", atk);
    出.set("speed", speed);
    出.set("def", def);
    出.set("atk_speed", atk_speed);
    出.set("crit_chance", crit);
}

void buff管理器::移除buff(std::string_view buff_id) {
    for (size_t i = list_.size(); i-- > 0;) {
        buff显示* b = list_[i].get();
        // Entries of freed icons are cleared out in the same pass. The null test must come first,
        // as it guards the read of buff_id.
        if (b == nullptr || b->buff_id == buff_id) end(i);
    }
}

// Each end call erases exactly one entry, even one whose icon is gone, so the loop finishes.
// Taking the last entry avoids shifting the others.
void buff管理器::清空所有buff() {
    while (!list_.empty()) end(list_.size() - 1);
}

Dictionary buff管理器::获取buff效果(std::string_view buff_id) const {
    const bool active = std::any_of(list_.begin(), list_.end(), [&](const engine::Weak<buff显示>& w) {
        return w.get() != nullptr && w.get()->buff_id == buff_id;
    });
    if (!active) return Dictionary();
    // Reads the table, not the icon. A buff built at run time whose id is not in the table
    // therefore gives {} even while it is active.
    const Variant* rec = buff配置表.find(buff_id);
    return rec != nullptr && rec->is_dict() ? rec->dict_ref().get_dict("effect") : Dictionary();
}
