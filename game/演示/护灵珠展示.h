#pragma once
// A screen for looking at the guardian orbs in a real fight: map 1 opened as the command
// line's fight, then, once the hero stands, the shipped orb passive "御灵诀" equipped in slot 2
// and the fight start's lasting effects applied again, so its orbs circle him, with a few of
// the stage's monsters gathered near the circle:
//   zelvoran --headless --scene guardian-orbs-preview --frames 120 --screenshot orbs.png
// Registered in the scene registry as "guardian-orbs-preview".
#include "engine/scene/Node.h"

class 护灵珠展示 : public engine::Node {
public:
    static constexpr const char* kSceneName = "guardian-orbs-preview";

    护灵珠展示();
    std::string_view class_name() const override { return "护灵珠展示"; }
    static void register_scene();

    void _ready() override;
};
