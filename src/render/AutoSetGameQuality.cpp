/*
 * Measures the frame rate, turns the samples into a quality level and changes the screen size on
 * request. While running_ is set, OnFrame feeds Sample, which fills the ring that CalcQualityLevel
 * later sorts and averages. Measured and stored levels alike go through SetQualityLevel, which
 * keeps the saved setting and the engine's preset in step. A new resolution takes two steps:
 * SetResolution sets the screen and saves the size, then a routine rebuilds the camera's texture
 * from the saved size.
 */
#include "src/render/AutoSetGameQuality.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PatchCall.h"
#include "src/render/RenderTextureCamera.h"

namespace thimbra {
namespace {

// When a slot's Run reports that it handled the call, the method returns at once and its own body
// is skipped.
eng::bind::PatchSlot kPatchStartCalc{"AutoSetGameQuality", "StartCalc"};
eng::bind::PatchSlot kPatchCalcQualityLevel{"AutoSetGameQuality", "CalcQualityLevel"};
eng::bind::PatchSlot kPatchSetQualityLevel{"AutoSetGameQuality", "SetQualityLevel"};
eng::bind::PatchSlot kPatchGetQualityLevel{"AutoSetGameQuality", "GetQualityLevel"};
eng::bind::PatchSlot kPatchSetResolution{"AutoSetGameQuality", "SetResolution"};

constexpr float kStartSample = 60;

// The exchange sort the decision is written with: the buffer ends sorted ascending, in place.
template <std::size_t N>
void ExchangeSort(std::array<float, N>& values) {
    // After each outer step, position i holds the smallest remaining value: 60, 30, 45 becomes 30,
    // 60, 45 and then 30, 45, 60.
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (values[j] < values[i]) std::swap(values[i], values[j]);
        }
    }
}

}  // namespace

void AutoSetGameQuality::OnStart() {
    eng::Engine& engine = eng::Engine::Get();
    engine.SurviveSceneChanges(Owner());
    // SetQualityLevel also stores what it applies, so a first run writes the default into the
    // settings.
    SetQualityLevel(engine.Settings().GetInt(kQualityLevelKey, kDefaultQualityLevel));
}

void AutoSetGameQuality::StartCalc() {
    if (kPatchStartCalc.Run(this)) return;
    // Slots not yet measured count as 60: with three samples of 20, the ten lowest average (3 x 20
    // + 7 x 60) / 10 = 48, which gives level 1.
    samples_.fill(kStartSample);
    running_ = true;
}

void AutoSetGameQuality::CalcQualityLevel() {
    if (kPatchCalcQualityLevel.Run(this)) return;
    running_ = false;
    ExchangeSort(samples_);
    const int counted = std::min(fpsArrayLen, calcFPSNum);
    float sum = 0;
    for (int i = 0; i < counted; ++i) sum += samples_[std::size_t(i)];
    const float average = sum / float(counted);
    SetQualityLevel(average >= 50 ? 2 : (average >= 30 ? 1 : 0));
}

void AutoSetGameQuality::SetQualityLevel(int level) {
    if (kPatchSetQualityLevel.Run(this, level)) return;
    eng::Engine& engine = eng::Engine::Get();
    engine.Settings().SetInt(kQualityLevelKey, level);
    eng::RenderSystem::Of(engine).Quality().SetLevel(level);
}

int AutoSetGameQuality::GetQualityLevel() {
    if (auto patched = kPatchGetQualityLevel.Run<int>(this)) return *patched;
    return eng::RenderSystem::Of(eng::Engine::Get()).Quality().Level();
}

void AutoSetGameQuality::SetResolution(float width) {
    if (kPatchSetResolution.Run(this, width)) return;
    eng::Screen& screen = eng::Engine::Get().GetScreen();
    width = std::clamp(width, MIN_WIDTH, MAX_WIDTH);
    // The ratio is read before the screen changes: a 1080 x 2160 screen and a width of 720 give
    // 720 x 2 = 1440.
    const int height = int(width * (float(screen.Height()) / float(screen.Width())));
    screen.SetResolution(int(width), height, true);
    resolutionWidth_ = int(width);
    resolutionHeight_ = height;
    resolutionChanged_ = true;
    delayFrames_ = 1;
    // A second request replaces a routine still waiting, so the texture is made for the latest
    // size.
    StopRoutine("resolution");
    StartRoutine("resolution", PassResolutionOn());
}

// The engine applies a new screen size a frame later, so the camera's texture is made then.
eng::Routine AutoSetGameQuality::PassResolutionOn() {
    while (delayFrames_ > 0) {
        co_await eng::NextFrame{};
        --delayFrames_;
    }
    if (eng::SceneObject* object = eng::Engine::Get().FindObject(kRoleCameraName)) {
        if (auto* camera = object->GetComponent<RenderTextureCamera>()) camera->GenRenderTexture(resolutionWidth_, resolutionHeight_);
    }
    resolutionChanged_ = false;
}

void AutoSetGameQuality::OnFrame() {
    if (running_) Sample();
}

void AutoSetGameQuality::Sample() {
    ++frameCount_;
    const float now = eng::Engine::Get().GetClock().RealtimeSinceStartup();
    if (now <= lastSampleTime_ + kSampleInterval) return;
    // Dividing by the real elapsed time keeps a late sample correct: 45 frames in 1.5 seconds give
    // 30.
    samples_[std::size_t(sampleIndex_)] = float(frameCount_) / (now - lastSampleTime_);
    sampleIndex_ = (sampleIndex_ + 1) % fpsArrayLen;
    frameCount_ = 0;
    lastSampleTime_ = now;
}

void AutoSetGameQuality::OnFocus(bool focused) {
    // Relies on OnPause arriving first; a pause reported after the focus loss does not hold the
    // event back.
    if (!focused && !paused_) OnLostFocusEvent.Invoke();
}

void AutoSetGameQuality::OnPause(bool paused) { paused_ = paused; }

}  // namespace thimbra
