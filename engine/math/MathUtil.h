#pragma once

#include <cmath>
#include <limits>

namespace eng {

// Scalar helpers shared by the vector, quaternion and colour types. Angles are in degrees unless a name
// says Radians.

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Below this length a vector has no direction: normalising it gives the zero vector.
inline constexpr float kEpsilon = 1e-5f;

constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where value lies between a and b, clamped to [0, 1]; 0 when a and b are equal.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values (so that a factor built from it never vanishes), -1 otherwise.
constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

// Moves current toward target by at most maxDelta and never past it; a negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// t wrapped into [0, length); length must be positive, otherwise the result is 0.
inline float Repeat(float t, float length) {
    if (!(length > 0)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2);
    return length - std::fabs(wrapped - length);
}

// The shortest turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

// Interpolates between two angles the short way round; t is clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// MoveTowards for angles: turns the short way round and returns target itself once it is within reach.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return current + Sign(delta) * maxDelta;
}

// True when a and b differ by at most kEpsilon, relative to their size once they are larger than 1.
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= kEpsilon * scale;
}

// The integer nearest to value, halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0), as a float.
// Relies on the default rounding mode, which nothing in the engine changes.
inline float RoundToEven(float value) { return std::nearbyint(value); }

// RoundToEven as an int. Values beyond the int range saturate to its ends and NaN gives 0, so that a bad
// number from outside never reaches an undefined conversion.
int RoundToEvenInt(float value);

// Hermite interpolation between from and to with zero slope at both ends; t is clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    const float s = Clamp01(t);
    return LerpUnclamped(from, to, s * s * (3.0f - 2.0f * s));
}

// The smallest positive float: the denormal minimum, not the smallest normal number.
constexpr float SmallestPositive() { return std::numeric_limits<float>::denorm_min(); }

}  // namespace eng
