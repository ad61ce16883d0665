#include "tests/support/HeapUsage.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define THIMBRA_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define THIMBRA_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef THIMBRA_SANITIZER_ALLOCATOR
// The sanitizer runtimes export it; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <cstdlib>
#include <string_view>

namespace thimbra::test {

std::size_t HeapBytesInUse() {
#ifdef THIMBRA_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // Small blocks in the arenas, and the large ones the allocator maps one by one.
    return info.uordblks + info.hblkhd;
#endif
}

bool HeapCountIsExact() {
#ifdef THIMBRA_SANITIZER_ALLOCATOR
    return true;
#else
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::string_view(tunables).find("glibc.malloc.tcache_count=0") != std::string_view::npos;
#endif
}

}  // namespace thimbra::test
