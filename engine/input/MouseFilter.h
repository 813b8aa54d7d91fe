#pragma once
#include <cstdint>

namespace engine {

// How a canvas item under the pointer takes pointer events:
// STOP receives them and ends the search; PASS receives them and hands what it does not
// accept on to its parent items; IGNORE never receives them, so what lies below gets them.
enum class MouseFilter : uint8_t { STOP, PASS, IGNORE };

}  // namespace engine
