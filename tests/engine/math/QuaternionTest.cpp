/*
 * Fixes the rotation conventions and checks the quaternion operations against them. Positive 90
 * degree turns take forward to right about up, up to forward about right, and right to up about
 * forward; the later tests build on these. Angles are in degrees, and a product applies its
 * right-hand factor first. Most comparisons go through Near, which treats q and -q as equal
 * because they are the same rotation, while EXPECT_EQ is kept for results that must be exact, such
 * as identity fallbacks.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MathTestSupport.h"

namespace eng {
namespace {

// Gives the tests a turn about one known axis, so the expected results of blending or combining
// turns are plain sums of degrees.
Quaternion AboutUp(float degrees) { return Quaternion::FromAngleAxis(degrees, Vector3::Up()); }

TEST(QuaternionTest, PositiveTurnsFollowTheAxisRule) {
    struct Case {
        Vector3 axis;
        float degrees;
        Vector3 input, expected;
    };
    const Case cases[] = {
        {Vector3::Up(), 90, Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), 90, Vector3::Right(), Vector3::Back()},
        {Vector3::Up(), -90, Vector3::Forward(), Vector3::Left()},
        {Vector3::Up(), 180, Vector3::Forward(), Vector3::Back()},
        {Vector3::Right(), 90, Vector3::Up(), Vector3::Forward()},
        {Vector3::Right(), 90, Vector3::Forward(), Vector3::Down()},
        {Vector3::Forward(), 90, Vector3::Right(), Vector3::Up()},
        {Vector3{0, 5, 0}, 45, Vector3{0, 0, 2}, Vector3{std::sqrt(2.0f), 0, std::sqrt(2.0f)}},  // axis of any length
        {Vector3::Zero(), 90, Vector3::Forward(), Vector3::Forward()},  // no axis: no turn
    };
    // The input is not normalised, and a rotation keeps its length: (0, 0, 2) turned by 45 degrees
    // has the components 2 * sin 45 = 2 * cos 45 = 1.414.
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::FromAngleAxis(c.degrees, c.axis) * c.input, c.expected))
            << c.degrees << " about " << ::testing::PrintToString(c.axis);
    }
}

TEST(QuaternionTest, EulerAnglesApplyZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // In each case another order of the same two turns gives a different result.
    const Case cases[] = {
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},   // y first would give right
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},       // y first would give back
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // x first would give up
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::FromEuler(c.euler) * c.input, c.expected))
            << "euler " << ::testing::PrintToString(c.euler);
    }
    // The z turn stands on the right because the right-hand factor acts first.
    const Quaternion composed = Quaternion::FromAngleAxis(50, Vector3::Up()) *
                                Quaternion::FromAngleAxis(30, Vector3::Right()) *
                                Quaternion::FromAngleAxis(70, Vector3::Forward());
    EXPECT_TRUE(Near(Quaternion::FromEuler(30, 50, 70), composed));
}

TEST(QuaternionTest, ToEulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 euler, canonical;
    };
    // Angles come back from 0 up to 360, so -30 becomes 330 and 400 becomes 40. The x angle stays
    // within 90 degrees of level, which here means 0 to 90 or 270 to 360. The row with 89 is close
    // to the lock but must still keep y and z apart.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 50, 70}, {30, 50, 70}},
        {{10, 200, 300}, {10, 200, 300}},
        {{300, 45, 10}, {300, 45, 10}},
        {{-30, 400, -10}, {330, 40, 350}},
        {{89, 120, 33}, {89, 120, 33}},
        {{180, 0, 0}, {0, 180, 180}},  // the same turn, with x kept within +-90
    };
    for (const Case& c : cases) {
        const Vector3 euler = Quaternion::FromEuler(c.euler).ToEuler();
        EXPECT_TRUE(Near(euler, c.canonical, 2e-3f)) << "from " << ::testing::PrintToString(c.euler) << " got "
                                                      << ::testing::PrintToString(euler);
    }
}

TEST(QuaternionTest, ToEulerAtTheGimbalLockPutsTheTurnIntoY) {
    // With x at 90 the z turn acts like a negative turn about up, and with x at 270 like a
    // positive one, so y and z cannot be told apart.
    const Vector3 lockedCases[] = {{90, 30, 40}, {270, 30, 40}, {90, 0, 0}};
    for (const Vector3& input : lockedCases) {
        const Quaternion q = Quaternion::FromEuler(input);
        const Vector3 euler = q.ToEuler();
        EXPECT_EQ(euler.z, 0) << ::testing::PrintToString(input);
        // Many angle triples describe a locked rotation, so the rotation is compared and not the
        // input angles.
        EXPECT_TRUE(Near(Quaternion::FromEuler(euler), q, 1e-4f)) << ::testing::PrintToString(input);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(euler[axis], 0);
            EXPECT_LT(euler[axis], 360);
        }
    }
    // Only y - z matters at x = 90: 30 - 40 = -10, reported as 350.
    EXPECT_TRUE(Near(Quaternion::FromEuler(90, 30, 40).ToEuler(), Vector3{90, 350, 0}, 1e-3f));
}

TEST(QuaternionTest, LookRotationTurnsForwardToTheDirection) {
    const Vector3 eye{1, 2, 3}, target{4, 2, 7};
    const Quaternion atTarget = Quaternion::LookRotation(target - eye);
    // The offset is (3, 0, 4) with length 5, hence (0.6, 0, 0.8).
    EXPECT_TRUE(Near(atTarget * Vector3::Forward(), Vector3{0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(atTarget * Vector3::Up(), Vector3::Up()));

    const Quaternion upward = Quaternion::LookRotation(Vector3{0, 1, 1});
    EXPECT_TRUE(Near(upward * Vector3::Forward(), Vector3{0, 0.70710678f, 0.70710678f}));
    // Forward has to be met exactly, so up gives way: it tilts back by 45 degrees and stays
    // perpendicular, while right remains level.
    EXPECT_TRUE(Near(upward * Vector3::Up(), Vector3{0, 0.70710678f, -0.70710678f}));
    EXPECT_TRUE(Near(upward * Vector3::Right(), Vector3::Right()));

    // The second argument chooses the roll: the view direction is unchanged, but the top now
    // points right.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    EXPECT_TRUE(Near(rolled * Vector3::Forward(), Vector3::Forward()));
    EXPECT_TRUE(Near(rolled * Vector3::Up(), Vector3::Right()));

    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3{-1, 0, 0}), AboutUp(-90)));
}

TEST(QuaternionTest, LookRotationHandlesDegenerateDirections) {
    // A zero direction gives nothing to face, so the result is exactly identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Straight up or down leaves no way to keep the up axis; forward still reaches the direction.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3{0, 3, 0}) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(), Vector3::Down()));
    // A zero up vector gives no roll to aim for. Only forward is checked, so the roll in this case
    // is not part of what the test promises.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right(), Vector3::Zero()) * Vector3::Forward(),
                     Vector3::Right()));
}

TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90},
        {Vector3{0, 0, 2}, Vector3{1, 1, 0}, 90},
        {Vector3::Forward(), Vector3::Back(), 180},
        {Vector3::Right(), Vector3::Left(), 180},
        {Vector3::Up(), Vector3{0, 4, 0}, 0},
    };
    for (const Case& c : cases) {
        const Quaternion turn = Quaternion::FromToRotation(c.from, c.to);
        // Both sides are normalised because the turn does not change length: in the second row the
        // lengths are 2 and 1.414.
        EXPECT_TRUE(Near(turn * c.from.Normalized(), c.to.Normalized()))
            << ::testing::PrintToString(c.from) << " to " << ::testing::PrintToString(c.to);
        // The direction check alone would accept an extra twist about the target direction; the
        // angle from identity rules it out.
        EXPECT_NEAR(Angle(Quaternion::Identity(), turn), c.degrees, 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, SlerpTakesTheShortWayAtConstantSpeed) {
    const Quaternion identity = Quaternion::Identity();
    EXPECT_TRUE(Near(Slerp(identity, AboutUp(90), 0.5f), AboutUp(45)));
    // Constant speed means a quarter of t is a quarter of the angle: 120 * 0.25 = 30.
    EXPECT_TRUE(Near(Slerp(identity, AboutUp(120), 0.25f), AboutUp(30)));
    // -q is the same rotation as q, and 350 degrees is -10: both halfway points are the short ones.
    const Quaternion negated = AboutUp(90);
    // Blending the raw components towards -q would go the long way round, so the sign has to be
    // flipped first.
    EXPECT_TRUE(Near(Slerp(identity, Quaternion{-negated.x, -negated.y, -negated.z, -negated.w}, 0.5f), AboutUp(45)));
    EXPECT_TRUE(Near(Slerp(identity, AboutUp(350), 0.5f), AboutUp(-5)));

    // Slerp holds t within 0 to 1, while SlerpUnclamped carries on past the end: 40 * 2 = 80.
    EXPECT_TRUE(Near(Slerp(identity, AboutUp(40), 2), AboutUp(40)));
    EXPECT_TRUE(Near(Slerp(identity, AboutUp(40), -1), identity));
    EXPECT_TRUE(Near(SlerpUnclamped(identity, AboutUp(40), 2), AboutUp(80)));
    // The usual slerp weights divide by a sine that approaches 0 here. The tolerance is still fine
    // enough to tell 10.005 from either end.
    EXPECT_TRUE(Near(Slerp(AboutUp(10), AboutUp(10.01f), 0.5f), AboutUp(10.005f)));  // nearly equal ends
}

TEST(QuaternionTest, LerpIsNormalisedAndTakesTheShortWay) {
    const Quaternion identity = Quaternion::Identity();
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const Quaternion q = Lerp(identity, AboutUp(120), t);
        // Without normalising, the blend at t = 0.5 would have the components 0.433 and 0.75 and a
        // squared length of 0.75.
        EXPECT_NEAR(Dot(q, q), 1, 1e-6f) << "t " << t;
    }
    EXPECT_TRUE(Near(Lerp(identity, AboutUp(90), 0.5f), AboutUp(45)));
    EXPECT_TRUE(Near(Lerp(identity, AboutUp(350), 0.5f), AboutUp(-5)));
    EXPECT_TRUE(Near(Lerp(identity, AboutUp(90), 3), AboutUp(90)));
    // Not constant in speed: a quarter of the way falls short of a quarter of the angle.
    EXPECT_LT(Angle(identity, Lerp(identity, AboutUp(120), 0.25f)), 29.0f);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::FromEuler(20, 130, -40);
    const Vector3 v{1, -2, 3};
    EXPECT_TRUE(Near(q.Inverse() * (q * v), v));
    EXPECT_TRUE(Near(q * q.Inverse(), Quaternion::Identity()));
    EXPECT_TRUE(Near(AboutUp(70).Inverse(), AboutUp(-70)));
    // A zero quaternion is no rotation and cannot be divided by its length, so both functions fall
    // back to identity.
    EXPECT_EQ((Quaternion{0, 0, 0, 0}.Inverse()), Quaternion::Identity());
    EXPECT_EQ((Quaternion{0, 0, 0, 0}.Normalized()), Quaternion::Identity());
    // Scaled to unit length, y = w = 0.7071, a half angle of 45 degrees.
    EXPECT_TRUE(Near(Quaternion{0, 2, 0, 2}.Normalized(), AboutUp(90)));
}

TEST(QuaternionTest, ProductAppliesTheRightHandRotationFirst) {
    const Quaternion yaw = AboutUp(90);
    const Quaternion pitch = Quaternion::FromAngleAxis(90, Vector3::Right());
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward())));
    // Pitch takes forward to down and yaw leaves down alone. In the other order yaw takes forward
    // to right, the pitch axis, which pitch leaves alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    const Quaternion q = Quaternion::FromEuler(10, 20, 30);
    // 270 degrees one way is 90 the other. For the 0.01 degree row the cosine of the half angle
    // rounds to 1 in float, so an arc cosine would report 0.
    const Case cases[] = {
        {Quaternion::Identity(), AboutUp(90), 90},
        {AboutUp(30), AboutUp(100), 70},
        {Quaternion::Identity(), AboutUp(270), 90},
        {q, Quaternion{-q.x, -q.y, -q.z, -q.w}, 0},
        {q, q * Quaternion::FromAngleAxis(0.01f, Vector3::Right()), 0.01f},
        {q, q * Quaternion::FromAngleAxis(180, Vector3{1, 1, 0}), 180},
    };
    // The tolerance is 0.002 degrees up to an angle of 1 and grows in proportion above it: 0.36 at
    // 180.
    for (const Case& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 2e-3f * std::fmax(1.0f, c.degrees));
}

TEST(QuaternionTest, RotateTowardsStopsAtTheTarget) {
    EXPECT_TRUE(Near(RotateTowards(Quaternion::Identity(), AboutUp(90), 30), AboutUp(30)));
    // Exact equality: a step larger than the remaining 90 degrees returns the target itself.
    EXPECT_EQ(RotateTowards(Quaternion::Identity(), AboutUp(90), 200), AboutUp(90));
    // -20 and 340 degrees are the same turn with opposite quaternion signs, so there is no angle
    // left to cover.
    EXPECT_TRUE(Near(RotateTowards(AboutUp(-20), AboutUp(340), 5), AboutUp(340)));  // already there
    Quaternion turning = Quaternion::Identity();
    // Four steps of 25 cover the 100 degrees; the fifth must leave the result in place.
    for (int step = 0; step < 5; ++step) turning = RotateTowards(turning, AboutUp(-100), 25);
    EXPECT_TRUE(Near(turning, AboutUp(-100)));
}

TEST(QuaternionTest, ToAngleAxisGivesAUnitAxis) {
    // Starts at a value the call must overwrite.
    float degrees = -1;
    Vector3 axis;
    Quaternion::FromAngleAxis(60, Vector3{0, 0, 2}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 60, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3::Forward()));

    // Identity has no axis of its own, so right is the fixed answer. The variables still hold 60
    // and forward from the call above, so outputs left unwritten would be noticed.
    Quaternion::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0);
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(QuaternionTest, ApproxEqualCountsTheNegatedQuaternionAsEqual) {
    const Quaternion q = Quaternion::FromEuler(10, 20, 30);
    EXPECT_TRUE(ApproxEqual(q, Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // Flipping the sign of w alone gives the inverse rotation, not the same one.
    EXPECT_FALSE(ApproxEqual(q, Quaternion{q.x, q.y, q.z, -q.w}));
    EXPECT_FALSE(ApproxEqual(q, Quaternion::FromEuler(10, 20, 30.1f)));
    EXPECT_NE(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));  // == is exact
}

}  // namespace
}  // namespace eng
