/*
 * Keeps a slider's value valid by passing each new value through Constrain; a change of the range
 * or of whole numbers sends the current value through SetValue again, which raises the event only
 * if it moved.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace eng {

float Slider::Constrain(float value) const {
    float constrained = std::max(minValue_, std::min(value, maxValue_));
    // Rounding can leave a fractional range, so it is clamped again: in 0.5 to 3, the value 0.5
    // rounds to 0 and returns to 0.5.
    if (wholeNumbers_) constrained = std::max(minValue_, std::min(std::nearbyint(constrained), maxValue_));
    return constrained;
}

void Slider::SetValue(float value) {
    const float constrained = Constrain(value);
    if (constrained == value_) return;
    value_ = constrained;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Constrain(value); }

void Slider::Revalidate() { SetValue(value_); }

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Revalidate();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Revalidate();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Revalidate();
}

float Slider::NormalizedValue() const { return InverseLerp(minValue_, maxValue_, value_); }

void Slider::SetNormalizedValue(float fraction) { SetValue(LerpUnclamped(minValue_, maxValue_, Clamp01(fraction))); }

}  // namespace eng
