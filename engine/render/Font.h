#pragma once
// The process-wide font chain: the Chinese font first, then DejaVu Sans, Symbola and Noto Color
// Emoji for what it lacks. Each code point is drawn by the first font that has it; one that no
// font has gets a plain dot, never a box. Colour emoji come as fixed bitmaps and are scaled to
// the text size. Sizes are in pixels. Works without any window (measurement and CPU rendering).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Vec2.h"

namespace engine {

class Font {
public:
    // Where a code point comes from.
    enum Source : int { PRIMARY = 0, DEJAVU = 1, SYMBOLA = 2, EMOJI = 3, MARK = -1, SKIP = -2 };

    // The shared chain, opened on first use. Paths: ZELVORAN_FONT or the Debian path of
    // fonts-wqy-microhei, then the Debian paths of the fallbacks.
    static Font& shared();
    // Closes the fonts (and TTF) at exit.
    static void shutdown();

    bool has_primary() const;
    const std::string& path(int source) const;

    int ascent(int size);
    int descent(int size);  // positive, below the baseline
    int line_height(int size);
    // Advance of one code point in whole pixels.
    int advance(char32_t cp, int size);
    int source_of(char32_t cp);
    // Width of one line of text (newlines count as nothing).
    int text_width(std::string_view text, int size);
    // Widest line and total height of text with newlines.
    Vec2 measure(std::string_view text, int size);

    struct Rendered {
        Image image;       // empty for an empty or all-blank text
        int origin_x = 0;  // where the pen started, in the image
        int baseline = 0;  // baseline row in the image
        int width = 0;     // advance width of the text
    };
    // One line rendered on the CPU, straight alpha; colour glyphs keep their colours.
    Rendered render(std::string_view text, int size, Color color, int outline = 0,
                    Color outline_color = Color::black());

    ~Font();

private:
    Font();
    struct Face;
    struct Glyph {
        Image image;
        int left = 0, top = 0;  // image top-left relative to (pen, baseline)
        int advance = 0;
        bool color = false;
    };
    void* ttf(int source, int size, int outline);
    const Glyph& glyph(char32_t cp, int size, int outline);

    std::string paths_[4];
    bool present_[4] = {false, false, false, false};
    std::unordered_map<uint64_t, void*> fonts_;
    std::unordered_map<char32_t, int> source_cache_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> advances_;
    int emoji_strike_ = 0;  // pixel height of the emoji bitmaps
};

}  // namespace engine
