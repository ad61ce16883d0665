#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

// The bar beside a scroll view: a value from 0 to 1 (where the view stands over its content along the bar's
// direction) and the handle's size (the share of the content in view). onValueChanged is raised with the new
// value whenever it changes; a ScrollRect that uses the bar moves its content to it, and sets the bar (without
// raising the event) when the content moves otherwise.
class Scrollbar : public Component {
public:
    // Where value 0 is: BottomToTop puts it at the bottom (1 is the top), as a vertical scroll view's bar has it.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return value_; }
    // Clamped to [0, 1]; with steps, to the nearest step. A NaN is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return size_; }
    void SetSize(float size);
    // 0 (or 1): any value; 2 or more: only that many evenly spaced values.
    int NumberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction; }
    bool IsVertical() const { return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom; }

    Event<float> onValueChanged;

private:
    float Constrain(float value) const;

    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace eng
