#pragma once
// A screen for looking at the flying swords, which no fight makes: map 1 opened as the command
// line's fight, then, once the hero stands, four swords put round him with a short volley
// interval and the stage's monsters held in a ring within their reach:
//   zelvoran --headless --scene flying-swords-preview --frames 150 --screenshot swords.png
// Registered in the scene registry as "flying-swords-preview".
#include "engine/scene/Node.h"

class 飞剑展示 : public engine::Node {
public:
    static constexpr const char* kSceneName = "flying-swords-preview";

    飞剑展示();
    std::string_view class_name() const override { return "飞剑展示"; }
    static void register_scene();

    void _ready() override;
};
