#pragma once
// The fight camera: fits a grid map so that 11 cells fill 85 % of the view's shorter side,
// follows one target (snap on the first update, then glide) and keeps its centre inside
// bounds that let the view reach at most 6 cells past the map's edges. Where the view shows
// more than the map and both margins on an axis, it centres the map on that axis.
#include "engine/core/Object.h"
#include "engine/render/Camera2D.h"

class 战斗相机 : public engine::Camera2D {
public:
    static constexpr double 最小缩放 = 0.3;
    static constexpr double 最大缩放 = 3.0;
    static constexpr int 边距格数 = 6;

    战斗相机();
    explicit 战斗相机(std::string_view name);
    std::string_view class_name() const override { return "战斗相机"; }

    engine::Vec2 边界最小;
    engine::Vec2 边界最大;
    double 跟随速度 = 3.0;
    // Added to the target's position: where a screen's bar covers one side of the view, the
    // followed unit sits in the middle of what stays visible.
    engine::Vec2 跟随偏移;
    int 格子大小 = 68;
    bool _首次定位 = true;

    // The zoom at which 目标格子范围 cells fill 85 % of the view's shorter side.
    static double 适配缩放(engine::Vec2 视图, int 格子大小, int 目标格子范围 = 11);
    void 适配网格(int 网格宽度, int 网格高度, int 格子大小 = 68, int 目标格子范围 = 11);
    // Jumps to the target now and again on the next update; nullptr stops following.
    void 设置跟随目标(engine::Node2D* 目标);
    engine::Node2D* 跟随目标() const { return target_.get(); }

    void _ready() override;
    void _process(double delta) override;

private:
    // The target's position in the frame of this camera's parent.
    engine::Vec2 target_point(const engine::Node2D& t) const;
    void clamp_to_bounds();

    engine::Weak<engine::Node2D> target_;
};
