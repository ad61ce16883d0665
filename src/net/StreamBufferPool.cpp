/*
 * Keeps returned stream buffers and byte arrays for reuse, in two separate pools keyed by exact
 * size. A take moves the item out of its pool, so the caller owns it until it is handed back, and
 * a miss allocates a new one. Streams are cleared on return and byte arrays by GetBuffer on the
 * way out, while GetBuffers leaves old bytes in place. The batch calls hold the lock once around
 * their whole loop, which is why take and put also exist in a form that does no locking.
 */
#include "src/net/StreamBufferPool.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchGetBuffer("StreamBufferPool", "GetBuffer");
const eng::bind::PatchSlot kPatchRecycleBuffer("StreamBufferPool", "RecycleBuffer");
const eng::bind::PatchSlot kPatchClear("StreamBufferPool", "Clear");
const eng::bind::PatchSlot kPatchPooledBufferCount("StreamBufferPool", "PooledBufferCount");
const eng::bind::PatchSlot kPatchPooledStreamCount("StreamBufferPool", "PooledStreamCount");

// count covers all sizes together and changes with bySize under the lock, so a limit applies to
// the whole pool, not to one size. The methods ending in Locked need the lock to be held by the
// caller; the others must not be called while holding it, because the mutex is not recursive.
template <class Item>
struct SizedPool {
    std::mutex lock;
    std::unordered_map<int, std::vector<Item>> bySize;
    std::size_t count = 0;

    // Null / empty when nothing of that size is pooled.
    Item Take(int size) {
        std::lock_guard guard(lock);
        return TakeLocked(size);
    }
    Item TakeLocked(int size) {
        auto found = bySize.find(size);
        // An emptied list stays in the map, so finding the key does not yet mean there is an item
        // to take.
        if (found == bySize.end() || found->second.empty()) return Item{};
        Item item = std::move(found->second.back());
        found->second.pop_back();
        --count;
        return item;
    }
    bool Put(int size, Item item, std::size_t limit) {
        std::lock_guard guard(lock);
        return PutLocked(size, std::move(item), limit);
    }
    bool PutLocked(int size, Item item, std::size_t limit) {
        // A refused item is destroyed with the parameter. With a limit of 501, a put that finds
        // count at 501 is dropped.
        if (count >= limit) return false;
        bySize[size].push_back(std::move(item));
        ++count;
        return true;
    }
    void Clear() {
        std::lock_guard guard(lock);
        bySize.clear();
        count = 0;
    }
    std::size_t Count() {
        std::lock_guard guard(lock);
        return count;
    }
};

SizedPool<std::unique_ptr<StreamBuffer>>& Streams() {
    static SizedPool<std::unique_ptr<StreamBuffer>> pool;
    return pool;
}

SizedPool<std::vector<std::uint8_t>>& Buffers() {
    static SizedPool<std::vector<std::uint8_t>> pool;
    return pool;
}

void CheckSize(int expectedSize) {
    if (expectedSize <= 0) throw std::invalid_argument("expectedSize must > 0!");
}

}  // namespace

std::unique_ptr<StreamBuffer> StreamBufferPool::GetStream(int expectedSize, bool canWrite, bool canRead) {
    CheckSize(expectedSize);
    std::unique_ptr<StreamBuffer> stream = Streams().Take(expectedSize);
    // A new stream starts zeroed, at position 0 and in the requested mode. A pooled one was
    // cleared and rewound by RecycleStream, so only its mode is still to be set.
    if (!stream) return std::make_unique<StreamBuffer>(expectedSize, canWrite, canRead);
    stream->SetMode(canWrite, canRead);
    return stream;
}

void StreamBufferPool::RecycleStream(std::unique_ptr<StreamBuffer> stream) {
    if (!stream) return;
    stream->ClearBuffer();
    stream->ResetStream();
    // Read before the call: arguments are evaluated in no fixed order, so the pointer could
    // already be moved from when size() runs.
    const int size = stream->size();
    Streams().Put(size, std::move(stream), SIZE_MAX);
}

std::vector<std::uint8_t> StreamBufferPool::GetBuffer(int expectedSize) {
    if (auto patched = kPatchGetBuffer.Run<std::vector<std::uint8_t>>(expectedSize)) return *patched;
    CheckSize(expectedSize);
    std::vector<std::uint8_t> array = Buffers().Take(expectedSize);
    // Pooled arrays keep their last bytes (the receive path overwrites them whole): cleared when handed out.
    std::ranges::fill(array, std::uint8_t{0});
    // A miss came back as an empty array, so the fill did nothing and resize supplies the zeroed
    // bytes. Empty reliably means a miss, because empty arrays are not pooled.
    if (array.empty()) array.resize(static_cast<std::size_t>(expectedSize));
    return array;
}

void StreamBufferPool::GetBuffers(std::span<const int> expectedSizes, std::vector<std::vector<std::uint8_t>>& into) {
    // Checked before anything is taken, so a negative size throws with the pool and the list
    // unchanged.
    for (const int size : expectedSizes)
        if (size < 0) CheckSize(size);
    // Arrays already in the list are kept. Sizes {4, 0, 8} added to a list of two land at indexes
    // 2, 3 and 4.
    const std::size_t first = into.size();
    {
        auto& pool = Buffers();
        std::lock_guard guard(pool.lock);
        for (const int size : expectedSizes) into.push_back(size == 0 ? std::vector<std::uint8_t>() : pool.TakeLocked(size));
    }
    // What the pool lacked is allocated outside the lock.
    for (std::size_t i = 0; i < expectedSizes.size(); ++i)
        if (into[first + i].empty()) into[first + i].resize(static_cast<std::size_t>(expectedSizes[i]));
}

void StreamBufferPool::RecycleBuffer(std::vector<std::uint8_t> array) {
    if (kPatchRecycleBuffer.Run(array)) return;
    if (array.empty()) return;
    const int size = static_cast<int>(array.size());
    Buffers().Put(size, std::move(array), kMaxPooledBuffers);
}

void StreamBufferPool::RecycleBuffers(std::vector<std::vector<std::uint8_t>>& arrays) {
    {
        auto& pool = Buffers();
        std::lock_guard guard(pool.lock);
        for (std::vector<std::uint8_t>& array : arrays) {
            const int size = static_cast<int>(array.size());  // before the array is moved into the pool
            if (size > 0) pool.PutLocked(size, std::move(array), kMaxPooledBuffers);
        }
    }
    arrays.clear();
}

void StreamBufferPool::Clear() {
    if (kPatchClear.Run()) return;
    // The pools are emptied one after the other, each under its own lock. Items handed out at that
    // moment are untouched and can still be recycled later.
    Buffers().Clear();
    Streams().Clear();
}

std::size_t StreamBufferPool::PooledBufferCount() {
    if (auto patched = kPatchPooledBufferCount.Run<std::size_t>()) return *patched;
    return Buffers().Count();
}

std::size_t StreamBufferPool::PooledStreamCount() {
    if (auto patched = kPatchPooledStreamCount.Run<std::size_t>()) return *patched;
    return Streams().Count();
}

}  // namespace thimbra
