/*
 * Measures and paints a button made of an optional icon, a caption and an optional indicator
 * supplied by a subclass. The draw mode from BaseButton selects the style and font colour, with
 * fallbacks that respect partial theme overrides. _get_minimum_size and _draw share text_size,
 * icon_draw_size and indicator_size, so a change in how a part is measured affects both. When the
 * button is narrower than its caption, _draw shortens the text or reduces the font size for that
 * drawing only.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Strings.h"
#include "engine/render/Font.h"

namespace engine {

Button::Button(std::string_view name, std::string_view text) : BaseButton(name), text_(text) {}

void Button::set_text(std::string_view t) {
    if (t == text_) return;
    text_ = t;
    update_minimum_size();
    queue_redraw();
}

void Button::set_icon(TextureRef icon) {
    if (icon == icon_) return;
    icon_ = std::move(icon);
    update_minimum_size();
    queue_redraw();
}

void Button::set_flat(bool on) {
    flat_ = on;
    update_minimum_size();
    queue_redraw();
}

void Button::set_alignment(HAlign a) {
    align_ = a;
    queue_redraw();
}

void Button::set_text_overrun(TextOverrun o) {
    overrun_ = o;
    update_minimum_size();
    queue_redraw();
}

void Button::set_all_styles(StyleBoxRef style) {
    // The disabled state is not in the list, but current_style falls back to the normal override
    // when no disabled one is set.
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "focus"}) add_theme_stylebox_override(s, style);
}

StyleBoxRef Button::current_style() const {
    // A screen that styled some states only: the others fall back to the nearest one it
    // styled, so the button keeps the screen's look (press feedback is added in _draw).
    auto pick = [&](std::initializer_list<const char*> chain) {
        for (const char* n : chain)
            if (has_theme_stylebox_override(n)) return get_theme_stylebox(n);
        // With no override in the chain, the theme's own style for the exact state is used.
        return get_theme_stylebox(*chain.begin());
    };
    switch (draw_mode()) {
        case ButtonDrawMode::DISABLED: return pick({"disabled", "normal"});
        case ButtonDrawMode::PRESSED: return pick({"pressed", "normal"});
        case ButtonDrawMode::HOVER_PRESSED: return pick({"hover_pressed", "pressed", "hover", "normal"});
        case ButtonDrawMode::HOVER: return pick({"hover", "normal"});
        case ButtonDrawMode::NORMAL: break;
    }
    return get_theme_stylebox("normal");
}

Color Button::current_font_color() const {
    switch (draw_mode()) {
        case ButtonDrawMode::DISABLED: return get_theme_color("font_disabled_color");
        case ButtonDrawMode::PRESSED: return get_theme_color("font_pressed_color");
        case ButtonDrawMode::HOVER_PRESSED:
            // If only the pressed colour was overridden, it also holds while hovered; otherwise
            // the hover-pressed colour applies.
            return has_theme_color_override("font_hover_pressed_color") || !has_theme_color_override("font_pressed_color")
                       ? get_theme_color("font_hover_pressed_color")
                       : get_theme_color("font_pressed_color");
        case ButtonDrawMode::HOVER:
            // A screen that set only the plain colour keeps it on hover.
            if (has_theme_color_override("font_color") && !has_theme_color_override("font_hover_color"))
                return get_theme_color("font_color");
            return get_theme_color("font_hover_color");
        case ButtonDrawMode::NORMAL: break;
    }
    // Reached only in the normal state: hover, pressed and disabled colours take precedence over
    // focus.
    if (has_focus() && has_theme_color_override("font_focus_color")) return get_theme_color("font_focus_color");
    return get_theme_color("font_color");
}

Vec2 Button::icon_draw_size() const {
    if (!icon_ || icon_->width() <= 0 || icon_->height() <= 0) return {};
    Vec2 s = icon_->size();
    double max_w = get_theme_constant("icon_max_width");
    // Scales the height along with the width: a 64 by 48 icon limited to 32 becomes 32 by 24. A
    // limit of 0 means none.
    if (max_w > 0 && s.x > max_w) s = {max_w, std::round(s.y * max_w / s.x)};
    return s;
}

Vec2 Button::text_size(int fs) const {
    if (text_.empty()) return {};
    Font& f = Font::shared();
    Vec2 m = f.measure(text_, fs);
    double outline = 2 * std::max(0.0, get_theme_constant("outline_size"));
    // The outline counts on both sides, and the height is at least one full line however low the
    // glyphs are.
    return {m.x + outline, std::max(m.y, double(f.line_height(fs))) + outline};
}

Vec2 Button::_get_minimum_size() const {
    Vec2 t = text_size(get_theme_font_size());
    // With an overrun mode the caption no longer holds the button open, so a container may make it
    // narrower than its text. The caption's height still counts.
    if (overrun_ != TextOverrun::NONE) t.x = 0;
    Vec2 i = icon_draw_size();
    Vec2 ind = indicator_size();
    double sep = get_theme_constant("h_separation");
    double w = t.x + i.x + ind.x;
    int parts = (t.x > 0) + (i.x > 0) + (ind.x > 0);
    // Only parts with a width are separated: text 50, icon 16, no indicator and separation 4 give
    // 70.
    if (parts > 1) w += sep * (parts - 1);
    double h = std::max({t.y, i.y, ind.y});
    // The normal style sets the margins here and in _draw whatever the state, so neither the size
    // nor the caption shifts on hover or press.
    Vec2 style = get_theme_stylebox("normal")->minimum_size();
    return {w + style.x, h + style.y};
}

void Button::_draw() {
    Rect2 box({0, 0}, size());
    StyleBoxRef style = current_style();
    bool held = draw_mode() == ButtonDrawMode::PRESSED && is_held();
    if (!flat_) style->draw(*this, box);
    if (has_focus()) get_theme_stylebox("focus")->draw(*this, box);
    Rect2 content = get_theme_stylebox("normal")->content_rect(box);

    int fs = get_theme_font_size();
    Vec2 t = text_size(fs);
    Vec2 i = icon_draw_size();
    Vec2 ind = indicator_size();
    double sep = get_theme_constant("h_separation");
    Font& f = Font::shared();
    std::string shown = text_;
    // Too narrow: shrink or cut the caption rather than spill out of the button.
    double room = content.size.x - i.x - ind.x - (i.x > 0 ? sep : 0) - (ind.x > 0 ? sep : 0);
    if (t.x > room && room > 0 && !text_.empty()) {
        if (overrun_ == TextOverrun::ELLIPSIS) {
            std::vector<char32_t> cps = str::utf8_decode(text_);
            int dots = f.advance(U'…', fs), acc = 0;
            size_t keep = 0;
            // Room for the dots is reserved at each step. With room 50, dots 9 and characters 10
            // wide, four fit (40 + 9 = 49) and a fifth does not.
            for (; keep < cps.size() && acc + f.advance(cps[keep], fs) + dots <= room; ++keep) acc += f.advance(cps[keep], fs);
            // Cutting decoded code points keeps a multi-byte character from being split.
            cps.resize(keep);
            shown = str::utf8_encode(cps) + "…";
        } else {
            while (fs > 10 && text_size(fs).x > room) --fs;
        }
        t = text_size(fs);
        // text_size measures the full caption even after a cut, and shrinking stops at size 10, so
        // the width can still exceed the room. Capping it keeps centre and right alignment from
        // pushing the group out to the left.
        t.x = std::min(t.x, room);
    }

    double group = t.x + i.x + (t.x > 0 && i.x > 0 ? sep : 0);
    double x = content.position.x;
    if (ind.x > 0 && !indicator_on_right()) {
        draw_indicator({x, content.position.y + std::floor((content.size.y - ind.y) * 0.5), ind.x, ind.y});
        x += ind.x + sep;
    }
    double avail_end = content.end().x - (ind.x > 0 && indicator_on_right() ? ind.x + sep : 0);
    double avail = avail_end - x;
    // Icon and caption move as one group within the space left beside the indicator.
    if (align_ == HAlign::CENTER) x += std::floor((avail - group) * 0.5);
    else if (align_ == HAlign::RIGHT) x = avail_end - group;
    if (i.x > 0) {
        Color tint = get_theme_color(is_disabled() ? "icon_disabled_color" : "icon_normal_color");
        draw_texture_rect(icon(), {x, content.position.y + std::floor((content.size.y - i.y) * 0.5), i.x, i.y}, tint);
        x += i.x + (t.x > 0 ? sep : 0);
    }
    if (!shown.empty()) {
        double outline = std::max(0.0, get_theme_constant("outline_size"));
        double lh = f.line_height(fs);
        // A caption of several lines is one block, centred on the button's height; each line
        // keeps the button's alignment within the block.
        const size_t lines = size_t(std::count(shown.begin(), shown.end(), '\n')) + 1;
        // y is the first baseline, hence the ascent. Two lines of height 20 in a content height of
        // 60 start 10 below its top.
        double y = content.position.y + std::floor((content.size.y - lh * double(lines)) * 0.5) + f.ascent(fs);
        const Color colour = current_font_color();
        const Color outline_colour = get_theme_color("font_outline_color");
        std::string_view rest = shown;
        while (true) {
            const size_t nl = rest.find('\n');
            const std::string_view line = rest.substr(0, nl);
            double lx = x;
            if (lines > 1 && align_ != HAlign::LEFT) {
                // t.x includes the outline on both sides while text_width measures the bare line,
                // so the outline is taken off before comparing.
                const double spare = t.x - 2 * outline - f.text_width(line, fs);
                lx += align_ == HAlign::RIGHT ? spare : std::floor(spare * 0.5);
            }
            draw_string({lx + outline, y}, line, fs, colour, outline, outline_colour);
            // Tested after drawing, so the last line, which has no newline, is still drawn.
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
            y += lh;
        }
    }
    if (ind.x > 0 && indicator_on_right())
        draw_indicator({content.end().x - ind.x, content.position.y + std::floor((content.size.y - ind.y) * 0.5), ind.x, ind.y});
    // Press feedback where nothing else shows it.
    if (held && (flat_ || style->is_empty() || style == get_theme_stylebox("normal"))) {
        // The comparison with the normal style also catches a pressed state that fell back to it
        // in current_style.
        float r[4] = {8, 8, 8, 8};
        draw_rounded_rect(box, r, get_theme_color("press_overlay_color"));
    }
}

}  // namespace engine
