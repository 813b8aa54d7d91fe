/*
 * Fills the global game data with a fixed sample hero and registers the preview scenes that show
 * skill screens over it. Each scene callback first resets the sample through 功法预览状态, then builds a
 * skills panel and, where needed, adds a popup as the panel's child. The modify and gem previews
 * also go through 修改预览, which writes two socketed gems into the equipped entry in slot 1. All
 * scenes share the one GlobalData instance, so the state must be set before the nodes that read
 * it.
 */
#include "game/主界面/功法场景.h"

#include <utility>

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"
#include "game/主界面/功法修改弹框.h"
#include "game/主界面/功法详情.h"
#include "game/主界面/辅助宝石详情.h"
#include "game/主界面/功法面板.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;

namespace {

// Works on a deep copy, so the sample level never reaches the full skill table. A negative slot
// learns the skill without equipping it, and an id missing from the table changes nothing.
void 学会(GlobalData& gd, std::string_view id, int64_t level, int64_t slot) {
    for (const Variant& v : gd.全部功法数据) {
        if (!v.is_dict() || v.dict_ref().get_string("id") != id) continue;
        Dictionary copy = v.dict_ref().duplicate(true);
        copy.set("level", level);
        gd.已学习功法.push_back(copy);
        gd.已解锁功法ID.set(id, true);
        if (slot >= 0) gd.装备功法(slot, copy, true);
        return;
    }
}

}  // namespace

void 功法预览状态() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->设置等级(45);
    gd->已学习功法 = engine::Array();
    gd->已解锁功法ID = Dictionary();
    gd->已装备功法 = engine::Array();
    学会(*gd, "atk_001", 1, 0);
    学会(*gd, "active_mag_001", 4, 1);
    学会(*gd, "active_phy_002", 2, -1);
    学会(*gd, "passive_001", 1, -1);
    学会(*gd, "aura_001", 3, 3);
    // Adds ten only when fewer than ten are held, so a later call with ten or more in the bag adds
    // nothing.
    if (gd->获取物品数量("skill_001") < 10) gd->添加物品("skill_001", "初级功法", 10, "功法");
}

namespace {

// Support gems in the bag, two of them socketed into the fireball's slot.
功法修改弹框* 修改预览(engine::Node* 宿主) {
    GlobalData* gd = GlobalData::instance();
    auto* popup = 宿主->add_child(new 功法修改弹框());
    if (gd == nullptr) return popup;
    const std::pair<std::string_view, std::string_view> extra[] = {
        {"gem_cd_1", "急速宝石"}, {"gem_range_1", "扩域宝石"}, {"gem_mana_1", "节灵宝石"}, {"gem_punish_1", "天罚宝石"}};
    for (const auto& [id, name] : extra) gd->添加物品(id, name, 1, "宝石");
    engine::Array sockets;
    for (const Variant& v : gd->背包物品) {
        // A single pass in bag order: the damage gem is sought first, and the cooldown gem only
        // among the entries after it.
        if (sockets.size() == 2 || !v.is_dict()) continue;
        const std::string code = v.dict_ref().get_string("编号");
        if (code != (sockets.empty() ? "gem_damage_1" : "gem_cd_1")) continue;
        // The deep copy keeps the preview level out of the bag's own entry.
        Dictionary gem = v.dict_ref().duplicate(true);
        // Must run before the push: an empty list means the first gem, which gets level 5, and the
        // second gets level 2.
        gem.set("等级", sockets.empty() ? 5 : 2);
        sockets.push_back(gem);
    }
    // No skill table loaded: no fireball worn to show.
    if (gd->已装备功法.size() < 2 || !gd->已装备功法[1].is_dict()) return popup;
    Variant& slot = gd->已装备功法[1];
    // The sockets go into the equipped entry before it is handed to the popup, which shows that
    // same entry.
    slot.dict_ref().set("gems", sockets);
    popup->展示功法(slot.dict_ref(), 1);
    return popup;
}

}  // namespace

void 注册功法场景() {
    功法面板::注册场景();
    功法详情::注册场景();
    功法修改弹框::注册场景();
    辅助宝石详情::注册场景();
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add("skills-panel", [] {
        功法预览状态();
        return new 功法面板();
    });
    // The detail of the sample's fireball (level 4) over the panel.
    scenes.add("skill-detail", [] {
        功法预览状态();
        auto* panel = new 功法面板();
        auto* detail = panel->add_child(new 功法详情());
        if (GlobalData* gd = GlobalData::instance())
            for (const engine::Variant& v : gd->已学习功法)
                if (v.dict_ref().get_string("id") == "active_mag_001") detail->展示功法(v.dict_ref().duplicate(true));
        return panel;
    });
    scenes.add("skill-modify", [] {
        功法预览状态();
        auto* panel = new 功法面板();
        修改预览(panel);
        return panel;
    });
    // The detail of a bag gem (the starter 增伤宝石), socketed into the fireball.
    scenes.add("gem-detail", [] {
        功法预览状态();
        auto* panel = new 功法面板();
        // Only the side effect is wanted here: 修改预览 sockets the gems into the fireball, and its
        // popup is then dropped so that the gem detail stands alone.
        修改预览(panel)->queue_free();
        auto* detail = panel->add_child(new 辅助宝石详情());
        if (GlobalData* gd = GlobalData::instance())
            for (size_t i = 0; i < gd->背包物品.size(); ++i)
                if (gd->背包物品[i].dict_ref().get_string("编号") == "gem_damage_1") {
                    // The detail gets the bag index along with the record, so the index must be
                    // that of the entry copied.
                    detail->展示宝石(gd->背包物品[i].dict_ref().duplicate(false), static_cast<int64_t>(i));
                    break;
                }
        return panel;
    });
    scenes.add("skill-modify-picker", [] {
        功法预览状态();
        auto* panel = new 功法面板();
        // Socket indices start at 0, so 1 opens the picker for the second socket.
        修改预览(panel)->_打开宝石选择(1);
        return panel;
    });
}
