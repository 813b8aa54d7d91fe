#pragma once
// A small scene that shows every part of the 2D layer at once: Chinese text with symbols,
// wrapped text in a styled panel, primitives, a sprite, a glow, and a camera-zoomed world
// in a sub-view. Used for headless screenshots and as a smoke test of the backend.
#include "engine/render/Node2D.h"

namespace engine {

class SubView;

class DemoScene : public Node2D {
public:
    DemoScene();
    std::string_view class_name() const override { return "DemoScene"; }

    // The paragraph shown in the panel (wrapped to kPanelTextWidth).
    static const char* paragraph();
    static constexpr double kPanelTextWidth = 600;
    static constexpr int kPanelTextSize = 28;

    SubView* world_view() const { return view_; }
    int taps() const { return taps_; }
    void _process(double delta) override;

private:
    friend class DemoButton;
    SubView* view_ = nullptr;
    Node2D* spinner_ = nullptr;
    int taps_ = 0;
};

}  // namespace engine
