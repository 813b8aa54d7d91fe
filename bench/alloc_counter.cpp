// The counting operator new of the benchmark program: plain malloc and free underneath, one
// relaxed counter increment per allocation.
#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocCounter.h"

namespace {
// Constant-initialized, so it is ready before any static constructor allocates.
std::atomic<uint64_t> g_allocs{0};

void* counted(std::size_t n) {
    // Relaxed order suffices: no increment is lost between threads, and no other data depends on
    // the count.
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would take for exhausted memory.
    return std::malloc(n == 0 ? 1 : n);
}
}  // namespace

// Frees never lower the count, so a step's cost is the difference of two reads.
uint64_t bench::alloc_count() { return g_allocs.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
// Memory from the forms above comes from malloc, so each delete form must end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
