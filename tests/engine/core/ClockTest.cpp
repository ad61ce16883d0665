/*
 * Drives a clock by hand, one BeginFrame per frame with the real seconds that passed, and checks
 * how game, unscaled and real time part ways. BeginFrame also returns how many physics steps the
 * frame owes.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace {

TEST(ClockTest, GameTimeIsScaledAndUnscaledIsNot) {
    eng::Clock clock;
    clock.SetTimeScale(0.5f);
    clock.BeginFrame(0.2f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(clock.Time(), 0.1f);
    EXPECT_FLOAT_EQ(clock.UnscaledTime(), 0.2f);
    EXPECT_FLOAT_EQ(clock.RealtimeSinceStartup(), 0.2f);
    EXPECT_EQ(clock.FrameCount(), 1);
}

TEST(ClockTest, FrameTimeIsCappedButRealTimeIsNot) {
    eng::Clock clock;
    clock.BeginFrame(2.0f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), eng::Clock::kMaxDeltaTime);
    EXPECT_FLOAT_EQ(clock.RealtimeSinceStartup(), 2.0f);
}

TEST(ClockTest, PhysicsStepsFollowGameTimeInFixedSteps) {
    struct Case {
        float scale;
        float frame;
        int frames;
        int expectedSteps;
    };
    // Scaled time adds up across frames and is cut into 0.02 s steps: 8 frames of 0.005 s make
    // 0.04 s, so 2 steps, though no single frame is long enough for one. Scale 0 never owes a
    // step.
    for (const Case& c : {Case{1, 0.02f, 50, 50}, Case{1, 0.005f, 8, 2}, Case{0.5f, 0.04f, 10, 10},
                          Case{0, 0.1f, 10, 0}, Case{1, 0.1f, 1, 5}}) {
        eng::Clock clock;
        clock.SetTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += clock.BeginFrame(c.frame);
        EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale << " frame " << c.frame;
    }
}

TEST(ClockTest, DuringAPhysicsStepDeltaTimeIsTheFixedStep) {
    eng::Clock clock;
    clock.BeginFrame(0.05f);
    clock.BeginFixedStep();
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
    // The first of the frame's steps ends at 0.02 s, so Time reads that rather than the frame's
    // 0.05 s.
    EXPECT_FLOAT_EQ(clock.Time(), 0.02f);
    clock.EndFixedStep();
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
}

}  // namespace
