#include "engine/render/TextureCache.h"

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
std::unordered_map<std::string, TextureRef>& cache() {
    static std::unordered_map<std::string, TextureRef> c;
    return c;
}
}  // namespace

TextureRef TextureCache::load(std::string_view path) {
    // One entry per file, however the path is spelled ("res://" prefix, "./" parts).
    // Kept per thread: a hit resolves the path without allocating (a fight loads a shot's
    // picture at every shot).
    thread_local std::string key;
    if (!Resources::resolve(path, key)) return nullptr;
    auto& c = cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    TextureRef tex;
    if (!Resources::exists(path)) {
        Log::warning("[图像] 文件不存在: " + key);
    } else {
        std::string bytes;
        Image img;
        if (Resources::read(path, bytes) == ReadStatus::OK) img = Image::load_from_memory(bytes.data(), bytes.size());
        if (img.empty()) {
            Log::error("[图像] 无法读取图像: " + key);
        } else {
            tex = std::make_shared<Texture>(std::move(img), key);
        }
    }
    c.emplace(std::move(key), tex);
    return tex;
}

bool TextureCache::put(std::string_view path, TextureRef texture) {
    std::string key;
    if (!texture || !Resources::resolve(path, key)) return false;
    cache()[key] = std::move(texture);
    return true;
}

bool TextureCache::exists(std::string_view path) { return Resources::exists(path); }
size_t TextureCache::size() { return cache().size(); }
void TextureCache::clear() { cache().clear(); }

}  // namespace engine
