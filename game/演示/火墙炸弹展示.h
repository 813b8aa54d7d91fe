#pragma once
// A fight moment for looking at the fire wall and the bomb shot: it opens map 1's first stage
// as the command line's fight does, and a driver kept under the tree's root places, every
// second, two walls at the two best targets and lobs a bomb at a third, so two walls burn and
// a bomb is in the air at any moment:
//   zelvoran --headless --scene fire-wall --frames 150 --screenshot wall.png
// Registered in the scene registry as "fire-wall". The driver frees itself when the fight goes.
#include <string_view>

#include "engine/render/Node2D.h"

class 火墙炸弹展示 : public engine::Node2D {
public:
    static constexpr const char* kSceneName = "fire-wall";
    static constexpr double 周期 = 1.0;

    火墙炸弹展示();
    std::string_view class_name() const override { return "火墙炸弹展示"; }
    static void register_scene();

    void _ready() override;
};
