/*
 * Turns bracket markup into paragraphs of styled runs, and back into plain or escaped text. The
 * parser collects characters until the style or the line changes, then flushes them as a run of
 * the current style. Opening a tag saves that style on a stack and closing restores it. Anything
 * that is not a valid tag stays in the text as written, so parsing has no failure result.
 */
#include "engine/ui/RichTextMarkup.h"

#include <charconv>

namespace engine {

namespace {

enum class Tag : uint8_t { COLOR, BOLD, ITALIC, UNDERLINE, CENTER, RIGHT, FONT_SIZE };

// An open tag with the style in force before it, which closing brings back whole.
struct Open {
    Tag tag;
    RichTextStyle saved;
};

bool tag_from_name(std::string_view name, Tag& tag) {
    if (name == "color") tag = Tag::COLOR;
    else if (name == "b") tag = Tag::BOLD;
    else if (name == "i") tag = Tag::ITALIC;
    else if (name == "u") tag = Tag::UNDERLINE;
    else if (name == "center") tag = Tag::CENTER;
    else if (name == "right") tag = Tag::RIGHT;
    else if (name == "font_size") tag = Tag::FONT_SIZE;
    else return false;
    return true;
}

// A value is required for these and refused for the others, so [color] and [b=1] stay plain text.
bool takes_value(Tag t) { return t == Tag::COLOR || t == Tag::FONT_SIZE; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    // Continues the given list; the other methods rely on there being a last paragraph.
    explicit Parser(std::vector<RichTextParagraph>& out) : out_(out) {
        if (out_.empty()) out_.emplace_back();
    }

    void run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                // Pending text belongs to the line that ends here. The style and open tags carry
                // on into the new paragraph, alignment included.
                flush();
                out_.emplace_back();
                out_.back().align = style_.align;
                ++i;
            } else if (c == '[') {
                size_t used = try_tag(s, i);
                // Only the bracket becomes text; scanning resumes right after it.
                if (used == 0) {
                    text_ += '[';
                    ++i;
                } else {
                    i += used;
                }
            } else {
                text_ += c;
                ++i;
            }
        }
        flush();
    }

private:
    // Answers the bytes taken by a valid tag at s[at], or 0 when it is plain text.
    size_t try_tag(std::string_view s, size_t at) {
        size_t close = std::string_view::npos;
        for (size_t j = at + 1; j < s.size(); ++j) {
            if (s[j] == ']') { close = j; break; }
            // A tag cannot span another bracket or a line end: in "[a[b]x" the "[a" is text and
            // [b] still opens.
            if (s[j] == '[' || s[j] == '\n') return 0;
        }
        if (close == std::string_view::npos) return 0;
        std::string_view body = s.substr(at + 1, close - at - 1);
        size_t used = close - at + 1;
        // Goes straight into the text and is not scanned again, so it cannot start a tag.
        if (body == "lb") { text_ += '['; return used; }
        if (body == "rb") { text_ += ']'; return used; }
        if (!body.empty() && body[0] == '/') {
            Tag t;
            if (!tag_from_name(body.substr(1), t)) return 0;
            return close_tag(t) ? used : 0;
        }
        std::string_view name = body, value;
        bool has_value = false;
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
            has_value = true;
        }
        Tag t;
        if (!tag_from_name(name, t) || has_value != takes_value(t)) return 0;
        // Changes are made on a copy, so a bad value returns 0 with the current style untouched.
        RichTextStyle next = style_;
        switch (t) {
            case Tag::COLOR: {
                uint32_t rgba;
                if (!RichTextMarkup::parse_color(value, rgba)) return 0;
                next.has_color = true;
                next.color = rgba;
                break;
            }
            case Tag::FONT_SIZE: {
                int n = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                // The whole value must be a number from 1 to 512; "12px" is refused.
                if (ec != std::errc() || p != value.data() + value.size() || n < 1 || n > 512) return 0;
                next.font_size = n;
                break;
            }
            case Tag::BOLD: next.bold = true; break;
            case Tag::ITALIC: next.italic = true; break;
            case Tag::UNDERLINE: next.underline = true; break;
            case Tag::CENTER: next.align = RichAlign::CENTER; break;
            case Tag::RIGHT: next.align = RichAlign::RIGHT; break;
        }
        // Text gathered so far must get the old style before the new one takes over.
        flush();
        stack_.push_back({t, style_});
        style_ = next;
        RichTextParagraph& p = out_.back();
        // Alignment can change only while the paragraph has no runs: in "ab[center]cd" it stays as
        // it was for ab.
        if (p.runs.empty()) p.align = style_.align;
        return used;
    }

    // Closes the innermost open tag of this kind (and whatever opened inside it).
    bool close_tag(Tag t) {
        // In "[b][i]x[/b]y" the y is plain, since the style saved before [b] returns and the [i]
        // entry is dropped. A later [/i] then finds no match and shows as text.
        for (size_t k = stack_.size(); k-- > 0;) {
            if (stack_[k].tag != t) continue;
            flush();
            style_ = stack_[k].saved;
            stack_.resize(k);
            return true;
        }
        return false;
    }

    // Ends the pending text as a run. Text in the same style as the last run is joined to it, so
    // "a[b][/b]c" yields a single run.
    void flush() {
        if (text_.empty()) return;
        RichTextParagraph& p = out_.back();
        if (p.runs.empty()) p.align = style_.align;
        if (!p.runs.empty() && p.runs.back().style == style_) {
            p.runs.back().text += text_;
        } else {
            p.runs.push_back({std::move(text_), style_});
        }
        // Also brings the string back to a known state after the move.
        text_.clear();
    }

    std::vector<RichTextParagraph>& out_;
    std::vector<Open> stack_;
    RichTextStyle style_;
    std::string text_;
};

}  // namespace

std::string RichTextParagraph::plain() const {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

// Adds to the list given: the first line goes on in its last paragraph.
void RichTextMarkup::parse(std::string_view markup, std::vector<RichTextParagraph>& paragraphs) {
    Parser(paragraphs).run(markup);
}

// Even empty markup yields one paragraph.
std::vector<RichTextParagraph> RichTextMarkup::parse(std::string_view markup) {
    std::vector<RichTextParagraph> out;
    parse(markup, out);
    return out;
}

std::string RichTextMarkup::strip(std::string_view markup) {
    std::string s;
    auto paragraphs = parse(markup);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i) s += '\n';
        s += paragraphs[i].plain();
    }
    return s;
}

// Works character by character, so the brackets it writes are not escaped again: "a[b]" becomes
// "a[lb]b[rb]".
std::string RichTextMarkup::escape(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c == '[') s += "[lb]";
        else if (c == ']') s += "[rb]";
        else s += c;
    }
    return s;
}

// Accepts a lower-case name from the table, or 3, 6 or 8 hex digits with or without #. On failure
// rgba is left unchanged.
bool RichTextMarkup::parse_color(std::string_view text, uint32_t& rgba) {
    struct Named {
        std::string_view name;
        uint32_t rgba;
    };
    static constexpr Named names[] = {
        {"white", 0xFFFFFFFFu}, {"black", 0x000000FFu}, {"red", 0xFF0000FFu},     {"green", 0x00FF00FFu},
        {"blue", 0x0000FFFFu},  {"yellow", 0xFFFF00FFu}, {"gray", 0x808080FFu},   {"grey", 0x808080FFu},
        {"orange", 0xFFA500FFu}, {"purple", 0x800080FFu}, {"cyan", 0x00FFFFFFu},  {"gold", 0xFFD700FFu},
    };
    for (const auto& n : names) {
        if (text == n.name) {
            rgba = n.rgba;
            return true;
        }
    }
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return false;
    uint32_t v = 0;
    for (char c : text) {
        int d = hex_digit(c);
        if (d < 0) return false;
        v = (v << 4) | uint32_t(d);
    }
    if (text.size() == 3) {
        // Multiplying by 17 doubles a hex digit, 8 to 0x88, so f80 becomes 0xFF8800FF.
        uint32_t r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
        rgba = (r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 0xFFu;
    } else if (text.size() == 6) {
        // Six digits carry no alpha, so full opacity is added.
        rgba = (v << 8) | 0xFFu;
    } else {
        rgba = v;
    }
    return true;
}

}  // namespace engine
