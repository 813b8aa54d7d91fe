#pragma once
// A button with a caption and an optional icon left of it; a caption of several lines ("\n")
// is drawn as one block. Styles per state (normal, hover, pressed, hover_pressed, disabled,
// focus) and font colours per state come from the theme. A flat button draws no plate; while
// held it (and any button whose style is empty) shows a light overlay, so every press is seen.
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"

namespace engine {

class Button : public BaseButton {
public:
    explicit Button(std::string_view name = {}, std::string_view text = {});
    std::string_view class_name() const override { return "Button"; }
    std::string_view theme_type() const override { return "Button"; }

    const std::string& text() const { return text_; }
    void set_text(std::string_view t);
    const TextureRef& icon() const { return icon_; }
    void set_icon(TextureRef icon);
    bool is_flat() const { return flat_; }
    void set_flat(bool on);
    HAlign alignment() const { return align_; }
    void set_alignment(HAlign a);
    // Long captions: cut with an ellipsis or shrink when the button is narrower than its text.
    TextOverrun text_overrun() const { return overrun_; }
    void set_text_overrun(TextOverrun o);

    // Shortcuts for theme overrides.
    void set_font_size(int px) { add_theme_font_size_override("font_size", px); }
    void set_font_color(Color c) { add_theme_color_override("font_color", c); }
    // One style for normal, hover, pressed, hover_pressed and focus.
    void set_all_styles(StyleBoxRef style);

    // The style and font colour of the current state (tests read them).
    StyleBoxRef current_style() const;
    Color current_font_color() const;

protected:
    Vec2 _get_minimum_size() const override;
    void _draw() override;
    // Room for extra content (check marks, switches) left or right of the caption.
    virtual Vec2 indicator_size() const { return {}; }
    virtual bool indicator_on_right() const { return false; }
    virtual void draw_indicator(const Rect2& /*area*/) {}
    Vec2 icon_draw_size() const;
    Vec2 text_size(int font_size) const;

private:
    std::string text_;
    TextureRef icon_;
    HAlign align_ = HAlign::CENTER;
    TextOverrun overrun_ = TextOverrun::NONE;
    bool flat_ = false;
};

}  // namespace engine
