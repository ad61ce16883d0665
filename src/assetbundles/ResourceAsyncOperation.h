#pragma once

#include <deque>
#include <memory>
#include <vector>

namespace thimbra {

// A slow resource operation that routines wait on (`co_await *operation` resumes once IsDone() is true) and
// that goes back to its pool through Dispose(): after Dispose the object belongs to the pool and must not be
// touched. Main thread only.
class ResourceAsyncOperation {
public:
    virtual ~ResourceAsyncOperation() = default;
    ResourceAsyncOperation(const ResourceAsyncOperation&) = delete;
    ResourceAsyncOperation& operator=(const ResourceAsyncOperation&) = delete;

    // The awaitable protocol as scripts drive it: keep waiting exactly while not done; no current value.
    bool MoveNext() const { return !IsDone(); }
    const void* Current() const { return nullptr; }
    void Reset() {}

    virtual void Update() = 0;
    virtual bool IsDone() const = 0;
    // 0..1.
    virtual float Progress() const = 0;
    virtual void Dispose() {}

    bool isDone() const { return IsDone(); }
    float progress() const { return Progress(); }

protected:
    ResourceAsyncOperation() = default;
};

// The free list of one operation class: first in, first out, and a count of the objects ever made, which
// numbers them (the first has Sequence 1). The pool owns every object for the whole run, so a finished
// operation is reused instead of freed.
template <class T>
class OperationPool {
public:
    static T* Get() {
        if (!free_.empty()) {
            T* reused = free_.front();
            free_.pop_front();
            reused->pooled_ = false;
            return reused;
        }
        all_.push_back(std::unique_ptr<T>(new T(++created_)));
        return all_.back().get();
    }
    // An object already in the pool is not added twice, so a second Dispose cannot hand it out twice.
    static void Recycle(T* operation) {
        if (!operation || operation->pooled_) return;
        operation->pooled_ = true;
        free_.push_back(operation);
    }
    static std::size_t FreeCount() { return free_.size(); }

private:
    inline static std::deque<T*> free_;
    inline static std::vector<std::unique_ptr<T>> all_;
    inline static int created_ = 0;
};

}  // namespace thimbra
