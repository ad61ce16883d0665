/*
 * Supplies the real clock behind TimerClock, as one shared instance that is made on first use.
 */
#include "engine/core/TimerClock.h"

namespace eng {

namespace {

class SteadyTimerClock final : public TimerClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) const override {
        // No predicate is given, so a spurious wake-up returns before the deadline.
        wake.wait_until(lock, deadline);
    }
};

}  // namespace

std::shared_ptr<TimerClock> TimerClock::Steady() {
    static const std::shared_ptr<TimerClock> steady = std::make_shared<SteadyTimerClock>();
    return steady;
}

}  // namespace eng
