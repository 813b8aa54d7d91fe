// Using a potion: its affixes as timed buffs first, then its own effect by kind, then the cooldown.
#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗消耗品.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The smallest whole number not below cap x v / 100, or v itself for a flat potion.
int64_t amount_of(int64_t cap, int64_t v, bool percent) {
    // The added 99 rounds a positive share up: 10 percent of 333 is 3330 / 100, and (3330 + 99) /
    // 100 gives 34. A negative product needs no such addition, as integer division already cuts
    // towards zero.
    if (!percent) return v;
    const int64_t p = cap * v;
    return p >= 0 ? (p + 99) / 100 : p / 100;
}

}  // namespace

double 战斗消耗品::药剂buff持续() const {
    // A bonus of 25 gives 12.5 seconds; without a scene the length is the plain 10 seconds.
    const int64_t bonus = 战斗场景 != nullptr ? 战斗场景->_获取特殊词条缓存("Buff持续时间") : 0;
    return 10.0 * (1.0 + double(bonus) / 100.0);
}

void 战斗消耗品::_on_消耗品使用(int 槽位) {
    if (战斗场景 == nullptr || 槽位 < 0 || 槽位 >= 槽位数) return;
    ::战斗场景& s = *战斗场景;
    const size_t slot = static_cast<size_t>(槽位);
    if (slot >= s._消耗品数据.size() || s._消耗品数据[slot].empty()) return;
    // A dead hero is hidden and stands still until the revive, which heals him itself.
    if (活着的主角() == nullptr) return;
    // Missing entries are added as 0 and existing ones kept, so the slot can be indexed here and
    // when the cooldown is set at the end.
    if (s._药剂冷却计时.size() < 槽位数) s._药剂冷却计时.resize(槽位数, 0.0);
    if (s._药剂冷却计时[slot] > 0.0) {
        _显示重要提示(engine::format("药剂冷却中（%.1fs）", s._药剂冷却计时[slot]), Color(0.7f, 0.7f, 0.7f));
        return;
    }
    const Dictionary potion = s._消耗品数据[slot];
    const std::string type = potion.get_string("效果类型", "heal_hp");
    std::string kind = potion.get_string("基础效果类型", "固定");
    int64_t v = 药剂效果值(potion);
    const std::string effect_name = potion.get_string("基础效果名称", "");
    const std::string potion_name = potion.get_string("name", "药剂");
    // Records put in by 放置消耗品 are not repaired as the loaded ones are, so a missing value is
    // filled in here too. The kind must change with it: a "中级" potion then restores 32 percent,
    // not 32 points.
    if (v <= 0) {
        v = 等级默认值(potion.get_string("name"));
        kind = "百分比";
        engine::Log::print(engine::format("[喝药兼容] 药剂=%s 基础效果值=0, 按等级补默认值=%d", potion.get_string("name"), v));
    }
    const bool percent = kind == "百分比";

    // The affixes act first, so the main effect below reads the life or mana they have already
    // raised, and the cap limits the sum.
    _应用药剂词条(potion);

    GlobalData* gd = GlobalData::instance();
    if (type == "heal_hp") {
        const int64_t cap = gd != nullptr ? std::max<int64_t>(1, gd->最大生命()) : 1;
        // With a cap of 1000 and 900 life, a 32 percent potion adds 320 and the result is cut from
        // 1220 to 1000.
        设置生命(std::min(当前生命() + amount_of(cap, v, percent), cap));
        // A flat potion says how much it gave, not a percentage of it.
        _显示重要提示(percent ? engine::format("使用了 %s，恢复 %d%% 生命", potion_name, v)
                              : engine::format("使用了 %s，恢复 %d 生命", potion_name, v),
                      Color(0.3f, 1.0f, 0.3f));
    } else if (type == "restore_mp") {
        // Mana is kept in the player record alone, unlike life, which the hero also carries.
        if (gd != nullptr) {
            const int64_t cap = std::max<int64_t>(1, gd->最大灵力());
            gd->设置当前灵力(std::min(gd->当前灵力() + amount_of(cap, v, percent), cap));
        }
        刷新灵力显示();
        _显示重要提示(percent ? engine::format("使用了 %s，恢复 %d%% 灵力", potion_name, v)
                              : engine::format("使用了 %s，恢复 %d 灵力", potion_name, v),
                      Color(0.3f, 0.5f, 1.0f));
    } else if (type == "heal_both") {
        // Here the effect's name chooses what happens: each pair holds a word to look for and the
        // attribute to raise. The first pair that matches wins, so one potion gives at most one of
        // these buffs.
        static constexpr std::pair<std::string_view, std::string_view> kBuffs[] = {
            {"攻击", "攻击力"}, {"移速", "移动速度"}, {"攻速", "攻击速度"}, {"防御", "防御力"}, {"暴击", "暴击率"}};
        const auto* hit = std::find_if(std::begin(kBuffs), std::end(kBuffs),
                                       [&](const auto& b) { return contains(effect_name, b.first); });
        if (hit != std::end(kBuffs)) {
            // The value is passed as a percentage whatever kind the record states; the life branch
            // below adds it as plain points.
            if (buff管理器* buffs = s.buff管理()) buffs->添加动态buff(hit->second, "百分比", double(v), 药剂buff持续());
        } else if (contains(effect_name, "生命恢复")) {
            const int64_t cap = gd != nullptr ? std::max<int64_t>(1, gd->最大生命()) : 1;
            设置生命(std::min(当前生命() + v, cap));
        }
        _显示重要提示(engine::format("使用了 %s（%s +%d）", potion_name, effect_name, v), Color(1.0f, 0.85f, 0.3f));
    }

    // Only the used slot starts to cool, and it does so even if the potion's type matched no
    // branch. This comes before the refresh so that the slot is drawn grey at once.
    s._药剂冷却计时[slot] = s._药剂冷却上限;
    _刷新消耗品栏();
    if (EventBus* bus = EventBus::instance()) bus->emit("药剂已使用", Dictionary{{"amount", 1}});
}

// Walks the "final_stats" of each affix and applies every entry whose key contains a known phrase;
// entries of another shape or name are passed over.
void 战斗消耗品::_应用药剂词条(const Dictionary& 药剂) {
    const Variant& affixes = 药剂.get("词条");
    if (!affixes.is_array() || affixes.array_ref().empty() || 战斗场景 == nullptr) return;
    buff管理器* buffs = 战斗场景->buff管理();
    // Without a buff manager no affix is applied, not even the ones that restore life or mana
    // directly.
    if (buffs == nullptr) return;
    const double duration = 药剂buff持续();
    const std::string icon = 药剂.get_string("icon");
    GlobalData* gd = GlobalData::instance();
    static constexpr std::pair<std::string_view, std::string_view> kTimed[] = {{"攻击增幅", "攻击力"},
                                                                              {"防御增幅", "防御力"},
                                                                              {"攻速增幅", "攻击速度"},
                                                                              {"移速增幅", "移动速度"},
                                                                              {"暴击率增幅", "暴击率"}};
    for (const Variant& affix : affixes.array_ref()) {
        if (!affix.is_dict()) continue;
        const Variant& stats = affix.dict_ref().get("final_stats");
        if (!stats.is_dict()) continue;
        for (const auto& [key, value] : stats.dict_ref()) {
            const double x = value.as_float();
            // The key need only contain the phrase, so extra text around it does no harm.
            const auto* timed = std::find_if(std::begin(kTimed), std::end(kTimed),
                                             [&](const auto& t) { return contains(key, t.first); });
            if (timed != std::end(kTimed)) {
                buffs->添加动态buff(timed->second, "百分比", x, duration, "", icon);
            } else if (contains(key, "额外恢复生命")) {
                const int64_t cap = gd != nullptr ? std::max<int64_t>(1, gd->最大生命()) : 1;
                // The conversion drops the fraction: 12.9 restores 12 points.
                设置生命(std::min(当前生命() + int64_t(x), cap));
            } else if (contains(key, "额外恢复灵力")) {
                if (gd != nullptr) {
                    const int64_t cap = std::max<int64_t>(1, gd->最大灵力());
                    gd->设置当前灵力(std::min(gd->当前灵力() + int64_t(x), cap));
                }
                // This runs after the record is changed, because the display reads the mana from
                // there.
                刷新灵力显示();
            } else if (contains(key, "持续回复生命")) {
                // The value is handed on as a lasting regeneration with the same duration as the
                // percentage buffs, not added to life here.
                buffs->添加动态buff("生命回复", "持续", x, duration, "", icon);
            }
        }
    }
}
