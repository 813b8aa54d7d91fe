/*
 * Shows parsed markup as wrapped, styled lines and scrolls them. Setters change the paragraphs or
 * the style and mark the layout stale; the next reader rebuilds it through ensure_layout, which
 * wraps each paragraph into lines of segments and stacks them. Measuring, scrolling and drawing
 * read that one cached result. A fitted label reports its full height and leaves scrolling to a
 * container around it, while any other label keeps its own offset, which is limited to the content
 * when used.
 */
#include "engine/ui/RichTextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
// How far italic text leans (x per pixel above the baseline).
constexpr double kSlant = 0.2;
}  // namespace

RichTextLabel::RichTextLabel(std::string_view name, std::string_view markup) : Control(name) {
    set_mouse_filter(MouseFilter::PASS);
    set_text(markup);
}

void RichTextLabel::content_changed(bool appended) {
    layout_valid_ = false;
    if (fit_content_) update_minimum_size();
    // Far past any real height. The offset is cut to max_scroll() where it is used, so the end is
    // reached without laying out here.
    if (follow_ && appended) scroll_ = 1e12;
    queue_redraw();
}

void RichTextLabel::set_text(std::string_view markup) {
    text_ = markup;
    paragraphs_.clear();
    RichTextMarkup::parse(markup, paragraphs_);
    scroll_ = 0;
    content_changed(false);
}

void RichTextLabel::append_text(std::string_view markup) {
    text_ += markup;
    // The text continues the last paragraph, but it is parsed on its own: a tag left open by
    // earlier text does not style it.
    RichTextMarkup::parse(markup, paragraphs_);
    content_changed(true);
}

void RichTextLabel::add_text(std::string_view plain) { append_text(RichTextMarkup::escape(plain)); }

void RichTextLabel::clear() { set_text(""); }

std::string RichTextLabel::parsed_text() const {
    std::string s;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i) s += '\n';
        s += paragraphs_[i].plain();
    }
    return s;
}

bool RichTextLabel::remove_paragraph(size_t index) {
    if (index >= paragraphs_.size()) return false;
    paragraphs_.erase(paragraphs_.begin() + long(index));
    // Keeps at least one paragraph, as the parser does.
    if (paragraphs_.empty()) paragraphs_.emplace_back();
    // The stored markup follows the paragraphs that are left.
    std::string rebuilt;
    // Each run gets its own full set of tags. Closing tags are put in front of the earlier ones,
    // so they nest: bold red x becomes [color=#ff0000ff][b]x[/b][/color].
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i) rebuilt += '\n';
        for (const RichTextRun& r : paragraphs_[i].runs) {
            std::string open, close;
            if (r.style.align == RichAlign::CENTER) open += "[center]", close = "[/center]" + close;
            if (r.style.align == RichAlign::RIGHT) open += "[right]", close = "[/right]" + close;
            if (r.style.has_color) {
                open += format("[color=#%08x]", r.style.color);
                close = "[/color]" + close;
            }
            if (r.style.font_size > 0) {
                open += "[font_size=" + std::to_string(r.style.font_size) + "]";
                close = "[/font_size]" + close;
            }
            if (r.style.bold) open += "[b]", close = "[/b]" + close;
            if (r.style.italic) open += "[i]", close = "[/i]" + close;
            if (r.style.underline) open += "[u]", close = "[/u]" + close;
            // Runs hold literal brackets, which would be read as tags if not escaped again.
            rebuilt += open + RichTextMarkup::escape(r.text) + close;
        }
    }
    text_ = rebuilt;
    content_changed(false);
    return true;
}

void RichTextLabel::set_fit_content(bool on) {
    fit_content_ = on;
    set_clip_contents(false);
    update_minimum_size();
    queue_redraw();
}

void RichTextLabel::set_scroll_following(bool on) {
    follow_ = on;
    if (on) scroll_ = 1e12;
    queue_redraw();
}

void RichTextLabel::set_horizontal_alignment(HAlign a) {
    align_ = a;
    layout_valid_ = false;
    queue_redraw();
}

// An override set on the label wins over the theme, the specific name before the general one.
int RichTextLabel::base_font_size() const {
    if (has_theme_font_size_override("normal_font_size")) return get_theme_font_size("normal_font_size");
    if (has_theme_font_size_override("font_size")) return get_theme_font_size("font_size");
    return get_theme_font_size("normal_font_size");
}

void RichTextLabel::_theme_changed() { layout_valid_ = false; }

void RichTextLabel::_size_changed() {
    // Only the width affects wrapping; a new height just needs a redraw.
    if (size().x != layout_width_) {
        layout_valid_ = false;
        if (fit_content_) update_minimum_size();
    }
    queue_redraw();
}

// Flattens the runs into one item per character, fills lines greedily up to the width, and lets
// emit turn each range of items into a line. A width of 0 or less means no wrapping. The y of the
// lines is left to ensure_layout.
void RichTextLabel::layout_paragraph(const RichTextParagraph& p, size_t index, double width,
                                     std::vector<Line>& out) const {
    Font& f = Font::shared();
    int base = base_font_size();
    struct Item {
        char32_t cp;
        size_t run;
        // Byte range of the character within its run's text.
        size_t b0, b1;
        int adv;
    };
    std::vector<Item> items;
    for (size_t r = 0; r < p.runs.size(); ++r) {
        const std::string& t = p.runs[r].text;
        int fs = p.runs[r].style.font_size > 0 ? p.runs[r].style.font_size : base;
        size_t i = 0;
        while (i < t.size()) {
            size_t start = i;
            unsigned char c = static_cast<unsigned char>(t[i]);
            // Sequence length from the UTF-8 lead byte: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4.
            // Any other byte counts as 1, so the loop still advances.
            size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
            // A sequence cut short at the end must not push the offsets past the text.
            len = std::min(len, t.size() - i);
            std::vector<char32_t> cp = str::utf8_decode(std::string_view(t).substr(i, len));
            i += len;
            // The question mark serves for measuring and breaking only; the segment keeps the
            // original bytes.
            char32_t ch = cp.empty() ? U'?' : cp[0];
            items.push_back({ch, r, start, i, f.advance(ch, fs)});
        }
    }
    RichAlign align = p.align;
    // The label's alignment applies only where the markup left the paragraph at LEFT.
    if (align == RichAlign::LEFT && align_ == HAlign::CENTER) align = RichAlign::CENTER;
    if (align == RichAlign::LEFT && align_ == HAlign::RIGHT) align = RichAlign::RIGHT;

    // Builds one line from items s up to, not including, e, with one segment for each stretch of
    // the same run.
    auto emit = [&](size_t s, size_t e) {
        Line line;
        line.paragraph = index;
        double x = 0, ascent = 0, height = 0, visible_end = 0;
        size_t k = s;
        while (k < e) {
            size_t run = items[k].run;
            size_t j = k;
            double w = 0;
            while (j < e && items[j].run == run) {
                w += items[j].adv;
                // Trailing spaces stay out of the line's width, so they do not pull centred or
                // right-aligned text aside. Advances 10, 10 and a space of 5 give width 20, though
                // the segment is 25 wide.
                if (!TextLayout::is_space(items[j].cp)) visible_end = x + w;
                ++j;
            }
            const RichTextRun& rr = p.runs[run];
            Segment seg;
            seg.text = rr.text.substr(items[k].b0, items[j - 1].b1 - items[k].b0);
            seg.style = rr.style;
            seg.x = x;
            seg.width = w;
            seg.font_size = rr.style.font_size > 0 ? rr.style.font_size : base;
            // The largest run sets ascent and height, so mixed sizes share a baseline.
            ascent = std::max(ascent, double(f.ascent(seg.font_size)));
            height = std::max(height, double(f.line_height(seg.font_size)));
            line.segments.push_back(std::move(seg));
            x += w;
            k = j;
        }
        // A blank line still takes the height of the base font.
        if (line.segments.empty()) {
            ascent = f.ascent(base);
            height = f.line_height(base);
        }
        line.ascent = ascent;
        line.height = height;
        line.width = visible_end;
        double shift = 0;
        if (width > 0 && align == RichAlign::CENTER) shift = std::floor((width - visible_end) * 0.5);
        else if (width > 0 && align == RichAlign::RIGHT) shift = width - visible_end;
        // A line wider than the label starts at the left edge instead of being shifted out of it.
        for (Segment& sg : line.segments) sg.x += std::max(0.0, shift);
        out.push_back(std::move(line));
    };

    size_t n = items.size();
    if (n == 0) {
        emit(0, 0);
        return;
    }
    size_t s = 0;
    while (s < n) {
        double x = 0;
        size_t i = s, brk = s;
        for (; i < n; ++i) {
            // Remembers the latest index at which a new line could start.
            if (i > s && (TextLayout::is_space(items[i - 1].cp) || TextLayout::can_break(items[i - 1].cp, items[i].cp)))
                brk = i;
            // Spaces may hang over the edge. The first item is accepted whatever its width, so
            // each pass uses up at least one.
            if (width > 0 && i > s && x + items[i].adv > width && !TextLayout::is_space(items[i].cp)) break;
            x += items[i].adv;
        }
        // Goes back to the last break, or splits the word if there was none. With advances of 10
        // and width 45, "aa bbb" overflows at the second b and breaks before the first.
        size_t end = i >= n ? n : (brk > s ? brk : i);
        emit(s, end);
        s = end;
        while (s < n && s > 0 && TextLayout::is_space(items[s].cp)) ++s;
    }
}

// Const because getters call it; the cache it fills is mutable. The width is checked as well as
// the flag, so a resize cannot leave old wrapping in use.
void RichTextLabel::ensure_layout() const {
    double width = size().x;
    if (layout_valid_ && width == layout_width_) return;
    lines_.clear();
    for (size_t i = 0; i < paragraphs_.size(); ++i) layout_paragraph(paragraphs_[i], i, width, lines_);
    double sep = get_theme_constant("line_separation");
    double y = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        lines_[i].y = y;
        // Separation goes between lines, not after the last: three lines of 20 with 4 between make
        // 68.
        y += lines_[i].height + (i + 1 < lines_.size() ? sep : 0);
    }
    content_height_ = y;
    layout_width_ = width;
    layout_valid_ = true;
}

size_t RichTextLabel::line_count() const {
    ensure_layout();
    return lines_.size();
}

double RichTextLabel::content_height() const {
    ensure_layout();
    return content_height_;
}

Vec2 RichTextLabel::_get_minimum_size() const {
    if (!fit_content_) return {};
    // No width is asked for, since the height follows from whatever width the label is given.
    return {0, content_height()};
}

double RichTextLabel::max_scroll() const {
    if (fit_content_) return 0;
    return std::max(0.0, content_height() - size().y);
}

void RichTextLabel::set_scroll_offset(double y) {
    if (!std::isfinite(y)) return;
    // Only the lower limit is applied; the upper one needs a layout and is applied by the readers.
    scroll_ = std::max(0.0, y);
    queue_redraw();
}

void RichTextLabel::scroll_to_y(double y, double h) {
    if (fit_content_) {
        // The nearest scroll container does the moving, given the area in this label's
        // coordinates.
        for (Node* n = parent(); n; n = n->parent()) {
            if (auto* sc = dynamic_cast<ScrollContainer*>(n)) {
                sc->ensure_rect_visible(this, {0, y, size().x, h});
                return;
            }
        }
        return;
    }
    double cur = std::min(scroll_, max_scroll());
    // Moves no further than needed: with a height of 100 and offset 50, a line at 140 of height 20
    // gives offset 60.
    if (y < cur) cur = y;
    if (y + h > cur + size().y) cur = y + h - size().y;
    set_scroll_offset(cur);
}

void RichTextLabel::scroll_to_line(size_t line) {
    // Wrapping depends on the final width, so waiting layout is settled first.
    if (UiLayout::pending()) UiLayout::flush();
    ensure_layout();
    if (lines_.empty()) return;
    const Line& l = lines_[std::min(line, lines_.size() - 1)];
    scroll_to_y(l.y, l.height);
}

void RichTextLabel::scroll_to_paragraph(size_t paragraph) {
    if (UiLayout::pending()) UiLayout::flush();
    ensure_layout();
    for (size_t i = 0; i < lines_.size(); ++i) {
        // Lines are stored in paragraph order, so the first match is the paragraph's first line.
        if (lines_[i].paragraph >= paragraph) {
            scroll_to_line(i);
            return;
        }
    }
    scroll_to_line(lines_.size());
}

void RichTextLabel::_gui_event(const InputEvent& e) {
    // With nothing to scroll the event is left unaccepted.
    if (!e.is_wheel() || fit_content_ || max_scroll() <= 0) return;
    // Starts from the offset really shown; from the huge one set when following the end, a wheel
    // step would have no effect.
    double before = std::min(scroll_, max_scroll());
    set_scroll_offset(std::clamp(before - e.wheel.y * 60, 0.0, max_scroll()));
    accept_event();
}

void RichTextLabel::_draw() {
    ensure_layout();
    Vec2 sz = size();
    double top = fit_content_ ? 0 : std::min(scroll_, max_scroll());
    Color def = get_theme_color("default_color");
    double outline = std::max(0.0, get_theme_constant("outline_size"));
    Color outline_color = get_theme_color("font_outline_color");
    for (const Line& l : lines_) {
        double y0 = l.y - top;
        if (y0 + l.height < 0) continue;
        if (y0 > sz.y && sz.y > 0 && !fit_content_) break;
        // Own scrolling shows whole lines only, so nothing spills past the edges.
        if (!fit_content_ && sz.y > 0 && (y0 < -0.5 || y0 + l.height > sz.y + 0.5)) continue;
        double baseline = y0 + l.ascent;
        for (const Segment& sg : l.segments) {
            if (sg.text.empty()) continue;
            Color c = sg.style.has_color ? Color::hex(sg.style.color) : def;
            // Shears around the baseline: the origin cancels the lean there, while a point 10
            // pixels above moves 2 to the right.
            if (sg.style.italic) draw_set_transform(Transform2D({1, 0}, {-kSlant, 1}, {kSlant * baseline, 0}));
            draw_string({sg.x, baseline}, sg.text, sg.font_size, c, outline, outline_color);
            // Bold without a bold face: the same glyphs again, one pixel over.
            if (sg.style.bold) draw_string({sg.x + 1, baseline}, sg.text, sg.font_size, c);
            // Reset before the underline, which stays unslanted, and before the next segment.
            if (sg.style.italic) draw_set_transform(Transform2D());
            if (sg.style.underline) draw_line({sg.x, baseline + 2}, {sg.x + sg.width, baseline + 2}, c, 1.0);
        }
    }
    if (!fit_content_ && max_scroll() > 0) {
        double w = std::max(2.0, get_theme_constant("scroll_bar_width"));
        double track = sz.y;
        // The thumb's share of the track is the visible share of the content, at least 20 pixels.
        // Height 200 and content 800 give 50; at offset 300 of 600 it sits at 75.
        double len = std::max(20.0, track * sz.y / content_height());
        double pos = (track - len) * (top / max_scroll());
        float r[4] = {float(w / 2), float(w / 2), float(w / 2), float(w / 2)};
        draw_rounded_rect({sz.x - w, pos, w, len}, r, get_theme_color("scroll_bar_color"));
    }
}

}  // namespace engine
