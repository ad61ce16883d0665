#pragma once

#include "engine/core/Component.h"

namespace eng {

// Sizes its object's rectangle, on the axes asked for, to the minimum or preferred size of its layout (the
// layout group or text on the same object; see Layout). A layout group on the object fits it before placing
// its children; otherwise the fitter does it in its late frame step.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode) { horizontalFit_ = mode; }
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode) { verticalFit_ = mode; }
    FitMode Fit(int axis) const { return axis == 0 ? horizontalFit_ : verticalFit_; }

    // Sizes the rectangle now.
    void Fit();

    void OnLateFrame() override;

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace eng
