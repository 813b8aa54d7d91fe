#pragma once
// A transparent layer on a talent-tree canvas, in the canvas's coordinates, that draws one
// S-shaped curve per prerequisite link, styled by the link's state. The screens work out the
// links and hand them over with set_draw_data; the layer knows nothing of talents and lets
// the pointer through.
//
// A link record is a dictionary: "start" and "end" as [x, y] (missing: the origin) and
// "state" as "active", "available" or "inactive" (missing: "inactive").
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Vec2.h"
#include "engine/ui/Control.h"

class 连线层 : public engine::Control {
public:
    // Straight pieces each curve is drawn with.
    static constexpr int 曲线段数 = 20;

    struct 样式 {
        engine::Color 线色;
        double 线宽 = 4;
        engine::Color 光色;
        double 光宽 = 0;  // 0: no glow
    };
    // The look of a state; an unknown state draws as "inactive" over a grey glow.
    static 样式 状态样式(std::string_view 状态);
    // The two control points: 30 % and 70 % of the way, standing off the straight line by
    // 15 % of its length on opposite sides. Both lie on the start for a zero-length link.
    static void 控制点(engine::Vec2 起点, engine::Vec2 终点, engine::Vec2& 控制1, engine::Vec2& 控制2);
    static engine::Vec2 贝塞尔点(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, double t);
    // A point of a record: [x, y] (extra entries ignored); anything else is the origin.
    static engine::Vec2 读点(const engine::Variant& v);

    explicit 连线层(std::string_view name = "连线层");
    std::string_view class_name() const override { return "连线层"; }

    // Replaces every link; the list is kept as given (shared, not copied).
    void set_draw_data(const engine::Array& 数据);

    engine::Array 绘制数据;

protected:
    void _draw() override;

private:
    void 画曲线(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, engine::Color 颜色, double 宽度);
};
