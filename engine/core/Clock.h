#pragma once

#include <chrono>
#include <cstdint>

namespace eng {

// The engine's clocks. Game time is scaled by the time scale and is what moves, dissolves and timed waits
// use; unscaled time ignores the scale (interfaces that run while the game is paused); real time since
// start-up is wall time in real-time mode and the sum of the given frame times in manual mode, so tests
// never depend on how fast the machine is.
class Clock {
public:
    enum class Mode { Manual, RealTime };

    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    // Everything a frame's readings follow from, but the wall time of real-time mode.
    struct State {
        float time = 0, deltaTime = 0;
        float unscaledTime = 0, unscaledDeltaTime = 0;
        double manualRealtime = 0;
        float fixedTime = 0, fixedDeltaTime = kDefaultFixedDeltaTime, fixedAccumulator = 0;
        float timeScale = 1;
        std::int64_t frameCount = 0;
    };

    explicit Clock(Mode mode = Mode::Manual);

    Mode GetMode() const { return mode_; }

    // Game time: during a physics step, DeltaTime is the fixed step and Time the fixed time.
    float Time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledTime() const { return unscaledTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float RealtimeSinceStartup() const;
    std::int64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0 ? step : kDefaultFixedDeltaTime; }
    float FixedTime() const { return fixedTime_; }
    bool InFixedStep() const { return inFixedStep_; }

    // Frames per second the real-time host aims at; 0 or less means as fast as possible.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    State GetState() const;
    // Drops the game time gathered toward the next physics step, so that the steps fall on the same frames
    // from here on whatever the frames before were.
    void ResetFixedPhase() { fixedAccumulator_ = 0; }

    // Starts a frame of the given unscaled length (capped); returns how many physics steps are due.
    int BeginFrame(float unscaledDelta);
    void BeginFixedStep();
    void EndFixedStep();

private:
    Mode mode_;
    std::chrono::steady_clock::time_point start_;
    float time_ = 0, deltaTime_ = 0;
    float unscaledTime_ = 0, unscaledDeltaTime_ = 0;
    double manualRealtime_ = 0;
    float fixedTime_ = 0, fixedDeltaTime_ = kDefaultFixedDeltaTime, fixedAccumulator_ = 0;
    float timeScale_ = 1;
    bool inFixedStep_ = false;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace eng
