#pragma once
// Rendered text, one texture per (text, size, colour, outline): an unchanged label is drawn
// from its texture without touching the font again. The cache is bounded: least recently
// drawn entries go first once its pictures pass a byte cap (or an entry cap), so texts that
// change every frame (damage numbers, timers) cycle through it instead of growing it.
// Entries are only dropped at a frame's end, so a sprite got during a frame stays valid
// for the rest of that frame, and never one the last frame drew.
#include <cstddef>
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
    // Call once per frame: drops the least recently drawn entries while over a cap.
    static void end_frame();
    static size_t size();
    // Bytes held by the cached pictures (their pixels and the backend's copy of them).
    static size_t bytes();
    static uint64_t renders();  // texts rendered so far (misses), for tests and benchmarks
    static uint64_t hits();
    static void clear();
    static void set_capacity(size_t entries);
    static void set_byte_capacity(size_t bytes);
    static size_t byte_capacity();
    // Logs the hits and misses since the last call (at a scene's end) and starts counting anew.
    static void log_counts(std::string_view scene);
};

}  // namespace engine
