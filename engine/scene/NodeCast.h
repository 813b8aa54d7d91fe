#pragma once
// node_cast<T>(node): dynamic_cast<T*> from a node, with the answer remembered per dynamic
// class. A cast that fails across a deep or multiple-inheritance class compares type names,
// and the hot paths (the drawing's walk, a control's parent, the sub-view above an item) ask
// the same question of the same classes every frame. Without virtual bases the place of
// the T part within an object is fixed by its dynamic class, so the remembered offset holds.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace engine {

namespace node_cast_detail {
// One table per T, open addressing on the type's address. The drawing's walk asks of every
// class in the tree each frame, so the table holds far more classes than a scene has; a full
// table falls back to asking dynamic_cast.
constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;  // a downcast's offset may be negative
struct Seen {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotOne;
};
constexpr size_t kSlots = 512;
inline size_t first_slot(const std::type_info* type) { return (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots; }
}  // namespace node_cast_detail

template <class T>
T* node_cast(Node* n) {
    using namespace node_cast_detail;
    if (n == nullptr) return nullptr;
    thread_local Seen seen[kSlots];
    const std::type_info* type = &typeid(*n);
    for (size_t probe = 0, h = first_slot(type); probe < kSlots; ++probe, h = (h + 1) % kSlots) {
        Seen& s = seen[h];
        if (s.type == type) return s.offset == kNotOne ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(n) + s.offset);
        if (s.type == nullptr) {
            T* t = dynamic_cast<T*>(n);
            s.type = type;
            s.offset = t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(n) : kNotOne;
            return t;
        }
    }
    return dynamic_cast<T*>(n);
}

template <class T>
const T* node_cast(const Node* n) {
    return node_cast<T>(const_cast<Node*>(n));
}

}  // namespace engine
