#pragma once

#include <cstdint>

namespace thimbra::tools {

// Heap allocations (every form of operator new, every thread) the process has made since it started. A program
// that links this library has its global operator new and delete replaced to keep the figures.
std::uint64_t HeapAllocationCount();
// The most bytes that were allocated through operator new at one time.
std::uint64_t PeakHeapBytes();

}  // namespace thimbra::tools
