#pragma once
// A fight moment for looking at the gun and MP5 bullets: it opens map 1's first stage as the
// command line's fight does, and a driver kept under the tree's root fires, in turn, a
// five-pellet gun fan and a five-round MP5 burst at the nearest monster:
//   zelvoran --headless --scene gun-volley --frames 100 --screenshot gun.png
// Registered in the scene registry as "gun-volley". The driver frees itself when the fight
// scene goes.
#include <string_view>

#include "engine/render/Node2D.h"

class 枪械展示 : public engine::Node2D {
public:
    static constexpr const char* kSceneName = "gun-volley";
    static constexpr double 周期 = 0.45;

    枪械展示();
    std::string_view class_name() const override { return "枪械展示"; }
    static void register_scene();

    void _ready() override;
};
