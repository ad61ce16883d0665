#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"

// The length-based operations that Vector2, Vector3 and Vector4 share, written once. Each vector header
// exposes them as plain functions of its own type; include those headers, not this one.
namespace eng::detail {

template <class V>
float LengthOf(const V& v) {
    return std::sqrt(Dot(v, v));
}

// Shorter than kEpsilon, a vector has no direction to normalise to or measure an angle from.
template <class V>
bool HasDirection(const V& v) {
    return Dot(v, v) >= kEpsilon * kEpsilon;
}

template <class V>
V NormalizedOf(const V& v) {
    return HasDirection(v) ? v / LengthOf(v) : V{};
}

template <class V>
V MoveTowardsOf(const V& current, const V& target, float maxDelta) {
    const V toTarget = target - current;
    const float distance = LengthOf(toTarget);
    if (distance == 0 || distance <= maxDelta) return target;
    return current + toTarget * (maxDelta / distance);
}

// A negative limit counts as zero, so the result never points the other way.
template <class V>
V ClampLengthOf(const V& v, float maxLength) {
    const float limit = maxLength > 0 ? maxLength : 0.0f;
    const float length = LengthOf(v);
    return length > limit ? v * (limit / length) : v;
}

}  // namespace eng::detail
