#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/core/TimerClock.h"

namespace thimbra::test {

// A timer clock that moves only when the test says so. Waiting threads look at it again every
// millisecond of real time; the time they see is the test's alone, so no result depends on machine speed.
class ManualTimerClock final : public eng::TimerClock {
public:
    TimePoint Now() const override { return TimePoint(std::chrono::milliseconds(now_.load())); }
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint) const override {
        ++waits_;
        wake.wait_for(lock, std::chrono::milliseconds(1));
    }

    void Advance(std::chrono::milliseconds by) { now_ += by.count(); }

    // True once waiting threads have gone back to waiting twice since the call: a thread that waits alone
    // on this clock has then seen the time as it is now and decided what to do about it. The 30 s guard only
    // keeps a broken build from hanging the suite.
    bool Settle() const {
        const std::uint64_t start = waits_.load();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (waits_.load() < start + 2) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    std::atomic<std::int64_t> now_{0};
    mutable std::atomic<std::uint64_t> waits_{0};
};

}  // namespace thimbra::test
