#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Vector3.h"

namespace eng {

// A rotation as a unit quaternion (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2).
// A positive turn follows the rotation rule of the axes: +90 about y takes forward (+z) to right (+x),
// +90 about x takes up (+y) to forward (+z), +90 about z takes right (+x) to up (+y).
// Every factory returns a unit quaternion; rotating vectors and building matrices assume one.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Euler angles in degrees, applied z first, then x, then y:
    // FromEuler(e) = FromAngleAxis(e.y, Up) * FromAngleAxis(e.x, Right) * FromAngleAxis(e.z, Forward).
    static Quaternion FromEuler(Vector3 degrees);
    static Quaternion FromEuler(float xDegrees, float yDegrees, float zDegrees);
    // A turn about axis (any length); the identity for an axis shorter than kEpsilon.
    static Quaternion FromAngleAxis(float degrees, Vector3 axis);
    // The rotation that turns the forward axis to forward and keeps its up axis as close to up as it can.
    // A zero forward gives the identity; a forward parallel to up gives the shortest turn to it.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The shortest turn that takes the direction of from to that of to; the identity when either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Euler angles in degrees, each in [0, 360), such that FromEuler(ToEuler()) is this rotation.
    // x comes out in [0, 90] or [270, 360); when x is +-90 (gimbal lock) z is 0 and y carries the turn.
    Vector3 ToEuler() const;
    // The turn as an angle in [0, 360] degrees about a unit axis; the identity gives 0 about Right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // The opposite rotation; the identity for a zero quaternion.
    Quaternion Inverse() const;
    // This quaternion scaled to unit length; the identity for one shorter than kEpsilon.
    Quaternion Normalized() const;

    friend constexpr bool operator==(Quaternion, Quaternion) = default;
};

// The rotation b followed by a (as with matrices, the right-hand one applies first).
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// v rotated by the unit quaternion q, q v q* written without building the conjugate.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Cross(axis, v);
    return v + q.w * t + Cross(axis, t);
}

constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The angle in degrees, 0..180, of the turn that takes rotation a to rotation b.
float Angle(Quaternion a, Quaternion b);

// Spherical interpolation at constant angular speed, the short way round; Slerp clamps t to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
// Normalised linear interpolation the short way round, t clamped to [0, 1]: cheaper than Slerp, not
// constant in speed.
Quaternion Lerp(Quaternion a, Quaternion b, float t);
// Turns from toward to by at most maxDegrees and never past it.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

// Component-wise within eps, counting q and -q (the same rotation) as equal.
inline bool ApproxEqual(Quaternion a, Quaternion b, float eps = kEpsilon) {
    const auto within = [eps](Quaternion p, Quaternion q, float sign) {
        return std::fabs(p.x - sign * q.x) <= eps && std::fabs(p.y - sign * q.y) <= eps &&
               std::fabs(p.z - sign * q.z) <= eps && std::fabs(p.w - sign * q.w) <= eps;
    };
    return within(a, b, 1.0f) || within(a, b, -1.0f);
}

}  // namespace eng
