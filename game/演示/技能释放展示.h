#pragma once
// A fight moment for looking at the active skills: it opens map 1's first stage as the command
// line's fight does, and a driver kept under the tree's root casts, over and over, the heaven
// punishment (bolts on five monsters), the leap onto the densest group with its slam, the
// area burst and a chain of dashes:
//   zelvoran --headless --scene skill-casts --frames 150 --screenshot casts.png
// Registered in the scene registry as "skill-casts". The driver starts once the hero stands
// and monsters live, and frees itself when the fight scene goes.
#include <string_view>

#include "engine/render/Node2D.h"

class 技能释放展示 : public engine::Node2D {
public:
    static constexpr const char* kSceneName = "skill-casts";
    static constexpr double 周期 = 1.2;

    技能释放展示();
    std::string_view class_name() const override { return "技能释放展示"; }
    static void register_scene();

    void _ready() override;
};
