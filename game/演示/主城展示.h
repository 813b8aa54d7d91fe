#pragma once
// Previews of the hub town on its own (return button shown), and with its guide arrows on for
// a hero at level 100:
//   zelvoran --headless --scene hub --frames 30 --screenshot hub.png
//   zelvoran --headless --scene hub-guide --frames 30 --screenshot hub-guide.png
// Registered in the scene registry as "hub" and "hub-guide".
class 主城展示 {
public:
    static constexpr const char* kSceneName = "hub";
    static constexpr const char* kGuideSceneName = "hub-guide";
    static void register_scene();
};
