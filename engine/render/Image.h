#pragma once
// A CPU image: 8-bit RGBA, straight (not premultiplied) alpha, row-major from the top-left.
// Bakes and procedural art draw here pixel by pixel; a Texture shows it on screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Rect2.h"

namespace engine {

class Image {
public:
    Image() = default;
    // Every pixel starts as the fill colour (transparent black by default).
    Image(int width, int height, Color fill = Color::transparent());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Out-of-bounds reads answer transparent black; out-of-bounds writes are skipped.
    Color get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Color c);
    // Raw 8-bit access (r, g, b, a) for hot loops.
    uint32_t get_rgba32(int x, int y) const;
    void set_rgba8(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Source-over blend of c onto the stored pixel.
    void blend_pixel(int x, int y, Color c);

    void fill(Color c);
    // Writes (no blending); the parts outside the image are skipped.
    void fill_rect(int x, int y, int w, int h, Color c);
    void blend_rect(int x, int y, int w, int h, Color c);
    // Copies (or blends) a region of src with its top-left at (dx, dy).
    void blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    void blend_from(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    // Bilinear resize.
    Image resized(int width, int height) const;
    Image region(int x, int y, int w, int h) const;

    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    size_t byte_size() const { return pixels_.size(); }
    bool operator==(const Image& o) const {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

    // PNG, WebP, JPEG ... through SDL2_image. An empty image when the file is missing or unreadable.
    static Image load(const std::string& file_path);
    static Image load_from_memory(const void* bytes, size_t size);
    bool save_png(const std::string& file_path) const;
    // FNV-1a of size and pixels: a stable fingerprint for tests.
    uint64_t checksum() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
