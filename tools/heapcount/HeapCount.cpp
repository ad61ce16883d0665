/*
 * Replaces the program's global operator new and delete to count heap use. The throwing and
 * non-throwing forms of new end in Allocate or AllocateAligned, which take memory from the C heap
 * and enter it through Counted; the forms of delete end in Release, which subtracts the same
 * measured size and frees. The counters are relaxed atomics shared by all threads. Memory taken
 * directly with malloc is not counted.
 */
#include "tools/heapcount/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

// Only ever grows: releasing memory does not lower it.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::int64_t> g_liveBytes{0};
std::atomic<std::int64_t> g_peakBytes{0};

void Counted(void* memory) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Counts the block's usable size, which may exceed the request. Release has only the pointer
    // and measures the same way, so what is added and subtracted for a block agree.
    const auto size = static_cast<std::int64_t>(malloc_usable_size(memory));
    // fetch_add returns the value from before, so size is added again to get the new total.
    const std::int64_t live = g_liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::int64_t peak = g_peakBytes.load(std::memory_order_relaxed);
    // A failed exchange loads the current peak into peak and the test runs again. With live 120
    // and peak 100, if another thread stores 130 first, the loop ends and 130 stays.
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void Release(void* memory) noexcept {
    if (!memory) return;
    // The size has to be read before the block is freed.
    g_liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer even for size 0.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) throw std::bad_alloc();
    Counted(memory);
    return memory;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc expects a multiple of the alignment, so the size is rounded up: 100 bytes at
    // alignment 64 become 128. Such a block can go to plain free, so Release serves both kinds.
    void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!memory) throw std::bad_alloc();
    Counted(memory);
    return memory;
}

}  // namespace

// The non-throwing forms too: otherwise they would come from the library (or a sanitizer) and be freed here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The exception must not leave a noexcept function, which would end the program. A failed
    // request is not counted, because Counted runs only after success.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { Release(memory); }
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
// The size and alignment passed to this and the forms below are ignored, because Release measures
// the block itself.
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { Release(memory); }

namespace thimbra::tools {

// Covers all threads since the program began; the difference between two calls gives the
// allocations in between. The count and the peak are read separately, so they need not belong to
// the same moment.
std::uint64_t HeapAllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t PeakHeapBytes() { return static_cast<std::uint64_t>(g_peakBytes.load(std::memory_order_relaxed)); }

}  // namespace thimbra::tools
