/*
 * Checks curve evaluation against values worked out by hand: Hermite segments between keys,
 * constant steps, and wrapping outside the keys. A key is given as time, value, incoming tangent
 * and outgoing tangent, so a segment uses the outgoing tangent of its left key and the incoming
 * one of its right key.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"

namespace {

using eng::AnimationCurve;
using eng::CurveWrap;
using eng::Keyframe;

// Hermite basis at s = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125; at s = 0.25:
// h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
TEST(AnimationCurveTest, SegmentsAreHermiteCurvesThroughTheKeys) {
    const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);

    const AnimationCurve sloped({{0, 0, 0, 2}, {1, 1, 2, 0}});
    // The two slopes add 0.28125 and take away 0.09375, which gives 0.34375.
    EXPECT_FLOAT_EQ(sloped.Evaluate(0.25f), 0.15625f + 2 * 0.140625f - 2 * 0.046875f);

    // Tangents are per time unit: a segment of length 2 scales them by 2 (m0 = 6, m1 = 2).
    const AnimationCurve wide({{1, 2, 0, 3}, {3, 6, 1, 0}});
    // Adds up to 1 + 0.75 + 3 - 0.25 = 4.5.
    EXPECT_FLOAT_EQ(wide.Evaluate(2), 0.5f * 2 + 0.125f * 6 + 0.5f * 6 - 0.125f * 2);
    EXPECT_FLOAT_EQ(wide.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(wide.Evaluate(3), 6);
}

TEST(AnimationCurveTest, LinearAndEaseInOutFactories) {
    const AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 5);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 4);
    const AnimationCurve eased = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(eased.Evaluate(0.25f), 0.15625f);
}

TEST(AnimationCurveTest, AnInfiniteTangentHoldsTheValueUntilTheNextKey) {
    const float step = std::numeric_limits<float>::infinity();
    const AnimationCurve stepped({{0, 1, 0, step}, {1, 3, 0, 0}, {2, 0, 0, 0}});
    // The outgoing tangent of the left key is infinite, so the segment is not blended at all; the
    // jump comes exactly at the next key.
    EXPECT_EQ(stepped.Evaluate(0.99f), 1);
    EXPECT_EQ(stepped.Evaluate(1), 3);
    EXPECT_LT(stepped.Evaluate(1.5f), 3);
}

TEST(AnimationCurveTest, OutsideItsKeysTheCurveClampsLoopsOrPingPongs) {
    // Runs from time 1 to 3 at 2 units per time unit, and clamps until a wrap is set. Looping
    // takes 3.5 back to time 1.5, value 1; ping-pong mirrors it to 2.5, value 3.
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 4);
    EXPECT_EQ(curve.Evaluate(-5), 0);
    EXPECT_EQ(curve.Evaluate(10), 4);
    curve.SetPostWrap(CurveWrap::Loop);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 1);  // 1.5 into the next pass
    curve.SetPostWrap(CurveWrap::PingPong);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 3);  // 0.5 back from the end
    curve.SetPreWrap(CurveWrap::Loop);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3);  // half a time unit before the start: 1.5 into the last pass
}

TEST(AnimationCurveTest, KeysAreSortedAndTimesStayUnique) {
    AnimationCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}, {2, 99, 0, 0}});
    ASSERT_EQ(curve.Keys().size(), 2u);
    // Of two keys with the same time the first one given stays, so the value is 20 and not 99.
    EXPECT_EQ(curve.Keys()[1].value, 20);
    EXPECT_EQ(curve.AddKey({1, 10, 0, 0}), 1);
    // A time that is already taken is refused with -1, and the existing key keeps its value.
    EXPECT_EQ(curve.AddKey({1, 11, 0, 0}), -1);
    EXPECT_EQ(curve.Keys()[1].value, 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
    // A curve without keys gives 0, and one with a single key gives that key's value at other
    // times too.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_EQ(AnimationCurve({{5, 7, 0, 0}}).Evaluate(-1), 7);
}

}  // namespace
