/*
 * Turns presses, drags and arrow keys into set_value() calls and draws the result. The knob's
 * centre travels from one grabber_radius inside the left edge to one inside the right. value_at()
 * and _draw() share that span, which keeps the knob in line with the pointer.
 */
#include "engine/ui/HSlider.h"

#include <algorithm>
#include <cmath>

namespace engine {

HSlider::HSlider(std::string_view name) : Range(name) {
    set_focus_mode(FocusMode::ALL);
    set_default_cursor_shape(CursorShape::POINTING_HAND);
}

void HSlider::set_editable(bool on) {
    editable_ = on;
    // Motion checks only dragging_, so a drag under way has to end here or it would go on changing
    // the value.
    if (!on) dragging_ = false;
    queue_redraw();
}

Vec2 HSlider::_get_minimum_size() const {
    double r = get_theme_constant("grabber_radius");
    // The default radius of 13 and track height of 10 give 52 by 30.
    return {4 * r, std::max(2 * r + 4, get_theme_constant("track_height"))};
}

double HSlider::value_at(double x) const {
    double r = get_theme_constant("grabber_radius");
    double w = size().x - 2 * r;
    // No room for the knob to travel, and nothing valid to divide by.
    if (w <= 0) return min_value();
    // With width 226 and radius 13, w is 200, so x = 63 gives 50 / 200, a quarter of the range.
    return min_value() + std::clamp((x - r) / w, 0.0, 1.0) * (max_value() - min_value());
}

void HSlider::_gui_event(const InputEvent& e) {
    if (e.is_mouse_button() && e.button == MouseButton::LEFT) {
        accept_event();
        if (!editable_) return;
        dragging_ = e.pressed;
        if (e.pressed) set_value(value_at(e.position.x));
        queue_redraw();
        return;
    }
    if (e.is_mouse_motion() && dragging_) {
        accept_event();
        set_value(value_at(e.position.x));
        return;
    }
    if (e.is_key() && e.pressed && editable_ && (e.key == Key::LEFT || e.key == Key::RIGHT)) {
        // Without a step, a key moves a twentieth of the range: 5 for 0 to 100.
        double s = step() > 0 ? step() : (max_value() - min_value()) / 20.0;
        set_value(value() + (e.key == Key::RIGHT ? s : -s));
        accept_event();
    }
}

void HSlider::_draw() {
    Vec2 sz = size();
    double r = get_theme_constant("grabber_radius");
    double th = get_theme_constant("track_height");
    Rect2 track(r, std::floor((sz.y - th) * 0.5), std::max(0.0, sz.x - 2 * r), th);
    get_theme_stylebox("slider")->draw(*this, track);
    double x = track.position.x + track.size.x * ratio();
    if (x > track.position.x + 0.5) {
        const char* area = is_hovered() || dragging_ ? "grabber_area_highlight" : "grabber_area";
        get_theme_stylebox(area)->draw(*this, {track.position, {x - track.position.x, th}});
    }
    Color knob = get_theme_color(!editable_ ? "grabber_disabled_color" : dragging_ ? "grabber_pressed_color" : "grabber_color");
    double kr = dragging_ ? r : r - 1;
    draw_circle({x, sz.y * 0.5}, kr + 2, Color(0, 0, 0, 0.35));
    draw_circle({x, sz.y * 0.5}, kr, knob);
}

}  // namespace engine
