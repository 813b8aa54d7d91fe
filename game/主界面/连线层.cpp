/*
 * Draws each link record as a cubic Bézier curve cut into straight pieces. On every redraw the
 * records are read afresh, and the state picks the colours and widths for an optional wide glow
 * and the line over it.
 */
#include "game/主界面/连线层.h"

using engine::Color;
using engine::Vec2;

连线层::样式 连线层::状态样式(std::string_view 状态) {
    // Where there is a glow, it is three times as wide as its line: 18 to 6, 15 to 5, 12 to 4.
    if (状态 == "active") return {Color(0.25, 0.95, 0.35, 0.9), 6, Color(0.25, 0.95, 0.35, 0.15), 18};
    if (状态 == "available") return {Color(0.95, 0.85, 0.5, 0.75), 5, Color(0.95, 0.85, 0.5, 0.12), 15};
    if (状态 == "inactive") return {Color(0.4, 0.4, 0.5, 0.3), 4, Color(), 0};
    return {Color(0.4, 0.4, 0.5, 0.3), 4, Color(0.4, 0.4, 0.5, 0.15), 12};
}

void 连线层::控制点(Vec2 起点, Vec2 终点, Vec2& 控制1, Vec2& 控制2) {
    const Vec2 d = 终点 - 起点;
    Vec2 n = d.orthogonal();
    const double len = n.length();
    // The test avoids dividing by zero when both ends coincide. For a link from (0, 0) to (100,
    // 0), n becomes 30 long, so the control points sit at x = 30 and 70, each 15 off the line.
    if (len > 0) n = n * (0.3 * d.length() / len);
    控制1 = 起点 + d * 0.3 + n * 0.5;
    控制2 = 起点 + d * 0.7 - n * 0.5;
}

Vec2 连线层::贝塞尔点(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
    const double u = 1.0 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec2 连线层::读点(const engine::Variant& v) {
    if (!v.is_array() || v.array_ref().size() < 2) return {};
    return {v.array_ref()[0].as_float(), v.array_ref()[1].as_float()};
}

连线层::连线层(std::string_view name) : Control(name) { set_mouse_filter(engine::MouseFilter::IGNORE); }

void 连线层::set_draw_data(const engine::Array& 数据) {
    绘制数据 = 数据;
    queue_redraw();
}

void 连线层::画曲线(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color 颜色, double 宽度) {
    Vec2 prev = p0;
    for (int i = 1; i <= 曲线段数; ++i) {
        // The last piece ends on p3 itself, not on a rounded evaluation of it.
        const Vec2 p = i == 曲线段数 ? p3 : 贝塞尔点(p0, p1, p2, p3, double(i) / 曲线段数);
        draw_line(prev, p, 颜色, 宽度, true);
        prev = p;
    }
}

void 连线层::_draw() {
    for (const engine::Variant& v : 绘制数据) {
        // A record that is no dictionary is read as an empty one and gets the defaults.
        static const engine::Dictionary none;
        const engine::Dictionary& rec = v.is_dict() ? v.dict_ref() : none;
        const Vec2 start = 读点(rec.get("start"));
        const Vec2 end = 读点(rec.get("end"));
        const engine::Variant& state = rec.get("state");
        const 样式 s = 状态样式(state.is_string() ? std::string_view(state.as_string()) : "inactive");
        Vec2 c1, c2;
        控制点(start, end, c1, c2);
        // The glow goes first, so the line lies on top of it.
        if (s.光宽 > 0) 画曲线(start, c1, c2, end, s.光色, s.光宽);
        画曲线(start, c1, c2, end, s.线色, s.线宽);
    }
}
