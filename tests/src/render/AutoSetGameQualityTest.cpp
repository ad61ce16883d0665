/*
 * Checks how AutoSetGameQuality turns measured frame rates into a quality level, stores that
 * level, changes the resolution and reports lost focus. Time moves by frames of a chosen length,
 * so each sample has a known value. Measuring runs from StartCalc through the stepped frames to
 * CalcQualityLevel, which ends it, sets the level and writes it to the engine's settings. A
 * component's own start runs in the first frame after it is added, so it matters whether a test
 * steps a frame before it calls or checks something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "src/render/AutoSetGameQuality.h"
#include "src/render/RenderTextureCamera.h"
#include "tests/src/render/RenderTestWorld.h"
#include "tests/support/TempDir.h"

namespace thimbra {
namespace {

// Frame times that are exact in binary, so that a sample of one second of them is exactly 1 / dt.
constexpr float k16 = 1.0f / 16, k32 = 1.0f / 32;

class AutoSetGameQualityTest : public test::RenderTestWorld {
protected:
    AutoSetGameQuality& MakeQuality() { return Spawn("quality").AddComponent<AutoSetGameQuality>(); }
    // The fallback -1 lies outside the levels 0 to 2 decided here, so a level that was not stored
    // can't pass for level 0.
    int Stored() { return GetEngine().Settings().GetInt(AutoSetGameQuality::kQualityLevelKey, -1); }
    // Whole samples at a steady rate: each takes 1 / dt + 1 frames, the first frame beyond the second.
    void Hold(int samples, float dt) { StepFrames(samples * (int(1 / dt) + 1), dt); }
};

TEST_F(AutoSetGameQualityTest, TheTenSlowestSecondsDecideAndTheBoundariesBelongToTheHigherLevel) {
    struct Case {
        int slowSixteens;  // samples at 16 frames a second
        int slowThirtyTwos;
        int expected;
    };
    // The ten slowest of 40: with the samples not overwritten since StartCalc at 60. 16 + 2 x 32 + 7 x 60 = 500
    // (average 50); 3 x 16 + 6 x 32 + 60 = 300 (average 30); 3 x 16 + 7 x 32 = 272.
    for (const Case c : {Case{1, 2, 2}, Case{3, 6, 1}, Case{3, 7, 0}, Case{0, 0, 2}}) {
        // Without the reset, the level stored by one case could satisfy the check of the next. The
        // fixture's screen size has to be set again afterwards.
        ResetEngine();
        GetEngine().GetScreen().SetResolution(64, 32, true);
        AutoSetGameQuality& quality = MakeQuality();
        quality.StartCalc();
        // One sample at 1 / 16 s takes 17 frames, and 17 frames over 17 / 16 s give exactly 16.
        // The last case steps no frame at all, so its ten slowest are ten of the preset 60s.
        Hold(c.slowSixteens, k16);
        Hold(c.slowThirtyTwos, k32);
        EXPECT_TRUE(quality.Running());
        quality.CalcQualityLevel();
        EXPECT_FALSE(quality.Running());
        EXPECT_EQ(quality.GetQualityLevel(), c.expected) << c.slowSixteens << " x 16, " << c.slowThirtyTwos << " x 32";
        EXPECT_EQ(Stored(), c.expected);
        EXPECT_TRUE(std::is_sorted(quality.Samples().begin(), quality.Samples().end())) << "the buffer stays sorted";
    }
}

TEST_F(AutoSetGameQualityTest, TheFirstSampleCountsOnlyTheFramesSinceStartCalc) {
    AutoSetGameQuality& quality = MakeQuality();
    // The elapsed time already runs before StartCalc, which clears the frame count but not the
    // time: 28 + 5 = 33 frames pass the second, of which 5 are counted.
    StepFrames(28, k32);  // 0.875 s before the measuring starts
    quality.StartCalc();
    StepFrames(5, k32);  // the sample at 33 / 32 s holds 5 frames
    EXPECT_FLOAT_EQ(quality.Samples()[0], 5 / (33.0f / 32));
    // Nine more samples make ten measured ones, so none of the preset 60s gets among the ten
    // slowest.
    Hold(9, k32);
    quality.CalcQualityLevel();
    // 4.85 with nine samples of 32: an average of 29.3, level 0 where a steady 32 gives level 1.
    EXPECT_EQ(quality.GetQualityLevel(), 0);
}

TEST_F(AutoSetGameQualityTest, WithoutStartCalcTheDecisionTakesTheEmptyBufferAsZero) {
    AutoSetGameQuality& quality = MakeQuality();
    StepFrames(1);
    EXPECT_EQ(quality.GetQualityLevel(), 2) << "the default level at start";
    quality.CalcQualityLevel();
    EXPECT_EQ(quality.GetQualityLevel(), 0);
}

TEST(AutoSetGameQualityRestartTest, TheStoredLevelIsAppliedAtTheNextStartBeforeAnyMeasurement) {
    // Declared first and so destroyed last: the directory outlives both engines that use the
    // settings file in it.
    test::TempDir dir;
    eng::EngineSettings settings;
    settings.settingsFile = dir.File("settings.db");
    {
        // The block ends the first engine before the second opens the same file. Level 1 differs
        // from the default 2, so finding it again shows that it came through the file.
        eng::Engine engine(settings);
        auto& quality = eng::SceneObject::Create("quality").AddComponent<AutoSetGameQuality>();
        engine.StepFrame(0.1f);
        quality.SetQualityLevel(1);
    }
    eng::Engine engine(settings);
    eng::SceneObject::Create("quality").AddComponent<AutoSetGameQuality>();
    EXPECT_EQ(eng::RenderSystem::Of(engine).Quality().Level(), 2) << "not before its start";
    engine.StepFrame(0.1f);
    EXPECT_EQ(eng::RenderSystem::Of(engine).Quality().Level(), 1);
}

TEST_F(AutoSetGameQualityTest, SetResolutionKeepsTheScreenRatioAndRemakesTheRoleCameraTextureAFrameLater) {
    GetEngine().GetScreen().SetResolution(1080, 2340, false);
    AutoSetGameQuality& quality = MakeQuality();
    eng::SceneObject& role = Spawn(AutoSetGameQuality::kRoleCameraName);
    role.AddComponent<eng::Camera>();
    auto& roleCamera = role.AddComponent<RenderTextureCamera>();
    int resized = 0;
    // Added before the first frame, so that the texture made at the camera's start is counted too.
    roleCamera.OnResize.AddListener([&resized] { ++resized; });
    StepFrames(1);
    ASSERT_EQ(resized, 1) << "its own texture at start";

    // A width of 300 is raised to 480 and the height follows the ratio: 480 x 2340 / 1080 = 1040.
    // The screen, windowed until now, becomes full screen.
    quality.SetResolution(300);
    const eng::Screen& screen = GetEngine().GetScreen();
    EXPECT_EQ(screen.Width(), 480);
    EXPECT_EQ(screen.Height(), 1040);
    EXPECT_TRUE(screen.FullScreen());
    EXPECT_TRUE(quality.ResolutionChanged());
    EXPECT_EQ(resized, 1);
    StepFrames(1);
    EXPECT_EQ(resized, 2);
    EXPECT_FALSE(quality.ResolutionChanged());
    EXPECT_EQ(roleCamera.RenderTexture()->Width(), 480);
    EXPECT_EQ(roleCamera.RenderTexture()->Height(), 1040);

    eng::Destroy(role);
    StepFrames(1);
    // The other end of the range: 20000 is cut to 10800, and 10800 x 1040 / 480 = 23400.
    quality.SetResolution(20000);
    EXPECT_EQ(screen.Width(), 10800);
    EXPECT_EQ(screen.Height(), 23400);
    StepFrames(1);  // without the camera the change is passed on to nobody
    EXPECT_FALSE(quality.ResolutionChanged());
}

TEST_F(AutoSetGameQualityTest, LosingFocusRaisesTheEventUnlessTheApplicationIsPaused) {
    MakeQuality();
    StepFrames(1);
    int raised = 0;
    // The event is static and outlives the test, while the listener writes to a local variable, so
    // it has to be removed before the test returns.
    const eng::ListenerId listener = AutoSetGameQuality::OnLostFocusEvent.AddListener([&raised] { ++raised; });
    GetEngine().NotifyFocus(false);
    GetEngine().NotifyFocus(true);
    EXPECT_EQ(raised, 1);
    GetEngine().NotifyPause(true);
    GetEngine().NotifyFocus(false);
    EXPECT_EQ(raised, 1);
    GetEngine().NotifyPause(false);
    // Focus was not regained since the loss during the pause, yet this call raises the event: what
    // counts is whether the application is paused at that moment.
    GetEngine().NotifyFocus(false);
    EXPECT_EQ(raised, 2);
    AutoSetGameQuality::OnLostFocusEvent.RemoveListener(listener);
}

}  // namespace
}  // namespace thimbra
