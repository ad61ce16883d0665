/*
 * Steps engine frames and waits between them, by sleeping to a fixed rate or, without one, on web
 * transfers. Run repeats StepFrame, which measures from the previous frame's start.
 */
#include "app/gamehost/FramePacer.h"

#include <thread>

#include "engine/core/Engine.h"
#include "engine/web/WebSystem.h"

namespace thimbra::host {

namespace {
constexpr std::chrono::microseconds kLongestNetworkWait{16667};
}  // namespace

FramePacer::FramePacer(eng::Engine& engine, bool uncapped) : engine_(engine), uncapped_(uncapped) {}

double FramePacer::FrameInterval() const {
    const int fps = engine_.GetClock().TargetFrameRate();
    return uncapped_ || fps <= 0 ? 0.0 : 1.0 / fps;
}

void FramePacer::StepFrame() {
    const auto now = Clock::now();
    const double interval = FrameInterval();
    // The first frame has no predecessor, so it lasts one interval: 1/60 s at 60 frames per
    // second, 0 when uncapped.
    const float measured =
        frames_ == 0 ? static_cast<float>(interval) : std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    engine_.StepFrame(frameTime_ ? frameTime_(measured) : measured);
    ++frames_;
    if (interval > 0) {
        // The wait counts from the frame's start, so a 10 ms frame at 60 per second sleeps about
        // 6.7 ms and an overlong one not at all.
        std::this_thread::sleep_until(now + std::chrono::duration<double>(interval));
    } else if (eng::WebSystem* web = engine_.GetSystem<eng::WebSystem>()) {
        web->Client().WaitForFinished(Clock::now() + kLongestNetworkWait);
    }
}

std::int64_t FramePacer::Run(std::int64_t maxFrames, double maxSeconds) {
    const auto start = Clock::now();
    const std::int64_t first = frames_;
    while (!engine_.App().QuitRequested()) {
        if (maxFrames > 0 && frames_ - first >= maxFrames) break;
        if (maxSeconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= maxSeconds) break;
        StepFrame();
    }
    return frames_ - first;
}

}  // namespace thimbra::host
