#pragma once
// Rendered text, one texture per (text, size, colour, outline): an unchanged label is drawn
// from its texture without touching the font again. Entries unused for a while are dropped
// once the cache grows past its cap.
#include <cstdint>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextSprite {
    TextureRef texture;  // nullptr for blank text
    int origin_x = 0;    // pen start inside the texture
    int baseline = 0;    // baseline row inside the texture
    int width = 0;       // advance width
};

class TextCache {
public:
    static const TextSprite& get(std::string_view text, int size, Color color, int outline = 0,
                                 Color outline_color = Color::black());
    // Call once per frame: ages the entries and drops old ones when over the cap.
    static void end_frame();
    static size_t size();
    static uint64_t renders();  // texts rendered so far (misses), for tests and benchmarks
    static void clear();
    static void set_capacity(size_t entries);
};

}  // namespace engine
