#pragma once

#include <cstdint>

namespace thimbra::host {

// Heap allocations (operator new, every thread) the process has made since it started: gamehost replaces the
// global operator new and delete to keep the count.
std::uint64_t HeapAllocationCount();

}  // namespace thimbra::host
