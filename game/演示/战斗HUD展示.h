#pragma once
// A fight of the first map staged for looking at the HUD: after two seconds it shows damage
// numbers of every kind around the hero, a filled battle log, a cooldown on the active slot,
// the seal mark and the central prompt:
//   zelvoran --headless --scene fight-hud --frames 140 --screenshot hud.png
// Registered in the scene registry as "fight-hud".
#include "game/战斗/战斗场景.h"

class 战斗HUD展示 : public 战斗场景 {
public:
    static constexpr const char* kSceneName = "fight-hud";
    static constexpr int 布置帧 = 120;

    战斗HUD展示();
    std::string_view class_name() const override { return "战斗HUD展示"; }
    static void register_scene();

    void _ready() override;
    void _process(double delta) override;

private:
    void 布置();
    int frames_ = 0;
};
