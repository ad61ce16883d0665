#include "engine/core/Clock.h"

#include <algorithm>

namespace eng {

Clock::Clock(Mode mode) : mode_(mode), start_(std::chrono::steady_clock::now()) {}

float Clock::RealtimeSinceStartup() const {
    if (mode_ == Mode::Manual) return static_cast<float>(manualRealtime_);
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start_).count();
}

Clock::State Clock::GetState() const {
    return {time_,     deltaTime_,      unscaledTime_,     unscaledDeltaTime_, manualRealtime_,
            fixedTime_, fixedDeltaTime_, fixedAccumulator_, timeScale_,         frameCount_};
}

int Clock::BeginFrame(float unscaledDelta) {
    manualRealtime_ += std::max(0.0f, unscaledDelta);
    unscaledDeltaTime_ = std::clamp(unscaledDelta, 0.0f, kMaxDeltaTime);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;

    // Physics steps cover the game time that has passed in steps of fixed game time, so a frame may hold
    // several steps or none (none at all while the time scale is 0).
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // A small tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (fixedAccumulator_ + 1e-6f >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    return steps;
}

void Clock::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Clock::EndFixedStep() { inFixedStep_ = false; }

}  // namespace eng
