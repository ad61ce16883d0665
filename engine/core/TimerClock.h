#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace eng {

// The time that threads waiting for a deadline (timers, a simulated device's delays) read, and how they wait
// for it. The steady clock is the real one; tests give a clock they advance by hand, so that nothing they
// check depends on how fast the machine runs.
class TimerClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~TimerClock() = default;

    virtual TimePoint Now() const = 0;
    // Waits on `wake` (with `lock` held, released while waiting, as condition_variable::wait_until does) until
    // `deadline` may have passed on this clock or the waiter is woken. It may return early: callers look at
    // Now() and their own state again.
    virtual void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                           TimePoint deadline) const = 0;

    // The process's steady clock, shared.
    static std::shared_ptr<TimerClock> Steady();
};

}  // namespace eng
