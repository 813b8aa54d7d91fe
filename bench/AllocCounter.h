#pragma once
// Counts the program's calls of operator new (every form but the aligned ones), so that a
// benchmark can report how many allocations a step makes.
#include <cstdint>

namespace bench {
uint64_t alloc_count();
}  // namespace bench
