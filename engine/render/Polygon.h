#pragma once
// A filled polygon node (concave allowed, no holes), one colour or a colour per point,
// optionally textured with uvs from 0 to 1.
#include <vector>

#include "engine/render/Node2D.h"

namespace engine {

class Polygon : public Node2D {
public:
    Polygon() = default;
    explicit Polygon(std::string_view name) : Node2D(name) {}
    std::string_view class_name() const override { return "Polygon"; }

    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> p);
    Color color() const { return color_; }
    void set_color(Color c);
    void set_vertex_colors(std::vector<Color> c);
    void set_texture(TextureRef t, std::vector<Vec2> uvs);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o);
    // Whether a local point lies inside (even-odd rule).
    bool contains(Vec2 local) const;

protected:
    void _draw() override;

private:
    std::vector<Vec2> points_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    TextureRef texture_;
    Color color_ = Color::white();
    Vec2 offset_;
};

}  // namespace engine
