#pragma once

#include <cmath>

#include "engine/assert/Assert.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/VectorAlgorithms.h"

namespace eng {

// A 3D vector: positions, directions, scales, Euler angles. y is up, +z forward, +x right.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    float Length() const { return std::sqrt(LengthSquared()); }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    // The unit vector in the same direction, or zero for a vector shorter than kEpsilon.
    Vector3 Normalized() const;

    constexpr float& operator[](int i) {
        ENG_ASSERT(i >= 0 && i < 3, "Vector3 index must be 0 (x), 1 (y) or 2 (z)");
        return i == 0 ? x : i == 1 ? y : z;
    }
    constexpr float operator[](int i) const {
        ENG_ASSERT(i >= 0 && i < 3, "Vector3 index must be 0 (x), 1 (y) or 2 (z)");
        return i == 0 ? x : i == 1 ? y : z;
    }

    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr bool operator==(Vector3, Vector3) = default;
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }

constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The usual component formula. In these left-handed axes Cross(Right, Up) is Forward, and Cross(a, b)
// points along the axis about which a positive turn takes a toward b.
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
inline Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
inline float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }

constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Moves current toward target by at most maxDelta and never past it.
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    return detail::MoveTowardsOf(current, target, maxDelta);
}

// v shortened to at most maxLength (a negative limit counts as 0).
inline Vector3 ClampLength(Vector3 v, float maxLength) { return detail::ClampLengthOf(v, maxLength); }

// d mirrored on the plane with unit normal n: d - 2 (d.n) n.
constexpr Vector3 Reflect(Vector3 d, Vector3 n) { return d - 2 * Dot(d, n) * n; }

// The part of v along onNormal (which need not be unit length); zero when onNormal is shorter than kEpsilon.
Vector3 Project(Vector3 v, Vector3 onNormal);
// The part of v across planeNormal: v without its projection on the normal.
inline Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// Unsigned angle in degrees, 0..180; 0 when either vector is shorter than kEpsilon.
float Angle(Vector3 from, Vector3 to);
// Angle(from, to), negative when axis points against Cross(from, to).
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

inline bool ApproxEqual(Vector3 a, Vector3 b, float eps = kEpsilon) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

constexpr Vector2 ToVector2(Vector3 v) { return {v.x, v.y}; }
constexpr Vector3 FromVector2(Vector2 v, float z = 0) { return {v.x, v.y, z}; }

inline Vector3 Vector3::Normalized() const { return detail::NormalizedOf(*this); }

}  // namespace eng
