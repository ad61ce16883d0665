#include "src/battle/RaycastHitPool.h"

#include "engine/assert/Assert.h"

namespace thimbra {
namespace {

// A ring of buffers that grows when full, so that lending and returning in a steady state never allocates
// (a deque would allocate and free blocks as the ring walks through them).
class BufferQueue {
public:
    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }

    std::shared_ptr<RaycastHitBuffer> PopFront() {
        std::shared_ptr<RaycastHitBuffer> front = std::move(slots_[head_]);
        head_ = (head_ + 1) % slots_.size();
        --count_;
        return front;
    }

    void PushBack(std::shared_ptr<RaycastHitBuffer> buffer) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(buffer);
        ++count_;
    }

private:
    void Grow() {
        std::vector<std::shared_ptr<RaycastHitBuffer>> larger(slots_.empty() ? 4 : slots_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) larger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(larger);
        head_ = 0;
    }

    std::vector<std::shared_ptr<RaycastHitBuffer>> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

BufferQueue& Queue() {
    static BufferQueue queue;
    return queue;
}

}  // namespace

std::shared_ptr<RaycastHitBuffer> RaycastHitPool::GetRaycastHitBuff() {
    if (Queue().Empty()) return std::make_shared<RaycastHitBuffer>(kBufferSize);
    return Queue().PopFront();
}

void RaycastHitPool::RecycleRaycastHit(std::shared_ptr<RaycastHitBuffer> buffer) {
    ENG_ASSERT(buffer, "RecycleRaycastHit: give back a buffer that GetRaycastHitBuff lent");
    if (buffer) Queue().PushBack(std::move(buffer));
}

std::size_t RaycastHitPool::QueuedCount() { return Queue().Count(); }

}  // namespace thimbra
