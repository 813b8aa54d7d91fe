#pragma once
// A fight moment for looking at the afterimages: it opens map 1's first stage as the command
// line's fight does, and a driver kept under the tree's root sends, every 1.2 s, a star-shaped
// burst of eight copies and a clone attack, and keeps one summoned clone fighting:
//   zelvoran --headless --scene afterimages --frames 100 --screenshot clones.png
// Registered in the scene registry as "afterimages". The driver frees itself when the fight goes.
#include <string_view>

#include "engine/render/Node2D.h"

class 残影展示 : public engine::Node2D {
public:
    static constexpr const char* kSceneName = "afterimages";
    static constexpr double 周期 = 1.2;

    残影展示();
    std::string_view class_name() const override { return "残影展示"; }
    static void register_scene();

    void _ready() override;
};
