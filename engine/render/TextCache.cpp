/*
 * Keeps rendered text in a hash map, with a list of pointers to the map's keys giving the recency
 * order. get() looks up a reusable key, moves a hit to the front of the list or renders and
 * inserts a miss. end_frame() trims from the back, then advances the frame number that get()
 * stamps on entries. The map, the list and the byte total must change together.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Format.h"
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
    // Covers the same fields as the equality test, so equal keys hash alike; a collision is
    // settled by that test.
    size_t operator()(const Key& k) const {
        size_t h = std::hash<std::string>{}(k.text);
        h ^= (size_t(k.size) * 0x9E3779B97F4A7C15ull) + (size_t(k.color) << 1) + (size_t(k.outline) << 7) +
             size_t(k.outline_color) * 31;
        return h;
    }
};
using Order = std::list<const Key*>;
struct Entry {
    TextSprite sprite;
    size_t bytes = 0;
    uint64_t last_used = 0;
    Order::iterator place;  // in the recency order, most recent first
};
struct Cache {
    std::unordered_map<Key, Entry, KeyHash> map;
    Order order;
    uint64_t frame = 0;
    uint64_t renders = 0, hits = 0;
    uint64_t scene_renders = 0, scene_hits = 0;
    size_t bytes = 0;
    size_t capacity = 4096;
    size_t byte_capacity = size_t(4) << 20;
    Key probe;  // reused to look up without allocating for short texts
};
Cache& cache() {
    static Cache c;
    return c;
}

// The picture's pixels plus the backend's copy of them.
size_t picture_bytes(const TextSprite& s) {
    // Eight bytes a pixel, four for each copy: a 100 by 20 picture counts as 16,000.
    return s.texture ? size_t(s.texture->width()) * size_t(s.texture->height()) * 8 : 0;
}

// Runs at a frame's end, before the frame count moves on. What the frame drew stays even over
// the cap (a screen with more text than the cap holds would otherwise render it every frame).
void trim(Cache& c) {
    while (!c.order.empty() && (c.bytes > c.byte_capacity || c.map.size() > c.capacity)) {
        auto it = c.map.find(*c.order.back());
        // The list is in order of use, so if the last entry was drawn this frame, the others were
        // too and nothing more can go.
        if (it != c.map.end() && it->second.last_used == c.frame) break;
        // The list node goes before the map entry, because it points at the key that the erase
        // destroys.
        c.order.pop_back();
        if (it == c.map.end()) continue;
        c.bytes -= it->second.bytes;
        c.map.erase(it);
    }
}

}  // namespace

const TextSprite& TextCache::get(std::string_view text, int size, Color color, int outline, Color outline_color) {
    Cache& c = cache();
    c.probe.text.assign(text);
    c.probe.size = size;
    c.probe.color = color.to_rgba32();
    c.probe.outline = outline;
    // Without an outline its colour has no effect on the key, so calls differing just in that
    // colour share one entry.
    c.probe.outline_color = outline > 0 ? outline_color.to_rgba32() : 0;
    auto it = c.map.find(c.probe);
    if (it != c.map.end()) {
        Entry& e = it->second;
        // Splicing relinks the node without allocating, and the iterator kept in place stays
        // valid.
        if (e.place != c.order.begin()) c.order.splice(c.order.begin(), c.order, e.place);
        e.last_used = c.frame;
        ++c.hits;
        ++c.scene_hits;
        return e.sprite;
    }
    ++c.renders;
    ++c.scene_renders;
    Font::Rendered r = Font::shared().render(text, size, color, outline, outline_color);
    auto pos = c.map.try_emplace(c.probe).first;
    Entry& e = pos->second;
    e.last_used = c.frame;
    e.sprite.origin_x = r.origin_x;
    e.sprite.baseline = r.baseline;
    e.sprite.width = r.width;
    // Blank text keeps a null texture but is still cached, so asking again is a hit.
    if (!r.image.empty()) e.sprite.texture = Texture::from_image(std::move(r.image));
    // Stored with the entry so that trim() subtracts exactly what was added here.
    e.bytes = picture_bytes(e.sprite) + pos->first.text.capacity() + sizeof(Entry) + sizeof(Key);
    c.bytes += e.bytes;
    c.order.push_front(&pos->first);
    e.place = c.order.begin();
    return e.sprite;
}

void TextCache::end_frame() {
    Cache& c = cache();
    trim(c);
    ++c.frame;
}

size_t TextCache::size() { return cache().map.size(); }
size_t TextCache::bytes() { return cache().bytes; }
uint64_t TextCache::renders() { return cache().renders; }
uint64_t TextCache::hits() { return cache().hits; }
// Ends the life of the references get() has handed out, even in mid-frame. The hit and render
// counts carry on.
void TextCache::clear() {
    Cache& c = cache();
    c.order.clear();
    c.map.clear();
    c.bytes = 0;
}
// A lower cap takes effect at the next end_frame(), not here.
void TextCache::set_capacity(size_t entries) { cache().capacity = entries; }
void TextCache::set_byte_capacity(size_t bytes) { cache().byte_capacity = bytes; }
size_t TextCache::byte_capacity() { return cache().byte_capacity; }

void TextCache::log_counts(std::string_view scene) {
    Cache& c = cache();
    Log::print(format("[文字缓存] %s: 命中 %d 次, 未命中 %d 次, 条目 %d, 约 %d KB", std::string(scene),
                     int64_t(c.scene_hits), int64_t(c.scene_renders), int64_t(c.map.size()),
                     int64_t(c.bytes / 1024)));
    // Resets the per-scene counts alone; hits() and renders() keep their running totals.
    c.scene_hits = 0;
    c.scene_renders = 0;
}

}  // namespace engine
