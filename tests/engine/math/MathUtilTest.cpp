/*
 * Checks the scalar helpers: rounding, sign, angle wrapping, repeating ranges, interpolation and
 * tolerant comparison. Most tests feed a table of inputs through a helper and compare with values
 * worked out by hand. The emphasis is on the edges, such as halves, values outside int, negative
 * inputs, empty ranges and t beyond 0 to 1.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "MathTestSupport.h"

namespace eng {
namespace {

TEST(MathUtilTest, RoundToEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float input, expected;
    };
    const Case cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {3.7f, 4}, {-3.2f, -3}, {7, 7},
    };
    for (const Case& c : cases) {
        // For -0.5 a result of -0.0 passes too, since it compares equal to 0.
        EXPECT_EQ(RoundToEven(c.input), c.expected) << c.input;
        EXPECT_EQ(RoundToEvenInt(c.input), static_cast<int>(c.expected)) << c.input;
    }
}

TEST(MathUtilTest, RoundToEvenIntSaturatesOutOfRangeValues) {
    EXPECT_EQ(RoundToEvenInt(1e10f), std::numeric_limits<int>::max());
    // 2^31 is one more than the largest int, and converting such a float with a plain cast is
    // undefined, so the helper has to saturate first. -2^31 on the next line is exactly the
    // smallest int and needs no clamping.
    EXPECT_EQ(RoundToEvenInt(2147483648.0f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToEvenInt(-2147483648.0f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToEvenInt(-1e10f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToEvenInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToEvenInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToEvenInt(2147483520.0f), 2147483520);  // the largest float below 2^31 still fits
}

TEST(MathUtilTest, SmallestPositiveIsTheDenormalMinimum) {
    EXPECT_EQ(SmallestPositive(), std::numeric_limits<float>::denorm_min());
    EXPECT_GT(SmallestPositive(), 0);
    EXPECT_LT(SmallestPositive(), std::numeric_limits<float>::min());
}

TEST(MathUtilTest, SignOfZeroIsPositive) {
    EXPECT_EQ(Sign(0), 1);
    // -0.0f is not less than zero, so it counts as positive; Sign has no zero result here.
    EXPECT_EQ(Sign(-0.0f), 1);
    EXPECT_EQ(Sign(3), 1);
    EXPECT_EQ(Sign(-1e-30f), -1);
}

TEST(MathUtilTest, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // The difference is brought into the range above -180 up to and including 180. 350 to 10 is
    // -340, which wraps to 20; 0 to 540 wraps to 180 and keeps the positive sign.
    const Case cases[] = {
        {10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {-720, 90, 90}, {45, 45, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.delta) << c.current << " " << c.target;

    // Results continue from the start angle and are not wrapped back: 350 + 20 * 0.5 = 360, not 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.25f), 5);
    // t is clamped to 1, so this is 10 - 20 = -10, the same direction as 350.
    EXPECT_FLOAT_EQ(LerpAngle(10, 350, 2), -10);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 20, 10), 360);
    // The remaining turn is 30, less than the step of 40, so the target comes back as it was
    // given: 20, not 380.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 20, 40), 20);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(20, 350, 5), 15);
}

TEST(MathUtilTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat(-1, 3) is 2, where fmod would give -1. PingPong folds a repeat over twice the length:
    // -1 wraps to 5 in 0 to 6, and 3 - |5 - 3| = 1.
    const Case cases[] = {
        {0, 3, 0, 0}, {2, 3, 2, 2}, {4, 3, 1, 2}, {7, 3, 1, 1}, {-1, 3, 2, 1}, {3, 3, 0, 3}, {6, 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(PingPong(c.t, c.length), c.pingPong) << c.t;
    }
    EXPECT_EQ(Repeat(5, 0), 0);  // no length to wrap into: no NaN
    EXPECT_EQ(PingPong(5, 0), 0);
}

TEST(MathUtilTest, InterpolationHelpers) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3);
    EXPECT_EQ(Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 10), 1);
    // A reversed range works as well: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_EQ(InverseLerp(2, 2, 2), 0);  // no range: no division by zero
    EXPECT_EQ(SmoothStep(0, 10, 0.5f), 5);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625.
    EXPECT_EQ(SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(SmoothStep(0, 10, 2), 10);
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(0, 10, 30), 10);
    EXPECT_EQ(MoveTowards(10, 0, 4), 6);
}

TEST(MathUtilTest, ApproximatelyIsRelativeForLargeValues) {
    EXPECT_TRUE(Approximately(1, 1 + 5e-6f));
    EXPECT_FALSE(Approximately(0, 2e-5f));
    // Floats near 1e6 are 0.0625 apart, so a fixed tolerance around 1e-5 would amount to exact
    // equality there. The allowed gap at this size lies between 2 and 64.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 2));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 64));
    EXPECT_TRUE(Approximately(-3, -3));
}

}  // namespace
}  // namespace eng
