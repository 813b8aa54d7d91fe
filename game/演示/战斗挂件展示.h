#pragma once
// A screen for looking at the fight HUD's small widgets: the minimap of a 40 x 40 disc with
// monsters of every quality, a boss, the hero and the pet's absence, and the buff bar with
// buffs part-way through their time and a debuff:
//   zelvoran --headless --scene fight-widgets --frames 90 --screenshot widgets.png
// Registered in the scene registry as "fight-widgets".
#include "engine/core/Object.h"
#include "engine/render/Node2D.h"

class buff管理器;

class 战斗挂件展示 : public engine::Node2D {
public:
    static constexpr const char* kSceneName = "fight-widgets";

    战斗挂件展示();
    std::string_view class_name() const override { return "战斗挂件展示"; }
    static void register_scene();

    void _ready() override;
    void _process(double delta) override;

private:
    engine::Weak<buff管理器> buffs_;
};
