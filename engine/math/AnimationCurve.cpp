/*
 * Evaluates a curve over time from key frames kept sorted with no two at the same time. Evaluation
 * first maps the time into the range of the keys by the wrap modes, then finds the segment around
 * it by binary search and interpolates there. Both the search and the division by segment length
 * depend on that order and uniqueness, which the constructor and AddKey maintain.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace eng {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Needs a.time < b.time. With values 0 and 10 at times 0 and 2 and flat tangents, time 0.5 gives s
// = 0.25, a weight of 0.15625 for b, and the result 1.5625.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float length = b.time - a.time;
    const float m0 = a.outTangent * length;
    const float m1 = b.inTangent * length;
    // An infinite tangent stays infinite after scaling and would spoil the sum below.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    const float s = (time - a.time) / length;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The sort must be stable so that, among keys at one time, the first given stays in front and
    // survives the removal.
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
    keys_.erase(std::unique(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                keys_.end());
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // From (0, 0) to (2, 10) the slope is 5. Equal times would divide by zero; they get slope 0,
    // and the constructor then keeps only the start key.
    const float slope = endTime != startTime ? (endValue - startValue) / (endTime - startTime) : 0.0f;
    return AnimationCurve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return AnimationCurve({{startTime, startValue, 0, 0}, {endTime, endValue, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is both the only possible duplicate
    // and the place to insert: 1.5 among keys at 0, 1 and 2 gets index 2.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return int(inserted - keys_.begin());
}

float AnimationCurve::Wrapped(float time) const {
    const float start = StartTime();
    const float end = EndTime();
    const float span = end - start;
    const CurveWrap wrap = time < start ? preWrap_ : postWrap_;
    // A span of zero has nothing to repeat, so it is clamped whatever the mode.
    if (span <= 0 || wrap == CurveWrap::Clamp) return Clamp(time, start, end);
    if (wrap == CurveWrap::Loop) return start + Repeat(time - start, span);
    return start + PingPong(time - start, span);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_.front().value;
    const float t = Wrapped(time);
    // The first key after t; t lies in the segment that ends there.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float value, const Keyframe& key) {
        return value < key.time;
    });
    // Reached when t is the last key's time, as no key is later.
    if (next == keys_.end()) return keys_.back().value;
    if (next == keys_.begin()) return keys_.front().value;
    return Hermite(*(next - 1), *next, t);
}

}  // namespace eng
