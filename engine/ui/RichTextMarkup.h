#pragma once
// The bracket markup of rich texts: [color=#RRGGBB] [b] [i] [u] [center] [right]
// [font_size=N] with their closing tags, and [lb] / [rb] for literal brackets.
// The parser is tolerant: an unknown tag, a bad value, a stray "[" or a closing tag with
// nothing open is kept as plain text; tags left open end with the parsed chunk.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RichAlign : uint8_t { LEFT, CENTER, RIGHT };

struct RichTextStyle {
    bool has_color = false;
    uint32_t color = 0xFFFFFFFFu;  // 0xRRGGBBAA, used when has_color
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font_size = 0;  // 0: the label's own size
    RichAlign align = RichAlign::LEFT;
    bool operator==(const RichTextStyle&) const = default;
};

struct RichTextRun {
    std::string text;
    RichTextStyle style;
};

// One line of the source text (a paragraph wraps into one or more drawn lines).
struct RichTextParagraph {
    std::vector<RichTextRun> runs;
    RichAlign align = RichAlign::LEFT;
    std::string plain() const;
};

class RichTextMarkup {
public:
    // Parses markup and appends it to paragraphs, continuing the last one (a "\n" starts a
    // new one). An empty list first gets one empty paragraph, so a text has at least one.
    static void parse(std::string_view markup, std::vector<RichTextParagraph>& paragraphs);
    static std::vector<RichTextParagraph> parse(std::string_view markup);
    // The text without its tags, as it is shown.
    static std::string strip(std::string_view markup);
    // Makes data safe to embed in markup: brackets become [lb] and [rb].
    static std::string escape(std::string_view text);
    // "#rgb", "#rrggbb", "#rrggbbaa" (the "#" optional) or a few colour names.
    static bool parse_color(std::string_view text, uint32_t& rgba);
};

}  // namespace engine
