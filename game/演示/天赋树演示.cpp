/*
 * Opens the talent screens with prepared player data, so that learned nodes and a tooltip can be
 * seen without playing. Each preview first writes levels and points into the global player record,
 * then builds the screen on a backdrop, and finally emits a node's hover signal from a deferred
 * call. The record is shared by the whole process, so one preview's values remain for the next.
 */
#include "game/演示/天赋树演示.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/scene/SceneRegistry.h"
#include "game/主界面/人物天赋场景.h"
#include "game/主界面/地图天赋场景.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用场景.h"

using engine::Dictionary;

namespace {

// Levels straight into the player's talent record, so a preview shows every state.
void 设置等级(const std::vector<std::pair<const char*, int>>& levels, int64_t person_points, int64_t map_points = 0) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    engine::Variant* lv = gd->玩家天赋数据.find("天赋等级");
    if (lv == nullptr || !lv->is_dict()) {
        gd->玩家天赋数据.set("天赋等级", Dictionary());
        // Looked up again, because the earlier pointer was null or was taken before the entry was
        // replaced.
        lv = gd->玩家天赋数据.find("天赋等级");
    }
    // Only the listed ids are written; other levels already in the record stay.
    for (const auto& [id, level] : levels) lv->dict_ref().set(id, level);
    gd->玩家天赋数据.set("人物天赋点", person_points);
    gd->玩家天赋数据.set("地图天赋点", map_points);
}

const std::vector<std::pair<const char*, int>> kCharacterLevels = {
    {"w_hp", 5}, {"w_hp_pct", 2}, {"w_atk", 3}, {"w_crit", 1}, {"w_def", 3},
    {"m_mp", 5}, {"m_skill", 2},  {"m_mp_regen", 1},
};

engine::Node* 人物预览(bool mage) {
    // Set before the screen is constructed, so it finds these levels whenever it first reads them.
    // Map points fall to the default 0.
    设置等级(kCharacterLevels, 7);
    engine::Control* backdrop = 预览背景("人物天赋预览");
    auto* screen = backdrop->add_child(new 人物天赋场景());
    // After the opening frame: the tab, then the pointer on a node so its tooltip shows.
    screen->call_deferred([screen, mage] {
        screen->call_deferred([screen, mage] {
            if (mage) screen->_切换标签("mage");
            const std::string id = mage ? "m_skill" : "w_atk";
            auto it = screen->技能按钮字典.find(id);
            // Emitting the signal by hand runs the hover handlers without a real pointer; an id
            // with no button is skipped.
            if (it != screen->技能按钮字典.end()) it->second->mouse_entered.emit();
        });
    });
    return backdrop;
}

const std::vector<std::pair<const char*, int>> kMapLevels = {
    {"map_exp", 5}, {"map_stone", 2}, {"map_boss", 1}, {"map_count", 3}, {"map_relic", 1},
};

engine::Node* 地图预览() {
    设置等级(kMapLevels, 0, 6);
    if (GlobalData* gd = GlobalData::instance()) gd->增加灵石(1250000);
    engine::Control* backdrop = 预览背景("地图天赋预览");
    auto* screen = backdrop->add_child(new 地图天赋场景());
    screen->call_deferred([screen] {
        screen->call_deferred([screen] {
            auto it = screen->技能按钮字典.find("map_stone");
            if (it != screen->技能按钮字典.end()) it->second->mouse_entered.emit();
        });
    });
    return backdrop;
}

}  // namespace

void 注册天赋树场景() {
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    人物天赋场景::注册场景(scenes);
    地图天赋场景::注册场景(scenes);
    // The record changes when the scene is created, not while it is being registered.
    scenes.add("map-talents", [] { return 地图预览(); });
    scenes.add("character-talents", [] { return 人物预览(false); });
    scenes.add("character-talents-mage", [] { return 人物预览(true); });
}
