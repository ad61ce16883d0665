/*
 * Gives four-float vectors their arithmetic, comparison and interpolation as small value
 * functions, nearly all usable at compile time. Normalized passes through the shared template in
 * VectorAlgorithms.h, which relies on the Dot and operators declared here.
 */
#pragma once

#include <cmath>

#include "engine/assert/Assert.h"
#include "engine/math/MathUtil.h"
#include "engine/math/VectorAlgorithms.h"

namespace eng {

// A 4D vector: homogeneous points and matrix columns.
struct Vector4 {
    // The zero defaults make Vector4{} the zero vector, which normalising a too short vector
    // returns.
    float x = 0, y = 0, z = 0, w = 0;

    float Length() const { return std::sqrt(LengthSquared()); }
    constexpr float LengthSquared() const { return x * x + y * y + z * z + w * w; }
    // The unit vector in the same direction, or zero for a vector shorter than kEpsilon.
    Vector4 Normalized() const;

    // Picks the member by comparison, which also works in constant expressions: index 2 fails the
    // first two tests and yields z.
    constexpr float& operator[](int i) {
        ENG_ASSERT(i >= 0 && i < 4, "Vector4 index must be 0 (x), 1 (y), 2 (z) or 3 (w)");
        return i == 0 ? x : i == 1 ? y : i == 2 ? z : w;
    }
    constexpr float operator[](int i) const {
        ENG_ASSERT(i >= 0 && i < 4, "Vector4 index must be 0 (x), 1 (y), 2 (z) or 3 (w)");
        return i == 0 ? x : i == 1 ? y : i == 2 ? z : w;
    }

    constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    // Compares each component exactly, so results that differ by rounding are unequal; ApproxEqual
    // allows a tolerance.
    friend constexpr bool operator==(Vector4, Vector4) = default;
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }

constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// A t outside 0 to 1 extrapolates: from x = 2 to x = 6, t = 1.5 gives 8.
constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// The tolerance applies per component, not to the distance: vectors differing by eps in all four
// pass, though they lie 2 * eps apart.
inline bool ApproxEqual(Vector4 a, Vector4 b, float eps = kEpsilon) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
           std::fabs(a.w - b.w) <= eps;
}

// The w component counts towards the length: (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0,
// 0.8).
inline Vector4 Vector4::Normalized() const { return detail::NormalizedOf(*this); }

}  // namespace eng
