#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace eng {
class Engine;
}

namespace thimbra::host {

// Steps an engine's frames in real time, as the host runs them: each frame lasts the real time since the
// previous one, and the next frame starts when the target frame rate says. Uncapped (for headless runs),
// frames follow each other as fast as they can, except that while web transfers are in flight and none has
// finished, the next frame waits for one (at most one frame at 60 per second): a frame that only waits for
// the network would have nothing to do.
class FramePacer {
public:
    // Turns the frame time the pacer measured into the one the frame is stepped with.
    using FrameTimeSource = std::function<float(float measured)>;

    FramePacer(eng::Engine& engine, bool uncapped);

    // Empty: frames last what was measured.
    void SetFrameTimeSource(FrameTimeSource source) { frameTime_ = std::move(source); }

    // One frame, then the wait until the next one is due.
    void StepFrame();
    // Frames until the application quits or a limit is reached (0: no limit); returns how many were stepped.
    std::int64_t Run(std::int64_t maxFrames, double maxSeconds);

private:
    using Clock = std::chrono::steady_clock;

    // Seconds between frame starts; 0 when uncapped or no frame rate is set.
    double FrameInterval() const;

    eng::Engine& engine_;
    bool uncapped_;
    FrameTimeSource frameTime_;
    std::int64_t frames_ = 0;
    Clock::time_point lastFrame_;
};

}  // namespace thimbra::host
