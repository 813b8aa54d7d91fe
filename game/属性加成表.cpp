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

constexpr uint64_t fnv1a(std::string_view s) {
    uint64_t h = 1469598103934665603ULL;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// Open addressing over a power-of-two table, built once; lookups are allocation free.
struct KeyIndex {
    static constexpr size_t kSlots = 256;
    static_assert(kSlots >= 属性加成表::键数 * 3);
    int8_t slot[kSlots];

    KeyIndex() {
        std::memset(slot, -1, sizeof slot);
        for (size_t i = 0; i < 属性加成表::键数; ++i) {
            size_t p = fnv1a(kNames[i]) & (kSlots - 1);
            while (slot[p] >= 0) p = (p + 1) & (kSlots - 1);
            slot[p] = static_cast<int8_t>(i);
        }
    }

    int find(std::string_view k) const {
        size_t p = fnv1a(k) & (kSlots - 1);
        while (slot[p] >= 0) {
            if (kNames[slot[p]] == k) return slot[p];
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
