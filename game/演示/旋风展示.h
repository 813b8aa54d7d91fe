#pragma once
// A screen for looking at the whirlwind in a real fight: map 1 opened as the command line's
// fight, then, once the hero stands, the whirlwind equipped and switched on at ten cells (six
// rings), a crowd of the stage's monsters gathered round him, and the skill bar showing its
// three states (a basic attack cooling down, the highlighted whirlwind, a locked passive, an
// empty aura slot):
//   zelvoran --headless --scene whirlwind-preview --frames 150 --screenshot whirlwind.png
// Registered in the scene registry as "whirlwind-preview".
#include "engine/scene/Node.h"

class 旋风展示 : public engine::Node {
public:
    static constexpr const char* kSceneName = "whirlwind-preview";

    旋风展示();
    std::string_view class_name() const override { return "旋风展示"; }
    static void register_scene();

    void _ready() override;
};
