/*
 * Couples a numeric range to an inner text field. Arrow presses and accepted text both go through
 * set_value, and a value change writes the formatted number back into the field. The field's right
 * offset and the minimum size both use arrow_width, which is zero while the arrows are hidden, so
 * the two stay in step.
 */
#include "engine/ui/SpinBox.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Strings.h"

namespace engine {

SpinBox::SpinBox(std::string_view name) : Range(name) {
    edit_ = add_child(new LineEdit("LineEdit"));
    edit_->set_alignment(HAlign::CENTER);
    edit_->add_theme_constant_override("minimum_character_width", 3);
    edit_->text_submitted.connect(Callable(this, "_on_text_submitted", [this] { apply_text(); }));
    edit_->focus_exited.connect(Callable(this, "_on_focus_exited", [this] { apply_text(); }));
    layout_edit();
    refresh_text();
}

void SpinBox::layout_edit() {
    edit_->set_anchors_preset(LayoutPreset::FULL_RECT);
    edit_->set_offset(SIDE_LEFT, 0);
    edit_->set_offset(SIDE_TOP, 0);
    edit_->set_offset(SIDE_RIGHT, -arrow_width());
    edit_->set_offset(SIDE_BOTTOM, 0);
}

void SpinBox::set_arrows_visible(bool on) {
    arrows_ = on;
    // Must follow the change of arrows_, since the field's right edge is computed from it.
    layout_edit();
    update_minimum_size();
    queue_redraw();
}

void SpinBox::set_editable(bool on) {
    editable_ = on;
    edit_->set_editable(on);
    queue_redraw();
}

void SpinBox::set_prefix(std::string_view p) {
    prefix_ = p;
    refresh_text();
}

void SpinBox::set_suffix(std::string_view s) {
    suffix_ = s;
    refresh_text();
}

std::string SpinBox::value_text() const {
    double s = step();
    std::string number;
    if (s <= 0 || s >= 1) {
        number = format("%d", int64_t(std::llround(value())));
    } else {
        // The number of decimals follows from the step: 0.1 gives 1 and 0.01 gives 2. Subtracting
        // 1e-9 stops a tiny error in the logarithm from rounding up to one more digit.
        int decimals = std::clamp(int(std::ceil(-std::log10(s) - 1e-9)), 1, 6);
        switch (decimals) {
            case 1: number = format("%.1f", value()); break;
            case 2: number = format("%.2f", value()); break;
            case 3: number = format("%.3f", value()); break;
            default: number = format("%.4f", value()); break;
        }
    }
    return prefix_ + number + suffix_;
}

void SpinBox::refresh_text() { edit_->set_text(value_text()); }

void SpinBox::apply_text() {
    std::string t = edit_->text();
    // The prefix and suffix are optional in typed text: with the suffix " px", both "12 px" and
    // "12" are read as 12.
    if (!prefix_.empty() && str::begins_with(t, prefix_)) t = t.substr(prefix_.size());
    if (!suffix_.empty() && str::ends_with(t, suffix_)) t = t.substr(0, t.size() - suffix_.size());
    t = str::trim(t);
    double v = 0;
    int64_t n = 0;
    if (digits_only_) {
        if (str::parse_digits(t, n)) set_value(static_cast<double>(n));
    } else if (str::parse_double(t, v)) {
        set_value(v);
    }
    // Runs whether or not the text was accepted, so rejected input is replaced and an unchanged
    // value regains its usual format.
    refresh_text();
}

Vec2 SpinBox::_get_minimum_size() const {
    Vec2 m = edit_->minimum_size();
    return {m.x + arrow_width(), m.y};
}

void SpinBox::_gui_event(const InputEvent& e) {
    if (!arrows_ || !e.is_mouse_button() || e.button != MouseButton::LEFT) return;
    accept_event();
    // Releases are handled before the editable and position tests, so the arrow is let go even if
    // the pointer has left it or editing was turned off meanwhile.
    if (!e.pressed) {
        held_arrow_ = 0;
        queue_redraw();
        return;
    }
    if (!editable_ || e.position.x < size().x - arrow_width()) return;
    held_arrow_ = e.position.y < size().y * 0.5 ? 1 : -1;
    // A range without a positive step still moves by 1 per press.
    double s = step() > 0 ? step() : 1.0;
    set_value(value() + s * held_arrow_);
    queue_redraw();
}

void SpinBox::_draw() {
    if (!arrows_) return;
    double w = arrow_width();
    Vec2 sz = size();
    Rect2 area(sz.x - w, 0, w, sz.y);
    // The radii run clockwise from the top left, so only the right-hand corners are rounded.
    float r[4] = {0, 8, 8, 0};
    draw_rounded_rect(area, r, Color(1, 1, 1, 0.05));
    double cx = area.center().x, h = sz.y;
    // Limited by both width and height, so the arrows stay in proportion: 40x40 gives min(11.2,
    // 6.4) = 6.4.
    double aw = std::min(w * 0.28, h * 0.16);
    for (int dir : {1, -1}) {
        Color c = get_theme_color(held_arrow_ == dir ? "arrow_pressed_color" : "arrow_color");
        if (!editable_) c = c.with_alpha(0.35);
        double cy = dir > 0 ? h * 0.3 : h * 0.7;
        std::vector<Vec2> tri = dir > 0 ? std::vector<Vec2>{{cx - aw, cy + aw * 0.5}, {cx + aw, cy + aw * 0.5}, {cx, cy - aw * 0.6}}
                                        : std::vector<Vec2>{{cx - aw, cy - aw * 0.5}, {cx, cy + aw * 0.6}, {cx + aw, cy - aw * 0.5}};
        draw_polygon(tri, c);
    }
    draw_line({area.position.x, h * 0.5}, {area.end().x - 4, h * 0.5}, Color(1, 1, 1, 0.08));
}

}  // namespace engine
