#pragma once
// Text in a rectangle: lines from "\n", optional word wrap (the text layer's breaking,
// which keeps Chinese punctuation off line starts), alignment, colour and outline from the
// theme (font_color, font_outline_color, outline_size, font_size, line_spacing).
// Without wrap the label asks for the room of its longest line; a wrapped label asks for no
// width (give it an expand flag or a minimum width) and for the height of its lines at the
// width it gets. Text that still does not fit can end in an ellipsis or shrink (text_overrun).
#include <string>
#include <vector>

#include "engine/ui/Control.h"

namespace engine {

enum class TextOverrun : uint8_t { NONE, ELLIPSIS, SHRINK };

class Label : public Control {
public:
    explicit Label(std::string_view name = {}, std::string_view text = {});
    std::string_view class_name() const override { return "Label"; }
    std::string_view theme_type() const override { return "Label"; }

    const std::string& text() const { return text_; }
    void set_text(std::string_view text);
    HAlign horizontal_alignment() const { return h_align_; }
    void set_horizontal_alignment(HAlign a);
    VAlign vertical_alignment() const { return v_align_; }
    void set_vertical_alignment(VAlign a);
    bool autowrap() const { return autowrap_; }
    void set_autowrap(bool on);
    TextOverrun text_overrun() const { return overrun_; }
    void set_text_overrun(TextOverrun o);

    // Shortcuts for the theme overrides.
    void set_font_size(int px) { add_theme_font_size_override("font_size", px); }
    void set_font_color(Color c) { add_theme_color_override("font_color", c); }
    void set_outline(int size, Color color);
    int font_size() const { return get_theme_font_size(); }

    // The lines as laid out at the current width.
    std::vector<std::string> lines() const;
    size_t line_count() const;
    // The size text is drawn at (smaller than font_size when shrunk to fit).
    int drawn_font_size() const;

protected:
    Vec2 _get_minimum_size() const override;
    void _draw() override;
    void _size_changed() override;
    void _theme_changed() override;

private:
    struct Line {
        size_t begin, end;
        int width;
    };
    void ensure_lines(int font_size, double width) const;
    double line_block_height(int font_size, size_t lines) const;

    std::string text_;
    HAlign h_align_ = HAlign::LEFT;
    VAlign v_align_ = VAlign::TOP;
    TextOverrun overrun_ = TextOverrun::NONE;
    bool autowrap_ = false;
    mutable std::vector<Line> lines_;
    mutable bool lines_valid_ = false;
    mutable int lines_font_ = 0;
    mutable double lines_width_ = -1;
    mutable int shrink_size_ = 0;  // the size found for shrink_box_, 0 when stale
    mutable Vec2 shrink_box_;
};

}  // namespace engine
