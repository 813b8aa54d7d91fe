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
    // Whether a packaged file exists at the path (nothing is loaded).
    static bool exists(std::string_view path);
    static size_t size();
    static void clear();
};

}  // namespace engine
