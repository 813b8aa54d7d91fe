#pragma once
// Textures loaded from packaged paths (PNG, WebP ...), one per path for the whole process.
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    // The texture at a packaged path; nullptr when the file is missing or not an image
    // (logged once per path; later calls answer nullptr quietly).
    static TextureRef load(std::string_view path);
    // Puts a texture made in memory under a packaged path, in place of what the file gives
    // (previews show procedural stand-ins for art that is not shipped). False when the path
    // does not resolve or the texture is null.
    static bool put(std::string_view path, TextureRef texture);
    // Whether a packaged file exists at the path (nothing is loaded).
    static bool exists(std::string_view path);
    static size_t size();
    static void clear();
};

}  // namespace engine
