#pragma once
// Opens the first scene the command line asks for: the start-up road without --scene, the
// UI gallery, the 2D demo, or any registered scene. An unknown name falls back to the 2D demo
// with a warning naming it, so a preview that is not registered is noticed.
#include <string_view>

namespace engine {
class SceneTree;
}

class 命令行场景 {
public:
    // Answers false when the name was unknown (the demo shows instead).
    static bool 打开(engine::SceneTree& tree, std::string_view 场景);
};
