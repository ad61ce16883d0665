#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// One key of an animation curve: the value at a time and the curve's slope on either side of it
// (value units per time unit).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

// What a curve does before its first key and after its last: hold the end value, repeat, or run back and forth.
enum class CurveWrap : std::uint8_t { Clamp, Loop, PingPong };

// A value over time, given by key frames with tangents. Between two keys the curve is the cubic Hermite
// segment through both values with the first key's out tangent and the second key's in tangent (each
// scaled by the segment's length); an infinite tangent on either side makes the segment a step that holds
// the first key's value. An empty curve is 0 everywhere; a single key is a constant.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time, and of keys at the same time the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // From (startTime, startValue) to (endTime, endValue) on a straight line / with flat ends.
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Inserts the key in time order and returns its index; -1 (and nothing added) when a key already
    // sits at that time.
    int AddKey(const Keyframe& key);

    CurveWrap PreWrap() const { return preWrap_; }
    void SetPreWrap(CurveWrap wrap) { preWrap_ = wrap; }
    CurveWrap PostWrap() const { return postWrap_; }
    void SetPostWrap(CurveWrap wrap) { postWrap_ = wrap; }

    // The time of the first and of the last key (0 for an empty curve).
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float Wrapped(float time) const;

    std::vector<Keyframe> keys_;
    CurveWrap preWrap_ = CurveWrap::Clamp;
    CurveWrap postWrap_ = CurveWrap::Clamp;
};

}  // namespace eng
