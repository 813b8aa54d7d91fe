#include "engine/render/NodeKind.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <typeinfo>

#include "engine/render/CanvasItem.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/SubView.h"

namespace engine {

namespace {

struct Kind {
    const std::type_info* type = nullptr;
    std::ptrdiff_t item = -1, view = -1, layer = -1;  // offsets of the parts, -1: not one
};

Kind kind_found(Node* n, const std::type_info* type) {
    auto offset = [n](const void* part) {
        return part ? static_cast<const char*>(part) - reinterpret_cast<const char*>(n) : std::ptrdiff_t(-1);
    };
    return Kind{type, offset(dynamic_cast<CanvasItem*>(n)), offset(dynamic_cast<SubView*>(n)),
                offset(dynamic_cast<CanvasLayer*>(n))};
}

Kind kind_of(Node* n) {
    thread_local Kind table[512];
    const std::type_info* type = &typeid(*n);
    size_t h = (reinterpret_cast<uintptr_t>(type) >> 4) % std::size(table);
    for (size_t probe = 0; probe < std::size(table); ++probe, h = (h + 1) % std::size(table)) {
        Kind& k = table[h];
        if (k.type == type) return k;
        if (k.type == nullptr) return k = kind_found(n, type);
    }
    return kind_found(n, type);  // a full table: asked the slow way
}

template <class T>
T* part(Node* n, std::ptrdiff_t offset) {
    return offset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(n) + offset);
}

}  // namespace

CanvasItem* as_canvas_item(Node* n) { return n ? part<CanvasItem>(n, kind_of(n).item) : nullptr; }
SubView* as_sub_view(Node* n) { return n ? part<SubView>(n, kind_of(n).view) : nullptr; }
CanvasLayer* as_canvas_layer(Node* n) { return n ? part<CanvasLayer>(n, kind_of(n).layer) : nullptr; }

}  // namespace engine
