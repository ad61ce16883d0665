/*
 * Runs delayed tasks one at a time on a worker thread. Post stores a task with its due time under
 * the mutex and wakes the worker, which waits for the earliest one and runs it with the mutex
 * released, so a task may itself call Post.
 */
#include "engine/core/DelayedTaskThread.h"

#include <algorithm>

namespace eng {

DelayedTaskThread::DelayedTaskThread(std::shared_ptr<TimerClock> clock)
    : clock_(std::move(clock)), thread_([this](std::stop_token stop) { Run(stop); }) {}

DelayedTaskThread::~DelayedTaskThread() {
    {
        // Under the mutex, the stop request cannot fall between the worker's stop check and its
        // wait, where the wake-up would be lost.
        std::lock_guard lock(mutex_);
        thread_.request_stop();
    }
    wake_.notify_all();
}

void DelayedTaskThread::Post(std::chrono::milliseconds delay, Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back({clock_->Now() + delay, posted_++, std::move(task)});
    }
    wake_.notify_all();
}

std::vector<DelayedTaskThread::Scheduled>::iterator DelayedTaskThread::Next() {
    return std::min_element(tasks_.begin(), tasks_.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
}

void DelayedTaskThread::Run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = Next();
        if (clock_->Now() < next->due) {
            clock_->WaitUntil(wake_, lock, next->due);
            continue;
        }
        Task task = std::move(next->task);
        tasks_.erase(next);
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace eng
