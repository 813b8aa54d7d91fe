/*
 * Splits a string into lines held as byte ranges into text_ and draws them with the theme's font,
 * alignment and outline. Measuring, counting and drawing share one cache of lines, which
 * ensure_lines rebuilds when the text, font size or wrap width no longer matches. Setters that
 * affect layout mark the cache stale and ask for a new minimum size, while alignment changes just
 * redraw. Shrunk text has a second cache, the font size found for a given box, and its lines are
 * wrapped again at each draw.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Strings.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace engine {

Label::Label(std::string_view name, std::string_view text) : Control(name), text_(text) {
    set_mouse_filter(MouseFilter::IGNORE);
}

void Label::set_text(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    lines_valid_ = false;
    // Zero marks the shrunk size as stale, so drawn_font_size searches again for the new text.
    shrink_size_ = 0;
    update_minimum_size();
    queue_redraw();
}

void Label::set_horizontal_alignment(HAlign a) {
    h_align_ = a;
    queue_redraw();
}

void Label::set_vertical_alignment(VAlign a) {
    v_align_ = a;
    queue_redraw();
}

void Label::set_autowrap(bool on) {
    if (on == autowrap_) return;
    autowrap_ = on;
    lines_valid_ = false;
    shrink_size_ = 0;
    update_minimum_size();
    queue_redraw();
}

void Label::set_text_overrun(TextOverrun o) {
    overrun_ = o;
    shrink_size_ = 0;
    update_minimum_size();
    queue_redraw();
}

void Label::set_outline(int size, Color color) {
    add_theme_constant_override("outline_size", size);
    add_theme_color_override("font_outline_color", color);
}

void Label::_theme_changed() {
    lines_valid_ = false;
    shrink_size_ = 0;
}

void Label::_size_changed() {
    // The height of wrapped text depends on its width, so a new width needs a new minimum size. A
    // change of height alone keeps the lines.
    if (autowrap_ && size().x != lines_width_) {
        lines_valid_ = false;
        update_minimum_size();
    }
}

void Label::ensure_lines(int fs, double width) const {
    // A wrap width of 0 stands for no wrapping. With wrapping on, the width is held to at least 1,
    // so a label that has no size yet does not turn wrapping off by accident.
    double wrap = autowrap_ ? std::max(1.0, width) : 0.0;
    if (lines_valid_ && lines_font_ == fs && lines_width_ == (autowrap_ ? width : -1)) return;
    lines_.clear();
    // Kept for its room: a label re-wrapping new words takes no new list.
    thread_local std::vector<TextLine> wrapped;
    TextLayout::wrap_into(text_, fs, wrap, wrapped);
    for (const TextLine& l : wrapped) lines_.push_back({l.begin, l.end, l.width});
    // Keeps at least one line, so an empty label still asks for the height of one row.
    if (lines_.empty()) lines_.push_back({0, 0, 0});
    lines_valid_ = true;
    lines_font_ = fs;
    lines_width_ = autowrap_ ? width : -1;
}

double Label::line_block_height(int fs, size_t n) const {
    Font& f = Font::shared();
    double spacing = get_theme_constant("line_spacing");
    // Spacing goes between lines, not after the last: 3 lines of 20 with a spacing of 4 give 68.
    return double(n) * f.line_height(fs) + (n > 1 ? double(n - 1) * spacing : 0.0);
}

Vec2 Label::_get_minimum_size() const {
    int fs = get_theme_font_size();
    ensure_lines(fs, size().x);
    double outline = 2 * std::max(0.0, get_theme_constant("outline_size"));
    double h = line_block_height(fs, lines_.size()) + outline;
    // Text that can wrap, be cut or shrink asks for no width. Shrinking text asks for no height
    // either, since it adapts to whatever box it gets.
    if (autowrap_ || overrun_ != TextOverrun::NONE) return {0, overrun_ == TextOverrun::SHRINK ? 0 : h};
    int w = 0;
    for (const Line& l : lines_) w = std::max(w, l.width);
    return {double(w) + outline, h};
}

std::vector<std::string> Label::lines() const {
    ensure_lines(get_theme_font_size(), size().x);
    std::vector<std::string> out;
    for (const Line& l : lines_) out.emplace_back(text_.substr(l.begin, l.end - l.begin));
    return out;
}

size_t Label::line_count() const {
    ensure_lines(get_theme_font_size(), size().x);
    return lines_.size();
}

int Label::drawn_font_size() const {
    int fs = get_theme_font_size();
    if (overrun_ != TextOverrun::SHRINK || text_.empty()) return fs;
    Font& f = Font::shared();
    Vec2 sz = size();
    if (shrink_size_ > 0 && shrink_box_ == sz && lines_valid_ && lines_font_ == fs) return shrink_size_;
    // Validates the lines at the theme's size, which the check above relies on to reuse the result
    // next time.
    ensure_lines(fs, sz.x);
    shrink_box_ = sz;
    // Largest size whose block fits, down to a floor that stays readable.
    for (; fs > 10; --fs) {
        // Each size is wrapped afresh, because smaller text may break at other places. From a
        // theme size of 12, sizes 12 and 11 are tested and 10 is taken without a test; a theme
        // size of 10 or less is returned unchanged.
        std::vector<TextLine> ls = TextLayout::wrap(text_, fs, autowrap_ ? sz.x : 0.0);
        int w = 0;
        for (const TextLine& l : ls) w = std::max(w, l.width);
        double spacing = get_theme_constant("line_spacing");
        double h = double(ls.size()) * f.line_height(fs) + (ls.size() > 1 ? double(ls.size() - 1) * spacing : 0.0);
        if (w <= sz.x && h <= sz.y) break;
    }
    shrink_size_ = fs;
    return fs;
}

void Label::_draw() {
    if (text_.empty()) return;
    Font& f = Font::shared();
    int fs = drawn_font_size();
    Vec2 sz = size();
    std::vector<Line> shrunk;
    const std::vector<Line>* lines = &lines_;
    // Shrunk lines go into a local list, so lines_ keeps the layout at the theme's size that the
    // minimum size is computed from.
    if (fs != get_theme_font_size()) {
        for (const TextLine& l : TextLayout::wrap(text_, fs, autowrap_ ? sz.x : 0.0))
            shrunk.push_back({l.begin, l.end, l.width});
        lines = &shrunk;
    } else {
        ensure_lines(fs, sz.x);
    }
    Color color = get_theme_color("font_color");
    double outline = std::max(0.0, get_theme_constant("outline_size"));
    Color outline_color = get_theme_color("font_outline_color");
    double lh = f.line_height(fs);
    double spacing = get_theme_constant("line_spacing");
    double block = line_block_height(fs, lines->size());
    double y = outline;
    // A block taller than the label gives a negative y here and spills equally above and below.
    if (v_align_ == VAlign::CENTER) y = std::floor((sz.y - block) * 0.5);
    else if (v_align_ == VAlign::BOTTOM) y = sz.y - block - outline;
    double ascent = f.ascent(fs);
    for (const Line& l : *lines) {
        std::string_view piece(text_.data() + l.begin, l.end - l.begin);
        std::string cut;
        double w = l.width;
        if (overrun_ == TextOverrun::ELLIPSIS && w > sz.x) {
            // Drop characters from the end until the text and the ellipsis fit.
            std::vector<char32_t> cps = str::utf8_decode(piece);
            int dots = f.advance(U'…', fs);
            int acc = 0;
            // With a width of 50, characters of 10 and an ellipsis of 8, four characters stay (40
            // + 8 = 48) and a fifth would need 58. If not even one fits, the ellipsis is drawn
            // alone.
            size_t keep = 0;
            for (; keep < cps.size(); ++keep) {
                int a = f.advance(cps[keep], fs);
                if (acc + a + dots > sz.x) break;
                acc += a;
            }
            cps.resize(keep);
            cut = str::utf8_encode(cps) + "…";
            piece = cut;
            w = acc + dots;
        }
        double x = outline;
        if (h_align_ == HAlign::CENTER) x = std::floor((sz.x - w) * 0.5);
        else if (h_align_ == HAlign::RIGHT) x = sz.x - w - outline;
        // The y passed is the baseline, hence the ascent. Empty lines draw nothing but still move
        // y down.
        if (!piece.empty()) draw_string({x, y + ascent}, piece, fs, color, outline, outline_color);
        y += lh + spacing;
    }
}

}  // namespace engine
