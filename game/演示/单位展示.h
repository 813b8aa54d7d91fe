#pragma once
// A screen for looking at units on a fight map at fight zoom: monsters of the three qualities
// round the hero and his pet, one chasing him, one being hit (its red flash), one shooting, the
// chest, gem and portal monsters, a boss closing in with its ring, name, banded life bar and
// level, and a boss kill's loot that lies by the hero and flies to him:
//   zelvoran --headless --scene unit-gallery --frames 60 --screenshot units.png
// Registered in the scene registry as "unit-gallery". Later unit issues add their units here.
#include "engine/core/Object.h"
#include "engine/render/Node2D.h"

class 怪物_boss;
class 怪物通用脚本;
class 单位核心;
class 战斗相机;

class 单位展示 : public engine::Node2D {
public:
    static constexpr const char* kSceneName = "unit-gallery";
    static constexpr int 地图尺寸 = 21;

    单位展示();
    std::string_view class_name() const override { return "单位展示"; }
    static void register_scene();

    void _ready() override;
    void _process(double delta) override;

private:
    void lay_loot();
    engine::Weak<单位核心> hero_;
    engine::Weak<怪物通用脚本> chaser_, struck_, shooter_;
    engine::Weak<怪物_boss> boss_;
    engine::Weak<战斗相机> camera_;
    int frames_ = 0;
};
