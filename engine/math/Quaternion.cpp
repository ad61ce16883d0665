#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/GlmConversions.h"

namespace eng {

namespace {

// Below this cosine of x the y and z turns are indistinguishable (gimbal lock at x = +-90).
constexpr double kGimbalLockCosine = 1e-6;
constexpr double kRadToDegPrecise = 180.0 / 3.14159265358979323846;
// Above this dot product two rotations are so close that slerp's sine ratio loses its precision.
constexpr float kNearlyParallelDot = 0.9995f;
// Below -1 plus this dot product two directions count as opposite.
constexpr float kOppositeTolerance = 1e-6f;

Quaternion Blend(Quaternion a, float wa, Quaternion b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// b or -b, whichever lies on a's side, so that interpolating from a takes the short way.
Quaternion OnSameSide(Quaternion a, Quaternion b) { return Dot(a, b) < 0 ? Negated(b) : b; }

float WrapDegrees(double degrees) {
    // Adding 0 turns a -0 from fmod into +0.
    const double wrapped = std::fmod(degrees, 360.0) + 0.0;
    const float result = static_cast<float>(wrapped < 0 ? wrapped + 360.0 : wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::FromAngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero()) return Identity();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::FromEuler(float xDegrees, float yDegrees, float zDegrees) {
    return FromAngleAxis(yDegrees, Vector3::Up()) * FromAngleAxis(xDegrees, Vector3::Right()) *
           FromAngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::FromEuler(Vector3 degrees) { return FromEuler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 newForward = forward.Normalized();
    if (newForward == Vector3::Zero()) return Identity();
    const Vector3 right = Cross(up.Normalized(), newForward);
    if (!detail::HasDirection(right)) return FromToRotation(Vector3::Forward(), newForward);
    const Vector3 newRight = right.Normalized();
    const Vector3 newUp = Cross(newForward, newRight);
    const glm::mat3 basis(ToGlm(newRight), ToGlm(newUp), ToGlm(newForward));
    return FromGlm(glm::quat_cast(basis));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float cosine = Dot(a, b);
    if (cosine < -1.0f + kOppositeTolerance) {
        // Half a turn about any axis across a; the one across Right unless a lies along Right.
        Vector3 axis = Cross(a, Vector3::Right());
        if (!detail::HasDirection(axis)) axis = Cross(a, Vector3::Up());
        return FromAngleAxis(180.0f, axis);
    }
    // (a x b, 1 + a.b) is the half-angle quaternion scaled by 2 cos(angle / 2).
    const Vector3 axis = Cross(a, b);
    return Quaternion{axis.x, axis.y, axis.z, 1.0f + cosine}.Normalized();
}

// Works on the rotation matrix of FromEuler, R = Ry * Rx * Rz, whose elements are
//   R12 = -sin x,  R10 = cos x sin z,  R11 = cos x cos z,  R02 = sin y cos x,  R22 = cos y cos x,
// and in double precision so that angles near the gimbal lock stay accurate.
Vector3 Quaternion::ToEuler() const {
    const Quaternion q = Normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double r00 = 1 - 2 * (qy * qy + qz * qz);
    const double r02 = 2 * (qx * qz + qw * qy);
    const double r10 = 2 * (qx * qy + qw * qz);
    const double r11 = 1 - 2 * (qx * qx + qz * qz);
    const double r12 = 2 * (qy * qz - qw * qx);
    const double r20 = 2 * (qx * qz - qw * qy);
    const double r22 = 1 - 2 * (qx * qx + qy * qy);
    const double cosX = std::hypot(r10, r11);
    const double xRadians = std::atan2(-r12, cosX);
    if (cosX > kGimbalLockCosine) {
        return {WrapDegrees(xRadians * kRadToDegPrecise), WrapDegrees(std::atan2(r02, r22) * kRadToDegPrecise),
                WrapDegrees(std::atan2(r10, r11) * kRadToDegPrecise)};
    }
    // With cos x = 0, R00 = cos(y -+ z) and R20 = -sin(y -+ z): only the combined turn is defined.
    return {WrapDegrees(xRadians * kRadToDegPrecise), WrapDegrees(std::atan2(-r20, r00) * kRadToDegPrecise), 0.0f};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = Normalized();
    const Vector3 imaginary{q.x, q.y, q.z};
    const float sinHalf = imaginary.Length();
    degrees = 2.0f * std::atan2(sinHalf, q.w) * kRad2Deg;
    axis = sinHalf > 0 ? imaginary / sinHalf : Vector3::Right();
}

Quaternion Quaternion::Inverse() const {
    const float normSquared = Dot(*this, *this);
    if (normSquared < kEpsilon * kEpsilon) return Identity();
    return {-x / normSquared, -y / normSquared, -z / normSquared, w / normSquared};
}

Quaternion Quaternion::Normalized() const {
    const float norm = std::sqrt(Dot(*this, *this));
    if (norm < kEpsilon) return Identity();
    return {x / norm, y / norm, z / norm, w / norm};
}

// The angle of a^-1 b from atan2 of its sine and cosine halves, precise also for tiny angles.
float Angle(Quaternion a, Quaternion b) {
    const Quaternion difference = a.Inverse() * b;
    const float sinHalf = Vector3{difference.x, difference.y, difference.z}.Length();
    return 2.0f * std::atan2(sinHalf, std::fabs(difference.w)) * kRad2Deg;
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const Quaternion end = OnSameSide(a, b);
    const float cosine = Dot(a, end);
    if (cosine > kNearlyParallelDot) return Blend(a, 1.0f - t, end, t).Normalized();
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return Blend(a, std::sin((1.0f - t) * angle) / sine, end, std::sin(t * angle) / sine).Normalized();
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    const float s = Clamp01(t);
    return Blend(a, 1.0f - s, OnSameSide(a, b), s).Normalized();
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0 || angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace eng
