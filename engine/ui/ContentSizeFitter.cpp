/*
 * Fits a rectangle to its layout's minimum or preferred size, each axis by its own mode, and
 * writes the result back once if it changed.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ContentSizeFitter::Fit() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 size = rect->Size();
    Vector2 sizeDelta = rect->SizeDelta();
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = Fit(axis);
        if (mode == FitMode::Unconstrained) continue;
        const float needed = mode == FitMode::MinSize ? Layout::MinSize(*rect, axis) : Layout::PreferredSize(*rect, axis);
        // The size delta need not equal the size, so it is moved by the difference: with size 100,
        // delta -20 and 150 needed, it becomes 30.
        sizeDelta[axis] += needed - size[axis];
    }
    if (sizeDelta != rect->SizeDelta()) rect->SetSizeDelta(sizeDelta);
}

void ContentSizeFitter::OnLateFrame() {
    const LayoutGroup* group = GetComponent<LayoutGroup>();
    if (!group || !group->Enabled()) Fit();
}

}  // namespace eng
