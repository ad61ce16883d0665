#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "src/net/IMessageQueue.h"

namespace thimbra {

// A list under one mutex; batches move in one lock acquisition.
class MessageQueue : public IMessageQueue {
public:
    explicit MessageQueue(std::size_t initialCapacity);
    ~MessageQueue() override;

    void Add(ByteArray bytes) override;
    void AddRange(std::vector<ByteArray>& list) override;
    void MoveTo(std::vector<ByteArray>& list) override;
    bool Empty() const override;
    void Dispose() override;

private:
    mutable std::mutex mutex_;
    std::vector<ByteArray> messages_;
    // Mirrors messages_.size() so that Empty(), which the main thread asks every frame, takes no lock.
    std::atomic<std::size_t> count_{0};
};

}  // namespace thimbra
