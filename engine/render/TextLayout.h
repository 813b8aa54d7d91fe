#pragma once
// Our line breaking. A line may break after a space or between two characters when either is
// an ideograph (CJK, kana, full-width forms, pictograms), but never before closing punctuation
// (，。！？、」）】 ...) and never after opening punctuation (「（【 ...). A word longer than the
// width is cut between characters as a last resort. Newlines always break.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLine {
    size_t begin = 0, end = 0;  // byte range in the source text, trailing spaces excluded
    int width = 0;              // pixels
};

class TextLayout {
public:
    using Advance = std::function<int(char32_t)>;

    // Lines of text within max_width pixels (no wrapping when max_width <= 0).
    static std::vector<TextLine> wrap(std::string_view text, double max_width, const Advance& advance);
    // Same with the shared font at a pixel size; answers the texts of the lines.
    static std::vector<std::string> wrap_lines(std::string_view text, int font_size, double max_width);
    static std::vector<TextLine> wrap(std::string_view text, int font_size, double max_width);
    // The same lines written into a caller's list (cleared first), reusing its room.
    static void wrap_into(std::string_view text, double max_width, const Advance& advance, std::vector<TextLine>& out);
    static void wrap_into(std::string_view text, int font_size, double max_width, std::vector<TextLine>& out);

    static bool is_wide(char32_t cp);
    static bool is_closing(char32_t cp);
    static bool is_opening(char32_t cp);
    static bool is_space(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }
    // May a line end between a and b?
    static bool can_break(char32_t a, char32_t b);
};

}  // namespace engine
