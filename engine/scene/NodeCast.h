#pragma once
// node_cast<T>(node): dynamic_cast<T*> from a node, with the answer remembered per dynamic
// class. A cast that fails across a deep or multiple-inheritance class compares type names,
// and the hot paths (a control's parent, a canvas item's parent, the sub-view above it) ask
// the same question of the same few classes every frame. Without virtual bases the place of
// the T part within an object is fixed by its dynamic class, so the remembered offset holds.
#include <cstddef>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace engine {

namespace node_cast_detail {
struct Seen {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool hit = false;
};
constexpr int kSlots = 32;
}  // namespace node_cast_detail

template <class T>
T* node_cast(Node* n) {
    using node_cast_detail::Seen;
    if (n == nullptr) return nullptr;
    thread_local Seen seen[node_cast_detail::kSlots];
    thread_local int next = 0;
    const std::type_info* type = &typeid(*n);
    for (const Seen& s : seen) {
        if (s.type == nullptr) break;
        if (s.type == type) return s.hit ? reinterpret_cast<T*>(reinterpret_cast<char*>(n) + s.offset) : nullptr;
    }
    T* t = dynamic_cast<T*>(n);
    Seen& slot = seen[next];
    next = (next + 1) % node_cast_detail::kSlots;
    slot.type = type;
    slot.hit = t != nullptr;
    slot.offset = t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(n) : 0;
    return t;
}

template <class T>
const T* node_cast(const Node* n) {
    return node_cast<T>(const_cast<Node*>(n));
}

}  // namespace engine
