#pragma once
// A screen for looking at the fight maps: a 21 x 21 disc in each of the eight terrains and
// one cave, each panel showing the edge of its map at fight zoom, captioned with its terrain:
//   zelvoran --headless --scene map-gallery --frames 5 --screenshot maps.png
// Registered in the scene registry as "map-gallery".
#include "engine/ui/Control.h"

class 地图展示 : public engine::Control {
public:
    static constexpr const char* kSceneName = "map-gallery";
    static constexpr int 圆形尺寸 = 21;
    static constexpr int 洞穴尺寸 = 35;

    地图展示();
    std::string_view class_name() const override { return "地图展示"; }
    static void register_scene();
};
