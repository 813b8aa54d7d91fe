#pragma once
// A screen for looking at the hub's NPCs on a map at fight zoom, the hero among them:
//   zelvoran --headless --scene npc-gallery --frames 60 --screenshot npcs.png
// "npc-world-boss" adds the world-boss master's reward dialog for a sample reply, and
// "npc-notice" one of its notices. The map sits in a sub-view, as the hub does on the main
// screen, so the popups under the root stay in screen space.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Control.h"

class 单位核心;
class 战斗相机;
class NPC;

class NPC展示 : public engine::Control {
public:
    enum class 弹框 { 无, 世界Boss奖励, 提示 };
    static constexpr int 地图尺寸 = 15;

    explicit NPC展示(弹框 显示 = 弹框::无);
    std::string_view class_name() const override { return "NPC展示"; }
    static void register_scene();

    void _ready() override;

private:
    弹框 show_;
    engine::Weak<单位核心> hero_;
    engine::Weak<NPC> boss_master_;
    engine::Weak<战斗相机> camera_;
};
