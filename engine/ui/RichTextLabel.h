#pragma once
// Text with markup (see RichTextMarkup): colours, bold, italic, underline, sizes and
// centred or right-aligned lines, wrapped at the width with the text layer's line breaking.
// The text is a list of paragraphs (one per source line); they can be counted, the first
// removed, text appended, all cleared. With fit_content the label asks for the height of
// all its lines (for use inside a ScrollContainer); otherwise it scrolls itself (wheel and
// scroll_to_line) and can follow the end as text is appended.
// Theme: default_color, font_outline_color, outline_size, line_separation, normal_font_size.
#include <string>
#include <vector>

#include "engine/ui/Control.h"
#include "engine/ui/RichTextMarkup.h"

namespace engine {

class RichTextLabel : public Control {
public:
    explicit RichTextLabel(std::string_view name = {}, std::string_view markup = {});
    std::string_view class_name() const override { return "RichTextLabel"; }
    std::string_view theme_type() const override { return "RichTextLabel"; }

    // The markup as set and appended.
    const std::string& text() const { return text_; }
    void set_text(std::string_view markup);
    void append_text(std::string_view markup);
    // Appends plain text, brackets included, as it is.
    void add_text(std::string_view plain);
    void newline() { append_text("\n"); }
    void clear();
    // The shown text without tags.
    std::string parsed_text() const;

    size_t paragraph_count() const { return paragraphs_.size(); }
    const std::vector<RichTextParagraph>& paragraphs() const { return paragraphs_; }
    // Removes one paragraph (false when out of range); the last one left becomes empty.
    bool remove_paragraph(size_t index);
    // Wrapped lines at the current width.
    size_t line_count() const;
    double content_height() const;

    bool fit_content() const { return fit_content_; }
    void set_fit_content(bool on);
    bool scroll_following() const { return follow_; }
    // Keeps the view at the end as text is appended (own scrolling only).
    void set_scroll_following(bool on);
    double scroll_offset() const { return scroll_; }
    void set_scroll_offset(double y);
    // Brings a wrapped line, or the first line of a paragraph, into view: in the label's
    // own scrolling, or in the scroll container around a fitted label.
    void scroll_to_line(size_t line);
    void scroll_to_paragraph(size_t paragraph);
    HAlign horizontal_alignment() const { return align_; }
    // Alignment of paragraphs without [center] or [right].
    void set_horizontal_alignment(HAlign a);

    void set_font_size(int px) { add_theme_font_size_override("normal_font_size", px); }
    void set_default_color(Color c) { add_theme_color_override("default_color", c); }

protected:
    Vec2 _get_minimum_size() const override;
    void _draw() override;
    void _gui_event(const InputEvent& e) override;
    void _size_changed() override;
    void _theme_changed() override;

private:
    struct Segment {
        std::string text;
        RichTextStyle style;
        double x = 0, width = 0;
        int font_size = 0;
    };
    struct Line {
        std::vector<Segment> segments;
        double y = 0, height = 0, ascent = 0, width = 0;
        size_t paragraph = 0;
    };
    void content_changed(bool appended);
    void ensure_layout() const;
    void layout_paragraph(const RichTextParagraph& p, size_t index, double width, std::vector<Line>& out) const;
    int base_font_size() const;
    double max_scroll() const;
    void scroll_to_y(double y, double height);

    std::string text_;
    std::vector<RichTextParagraph> paragraphs_;
    HAlign align_ = HAlign::LEFT;
    bool fit_content_ = false;
    bool follow_ = false;
    double scroll_ = 0;
    mutable std::vector<Line> lines_;
    mutable double layout_width_ = -1;
    mutable bool layout_valid_ = false;
    mutable double content_height_ = 0;
};

}  // namespace engine
