#pragma once
// A screen for looking at the fight's support controls: the stand-in fight of the first map
// with its function panel open (the four switches, two of them on) and the speed pill at
// level 1 (grey) after one press from the saved level 3:
//   zelvoran --headless --scene fight-panel --frames 30 --screenshot panel.png
// Registered in the scene registry as "fight-panel".
namespace 战斗功能面板展示 {
inline constexpr const char* kSceneName = "fight-panel";
void register_scene();
}  // namespace 战斗功能面板展示
