#pragma once

#include <cstdint>
#include <vector>

namespace thimbra {

using ByteArray = std::vector<std::uint8_t>;

// A queue of whole messages handed between threads; every operation is thread-safe.
class IMessageQueue {
public:
    virtual ~IMessageQueue() = default;

    virtual void Add(ByteArray bytes) = 0;
    // Appends every message of `list`, in order, in one go, and empties `list`.
    virtual void AddRange(std::vector<ByteArray>& list) = 0;
    // Appends every queued message to `list`, in order, and empties the queue.
    virtual void MoveTo(std::vector<ByteArray>& list) = 0;
    virtual bool Empty() const = 0;
    // Returns every queued message to the buffer pool; the queue stays usable.
    virtual void Dispose() = 0;
};

}  // namespace thimbra
