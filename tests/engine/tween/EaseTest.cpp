/*
 * Checks the easing curves at points worked out by hand, then the properties that hold for the
 * curves at their ends and under mirroring. A table drives the first test and reaches each listed
 * curve twice, through its own function and through ApplyEase with the enum value, so a wrong
 * formula and a wrong dispatch show up apart. The end points and out-of-range progress go through
 * ApplyEase alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using eng::Ease;

// One row ties an enum value to the function ApplyEase must pick for it, with one sample of the
// curve.
struct EaseCase {
    Ease ease;
    float (*function)(float);
    // In-out rows sample at 0.25 or 0.75, because a symmetric in-out curve gives 0.5 at the middle
    // whatever its power.
    float t;
    float expected;  // worked out by hand from the curve's formula
};

// Back: c = 1.70158, in-out c' = 1.525 c; Elastic: period 1/3 (in-out 0.45); Bounce: 7.5625 t^2 pieces.
const EaseCase kCases[] = {
    {Ease::Linear, eng::ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, eng::ease::InSine, 0.5f, 0.29289322f},          // 1 - cos(pi/4)
    {Ease::OutSine, eng::ease::OutSine, 0.5f, 0.70710678f},        // sin(pi/4)
    {Ease::InOutSine, eng::ease::InOutSine, 0.25f, 0.14644661f},   // (1 - cos(pi/4)) / 2
    {Ease::InQuad, eng::ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, eng::ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, eng::ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, eng::ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, eng::ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, eng::ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, eng::ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, eng::ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, eng::ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, eng::ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, eng::ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, eng::ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, eng::ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, eng::ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, eng::ease::InExpo, 0.5f, 0.03125f},             // 2^-5
    {Ease::OutExpo, eng::ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, eng::ease::InOutExpo, 0.25f, 0.015625f},     // 2^-5 / 2
    {Ease::InCirc, eng::ease::InCirc, 0.5f, 0.13397460f},          // 1 - sqrt(3/4)
    {Ease::OutCirc, eng::ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, eng::ease::InOutCirc, 0.25f, 0.06698730f},   // (1 - sqrt(3/4)) / 2
    {Ease::InBack, eng::ease::InBack, 0.5f, -0.0876975f},          // 2.70158/8 - 1.70158/4
    {Ease::OutBack, eng::ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, eng::ease::InOutBack, 0.25f, -0.0996818f},   // (1/4)(3.5949095/2 - 2.5949095)/2
    {Ease::InElastic, eng::ease::InElastic, 0.5f, -0.015625f},     // -2^-5 sin(-5.75 * 2pi/3) = -2^-5 / 2
    {Ease::OutElastic, eng::ease::OutElastic, 0.5f, 1.015625f},    // 2^-5 sin(4.25 * 2pi/3) + 1
    {Ease::InBounce, eng::ease::InBounce, 0.5f, 0.234375f},        // 1 - OutBounce(0.5)
    {Ease::OutBounce, eng::ease::OutBounce, 0.2f, 0.3025f},        // first arc: 7.5625 * 0.04
    {Ease::OutBounce, eng::ease::OutBounce, 0.5f, 0.765625f},      // second arc
    {Ease::InOutBounce, eng::ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(EaseTest, CurvesMatchHandComputedValues) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "ease " << int(c.ease) << " at " << c.t);
        EXPECT_NEAR(c.function(c.t), c.expected, 2e-6f);
        EXPECT_NEAR(eng::ApplyEase(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsItsProgress) {
    // Walks the enum by number, so the values must be contiguous from 0 with InOutBounce last; an
    // ease added after it would not be visited.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        const Ease ease = Ease(i);
        SCOPED_TRACE(i);
        // Exact comparison on purpose: a bare 1 - 2^(-10t) gives 0.99902 at t = 1, and a tween
        // ending there would stop short of its target.
        EXPECT_EQ(eng::ApplyEase(ease, 0), 0.0f);
        EXPECT_EQ(eng::ApplyEase(ease, 1), 1.0f);
        EXPECT_EQ(eng::ApplyEase(ease, -2), 0.0f);
        EXPECT_EQ(eng::ApplyEase(ease, 3), 1.0f);
        // Comparisons with NaN are false, so a clamp that tests only t < 0 and t > 1 would let it
        // through; it has to count as no progress.
        EXPECT_EQ(eng::ApplyEase(ease, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, InAndOutAreMirrorImages) {
    for (float t : {0.1f, 0.35f, 0.8f}) {
        // For example OutCubic(0.1) = 1 - 0.9^3 = 0.271.
        EXPECT_NEAR(eng::ease::OutCubic(t), 1 - eng::ease::InCubic(1 - t), 1e-6f);
        EXPECT_NEAR(eng::ease::OutBounce(t), 1 - eng::ease::InBounce(1 - t), 1e-6f);
        // An in-out curve is its own mirror image: its values at t and 1 - t add up to 1.
        EXPECT_NEAR(eng::ease::InOutSine(t), 1 - eng::ease::InOutSine(1 - t), 1e-6f);
    }
}

}  // namespace
