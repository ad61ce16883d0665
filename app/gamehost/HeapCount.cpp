/*
 * Replaces the global operator new and delete so that successful allocations raise one
 * process-wide counter. The throwing, non-throwing, array and aligned forms of new end in Allocate
 * or AllocateAligned, and the forms of delete in free. Freeing leaves the count alone, and direct
 * malloc calls do not reach it.
 */
#include "app/gamehost/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would look like a failure here, while operator new owes a
    // valid pointer even for size 0.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) throw std::bad_alloc();
    // Relaxed order is enough because no other data is published through the counter; additions
    // from several threads are still not lost.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc asks: 100 bytes at 64
    // become (100 + 63) / 64 * 64 = 128.
    void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!memory) throw std::bad_alloc();
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

}  // namespace

// The non-throwing forms too: otherwise they would come from the library (or a sanitizer) and be freed here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The exception has to stop here, since leaving a noexcept function with it would end the
    // process.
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
// free accepts memory from both malloc and aligned_alloc, so the deletes can ignore size and
// alignment.
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace thimbra::host {

// The count only grows, so the difference of two readings gives the allocations between them,
// other threads' included.
std::uint64_t HeapAllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace thimbra::host
