#pragma once

#include <cstdint>

namespace thimbra::bench {

// Heap allocations made by the whole process since start-up; every benchmark executable links the counting
// operator new that keeps it.
std::uint64_t AllocationCount();
// The largest number of bytes that were allocated at one time.
std::uint64_t PeakAllocatedBytes();

}  // namespace thimbra::bench
