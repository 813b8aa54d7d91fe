#include "game/战斗/战斗消耗品.h"

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/战斗场景.h"

void 战斗消耗品::缓存消耗品引用() {
    if (战斗场景 == nullptr) return;
    ::战斗场景& s = *战斗场景;
    s._消耗品槽面板.clear();
    s._消耗品槽图标.clear();
    s._消耗品槽数量.clear();
    s._消耗品槽按钮.clear();
    for (int i = 0; i < 2; ++i) {
        auto* slot = s.get_node_as<engine::Control>(engine::format("UI层/消耗品栏/消耗品槽_%d", i));
        s._消耗品槽面板.push_back(slot);
        s._消耗品槽图标.push_back(slot ? slot->get_node_as<engine::TextureRect>("容器/图标") : nullptr);
        s._消耗品槽数量.push_back(slot ? slot->get_node_as<engine::Label>("容器/数量") : nullptr);
        s._消耗品槽按钮.push_back(slot ? slot->get_node_as<engine::Button>("按钮") : nullptr);
    }
}

// The slots are filled from the potion bag by the potion code; until then they stay empty.
void 战斗消耗品::从背包加载药剂() {}
void 战斗消耗品::更新药剂冷却(double) {}
void 战斗消耗品::检测自动喝药(double) {}
