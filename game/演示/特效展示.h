#pragma once
// A screen for looking at the fight's effect library over a stand-in map at fight zoom, every
// visual replayed in a loop, captioned: the fireball dropping onto a monster and its burst,
// the pet's three fireballs, the pooled sparks of bullet hits, the shock wave and the fire
// ground, the ground slam and the crescent slash, the two boss images (procedural stand-ins,
// since their art is not shipped; a fight shows nothing there), the lightning strike down the
// right-hand side, and a monster's projectile flying at the hero:
//   zelvoran --headless --scene effects-gallery --frames 30 --screenshot effects.png
// Registered in the scene registry as "effects-gallery". The phases are chosen so that frame
// 30 (0.5 s) catches each visual mid-way. Later effects add their rows to 站点.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Node2D.h"

class GridData;
class 单位核心;
class 战斗相机;

class 特效展示 : public engine::Node2D {
public:
    static constexpr const char* kSceneName = "effects-gallery";
    static constexpr int 地图宽 = 13;
    static constexpr int 地图高 = 23;

    特效展示();
    std::string_view class_name() const override { return "特效展示"; }
    static void register_scene();

    void _ready() override;
    void _process(double delta) override;

    // One looping visual: first played at 首次 seconds, then every 周期.
    struct 站点 {
        double 首次 = 0.0;
        double 周期 = 1.0;
        std::function<void()> 播放;
        double 下次 = 0.0;
    };

private:
    void 添加站点(double 首次, double 周期, std::function<void()> 播放);
    单位核心* 放置怪物(const char* 名称, const char* 简称, const char* 品质, engine::Vec2i 格子);

    std::shared_ptr<GridData> grid_;
    engine::Node2D* layer_ = nullptr;
    engine::Weak<单位核心> hero_;
    std::vector<engine::Weak<单位核心>> targets_;
    engine::Weak<战斗相机> camera_;
    engine::Weak<engine::Node2D> anchor_;
    std::vector<站点> stations_;
    double time_ = 0.0;
};
