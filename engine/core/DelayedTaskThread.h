#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/TimerClock.h"

namespace eng {

// A thread of its own that runs each posted task once the task's delay has passed on the clock, in the order
// of their due times (tasks due at the same time in the order posted). Post may be called from any thread,
// also from a running task. The destructor drops the tasks not yet due and waits for the one running.
class DelayedTaskThread {
public:
    using Task = std::function<void()>;

    explicit DelayedTaskThread(std::shared_ptr<TimerClock> clock = TimerClock::Steady());
    ~DelayedTaskThread();
    DelayedTaskThread(const DelayedTaskThread&) = delete;
    DelayedTaskThread& operator=(const DelayedTaskThread&) = delete;

    void Post(std::chrono::milliseconds delay, Task task);

private:
    struct Scheduled {
        TimerClock::TimePoint due;
        std::uint64_t order;
        Task task;
    };

    void Run(const std::stop_token& stop);
    // The earliest due task; the list is not empty.
    std::vector<Scheduled>::iterator Next();

    std::shared_ptr<TimerClock> clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Scheduled> tasks_;
    std::uint64_t posted_ = 0;
    // Last: started once everything above is set up, stopped and joined first.
    std::jthread thread_;
};

}  // namespace eng
