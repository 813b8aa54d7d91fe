/*
 * Loads the worn potions into the fight scene's slots, counts their cooldowns down and drinks
 * automatically when life or mana runs low. The slot records and cooldowns live in the scene root;
 * the cooldowns are also written to GlobalData, from which the next load takes them back. The
 * widgets must be collected before a refresh can draw anything, since the refresh walks the
 * collected panel list. Automatic drinking goes through the same use method as the slot buttons,
 * so both obey the same cooldown.
 */
#include "game/战斗/战斗消耗品.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;

void 战斗消耗品::缓存消耗品引用() {
    if (战斗场景 == nullptr) return;
    ::战斗场景& s = *战斗场景;
    s._消耗品槽面板.clear();
    s._消耗品槽图标.clear();
    s._消耗品槽数量.clear();
    s._消耗品槽按钮.clear();
    // Forgetting what was last drawn makes the next refresh paint the newly collected widgets,
    // even where the slot's content has not changed.
    for (槽位显示& shown : shown_) shown = 槽位显示();
    for (int i = 0; i < 槽位数; ++i) {
        auto* slot = s.get_node_as<engine::Control>(engine::format("UI层/消耗品栏/消耗品槽_%d", i));
        auto* button = slot ? slot->get_node_as<engine::Button>("按钮") : nullptr;
        // A missing widget is stored as null instead of being skipped, so that an index in the
        // four lists stays equal to the slot number.
        s._消耗品槽面板.push_back(slot);
        auto* icon = slot ? slot->get_node_as<engine::TextureRect>("容器/图标") : nullptr;
        if (icon != nullptr) {
            // The picture fits the icon's box and leaves the number its line.
            icon->set_expand_mode(engine::ExpandMode::IGNORE_SIZE);
            icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        }
        s._消耗品槽图标.push_back(icon);
        s._消耗品槽数量.push_back(slot ? slot->get_node_as<engine::Label>("容器/数量") : nullptr);
        s._消耗品槽按钮.push_back(button);
        if (button != nullptr)
            button->pressed.connect(engine::Callable(this, "_on_消耗品使用", [this, i] { _on_消耗品使用(i); }));
    }
}

// The first tier word found wins, from the highest down; a name with none of the three gets 20.
int64_t 战斗消耗品::等级默认值(std::string_view 名称) {
    if (名称.find("特级") != std::string_view::npos) return 70;
    if (名称.find("高级") != std::string_view::npos) return 50;
    if (名称.find("中级") != std::string_view::npos) return 32;
    return 20;
}

int64_t 战斗消耗品::药剂效果值(const Dictionary& 药剂) {
    // The presence of the key decides, not its value: a record with "基础效果值" 0 and "恢复值" 50 gives
    // 0.
    if (药剂.has("基础效果值")) return 药剂.get_int("基础效果值", 0);
    return 药剂.get_int("恢复值", 0);
}

double 战斗消耗品::读取冷却上限() {
    const engine::JsonReadResult r = engine::Resources::read_json(药剂配置路径);
    // An unreadable file, a root that is no dictionary and an entry that is no number all end in
    // the same default.
    if (!r.ok() || !r.value.is_dict()) return 默认冷却上限;
    const Variant* v = r.value.dict_ref().find("全局冷却时间");
    return v != nullptr && v->is_number() ? v->as_float() : 默认冷却上限;
}

void 战斗消耗品::从背包加载药剂() {
    if (战斗场景 == nullptr) return;
    ::战斗场景& s = *战斗场景;
    s._药剂冷却上限 = 读取冷却上限();
    GlobalData* gd = GlobalData::instance();
    // The carried cooldowns are taken over only when they cover both slots. Otherwise the root
    // keeps its own, or starts from zeros if its list is too short.
    if (gd != nullptr && gd->药剂冷却计时.size() >= 槽位数) {
        s._药剂冷却计时.clear();
        for (const Variant& v : gd->药剂冷却计时) s._药剂冷却计时.push_back(v.as_float());
    } else if (s._药剂冷却计时.size() < 槽位数) {
        s._药剂冷却计时.assign(槽位数, 0.0);
    }
    // Both slots are emptied first, so a slot whose worn entry is missing or empty does not keep
    // its earlier potion.
    s._消耗品数据.assign(槽位数, Dictionary());
    static constexpr std::string_view kSlots[槽位数] = {"药剂1", "药剂2"};
    for (int i = 0; i < 槽位数; ++i) {
        if (gd == nullptr) break;
        const Variant& worn = gd->已装备栏.get(kSlots[i]);
        if (!worn.is_dict() || worn.dict_ref().empty()) continue;
        // The deep copy lets the repairs below change the slot's record without touching the worn
        // one.
        Dictionary potion = worn.dict_ref().duplicate(true);
        // Records from older bags may lack the value or the kind: the tier word fills them in.
        const std::string name = potion.get_string("name");
        // A potion with "高级" in its name and no positive value becomes a 50 percent potion; value
        // and kind are set together because the tier numbers are percentages.
        if (药剂效果值(potion) <= 0) {
            potion.set("基础效果值", 等级默认值(name));
            potion.set("基础效果类型", "百分比");
        }
        if (potion.get_string("效果类型").empty())
            potion.set("效果类型", name.find("灵力") != std::string::npos ? "restore_mp" : "heal_hp");
        s._消耗品数据[i] = std::move(potion);
    }
    _刷新消耗品栏();
}

void 战斗消耗品::清空药剂冷却() {
    // Both copies are zeroed, since a later load would otherwise bring the old cooldowns back from
    // GlobalData.
    if (战斗场景 != nullptr) std::fill(战斗场景->_药剂冷却计时.begin(), 战斗场景->_药剂冷却计时.end(), 0.0);
    if (GlobalData* gd = GlobalData::instance())
        for (Variant& v : gd->药剂冷却计时) v = 0.0;
}

// The slot's cooldown is left alone, so a potion placed into a cooling slot has to wait for the
// rest of it.
void 战斗消耗品::放置消耗品(int 槽位, const Dictionary& 药剂) {
    if (战斗场景 == nullptr || 槽位 < 0 || 槽位 >= 槽位数) return;
    ::战斗场景& s = *战斗场景;
    if (s._消耗品数据.size() < 槽位数) s._消耗品数据.resize(槽位数);
    s._消耗品数据[槽位] = 药剂.duplicate(true);
    _刷新消耗品栏();
    _技能日志(engine::format("装备了 %s 到快捷栏", 药剂.get_string("name", "?")));
}

bool 战斗消耗品::槽位就绪(int 槽位) const {
    if (战斗场景 == nullptr || 槽位 < 0) return false;
    const ::战斗场景& s = *战斗场景;
    const size_t i = static_cast<size_t>(槽位);
    if (i >= s._消耗品数据.size() || s._消耗品数据[i].empty()) return false;
    // A slot without a cooldown entry counts as ready, which matches the use method: it fills
    // missing entries with 0.
    return i >= s._药剂冷却计时.size() || s._药剂冷却计时[i] <= 0.0;
}

void 战斗消耗品::更新药剂冷却(double delta) {
    if (战斗场景 == nullptr) return;
    ::战斗场景& s = *战斗场景;
    bool counted = false;
    for (size_t i = 0; i < s._药剂冷却计时.size(); ++i) {
        double& left = s._药剂冷却计时[i];
        // Slots already at 0 are skipped, so the end of a cooldown is logged once and not on each
        // later frame.
        if (left <= 0.0) continue;
        counted = true;
        left -= delta;
        if (left > 0.0) continue;
        left = 0.0;
        const std::string name =
            i < s._消耗品数据.size() ? s._消耗品数据[i].get_string("name", "药剂") : std::string("药剂");
        _技能日志(engine::format("%s 冷却完毕", name));
    }
    // With nothing counted down, neither the carried copy nor the bar needs an update.
    if (!counted) return;
    if (GlobalData* gd = GlobalData::instance()) {
        // Written in place while the sizes agree: this runs every frame of a cooldown.
        engine::Array& carried = gd->药剂冷却计时;
        if (carried.size() != s._药剂冷却计时.size()) {
            engine::Array copy;
            for (double v : s._药剂冷却计时) copy.push_back(v);
            carried = std::move(copy);
        } else {
            for (size_t i = 0; i < carried.size(); ++i) carried[i] = s._药剂冷却计时[i];
        }
    }
    _刷新消耗品栏();
}

void 战斗消耗品::检测自动喝药(double delta) {
    if (战斗场景 == nullptr) return;
    ::战斗场景& s = *战斗场景;
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || !gd->自动喝药开关 || s.buff管理() == nullptr || 活着的主角() == nullptr) return;
    // The timer stands still while the switch is off or the hero is dead, because the return above
    // comes first.
    s._自动喝药检测计时 += delta;
    if (s._自动喝药检测计时 < _自动喝药检测间隔) return;
    s._自动喝药检测计时 = 0.0;
    // The cap is raised to at least 1 so that the ratio never divides by zero.
    const double life_cap = double(std::max<int64_t>(1, gd->最大生命()));
    // With 30 of 100 life and a threshold of 0.5, 0.3 is below it and slot 0 is used, whatever
    // kind of potion it holds. The return limits a check to one potion; if slot 0 is cooling, mana
    // still gets its turn.
    if (double(当前生命()) / life_cap < gd->自动喝药生命阈值 && 槽位就绪(0)) {
        _on_消耗品使用(0);
        return;
    }
    const double mana_cap = double(std::max<int64_t>(1, gd->最大灵力()));
    if (double(gd->当前灵力()) / mana_cap < gd->自动喝药灵力阈值 && 槽位就绪(1)) _on_消耗品使用(1);
}

主角* 战斗消耗品::活着的主角() const {
    主角* hero = 战斗场景 != nullptr ? 战斗场景->当前主角() : nullptr;
    return hero != nullptr && hero->当前生命 > 0 ? hero : nullptr;
}

int64_t 战斗消耗品::当前生命() const {
    // The hero's hits do not write the player record at once: his own life is the live value.
    if (const 主角* hero = 战斗场景 != nullptr ? 战斗场景->当前主角() : nullptr) return hero->当前生命;
    const GlobalData* gd = GlobalData::instance();
    return gd != nullptr ? gd->当前生命() : 0;
}

// Writes the value to the player record, the hero and the display together. It does not clamp, so
// callers pass a value already limited to the cap.
void 战斗消耗品::设置生命(int64_t 值) {
    // The life display shows the player's cap, as the heal used it.
    if (GlobalData* gd = GlobalData::instance()) gd->设置当前生命(值);
    if (战斗场景 == nullptr) return;
    主角* hero = 战斗场景->当前主角();
    if (hero != nullptr) hero->当前生命 = 值;
    const GlobalData* gd = GlobalData::instance();
    // The cap shown comes from the player record, then from the hero, and last from the value
    // itself, which shows a full bar.
    战斗场景->更新血量(值, gd != nullptr ? gd->最大生命() : hero != nullptr ? hero->最大生命 : 值);
}

void 战斗消耗品::刷新灵力显示() {
    const GlobalData* gd = GlobalData::instance();
    if (战斗场景 != nullptr && gd != nullptr) 战斗场景->更新灵力(gd->当前灵力(), 战斗场景->_缓存最大灵力);
}

void 战斗消耗品::_技能日志(std::string_view 文本) {
    if (战斗场景 != nullptr) 战斗场景->写入战斗日志(文本);
}

void 战斗消耗品::_显示重要提示(std::string_view 文本, engine::Color 颜色) {
    if (战斗场景 != nullptr) 战斗场景->_显示重要提示(文本, 颜色);
}
