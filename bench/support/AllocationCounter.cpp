/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * count allocations and track live and peak bytes. The two functions at the end read those totals.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::int64_t> g_liveBytes{0};
std::atomic<std::int64_t> g_peakBytes{0};

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would look like exhausted memory, so zero becomes one byte.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) throw std::bad_alloc();
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the old total, so the block's size is added again to get the new one.
    const auto live = g_liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(memory)),
                                            std::memory_order_relaxed) +
                      static_cast<std::int64_t>(malloc_usable_size(memory));
    auto peak = g_peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once live is stored or another thread has
    // recorded at least as much.
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return memory;
}

void Release(void* memory) {
    if (!memory) return;
    // The size must be read before free, and matches what Allocate added.
    g_liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }

namespace thimbra::bench {

std::uint64_t AllocationCount() { return g_allocations.load(); }
std::uint64_t PeakAllocatedBytes() { return static_cast<std::uint64_t>(g_peakBytes.load()); }

}  // namespace thimbra::bench
