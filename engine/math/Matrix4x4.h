#pragma once

#include "engine/assert/Assert.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {

// A 4x4 matrix acting on column vectors (M * v), stored column by column: element (row, column) is
// m[column * 4 + row], and m[12..14] holds the translation. A default matrix is the identity.
//
// View space is left-handed like the world: +x right, +y up, the camera looking down +z. The projections
// map it to clip space with x, y and z/w in [-1, 1]: the near plane goes to z/w = -1, the far plane to +1.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() { return {{}}; }
    static Matrix4x4 Translation(Vector3 offset);
    // The rotation matrix of a unit quaternion.
    static Matrix4x4 Rotation(Quaternion rotation);
    static Matrix4x4 Scaling(Vector3 scale);
    // Scales, then rotates, then translates: Translation(position) * Rotation(rotation) * Scaling(scale).
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    // Perspective projection; clip w is the view depth. Needs 0 < fovYDegrees < 180, aspect (width / height)
    // > 0 and 0 < nearPlane < farPlane.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Orthographic projection of the view box [left, right] x [bottom, top] x [nearPlane, farPlane]; clip w stays 1.
    // Needs left != right, bottom != top and nearPlane != farPlane.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane);
    // The world-to-view matrix of a camera at eye whose forward axis turns to target (Quaternion::LookRotation
    // rules: up kept as close as it can be; the identity turn when target is eye).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    constexpr float& operator()(int row, int column) { return m[Index(row, column)]; }
    constexpr float operator()(int row, int column) const { return m[Index(row, column)]; }
    constexpr Vector4 Column(int column) const {
        const int i = Index(0, column);
        return {m[i], m[i + 1], m[i + 2], m[i + 3]};
    }

    // A full transform of a point, divided by the resulting w (as projections need). A point with w = 0
    // (on the eye plane of a perspective) has no finite image and comes back undivided.
    Vector3 MultiplyPoint(Vector3 point) const;
    // An affine transform of a point: the bottom row is taken to be (0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // A direction: rotated and scaled, not translated.
    Vector3 MultiplyVector(Vector3 vector) const;

    // The inverse matrix; the zero matrix when this one is singular (determinant 0) and has none.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;

    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

private:
    static constexpr int Index(int row, int column) {
        ENG_ASSERT(row >= 0 && row < 4 && column >= 0 && column < 4, "Matrix4x4 row and column must be 0..3");
        return column * 4 + row;
    }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, Vector4 v);

// Element-wise within eps.
bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = kEpsilon);

}  // namespace eng
