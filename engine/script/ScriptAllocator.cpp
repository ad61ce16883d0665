#include "engine/script/ScriptAllocator.h"

#include <atomic>
#include <cstdlib>

#include "engine/script/ScriptAllocations.h"

namespace eng::bind {

namespace {

std::atomic<std::uint64_t> g_allocations{0};

// States run on the thread that made them, in practice the main one: a load and a store (no locked
// read-modify-write) keep the count cheap; states on two threads at once could only lose counts, never race.
void Count() { g_allocations.store(g_allocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

}  // namespace

void* CountingScriptAllocator(void*, void* block, std::size_t oldSize, std::size_t newSize) noexcept {
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    // Without a block, oldSize is the kind of object being made, not a size.
    if (!block || newSize > oldSize) Count();
    return std::realloc(block, newSize);
}

std::uint64_t ScriptAllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace eng::bind
