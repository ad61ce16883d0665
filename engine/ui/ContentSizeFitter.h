#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

// Sizes its object's rectangle to what the layout group on the same object needs, on the axes asked for.
// Children keep fixed sizes here, so the minimum size and the preferred size are the same.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode) { horizontalFit_ = mode; }
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode) { verticalFit_ = mode; }

    // Called by the layout group with the size its children need.
    void Fit(Vector2 needed);

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace eng
