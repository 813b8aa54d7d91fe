/*
 * Sets up textures with a process-wide id and a version that rises when pixels or target size are
 * replaced. Uploaded backend data is left in place by those changes, so the version is what shows
 * it is out of date.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> next_texture_id{1};
}

Texture::Texture(Image image, std::string path)
    : image_(std::move(image)), path_(std::move(path)), id_(next_texture_id.fetch_add(1)) {
    // Read from the member, since the parameter has already been moved from.
    width_ = image_.width();
    height_ = image_.height();
}

TextureRef Texture::render_target(int width, int height) {
    auto t = std::make_shared<Texture>(Image());
    t->render_target_ = true;
    // Set by hand because the empty image gives no size; negatives become 0.
    t->width_ = width > 0 ? width : 0;
    t->height_ = height > 0 ? height : 0;
    return t;
}

void Texture::resize_target(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    ++version_;
}

Texture::~Texture() = default;

void Texture::update(Image image) {
    image_ = std::move(image);
    width_ = image_.width();
    height_ = image_.height();
    ++version_;
}

}  // namespace engine
