#include "game/属性加成表.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kNames[] = {
#define ZELVORAN_属性键_名(name) #name,
    ZELVORAN_属性键列表(ZELVORAN_属性键_名)
#undef ZELVORAN_属性键_名
};
static_assert(std::size(kNames) == 属性加成表::键数);

uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Keys are 9 to 30 bytes of UTF-8; their length and first and last eight bytes tell them
// apart well enough, at a fraction of the cost of a byte-by-byte hash.
uint64_t key_hash(std::string_view s) {
    const size_t n = s.size();
    uint64_t a = 0, b = 0;
    if (n >= 8) {
        a = load8(s.data());
        b = load8(s.data() + n - 8);
    } else if (n > 0) {
        std::memcpy(&a, s.data(), n);
    }
    uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL) ^ (n * 0x165667B19E3779F9ULL);
    return h ^ (h >> 29) ^ (h >> 47);
}

// Open addressing over a power-of-two table, built once; lookups are allocation free.
struct KeyIndex {
    static constexpr size_t kSlots = 256;
    static_assert(kSlots >= 属性加成表::键数 * 3);
    int8_t slot[kSlots];
    uint64_t hash[kSlots];

    KeyIndex() {
        std::memset(slot, -1, sizeof slot);
        for (size_t i = 0; i < 属性加成表::键数; ++i) {
            const uint64_t h = key_hash(kNames[i]);
            size_t p = h & (kSlots - 1);
            while (slot[p] >= 0) p = (p + 1) & (kSlots - 1);
            slot[p] = static_cast<int8_t>(i);
            hash[p] = h;
        }
    }

    int find(std::string_view k) const {
        const uint64_t h = key_hash(k);
        size_t p = h & (kSlots - 1);
        while (slot[p] >= 0) {
            if (hash[p] == h && kNames[slot[p]] == k) return slot[p];
            p = (p + 1) & (kSlots - 1);
        }
        return -1;
    }
};

const KeyIndex& key_index() {
    static const KeyIndex index;
    return index;
}

}  // namespace

int 属性加成表::查找(std::string_view 键) { return key_index().find(键); }

std::string_view 属性加成表::键名(属性键 k) { return kNames[static_cast<size_t>(k)]; }

void 属性加成表::加(std::string_view 键, double 值) {
    const int i = 查找(键);
    if (i >= 0) 值_[static_cast<size_t>(i)] += 值;
}

void 属性加成表::加(std::string_view 名, std::string_view 后缀, double 值) {
    // Every key read here is far shorter than this; a longer one cannot match.
    char buf[96];
    if (名.size() + 后缀.size() > sizeof buf) return;
    char* end = std::copy(名.begin(), 名.end(), buf);
    end = std::copy(后缀.begin(), 后缀.end(), end);
    加(std::string_view(buf, static_cast<size_t>(end - buf)), 值);
}

void 属性加成表::加字典(const engine::Dictionary& 字典) {
    for (const auto& [k, v] : 字典) {
        if (v.is_number()) 加(std::string_view(k), v.as_float());
    }
}
