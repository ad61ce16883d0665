/*
 * Keeps a scrollbar's value between 0 and 1 and on its steps: both value setters go through
 * Constrain, but only SetValue raises onValueChanged.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace eng {

float Scrollbar::Constrain(float value) const {
    float constrained = Clamp01(value);
    if (numberOfSteps_ > 1) {
        // Five steps lie 0.25 apart: 0.3 becomes 1.2 of 4, rounds to 1 and ends as 0.25.
        const float steps = static_cast<float>(numberOfSteps_ - 1);
        constrained = std::nearbyint(constrained * steps) / steps;
    }
    return constrained;
}

void Scrollbar::SetValue(float value) {
    if (std::isnan(value)) return;
    const float constrained = Constrain(value);
    if (constrained == value_) return;
    value_ = constrained;
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    if (!std::isnan(value)) value_ = Constrain(value);
}

void Scrollbar::SetSize(float size) {
    if (!std::isnan(size)) size_ = Clamp01(size);
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = steps < 0 ? 0 : steps;
    // Moves the current value onto the new steps.
    SetValue(value_);
}

}  // namespace eng
