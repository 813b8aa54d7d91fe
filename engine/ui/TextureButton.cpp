/*
 * Draws a button from one image per state, on top of the state logic of BaseButton.
 * current_texture() maps the draw mode to an image, and _draw() places it with TextureRect::fit(),
 * so both classes share the stretch rules. Setters store the value and ask for a redraw, a new
 * minimum size, or both.
 */
#include "engine/ui/TextureButton.h"

namespace engine {

TextureButton::TextureButton(std::string_view name) : BaseButton(name) {}

void TextureButton::set_texture_normal(TextureRef t) {
    normal_ = std::move(t);
    // Only the normal image feeds _get_minimum_size(), so the other image setters skip this call.
    update_minimum_size();
    queue_redraw();
}
void TextureButton::set_texture_pressed(TextureRef t) {
    pressed_tex_ = std::move(t);
    queue_redraw();
}
void TextureButton::set_texture_hover(TextureRef t) {
    hover_ = std::move(t);
    queue_redraw();
}
void TextureButton::set_texture_disabled(TextureRef t) {
    disabled_tex_ = std::move(t);
    queue_redraw();
}
void TextureButton::set_texture_focused(TextureRef t) {
    focused_ = std::move(t);
    queue_redraw();
}
void TextureButton::set_ignore_texture_size(bool on) {
    ignore_size_ = on;
    update_minimum_size();
}
void TextureButton::set_stretch_mode(StretchMode m) {
    stretch_ = m;
    queue_redraw();
}

Vec2 TextureButton::_get_minimum_size() const {
    if (ignore_size_ || !normal_) return {};
    return normal_->size();
}

TextureRef TextureButton::current_texture() const {
    switch (draw_mode()) {
        case ButtonDrawMode::DISABLED: return disabled_tex_ ? disabled_tex_ : normal_;
        case ButtonDrawMode::PRESSED:
        case ButtonDrawMode::HOVER_PRESSED: return pressed_tex_ ? pressed_tex_ : normal_;
        case ButtonDrawMode::HOVER: return hover_ ? hover_ : normal_;
        case ButtonDrawMode::NORMAL: break;
    }
    return normal_;
}

void TextureButton::_draw() {
    TextureRef t = current_texture();
    if (!t) return;
    Color tint = Color::white();
    ButtonDrawMode m = draw_mode();
    // The tint marks a state only when the normal image stands in for it; an image made for the
    // state is drawn in its own colours.
    if (m == ButtonDrawMode::DISABLED && !disabled_tex_) tint = Color(0.6, 0.6, 0.6, 0.6);
    else if ((m == ButtonDrawMode::PRESSED || m == ButtonDrawMode::HOVER_PRESSED) && !pressed_tex_) tint = Color(0.75, 0.75, 0.75, 1);
    Rect2 dest, region;
    TextureRect::fit(stretch_, t->size(), size(), dest, region);
    if (region.size.x > 0) draw_texture_rect_region(t, dest, region, tint);
    else draw_texture_rect(t, dest, tint);
    // Drawn last to lie over the state image, and stretched to the whole control whatever the
    // stretch mode is.
    if (has_focus() && focused_) draw_texture_rect(focused_, {{0, 0}, size()});
}

}  // namespace engine
