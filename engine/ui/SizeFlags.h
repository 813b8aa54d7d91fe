#pragma once
// How a control takes the room its container offers along one axis.
#include <cstdint>

namespace engine {

enum SizeFlags : uint32_t {
    SIZE_SHRINK_BEGIN = 0,   // its minimum size, at the start
    SIZE_FILL = 1u << 0,     // all the room it is given
    SIZE_EXPAND = 1u << 1,   // asks for a share of the spare room
    SIZE_EXPAND_FILL = SIZE_FILL | SIZE_EXPAND,
    SIZE_SHRINK_CENTER = 1u << 2,  // its minimum size, centred
    SIZE_SHRINK_END = 1u << 3,     // its minimum size, at the end
};

}  // namespace engine
