#include "engine/render/TextCache.h"

#include <string>
#include <unordered_map>

#include "engine/render/Font.h"

namespace engine {

namespace {

struct Key {
    std::string text;
    int size;
    uint32_t color;
    int outline;
    uint32_t outline_color;
    bool operator==(const Key& o) const {
        return size == o.size && color == o.color && outline == o.outline && outline_color == o.outline_color &&
               text == o.text;
    }
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<std::string>{}(k.text);
        h ^= (size_t(k.size) * 0x9E3779B97F4A7C15ull) + (size_t(k.color) << 1) + (size_t(k.outline) << 7) +
             size_t(k.outline_color) * 31;
        return h;
    }
};
struct Entry {
    TextSprite sprite;
    uint64_t last_used = 0;
};
struct Cache {
    std::unordered_map<Key, Entry, KeyHash> map;
    uint64_t frame = 0;
    uint64_t renders = 0;
    size_t capacity = 4096;
    Key probe;  // reused to look up without allocating for short texts
};
Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

const TextSprite& TextCache::get(std::string_view text, int size, Color color, int outline, Color outline_color) {
    Cache& c = cache();
    c.probe.text.assign(text);
    c.probe.size = size;
    c.probe.color = color.to_rgba32();
    c.probe.outline = outline;
    c.probe.outline_color = outline > 0 ? outline_color.to_rgba32() : 0;
    auto it = c.map.find(c.probe);
    if (it != c.map.end()) {
        it->second.last_used = c.frame;
        return it->second.sprite;
    }
    ++c.renders;
    Font::Rendered r = Font::shared().render(text, size, color, outline, outline_color);
    Entry e;
    e.last_used = c.frame;
    e.sprite.origin_x = r.origin_x;
    e.sprite.baseline = r.baseline;
    e.sprite.width = r.width;
    if (!r.image.empty()) e.sprite.texture = Texture::from_image(std::move(r.image));
    return c.map.emplace(c.probe, std::move(e)).first->second.sprite;
}

void TextCache::end_frame() {
    Cache& c = cache();
    ++c.frame;
    if (c.map.size() <= c.capacity) return;
    // Drop what was not drawn in the last few seconds.
    for (auto it = c.map.begin(); it != c.map.end();) {
        if (c.frame - it->second.last_used > 120) {
            it = c.map.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextCache::size() { return cache().map.size(); }
uint64_t TextCache::renders() { return cache().renders; }
void TextCache::clear() { cache().map.clear(); }
void TextCache::set_capacity(size_t entries) { cache().capacity = entries; }

}  // namespace engine
