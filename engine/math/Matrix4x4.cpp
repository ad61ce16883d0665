/*
 * Builds transform and projection matrices, applies them to points and vectors, and inverts,
 * transposes and compares them. Rotation, the projections, the matrix product and the inverse go
 * through GLM and are copied back by FromGlm, while the simpler builders and the vector products
 * work on the elements directly. Nothing is shared between calls, and each result is a new value.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/assert/Assert.h"
#include "engine/math/GlmConversions.h"

namespace eng {

Matrix4x4 Matrix4x4::Translation(Vector3 offset) {
    Matrix4x4 result;
    result(0, 3) = offset.x;
    result(1, 3) = offset.y;
    result(2, 3) = offset.z;
    return result;
}

Matrix4x4 Matrix4x4::Rotation(Quaternion rotation) { return FromGlm(glm::mat4_cast(ToGlm(rotation))); }

Matrix4x4 Matrix4x4::Scaling(Vector3 scale) {
    Matrix4x4 result;
    result(0, 0) = scale.x;
    result(1, 1) = scale.y;
    result(2, 2) = scale.z;
    return result;
}

// Built directly rather than as a product of three matrices: the rotation columns scaled, then the offset.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 result = Rotation(rotation);
    // Scaling column j by scale[j] equals multiplying by Scaling(scale) on the right, so the scale
    // acts along the object's own axes, before the turn. Column 3 is left out because it holds the
    // offset.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) result(row, column) *= scale[column];
    }
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    ENG_ASSERT(fovYDegrees > 0 && fovYDegrees < 180,
               "Perspective: the vertical field of view must be in (0, 180) degrees");
    ENG_ASSERT(aspect > 0, "Perspective: the aspect ratio (width / height) must be positive");
    ENG_ASSERT(nearPlane > 0 && nearPlane < farPlane, "Perspective: needs 0 < near plane < far plane");
    // LH_NO selects left-handed view space and depth -1 to 1. With near 1 and far 3, clip z is 2 *
    // depth - 3 and w is depth, so depth 1 gives -1/1 = -1 and depth 3 gives 3/3 = 1.
    return FromGlm(glm::perspectiveLH_NO(fovYDegrees * kDeg2Rad, aspect, nearPlane, farPlane));
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    ENG_ASSERT(left != right && bottom != top && nearPlane != farPlane,
               "Orthographic: the view box must not be flat (left != right, bottom != top, near != far)");
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, nearPlane, farPlane));
}

// The inverse of the camera's own placement: undo its position, then its turn.
Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // When target equals eye this is the identity, so the result only translates by -eye.
    const Quaternion cameraRotation = Quaternion::LookRotation(target - eye, up);
    return Rotation(cameraRotation.Inverse()) * Translation(-eye);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 result = *this * Vector4{point.x, point.y, point.z, 1};
    const Vector3 undivided{result.x, result.y, result.z};
    // A negative w is divided too: under a perspective, a point behind the eye comes back with x
    // and y mirrored.
    return result.w != 0 ? undivided / result.w : undivided;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    return MultiplyVector(point) + Vector3{m[12], m[13], m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * vector.x + a(0, 1) * vector.y + a(0, 2) * vector.z,
            a(1, 0) * vector.x + a(1, 1) * vector.y + a(1, 2) * vector.z,
            a(2, 0) * vector.x + a(2, 1) * vector.y + a(2, 2) * vector.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    const glm::mat4 matrix = ToGlm(*this);
    const float determinant = glm::determinant(matrix);
    // The isfinite test is needed because NaN == 0 is false, so a NaN or overflowed determinant
    // would otherwise reach glm::inverse.
    if (determinant == 0 || !std::isfinite(determinant)) return Zero();
    return FromGlm(glm::inverse(matrix));
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) result(row, column) = (*this)(column, row);
    }
    return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

Vector4 operator*(const Matrix4x4& matrix, Vector4 v) {
    // A v.w of 1 adds the translation column once, and 0 leaves it out.
    return matrix.Column(0) * v.x + matrix.Column(1) * v.y + matrix.Column(2) * v.z + matrix.Column(3) * v.w;
}

bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute: near 1000 neighbouring floats are about 6e-5 apart, so the
        // default eps accepts only equal values there.
        if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
    }
    return true;
}

}  // namespace eng
