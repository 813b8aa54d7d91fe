/*
 * Draws a Range's value as a themed bar growing from one of four edges, with an optional
 * percentage in the middle. Value changes ask for a redraw in Range, so only the fill mode and the
 * text switch do so here. Drawing takes its geometry from fill_rect, so what is read there is what
 * is painted.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/render/Font.h"

namespace engine {

ProgressBar::ProgressBar(std::string_view name) : Range(name) {
    // Turns off Range's default step of 1, which would make a 0 to 1 bar jump.
    set_step(0);
    set_mouse_filter(MouseFilter::PASS);
}

void ProgressBar::set_fill_mode(FillMode m) {
    fill_ = m;
    queue_redraw();
}

void ProgressBar::set_show_percentage(bool on) {
    show_percentage_ = on;
    update_minimum_size();
    queue_redraw();
}

Vec2 ProgressBar::_get_minimum_size() const {
    Vec2 bg = get_theme_stylebox("background")->minimum_size();
    Vec2 fill = get_theme_stylebox("fill")->minimum_size();
    Vec2 m{std::max(bg.x, fill.x), std::max(bg.y, fill.y)};
    // The text claims height only, not width.
    if (show_percentage_) m.y = std::max(m.y, double(Font::shared().line_height(get_theme_font_size())));
    return m;
}

Rect2 ProgressBar::fill_rect() const {
    Vec2 sz = size();
    double r = ratio();
    switch (fill_) {
        case FillMode::LEFT_TO_RIGHT: return {0, 0, std::round(sz.x * r), sz.y};
        case FillMode::RIGHT_TO_LEFT: {
            // Rounded before subtracting, so the fill ends at the right edge: width 101 at ratio
            // 0.25 gives w 25, x 76.
            double w = std::round(sz.x * r);
            return {sz.x - w, 0, w, sz.y};
        }
        case FillMode::TOP_TO_BOTTOM: return {0, 0, sz.x, std::round(sz.y * r)};
        case FillMode::BOTTOM_TO_TOP: {
            double h = std::round(sz.y * r);
            return {0, sz.y - h, sz.x, h};
        }
    }
    return {};
}

void ProgressBar::_draw() {
    get_theme_stylebox("background")->draw(*this, {{0, 0}, size()});
    Rect2 f = fill_rect();
    if (f.size.x > 0.5 && f.size.y > 0.5) get_theme_stylebox("fill")->draw(*this, f);
    if (show_percentage_) {
        int fs = get_theme_font_size();
        Font& font = Font::shared();
        // Floored, so 99.9 reads 99%.
        std::string t = format("%d%%", int(std::floor(ratio() * 100)));
        double w = font.text_width(t, fs);
        double y = std::floor((size().y - font.line_height(fs)) * 0.5) + font.ascent(fs);
        draw_string({std::floor((size().x - w) * 0.5), y}, t, fs, get_theme_color("font_color"), 2, Color::black());
    }
}

}  // namespace engine
