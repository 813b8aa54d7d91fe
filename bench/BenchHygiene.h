#pragma once
// What the benchmark program does between two benchmarks, so that each one meets the process
// as it would alone: the caches an earlier one filled are emptied and the heap's free memory
// handed back, instead of the next one building its world among the earlier one's leftovers.
#include <cstddef>

namespace bench {

class BenchHygiene {
public:
    // Empties the process-wide caches that offer a clear and, with `trim`, trims the heap.
    static void after_benchmark(bool trim = true);
    // Bytes the heap has handed out and not had back (0 where the C library cannot say).
    static size_t heap_in_use();
    static size_t heap_arena();
};

}  // namespace bench
