#pragma once

#include <cmath>

#include "engine/assert/Assert.h"
#include "engine/math/MathUtil.h"
#include "engine/math/VectorAlgorithms.h"

namespace eng {

// A 2D vector: screen and interface positions, sizes, joystick input. +x is right, +y is up.
struct Vector2 {
    float x = 0, y = 0;

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    float Length() const { return std::sqrt(LengthSquared()); }
    constexpr float LengthSquared() const { return x * x + y * y; }
    // The unit vector in the same direction, or zero for a vector shorter than kEpsilon.
    Vector2 Normalized() const;

    constexpr float& operator[](int i) {
        ENG_ASSERT(i >= 0 && i < 2, "Vector2 index must be 0 (x) or 1 (y)");
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        ENG_ASSERT(i >= 0 && i < 2, "Vector2 index must be 0 (x) or 1 (y)");
        return i == 0 ? x : y;
    }

    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    friend constexpr bool operator==(Vector2, Vector2) = default;
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }

constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
// The z of the 3D cross product: positive when b lies counter-clockwise of a.
constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
inline Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
inline float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }

constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Moves current toward target by at most maxDelta and never past it.
inline Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    return detail::MoveTowardsOf(current, target, maxDelta);
}

// v shortened to at most maxLength (a negative limit counts as 0).
inline Vector2 ClampLength(Vector2 v, float maxLength) { return detail::ClampLengthOf(v, maxLength); }

// d mirrored on the line with unit normal n.
constexpr Vector2 Reflect(Vector2 d, Vector2 n) { return d - 2 * Dot(d, n) * n; }

// Unsigned angle in degrees, 0..180; 0 when either vector is shorter than kEpsilon.
float Angle(Vector2 from, Vector2 to);
// Angle in degrees, positive when to lies counter-clockwise of from, in (-180, 180].
float SignedAngle(Vector2 from, Vector2 to);

inline bool ApproxEqual(Vector2 a, Vector2 b, float eps = kEpsilon) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

inline Vector2 Vector2::Normalized() const { return detail::NormalizedOf(*this); }

}  // namespace eng
