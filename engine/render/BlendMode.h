#pragma once
#include <cstdint>

namespace engine {

// MIX is ordinary source-over; ADD brightens what lies below (glows, sparks).
enum class BlendMode : uint8_t { MIX, ADD };

}  // namespace engine
