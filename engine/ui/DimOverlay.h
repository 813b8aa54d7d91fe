#pragma once
// A full-screen dim behind a popup. It takes every press on it; a tap either closes the
// popup it belongs to or does nothing (the press is swallowed either way).
#include "engine/ui/Control.h"

namespace engine {

class DimOverlay : public Control {
public:
    enum class Mode : uint8_t { SWALLOW, CLOSE };

    explicit DimOverlay(std::string_view name = {}, Mode mode = Mode::SWALLOW);
    std::string_view class_name() const override { return "DimOverlay"; }
    std::string_view theme_type() const override { return "DimOverlay"; }

    // Emitted on every tap on the dim.
    Signal pressed{this, "pressed"};

    Mode mode() const { return mode_; }
    void set_mode(Mode m) { mode_ = m; }
    // What a tap closes in CLOSE mode (freed at the end of the frame); the parent when unset.
    void set_close_target(Node* target) { target_ = target; }
    // Called instead of freeing the target, when set.
    void set_close_handler(std::function<void()> f) { close_ = std::move(f); }
    void set_color(Color c) { add_theme_color_override("color", c); }

protected:
    void _gui_event(const InputEvent& e) override;
    void _draw() override;

private:
    Mode mode_;
    Weak<Node> target_;
    std::function<void()> close_;
    bool down_ = false;
};

}  // namespace engine
