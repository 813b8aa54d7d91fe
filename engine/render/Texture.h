#pragma once
// A drawable image. Holds its pixels on the CPU; the backend uploads them when first drawn
// (split into tiles when larger than the renderer allows) and again after update().
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Vec2.h"

namespace engine {

// What the backend keeps per texture (its uploaded tiles). Freed with the texture.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

class Texture;
using TextureRef = std::shared_ptr<Texture>;

class Texture {
public:
    explicit Texture(Image image, std::string path = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static TextureRef from_image(Image image) { return std::make_shared<Texture>(std::move(image)); }
    // A picture the backend draws into (sub-views); it has no CPU pixels.
    static TextureRef render_target(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {double(width_), double(height_)}; }
    bool is_render_target() const { return render_target_; }
    // Resizes a render target (its picture is lost).
    void resize_target(int width, int height);
    const Image& image() const { return image_; }
    // Replaces the pixels; the backend uploads them again before the next draw.
    void update(Image image);
    // The packaged path it was loaded from (empty for made ones).
    const std::string& path() const { return path_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // Rendered text textures are drawn with linear filtering like the rest; kept for the backend.
    GpuTexture* gpu() const { return gpu_.get(); }
    void set_gpu(std::unique_ptr<GpuTexture> g) const { gpu_ = std::move(g); }
    // Drops what the backend uploaded (the renderer is going away).
    void release_gpu() const { gpu_.reset(); }

private:
    Image image_;
    int width_ = 0, height_ = 0;
    bool render_target_ = false;
    std::string path_;
    uint64_t id_;
    uint64_t version_ = 1;
    mutable std::unique_ptr<GpuTexture> gpu_;
};

}  // namespace engine
