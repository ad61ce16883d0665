/*
 * Checks the two-, three- and four-component vectors: normalising, angles, movement, projection,
 * interpolation, component arithmetic and indexing. Tables cover the three-component versions in
 * most detail, with spot checks for the other sizes. EXPECT_EQ marks results that must be exact,
 * such as reaching a target or returning zero, and Near is used where rounding is expected.
 * Vectors shorter than about 1e-5 are treated as having no direction, which shows in both the
 * normalising and the angle tests.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MathTestSupport.h"

namespace eng {
namespace {

TEST(VectorTest, NormalisingAVectorShorterThanEpsilonGivesZero) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // The limit applies to the length, not to the components: in the fourth row both nonzero
    // components are below 1e-5, yet the length is above it and the vector is normalised.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{6e-6f, 0, 6e-6f}, {0, 0, 0}},                      // length 8.5e-6
        {{8e-6f, 0, 8e-6f}, {0.70710678f, 0, 0.70710678f}},  // length 1.13e-5
        {{3, 0, -4}, {0.6f, 0, -0.8f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.input.Normalized(), c.expected)) << "input " << ::testing::PrintToString(c.input);
    }
    EXPECT_EQ((Vector2{1e-6f, 1e-6f}.Normalized()), Vector2::Zero());
    EXPECT_TRUE(Near(Vector2{0, -5}.Normalized(), Vector2{0, -1}));
    // The limit holds for four components too: the length 5e-6 is below it, and Vector4{} is the
    // zero vector.
    EXPECT_EQ((Vector4{0, 0, 0, 5e-6f}.Normalized()), Vector4{});
    EXPECT_TRUE(Near(Vector4{0, 0, 0, 2}.Normalized(), Vector4{0, 0, 0, 1}));
}

TEST(VectorTest, ReflectMirrorsOnTheNormal) {
    struct Case {
        Vector3 direction, normal, expected;
    };
    // The result is d - 2 * dot(d, n) * n with a unit normal. First row: the dot product is -1, so
    // (1, -1, 0) + 2 * (0, 1, 0) = (1, 1, 0).
    const Case cases[] = {
        {{1, -1, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, 5}, {0, 0, -1}, {0, 0, -5}},  // straight into the surface comes straight back
        {{2, 0, 3}, {0, 1, 0}, {2, 0, 3}},    // along the surface is unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(Reflect(c.direction, c.normal), c.expected);
    EXPECT_EQ(Reflect(Vector2{3, -2}, Vector2{0, 1}), (Vector2{3, 2}));
}

TEST(VectorTest, AngleIsUnsignedAndPreciseNearZero) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // The last two rows have no usable direction: a zero or too short vector gives 0, even where
    // the other vector is perpendicular.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {-2, 0, 0}, 180},
        {{0, 0, 3}, {0, 0, 1}, 0},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{1, 0, 0}, {1, 0, -1}, 45},
        {{1, 0, 0}, {1, 1e-4f, 0}, 1e-4f * kRad2Deg},  // acos of the cosine would round this to 0
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{5e-6f, 0, 0}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        // 1e-4 radians is about 0.0057 degrees, well above the tolerance of 1e-4, so an answer of
        // 0 fails that row. Above 1 degree the tolerance grows with the angle.
        EXPECT_NEAR(Angle(c.from, c.to), c.degrees, 1e-4f * std::fmax(1.0f, c.degrees))
            << ::testing::PrintToString(c.from) << " to " << ::testing::PrintToString(c.to);
    }
    // The short turn here is clockwise, but the result carries no sign.
    EXPECT_NEAR(Angle(Vector2{1, 0}, Vector2{-1, -1}), 135, 1e-4f);
}

TEST(VectorTest, SignedAngleSignFollowsTheAxis) {
    struct Case {
        Vector3 from, to, axis;
        float degrees;
    };
    // The sign is that of the axis dotted with cross(from, to). Forward cross right is up, so an
    // up axis gives +90 and a down axis -90.
    const Case cases[] = {
        // +90 about up takes forward to right, so that turn counts as positive about up.
        {Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90},
        {Vector3::Forward(), Vector3::Right(), Vector3::Down(), -90},
        {Vector3::Forward(), Vector3::Left(), Vector3::Up(), -90},
        {Vector3::Up(), Vector3::Forward(), Vector3::Right(), 90},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward(), 90},
        // An axis in the plane of the turn gives no sign information: the angle stays positive.
        {Vector3::Forward(), Vector3::Right(), Vector3::Forward(), 90},
    };
    for (const Case& c : cases) EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.degrees, 1e-4f);

    EXPECT_NEAR(SignedAngle(Vector2{1, 0}, Vector2{0, 1}), 90, 1e-4f);  // counter-clockwise
    EXPECT_NEAR(SignedAngle(Vector2{1, 0}, Vector2{0, -1}), -90, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vector2{0, 1}, Vector2{-1, -1}), 135, 1e-4f);
    // Opposite directions have a zero cross product, and the half turn is reported as positive.
    EXPECT_NEAR(SignedAngle(Vector2{1, 0}, Vector2{-1, 0}), 180, 1e-4f);
}

TEST(VectorTest, MoveTowardsNeverOvershoots) {
    const Vector3 start{0, 0, 0}, target{3, 4, 0};
    // The distance is 5, so a step of 2 covers 2/5 of the way: (3, 4) * 0.4 = (1.2, 1.6).
    EXPECT_TRUE(Near(MoveTowards(start, target, 2), Vector3{1.2f, 1.6f, 0}));
    // A step equal to the distance returns the target itself, without rounding.
    EXPECT_EQ(MoveTowards(start, target, 5), target);
    EXPECT_EQ(MoveTowards(start, target, 100), target);
    EXPECT_EQ(MoveTowards(target, target, -1), target);  // no division by the zero distance
    EXPECT_TRUE(Near(MoveTowards(Vector2{1, 1}, Vector2{1, 11}, 2.5f), Vector2{1, 3.5f}));
    EXPECT_EQ(MoveTowards(Vector2{1, 1}, Vector2{1, 2}, 2.5f), (Vector2{1, 2}));

    Vector3 walker = start;
    // Three steps reach 4.5 of the 5 units; the fourth is longer than the remaining 0.5 and lands
    // on the target. That is why exact equality holds despite rounding in the earlier steps.
    for (int step = 0; step < 4; ++step) walker = MoveTowards(walker, target, 1.5f);
    EXPECT_EQ(walker, target);
}

TEST(VectorTest, ClampLengthKeepsDirection) {
    EXPECT_TRUE(Near(ClampLength(Vector3{3, 4, 0}, 2.5f), Vector3{1.5f, 2, 0}));
    // A vector already within the limit comes back unchanged, bit for bit, with no rescaling.
    EXPECT_EQ(ClampLength(Vector3{3, 4, 0}, 10), (Vector3{3, 4, 0}));
    // A negative limit counts as 0; scaling by it would turn the vector round.
    EXPECT_EQ(ClampLength(Vector3{3, 4, 0}, -1), Vector3::Zero());
    EXPECT_TRUE(Near(ClampLength(Vector2{0, -8}, 2), Vector2{0, -2}));
}

TEST(VectorTest, ProjectSplitsAVectorAlongAndAcrossANormal) {
    const Vector3 v{2, 3, 4};
    // The projection is n * dot(v, n) / dot(n, n): 6 / 4 * 2 = 3.
    EXPECT_TRUE(Near(Project(v, Vector3{0, 2, 0}), Vector3{0, 3, 0}));  // the normal need not be unit
    EXPECT_TRUE(Near(ProjectOnPlane(v, Vector3{0, 2, 0}), Vector3{2, 0, 4}));
    EXPECT_TRUE(Near(Project(v, Vector3{1, 1, 0}), Vector3{2.5f, 2.5f, 0}));
    // A zero normal would divide by zero. Returning zero here and v from ProjectOnPlane keeps the
    // two parts adding up to v.
    EXPECT_EQ(Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(ProjectOnPlane(v, Vector3::Zero()), v);
}

TEST(VectorTest, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a{0, 10, 0}, b{10, 20, -10};
    // Each component is a + (b - a) * t: for y, 10 + 10 * 0.25 = 12.5. These values are exact in
    // float, so == is enough.
    EXPECT_EQ(Lerp(a, b, 0.25f), (Vector3{2.5f, 12.5f, -2.5f}));
    EXPECT_EQ(Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Lerp(a, b, -1), a);
    EXPECT_EQ(LerpUnclamped(a, b, 1.5f), (Vector3{15, 25, -15}));
    EXPECT_EQ(Lerp(Vector2{0, 0}, Vector2{4, 8}, 2), (Vector2{4, 8}));
    // w is blended like the other components: 1 + 2 * -0.5 = 0.
    EXPECT_EQ(LerpUnclamped(Vector4{0, 0, 0, 1}, Vector4{2, 2, 2, 3}, -0.5f), (Vector4{-1, -1, -1, 0}));
}

TEST(VectorTest, ComponentOperations) {
    Vector3 v{1, -2, 3};
    v += Vector3{1, 1, 1};
    v *= 2;
    // (1, -2, 3) + (1, 1, 1) = (2, -1, 4), then doubled.
    EXPECT_EQ(v, (Vector3{4, -2, 8}));
    // -v / 2 is (-2, 1, -4); adding 3 to the components gives (1, 4, -1), and subtracting up
    // lowers y to 3.
    EXPECT_EQ(-v / 2 + 3 * Vector3::One() - Vector3::Up(), (Vector3{1, 3, -1}));
    EXPECT_EQ(Scale(Vector3{1, 2, 3}, Vector3{-1, 0, 2}), (Vector3{-1, 0, 6}));
    EXPECT_EQ(Min(Vector3{1, 5, -3}, Vector3{2, 4, -4}), (Vector3{1, 4, -4}));
    EXPECT_EQ(Max(Vector2{1, 5}, Vector2{2, 4}), (Vector2{2, 5}));
    // Fixes the handedness of the cross product, on which the signs of signed angles depend.
    EXPECT_EQ(Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_FLOAT_EQ(Distance(Vector3{1, 1, 1}, Vector3{3, 1, -3}), std::sqrt(20.0f));
    EXPECT_FLOAT_EQ(Dot(Vector4{1, 2, 3, 4}, Vector4{4, 3, 2, 1}), 20);
    EXPECT_FLOAT_EQ((Vector4{1, 1, 1, 1}.Length()), 2);
    EXPECT_NE(v, Vector3::Zero());

    Vector3 indexed{7, 8, 9};
    // Indexing gives a reference, so the write changes z, and the sum below is 7 + 8 - 1 = 14.
    indexed[2] = -1;
    EXPECT_EQ(indexed[0] + indexed[1] + indexed[2], 14);
    EXPECT_EQ(ToVector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
    EXPECT_EQ(FromVector2(Vector2{1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(FromVector2(Vector2{1, 2}, 5), (Vector3{1, 2, 5}));
}

TEST(VectorTest, ApproxEqualIsPerComponent) {
    // Two components are off by 5e-6, and both stay within the default tolerance of 1e-5.
    EXPECT_TRUE(ApproxEqual(Vector3{1, 2, 3}, Vector3{1 + 5e-6f, 2, 3 - 5e-6f}));
    EXPECT_FALSE(ApproxEqual(Vector3{1, 2, 3}, Vector3{1, 2, 3.001f}));
    EXPECT_TRUE(ApproxEqual(Vector3{1, 2, 3}, Vector3{1, 2, 3.001f}, 0.01f));
    EXPECT_FALSE(ApproxEqual(Vector2{0, 0}, Vector2{0, 1e-4f}));
}

TEST(VectorDeathTest, AnIndexOutOfRangeEndsTheProcessNamingTheValidOnes) {
    // In this style the child process starts the test program afresh and runs up to the death
    // statement, which avoids forking with other threads in unknown states.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Vector3 v{1, 2, 3};
    // The text is a regular expression matched against the child's error output, so literal
    // parentheses need a backslash, doubled inside a C++ string. The write happens in the child
    // and leaves v here untouched.
    EXPECT_DEATH(v[3] = 0, "Vector3 index must be 0 \\(x\\), 1 \\(y\\) or 2 \\(z\\)");
    // A negative index must be caught as well as one that is too large.
    EXPECT_DEATH(v[-1] = 0, "Vector3 index must be");
    const Vector4 w{1, 2, 3, 4};
    // w is const, so this covers reading through the const operator; the cast discards the unused
    // value.
    EXPECT_DEATH((void)w[4], "Vector4 index must be");
}

}  // namespace
}  // namespace eng
