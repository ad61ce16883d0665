/*
 * Holds whole messages under one mutex and mirrors their number in an atomic count, which each
 * change updates before releasing the lock, so that emptiness can be read without locking.
 */
#include "src/net/MessageQueue.h"

#include <iterator>
#include <utility>

#include "src/net/StreamBufferPool.h"

namespace thimbra {

MessageQueue::MessageQueue(std::size_t initialCapacity) { messages_.reserve(initialCapacity); }

MessageQueue::~MessageQueue() { Dispose(); }

void MessageQueue::Add(ByteArray bytes) {
    std::lock_guard guard(mutex_);
    messages_.push_back(std::move(bytes));
    count_ = messages_.size();
}

void MessageQueue::AddRange(std::vector<ByteArray>& list) {
    {
        std::lock_guard guard(mutex_);
        messages_.insert(messages_.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        count_ = messages_.size();
    }
    list.clear();
}

void MessageQueue::MoveTo(std::vector<ByteArray>& list) {
    std::lock_guard guard(mutex_);
    list.insert(list.end(), std::make_move_iterator(messages_.begin()), std::make_move_iterator(messages_.end()));
    messages_.clear();
    count_ = 0;
}

bool MessageQueue::Empty() const { return count_.load() == 0; }

void MessageQueue::Dispose() {
    std::vector<ByteArray> dropped;
    {
        std::lock_guard guard(mutex_);
        dropped.swap(messages_);
        // The swap took the storage away, so the old capacity is reserved again. Recycling follows
        // after the lock is released, so other threads can add messages meanwhile.
        messages_.reserve(dropped.capacity());
        count_ = 0;
    }
    StreamBufferPool::RecycleBuffers(dropped);
}

}  // namespace thimbra
