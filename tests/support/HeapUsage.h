#pragma once

#include <cstddef>

namespace thimbra::test {

// The bytes this process has allocated and not yet freed: the allocator's own count (mallinfo2), or the
// sanitizer's where a sanitizer replaces the allocator. For tests that compare the heap before and after.
std::size_t HeapBytesInUse();

// Whether HeapBytesInUse counts exactly. glibc counts the blocks its per-thread cache keeps for reuse as in
// use, tens of kilobytes that come and go; GLIBC_TUNABLES=glibc.malloc.tcache_count=0 turns the cache off
// (ctest runs the scripting tests so). A sanitizer's count is always exact.
bool HeapCountIsExact();

}  // namespace thimbra::test
