#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/core/TimerClock.h"

namespace thimbra::test {

// A timer clock that moves only when the test says so. Waiting threads look at it again every millisecond
// of real time; the time they see is the test's alone, so no result depends on machine speed.
class ManualTimerClock final : public eng::TimerClock {
public:
    TimePoint Now() const override {
        ++reads_;
        return TimePoint(std::chrono::milliseconds(now_.load()));
    }
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint) const override {
        wake.wait_for(lock, std::chrono::milliseconds(1));
    }

    void Advance(std::chrono::milliseconds by) { now_ += by.count(); }

    // True once the clock has been read twice more since the call. A thread that alone waits on it for a
    // deadline still ahead has then seen the time as it is now and gone back to waiting. Nothing else may
    // read the clock meanwhile; the 30 s guard only keeps a broken build from hanging the suite.
    bool Settle() const {
        const std::uint64_t start = reads_.load();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (reads_.load() < start + 2) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    std::atomic<std::int64_t> now_{0};
    mutable std::atomic<std::uint64_t> reads_{0};
};

// Waits (in real time, polling) until `condition` holds, for work done on other threads; false after 30 s,
// which only keeps a broken build from hanging the suite.
template <class Condition>
bool WaitFor(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace thimbra::test
