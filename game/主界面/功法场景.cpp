#include "game/主界面/功法场景.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"
#include "game/主界面/功法详情.h"
#include "game/主界面/功法面板.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;

namespace {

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
    if (gd->获取物品数量("skill_001") < 10) gd->添加物品("skill_001", "初级功法", 10, "功法");
}

void 注册功法场景() {
    功法面板::注册场景();
    功法详情::注册场景();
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
}
