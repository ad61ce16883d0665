#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "src/net/StreamBuffer.h"

namespace thimbra {

// The process-wide pools of the network code, so that the receive path allocates nothing once warm: stream
// buffers and byte arrays, each kind pooled by exact size under its own lock. Thread-safe.
// A size of 0 or less is refused with std::invalid_argument("expectedSize must > 0!").
class StreamBufferPool {
public:
    // Byte arrays beyond this many pooled ones are dropped when returned.
    static constexpr std::size_t kMaxPooledBuffers = 501;

    static std::unique_ptr<StreamBuffer> GetStream(int expectedSize, bool canWrite, bool canRead);
    // Clears the bytes, resets the position and pools the buffer under its size.
    static void RecycleStream(std::unique_ptr<StreamBuffer> stream);

    // A zeroed array of that size.
    static std::vector<std::uint8_t> GetBuffer(int expectedSize);
    // An array of each size, appended to `into` in order, under one lock acquisition; a size of 0 gives an
    // empty array. A pooled array comes with the bytes it was returned with: for the receive thread, which
    // cuts many packets from one read and overwrites each array whole (a packet is never cleared twice).
    static void GetBuffers(std::span<const int> expectedSizes, std::vector<std::vector<std::uint8_t>>& into);
    // Pools the array (empty ones are ignored), unless the pool is full; GetBuffer clears it again.
    static void RecycleBuffer(std::vector<std::uint8_t> array);
    // RecycleBuffer for each array, under one lock acquisition; empties the list.
    static void RecycleBuffers(std::vector<std::vector<std::uint8_t>>& arrays);
    // Drops everything pooled (the pool keeps its limit across sizes, so a new traffic profile starts here).
    static void Clear();

    static std::size_t PooledBufferCount();
    static std::size_t PooledStreamCount();
};

}  // namespace thimbra
