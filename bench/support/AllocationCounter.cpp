/*
 * Replaces the global operator new and delete with versions over malloc and free that bump one
 * atomic counter, so the difference between two readings is the number of allocations made in
 * between.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};

// Out of line, so the compiler does not pair an inlined malloc with a free.
[[gnu::noinline]] void* Acquire(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would report as bad_alloc.
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

long benchsupport::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    if (void* p = Acquire(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array counts once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
