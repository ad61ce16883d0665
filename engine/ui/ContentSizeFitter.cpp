#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ContentSizeFitter::Fit(Vector2 needed) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const FitMode modes[2] = {horizontalFit_, verticalFit_};
    const Vector2 size = rect->Size();
    Vector2 sizeDelta = rect->SizeDelta();
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] != FitMode::Unconstrained) sizeDelta[axis] += needed[axis] - size[axis];
    }
    if (sizeDelta != rect->SizeDelta()) rect->SetSizeDelta(sizeDelta);
}

}  // namespace eng
