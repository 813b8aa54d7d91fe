/*
 * Breaks UTF-8 text into lines of byte ranges with pixel widths. wrap_into() does the work: it
 * decodes the text into characters with their advances, then fills lines greedily, one paragraph
 * at a time, asking can_break() where a line may end. The other overloads supply the shared font's
 * advances or copy the lines out as strings.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"

namespace engine {

bool TextLayout::is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD) || (c >= 0x2600 && c <= 0x27BF);
}

bool TextLayout::is_closing(char32_t c) {
    switch (c) {
        case U'，': case U'。': case U'！': case U'？': case U'、': case U'；': case U'：':
        case U'」': case U'』': case U'）': case U'】': case U'》': case U'〉': case U'〕':
        case U'｝': case U'］': case U'〗': case U'〙': case U'”': case U'’': case U'…': case U'‥':
        case U'·': case U'・': case U'〜': case U'～': case U'ー':
        case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')': case U']': case U'}':
        case U'%': case U'％': case 0xFF0E:
            return true;
        default:
            return false;
    }
}

bool TextLayout::is_opening(char32_t c) {
    switch (c) {
        case U'「': case U'『': case U'（': case U'【': case U'《': case U'〈': case U'〔': case U'｛':
        case U'［': case U'〖': case U'〘': case U'“': case U'‘': case U'(': case U'[': case U'{':
            return true;
        default:
            return false;
    }
}

// The order of the tests matters: punctuation wins over spaces, so "a )" does not break before the
// bracket. In "a b" the break falls between the space and b; two Latin letters give none.
bool TextLayout::can_break(char32_t a, char32_t b) {
    if (is_closing(b) || is_opening(a)) return false;
    if (is_space(a)) return true;
    if (is_space(b)) return false;  // the break goes after the spaces
    return is_wide(a) || is_wide(b);
}

std::vector<TextLine> TextLayout::wrap(std::string_view text, double max_width, const Advance& advance) {
    std::vector<TextLine> lines;
    wrap_into(text, max_width, advance, lines);
    return lines;
}

void TextLayout::wrap_into(std::string_view text, double max_width, const Advance& advance,
                           std::vector<TextLine>& lines) {
    lines.clear();
    struct Ch {
        char32_t cp;
        size_t begin, end;
        int adv;
    };
    // Kept between calls for its room; nothing here calls back into the wrapping.
    thread_local std::vector<Ch> chs;
    chs.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length. A stray byte, or a sequence running
        // past the end of the text, is taken as one byte and becomes U+FFFD, so the scan always
        // moves on.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + size_t(len) > text.size()) len = 1;
        char32_t cp;
        if (len == 1) {
            cp = c < 0x80 ? c : 0xFFFD;
        } else {
            // The mask strips the length bits: E4 BD A0 starts as 4, becomes 0x13D, then 0x4F60.
            cp = c & (0x7F >> len);
            for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // A newline gets no width and is never passed to the advance callback.
        chs.push_back({cp, i, i + size_t(len), cp == U'\n' ? 0 : advance(cp)});
        i += size_t(len);
    }

    // Emits chs[from, to) as a line, without trailing spaces.
    auto emit = [&](size_t from, size_t to) {
        size_t e = to;
        while (e > from && is_space(chs[e - 1].cp)) --e;
        TextLine l;
        // An empty range at the very end has no character to take an offset from, as with empty
        // text, which yields one empty line.
        l.begin = from < chs.size() ? chs[from].begin : text.size();
        l.end = e > from ? chs[e - 1].end : l.begin;
        for (size_t k = from; k < e; ++k) l.width += chs[k].adv;
        lines.push_back(l);
    };

    size_t start = 0;
    while (start <= chs.size()) {
        // One paragraph: up to the next newline.
        size_t para_end = start;
        while (para_end < chs.size() && chs[para_end].cp != U'\n') ++para_end;
        // Differs from start once the paragraph has wrapped, so spaces that open a paragraph are
        // kept as its indent.
        size_t line_start = start;
        while (true) {
            // Skip spaces left over at the start of a wrapped line.
            if (line_start != start)
                while (line_start < para_end && is_space(chs[line_start].cp)) ++line_start;
            // Without a width limit each paragraph is one line; newlines still split.
            if (max_width <= 0) {
                emit(line_start, para_end);
                break;
            }
            int w = 0;
            size_t i = line_start;
            size_t last_break = 0;  // 0 = none (a break at line_start makes no progress)
            while (i < para_end) {
                // Tested before the width, so the character that overflows can itself start the
                // next line. With 10-pixel characters and a width of 30, "ab cd" overflows at c,
                // where the break is recorded, giving "ab" and "cd".
                if (i > line_start && can_break(chs[i - 1].cp, chs[i].cp)) last_break = i;
                // Spaces may hang past the edge: they vanish at the line end.
                if (w + chs[i].adv > max_width && !is_space(chs[i].cp)) break;
                w += chs[i].adv;
                ++i;
            }
            if (i >= para_end) {
                emit(line_start, para_end);
                break;
            }
            size_t cut;
            if (last_break > line_start) {
                cut = last_break;
            } else {
                // Nothing breakable fits: cut between characters, but keep closing
                // punctuation with the character before it.
                cut = i > line_start ? i : line_start + 1;
                while (cut > line_start + 1 && cut < para_end && is_closing(chs[cut].cp)) --cut;
                if (cut < para_end && is_closing(chs[cut].cp)) {
                    // A one-character line cannot give the punctuation a partner; let it hang.
                    while (cut < para_end && is_closing(chs[cut].cp)) ++cut;
                }
            }
            emit(line_start, cut);
            line_start = cut;
            // Hanging punctuation may have used up the paragraph; going round again would add an
            // empty line.
            if (line_start >= para_end) break;
        }
        if (para_end >= chs.size()) break;
        start = para_end + 1;
        // Tested here because the next round would otherwise start past the last character.
        if (start == chs.size()) {
            // Text ending in a newline has an empty last line.
            TextLine l;
            l.begin = l.end = text.size();
            lines.push_back(l);
            break;
        }
    }
}

std::vector<TextLine> TextLayout::wrap(std::string_view text, int font_size, double max_width) {
    Font& f = Font::shared();
    return wrap(text, max_width, [&](char32_t cp) { return f.advance(cp, font_size); });
}

void TextLayout::wrap_into(std::string_view text, int font_size, double max_width, std::vector<TextLine>& out) {
    Font& f = Font::shared();
    wrap_into(text, max_width, [&](char32_t cp) { return f.advance(cp, font_size); }, out);
}

// The strings are copies, so they may outlive the source text, unlike the byte ranges.
std::vector<std::string> TextLayout::wrap_lines(std::string_view text, int font_size, double max_width) {
    std::vector<std::string> out;
    for (const TextLine& l : wrap(text, font_size, max_width)) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

}  // namespace engine
