#pragma once
// The fight HUD's small map: the whole grid in the terrain's floor and wall tones, a dot for
// every living monster (bosses large and red, the others in their quality's colour), the
// hero, the pet and the portal, and the map's size in a corner, in a framed panel with a
// title. It only reads the battle manager and the renderer, and redraws once a second (every
// 3 s with 倍速模式), never per frame.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

class 战斗管理器;
class 网格渲染器;

class 小地图 : public engine::Control {
public:
    static constexpr double _边距 = 8.0;
    static constexpr double _顶栏高 = 18.0;
    static constexpr double 重绘间隔 = 1.0;
    static constexpr double 倍速重绘间隔 = 3.0;

    小地图();
    std::string_view class_name() const override { return "小地图"; }

    // The widget stands at "UI层/上区/小地图" of the fight scene, whose root holds both.
    std::string 战斗管理器路径 = "../../../战斗管理器";
    std::string 网格渲染器路径 = "../../../网格渲染器";
    bool 倍速模式 = false;
    double _重绘计时 = 0.0;

    static engine::Color _获取品质颜色(std::string_view 品质);
    // The map's cell side and top-left corner inside the panel; false when nothing is drawn.
    struct 布局 {
        double 格边 = 0, X0 = 0, Y0 = 0;
    };
    static bool _计算布局(engine::Vec2 面板, int 列数, int 行数, 布局& 出);
    // Redraws are counted so that tests can see the pacing.
    int 重绘次数() const { return redraws_; }
    void 查找引用();

    void _ready() override;
    void _process(double delta) override;

protected:
    void _draw() override;

private:
    engine::Weak<战斗管理器> mgr_;
    engine::Weak<网格渲染器> renderer_;
    int redraws_ = 0;
};
