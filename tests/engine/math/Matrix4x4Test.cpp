/*
 * Checks how transforms are built, composed, inverted and applied, and how the projection and view
 * matrices map points. The pose and point tables are shared by the TRS and inverse tests, which
 * compare a matrix with the same transform done by quaternion and vector operations. Vectors are
 * columns, so in a product the rightmost matrix acts first. View space has +z pointing forward,
 * and the projections send depth to -1 at the near plane and 1 at the far plane.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MathTestSupport.h"

namespace eng {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// No scale component may be zero, because the inverse test divides by them. The last pose mirrors
// z, which makes the determinant negative without making the matrix singular.
const Pose kPoses[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, -2, 3}, Quaternion::FromEuler(30, 45, 60), {2, 0.5f, 3}},
    {{-10, 4, 0.25f}, Quaternion::FromAngleAxis(170, Vector3{1, 2, -1}), {1, 1, -1}},
};
// The origin isolates the translation; the last point mixes all three axes.
const Vector3 kPoints[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -3, 7}};

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    for (const Pose& pose : kPoses) {
        const Matrix4x4 trs = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        EXPECT_TRUE(Near(trs, Matrix4x4::Translation(pose.position) * Matrix4x4::Rotation(pose.rotation) *
                                  Matrix4x4::Scaling(pose.scale)));
        for (const Vector3& p : kPoints) {
            const Vector3 expected = pose.position + pose.rotation * Scale(pose.scale, p);
            EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-4f));
            // A TRS matrix has the bottom row 0 0 0 1, so both point functions must agree on it.
            EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-4f));
            // A vector is scaled and rotated but not moved, so the position is absent from the
            // expectation.
            EXPECT_TRUE(Near(trs.MultiplyVector(p), pose.rotation * Scale(pose.scale, p), 1e-4f));
        }
    }
}

TEST(Matrix4x4Test, InverseOfTrsUndoesIt) {
    for (const Pose& pose : kPoses) {
        const Matrix4x4 trs = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        const Matrix4x4 inverse = trs.Inverse();
        EXPECT_TRUE(Near(trs * inverse, Matrix4x4::Identity(), 1e-5f));
        // The inverse of T * R * S undoes the steps in reverse: S inverse * R inverse * T inverse.
        // For the second pose the scale factors become 0.5, 2 and 1/3.
        const Matrix4x4 expected = Matrix4x4::Scaling({1 / pose.scale.x, 1 / pose.scale.y, 1 / pose.scale.z}) *
                                   Matrix4x4::Rotation(pose.rotation.Inverse()) *
                                   Matrix4x4::Translation(-pose.position);
        EXPECT_TRUE(Near(inverse, expected, 1e-5f));
        for (const Vector3& p : kPoints) EXPECT_TRUE(Near(inverse.MultiplyPoint(trs.MultiplyPoint(p)), p, 1e-4f));
    }
}

TEST(Matrix4x4Test, SingularMatrixHasTheZeroInverse) {
    // Flattening y gives a determinant of 0. The exact zero matrix is the signal for "no inverse",
    // instead of infinities or NaN.
    EXPECT_EQ(Matrix4x4::Scaling({1, 0, 1}).Inverse(), Matrix4x4::Zero());
    EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, LayoutIsColumnMajor) {
    const Matrix4x4 moved = Matrix4x4::Translation({7, 8, 9});
    // The element at (row, column) is m[row + 4 * column], so row 0 of column 3 is index 12.
    EXPECT_EQ(moved.m[12], 7);
    EXPECT_EQ(moved(1, 3), 8);
    EXPECT_EQ(moved.Column(3), (Vector4{7, 8, 9, 1}));
    const Matrix4x4 transposed = moved.Transposed();
    // Transposing swaps the indices: this is moved(2, 3), the z translation.
    EXPECT_EQ(transposed(3, 2), 9);
    EXPECT_EQ(transposed(2, 3), 0);
    EXPECT_EQ(transposed.Transposed(), moved);
    // A default-constructed matrix is identity, not zero.
    EXPECT_EQ(Matrix4x4{}, Matrix4x4::Identity());
    EXPECT_EQ((moved * Vector4{1, 1, 1, 0}), (Vector4{1, 1, 1, 0}));  // directions ignore the translation
}

TEST(Matrix4x4Test, RotationMatchesRotatingByTheQuaternion) {
    const Quaternion q = Quaternion::FromEuler(-20, 75, 10);
    const Matrix4x4 rotation = Matrix4x4::Rotation(q);
    for (const Vector3& p : kPoints) EXPECT_TRUE(Near(rotation.MultiplyVector(p), q * p, 1e-5f));
    // An absolute check beside the comparison above, which would still pass if the matrix and the
    // quaternion both turned the wrong way.
    EXPECT_TRUE(Near(Matrix4x4::Rotation(Quaternion::FromAngleAxis(90, Vector3::Up())).MultiplyVector(Vector3::Forward()),
                     Vector3::Right()));
}

TEST(Matrix4x4Test, PerspectiveMapsTheNearAndFarPlanes) {
    // 90 degrees of vertical view: the half-height of the view at depth d is d; twice as wide as high.
    const float nearPlane = 1, farPlane = 101, aspect = 2;
    const Matrix4x4 projection = Matrix4x4::Perspective(90, aspect, nearPlane, farPlane);
    struct Case {
        Vector3 view, ndc;
    };
    // The corner rows use x = 2 * depth and y = depth, the edges of the view. In the last row y is
    // 5 / 10 = 0.5 and z is (102 - 20.2) / 100 = 0.818, which shows that depth is not linear
    // between the planes.
    const Case cases[] = {
        {{0, 0, nearPlane}, {0, 0, -1}},
        {{0, 0, farPlane}, {0, 0, 1}},
        {{aspect * nearPlane, nearPlane, nearPlane}, {1, 1, -1}},
        {{-aspect * farPlane, -farPlane, farPlane}, {-1, -1, 1}},
        {{0, 5, 10}, {0, 0.5f, (102.0f - 202.0f / 10) / 100}},  // z/w = ((f+n) - 2fn/z) / (f-n)
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(projection.MultiplyPoint(c.view), c.ndc, 1e-5f)) << ::testing::PrintToString(c.view);
    }
    EXPECT_FLOAT_EQ((projection * Vector4{3, 2, 5, 1}).w, 5);  // clip w is the view depth
    // Depth 0 gives clip w = 0, so an unguarded perspective divide would produce infinities.
    const Vector3 onEyePlane = projection.MultiplyPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(onEyePlane.x) && std::isfinite(onEyePlane.y) && std::isfinite(onEyePlane.z));
}

TEST(Matrix4x4Test, OrthographicMapsTheViewBoxToTheUnitCube) {
    const Matrix4x4 projection = Matrix4x4::Orthographic(-4, 4, -3, 3, 0.5f, 10.5f);
    EXPECT_TRUE(Near(projection.MultiplyPoint({4, 3, 0.5f}), Vector3{1, 1, -1}));
    EXPECT_TRUE(Near(projection.MultiplyPoint({-4, -3, 10.5f}), Vector3{-1, -1, 1}));
    // x is 2 / 4 = 0.5, and 5.5 is midway between 0.5 and 10.5, so depth maps linearly to 0.
    EXPECT_TRUE(Near(projection.MultiplyPoint({2, 0, 5.5f}), Vector3{0.5f, 0, 0}));
    EXPECT_FLOAT_EQ((projection * Vector4{1, 2, 3, 1}).w, 1);
}

TEST(Matrix4x4Test, LookAtMovesTheWorldIntoTheCamerasView) {
    struct Case {
        Vector3 eye, target, world, view;
    };
    // The view position is the offset from the eye, expressed in the camera's axes. In the second
    // row (1, 2, 0) - (0, 0, -10) = (1, 2, 10), and the camera faces +z, so nothing turns.
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}},
        {{0, 0, -10}, {0, 0, 0}, {1, 2, 0}, {1, 2, 10}},
        // Looking down -x: the camera's right is world +z.
        {{5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}},
        {{5, 0, 0}, {0, 0, 0}, {5, 0, 1}, {1, 0, 0}},
        {{5, 0, 0}, {0, 0, 0}, {5, 1, 0}, {0, 1, 0}},
        // Straight down from above: forward still reaches the target.
        {{0, 8, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 8}},
        // Target at the eye: no turn, only the move.
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 4}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Matrix4x4::LookAt(c.eye, c.target).MultiplyPoint(c.world), c.view, 1e-5f))
            << "eye " << ::testing::PrintToString(c.eye) << " world " << ::testing::PrintToString(c.world);
    }
}

}  // namespace
}  // namespace eng
