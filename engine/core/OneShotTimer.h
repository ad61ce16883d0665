#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/DelayedTaskThread.h"
#include "engine/core/TimerClock.h"

namespace eng {

// A timer that fires once, on a thread of its own, when the time given to its last Start has passed on its
// clock, unless it was stopped or started again before. Start and Stop may be called from any thread.
// The callback runs on the timer's thread with no lock held, so a Stop that comes while the callback is
// already on its way does not hold it back. The callback never runs after the timer is destroyed.
class OneShotTimer {
public:
    using Callback = std::function<void()>;

    explicit OneShotTimer(Callback onFire, std::shared_ptr<TimerClock> clock = TimerClock::Steady());

    // Arms the timer to fire `duration` from now, replacing an earlier deadline.
    void Start(std::chrono::milliseconds duration);
    // Disarms it; it fires again only after the next Start.
    void Stop();
    bool IsArmed() const;

private:
    void Fire(std::uint64_t start);

    Callback onFire_;
    mutable std::mutex mutex_;
    bool armed_ = false;
    // Counts the Starts, so that the deadline of an earlier Start does nothing.
    std::uint64_t starts_ = 0;
    // Last: destroyed first, so no deadline comes due while the rest is going.
    DelayedTaskThread thread_;
};

}  // namespace eng
