#pragma once
// A screen for looking at the basic attack's procs and the chain lightning in a real fight:
// map 1 opened as the command line's fight at speed level 1, then, once the hero stands, a
// crowd of the stage's monsters gathered in front of him and, in turn, a fire cleave, a thunder
// chain and a chain lightning over them (their shock waves and lines):
//   zelvoran --headless --scene procs-preview --frames 70 --screenshot procs.png
// Registered in the scene registry as "procs-preview".
#include "engine/scene/Node.h"

class 普攻Proc展示 : public engine::Node {
public:
    static constexpr const char* kSceneName = "procs-preview";

    普攻Proc展示();
    std::string_view class_name() const override { return "普攻Proc展示"; }
    static void register_scene();

    void _ready() override;
};
