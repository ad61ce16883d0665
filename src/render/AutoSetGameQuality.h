#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace thimbra {

// Picks the rendering quality preset from the frame rate the device really reaches, remembers it across runs
// (the setting "QualityLevel", 2 when absent), lowers the rendering resolution on request and tells the
// scripts when the application loses focus. One component that survives scene changes; the scripts decide
// when to measure (StartCalc) and when to conclude (CalcQualityLevel). Main thread only. Patchable.
//
// Sampling: each frame while running, the frame is counted; once the real time since start-up passes the
// last sample time by more than a second, frames / (now - last sample time) goes into the ring of 40
// samples. StartCalc resets neither the count nor the last sample time, so the first sample after it may be
// far below the real rate. The decision sorts the samples (they stay sorted), averages the ten slowest and
// gives 2 for at least 50 frames a second, 1 for at least 30, else 0.
class AutoSetGameQuality : public eng::Component {
public:
    static constexpr const char* kQualityLevelKey = "QualityLevel";
    static constexpr int kDefaultQualityLevel = 2;
    static constexpr int fpsArrayLen = 40;
    static constexpr int calcFPSNum = 10;
    static constexpr float kSampleInterval = 1;
    static constexpr const char* kRoleCameraName = "role_camera";

    // Raised when the application loses focus while it is not paused.
    static inline eng::Event<> OnLostFocusEvent;
    // The widths SetResolution accepts.
    static inline float MAX_WIDTH = 10800;
    static inline float MIN_WIDTH = 480;

    // Every sample to 60 and sampling on.
    void StartCalc();
    // Sampling off; the level decided from the samples is applied and stored.
    void CalcQualityLevel();
    // Stores the level under "QualityLevel" and makes it the engine's quality preset.
    void SetQualityLevel(int level);
    // The engine's current quality preset.
    int GetQualityLevel();
    // The screen to `width` (clamped to MIN_WIDTH..MAX_WIDTH) by the screen's ratio, full screen; a frame
    // later the render-texture camera of "role_camera", if there is one, makes its texture anew.
    void SetResolution(float width);

    const std::array<float, fpsArrayLen>& Samples() const { return samples_; }
    bool Running() const { return running_; }
    bool ResolutionChanged() const { return resolutionChanged_; }
    int ResolutionWidth() const { return resolutionWidth_; }
    int ResolutionHeight() const { return resolutionHeight_; }

    void OnStart() override;
    void OnFrame() override;
    void OnFocus(bool focused) override;
    void OnPause(bool paused) override;

private:
    void Sample();
    eng::Routine PassResolutionOn();

    float lastSampleTime_ = 0;
    std::int32_t frameCount_ = 0;
    std::array<float, fpsArrayLen> samples_{};
    std::int32_t sampleIndex_ = 0;
    bool running_ = false;
    bool paused_ = false;
    bool resolutionChanged_ = false;
    std::int32_t delayFrames_ = 0;
    std::int32_t resolutionWidth_ = 0;
    std::int32_t resolutionHeight_ = 0;
};

}  // namespace thimbra
