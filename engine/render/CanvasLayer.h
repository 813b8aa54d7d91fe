#pragma once
// A drawing layer: its canvas items are drawn above (layer > 0) or below (layer < 0) the
// default canvas (layer 0) of the view, in screen coordinates, unaffected by the camera.
// Layers draw in increasing order; equal layers keep tree order, the default canvas first.
#include "engine/render/Transform2D.h"
#include "engine/scene/Node.h"

namespace engine {

class CanvasLayer : public Node {
public:
    CanvasLayer() = default;
    explicit CanvasLayer(int layer) : layer_(layer) {}
    std::string_view class_name() const override { return "CanvasLayer"; }

    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    bool is_visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    double rotation() const { return rotation_; }
    void set_rotation(double r) { rotation_ = r; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    Transform2D transform() const { return Transform2D::make(offset_, rotation_, scale_); }

private:
    int layer_ = 1;
    bool visible_ = true;
    Vec2 offset_;
    double rotation_ = 0.0;
    Vec2 scale_{1, 1};
};

}  // namespace engine
