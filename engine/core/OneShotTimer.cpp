/*
 * Each Start posts a delayed task carrying its own number; Stop and later Starts leave that task
 * queued, and Fire discards it when it comes due.
 */
#include "engine/core/OneShotTimer.h"

namespace eng {

OneShotTimer::OneShotTimer(Callback onFire, std::shared_ptr<TimerClock> clock)
    : onFire_(std::move(onFire)), thread_(std::move(clock)) {}

void OneShotTimer::Start(std::chrono::milliseconds duration) {
    std::uint64_t start = 0;
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
        start = ++starts_;
    }
    thread_.Post(duration, [this, start] { Fire(start); });
}

void OneShotTimer::Stop() {
    std::lock_guard lock(mutex_);
    armed_ = false;
}

bool OneShotTimer::IsArmed() const {
    std::lock_guard lock(mutex_);
    return armed_;
}

void OneShotTimer::Fire(std::uint64_t start) {
    {
        std::lock_guard lock(mutex_);
        if (!armed_ || start != starts_) return;
        // Cleared before the callback runs, so the callback can call Start and stay armed.
        armed_ = false;
    }
    onFire_();
}

}  // namespace eng
