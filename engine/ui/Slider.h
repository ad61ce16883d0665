#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

// A value between a minimum and a maximum (a progress bar, a volume control). The value is always inside
// the range (the minimum when the maximum lies below it) and, with whole numbers, rounded to the nearest
// integer (halves to even). onValueChanged is raised with the new value whenever it changes, also when a
// change of the range or of wholeNumbers moves it.
class Slider : public Component {
public:
    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    Event<float> onValueChanged;

private:
    float Constrain(float value) const;
    void Revalidate();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace eng
