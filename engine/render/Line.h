/*
 * Holds a path and its stroke style, which _draw reads together. Changes go through the setters,
 * so that each one also queues a redraw. A new line is open, white and 10 wide, and draws nothing
 * until it has two points.
 */
#pragma once
// A polyline node: points in local coordinates, a width, a colour, optional round caps
// and joints, optionally closed.
#include <vector>

#include "engine/render/Node2D.h"

namespace engine {

class Line : public Node2D {
public:
    Line() = default;
    explicit Line(std::string_view name) : Node2D(name) {}
    std::string_view class_name() const override { return "Line"; }

    // Refers to the live list, so later edits show through it and can invalidate iterators.
    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> p);
    void add_point(Vec2 p);
    void clear_points();
    double width() const { return width_; }
    void set_width(double w);
    Color color() const { return color_; }
    void set_color(Color c);
    bool round_caps() const { return round_caps_; }
    void set_round_caps(bool on);
    bool is_closed() const { return closed_; }
    void set_closed(bool on);
    bool antialiased() const { return antialiased_; }
    void set_antialiased(bool on);

protected:
    void _draw() override;

private:
    std::vector<Vec2> points_;
    double width_ = 10.0;
    Color color_ = Color::white();
    bool round_caps_ = false;
    // Closing the line also turns off its round caps.
    bool closed_ = false;
    bool antialiased_ = true;
};

}  // namespace engine
